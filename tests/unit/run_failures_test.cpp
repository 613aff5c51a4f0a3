// Calculations that cannot give a usable result: values that are not finite,
// and arrays larger than the memory the run may take. Either way the routine
// stores and shows nothing, reports a three-line error and returns 0.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/bending.h"
#include "analysis/correction.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"
#include "recording_callbacks.h"
#include "small_inputs.h"

namespace {

// One labelled run of a routine against a recorder, with the three error lines it is expected to
// report.
struct Case {
    const char* what;
    std::function<int(RecordingCallbacks&)> run;
    std::vector<std::string> error;  // the last line compared up to its length
};

// ASSERT on the error count stops the check before errors[0] is indexed. The first two lines must
// match exactly. The third is compared only up to the expected text's length, because it may go on
// with values such as a position, as in "at Q = ".
void expect_refused(const Case& c, RecordingCallbacks& rec) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(rec), 0);
    EXPECT_EQ(rec.saves, 0);
    EXPECT_TRUE(rec.constants.empty());
    EXPECT_TRUE(rec.densities.empty());
    ASSERT_EQ(rec.errors.size(), 1u);
    ASSERT_EQ(rec.errors[0].size(), 3u);
    EXPECT_EQ(rec.errors[0][0], c.error[0]);
    EXPECT_EQ(rec.errors[0][1], c.error[1]);
    EXPECT_EQ(rec.errors[0][2].substr(0, c.error[2].size()), c.error[2]);
}

TEST(NonFiniteResult, StoresNothingAndNamesTheCause) {
    const Case cases[] = {
        {"concentration 1e308",
         [](RecordingCallbacks& rec) {
             NmArgs a = nm_input();
             // The expected cause places the failure in <f^2> already at Q = 0.
             a.species[0][1] = 1e308;
             return nm(a, rec);
         },
         {"S(q): the result is not finite (NaN or infinity)", "Subroutine: nm ",
          "Cause: <f^2> at Q = 0.000000"}},
        {"intensities summing to 0 above the limit",
         [](RecordingCallbacks& rec) {
             NmArgs a = nm_input();
             // From Q = 5 on, the intensities of 300 are cancelled by the additive of -300, so, as
             // the cause text says, they sum to 0 from the integration limit on.
             a.additive = -300.0;
             for (std::size_t i = 0; i < a.q.size(); ++i) a.intensity[i] = a.q[i] < 5.0 ? 1.0 : 300.0;
             return nm(a, rec);
         },
         {"S(q): the result is not finite (NaN or infinity)", "Subroutine: nm ",
          "Cause: the normalisation constant is inf (the intensities from the integration "
          "limit on sum to 0)"}},
        {"Q[S(Q)-1] of 1e300 above the bending point",
         [](RecordingCallbacks& rec) {
             ZdArgs a = zd_input();
             // Every point from index 1500 to the end is set to 1e300.
             for (std::size_t i = 1500; i < a.y.size(); ++i) a.y[i] = 1e300;
             return zd(a, rec);
         },
         {"S(q) - bending correction: the result is not finite (NaN or infinity)",
          "Subroutine: zd ", "Cause: corrected Q[S(Q)-1] at Q = "}},
        {"Q[S(Q)-1] of 1e306",
         [](RecordingCallbacks& rec) {
             CdArgs a = cd_input();
             for (double& f : a.f) f *= 1e306;
             return cd(a, rec);
         },
         {"g(r)/G(r): the result is not finite (NaN or infinity)", "Subroutine: cd ",
          "Cause: G(r) at r = "}},
        {"sample density 1e-42",
         [](RecordingCallbacks& rec) {
             CdArgs a = cd_input();
             // Unlike the case above, the expected cause puts the failure in g(r), not G(r).
             a.rho_exp = 1e-42;
             return cd(a, rec);
         },
         {"g(r)/G(r): the result is not finite (NaN or infinity)", "Subroutine: cd ",
          "Cause: g(r) at r = "}},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so errors and save counts from one case cannot reach the
        // next.
        RecordingCallbacks rec;
        expect_refused(c, rec);
    }
}

// Settings a calculation cannot work with: the error gives their values with
// a decimal point, also under a decimal-comma locale (unit_decimal_comma).
TEST(RefusedSettings, TheValuesAreWrittenWithADecimalPoint) {
    const Case cases[] = {
        {"integration limit beyond the data",
         [](RecordingCallbacks& rec) {
             NmArgs a = nm_input();
             // 12.5 lies beyond the data's largest Q of 7.99, and both are expected with six
             // decimals and a point.
             a.q_limit = 12.5;
             return nm(a, rec);
         },
         {"No data point at or above the integration limit", "Subroutine: nm ",
          "Integration limit: 12.500000  largest Q: 7.990000"}},
        {"bending point before the first step",
         [](RecordingCallbacks& rec) {
             ZdArgs a = zd_input();
             // 0.005 is smaller than the data's first step of 0.010, as the expected message
             // shows.
             a.q_bend = 0.005;
             return zd(a, rec);
         },
         {"The first abscissa step must be positive and not beyond the bending point",
          "Subroutine: zd ", "Bending point: 0.005000  first step: 0.010000"}},
        {"negative distance step",
         [](RecordingCallbacks& rec) {
             CdArgs a = cd_input();
             a.dr = -0.25;
             return cd(a, rec);
         },
         {"Rmax and the distance step must be > 0.0", "Subroutine: cd ",
          "Rmax: 10.000000  dr: -0.250000"}},
    };
    for (const Case& c : cases) {
        RecordingCallbacks rec;
        expect_refused(c, rec);
    }
}

TEST(MemoryLimit, RefusedBeforeItStartsWithTheSize) {
    const Case cases[] = {
        {"a correction onto 225 grid points",
         [](RecordingCallbacks& rec) { return dr(dr_input(), rec); },
         {"Impossible to allocate memory", "Subroutine: dr ",
          "Needs 1 MB for 225 grid points, 0 MB available"}},
        {"S(q) of 800 points",
         [](RecordingCallbacks& rec) { return nm(nm_input(), rec); },
         {"Impossible to allocate memory", "Subroutine: nm ", "Needs 1 MB for 800 points, 0 MB available"}},
        {"bending correction of 2000 points",
         [](RecordingCallbacks& rec) { return zd(zd_input(), rec); },
         {"Impossible to allocate memory", "Subroutine: zd ", "Needs 1 MB for 2000 points, 0 MB available"}},
        {"G(r) of 1e8 distances",
         [](RecordingCallbacks& rec) {
             CdArgs a = cd_input();
             a.rmax = 1e6;
             return cd(a, rec);
         },
         {"Impossible to allocate memory", "Subroutine: cd ",
          "Needs 5341 MB for 99999999 distances, 0 MB available"}},
    };
    for (const Case& c : cases) {
        RecordingCallbacks rec;
        // A limit of 1000 bytes is shown as 0 MB available. Every routine must refuse before it
        // allocates anything, naming its point count. The rmax of 1e6 in the cd case gives
        // 99999999 distances.
        rec.limit = 1000;
        expect_refused(c, rec);
    }
    // What fits is run.
    RecordingCallbacks rec;
    // 2u << 20 is 2097152 bytes (2 MB), enough for nm and zd on these inputs to run to the end and
    // return 1.
    rec.limit = 2u << 20;
    EXPECT_EQ(nm(nm_input(), rec), 1);
    EXPECT_EQ(zd(zd_input(), rec), 1);
}

TEST(MemoryLimit, TheAddressSpaceLimitBoundsIt) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reserves the address space beforehand";
#endif
    EXPECT_GT(available_memory(), std::size_t{16} << 20);
    // The limit is lowered in a forked child, so the test process keeps its own address space
    // limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{};
        // The current limits are read first, so only the soft limit changes and the hard limit
        // stays as it was.
        getrlimit(RLIMIT_AS, &limit);
        // Limits below the machine's memory, each in force at once.
        for (const std::size_t mb : {1024, 512}) {
            limit.rlim_cur = static_cast<rlim_t>(mb) << 20;
            // The exit codes: 2 means setrlimit failed, 1 means available_memory reported more
            // than the limit, and 0 means both checks passed. _exit keeps the child from running
            // the parent's exit handlers.
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
            if (available_memory() > (mb << 20)) _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    // WIFEXITED rules out a crash before the exit status is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
