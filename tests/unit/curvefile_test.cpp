/*
 * Checks the exact bytes that the curve writers produce: save_to_file writes a whole single-set
 * file in one call, while prep_file returns a CurveFile that later append_to_file calls fill set
 * by set. Each test gets a fresh directory, made in SetUp and removed in TearDown, so the file
 * names used here never collide. Expected texts are built from shared data lines and Grace header
 * pieces, so a change in field width or padding breaks many cases at once. Further tests cover the
 * legend helpers, the error codes for failed create, write and close, and the decimal point under
 * a comma locale.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/curvefile.h"
#include "../support/file_contents.h"

namespace {

namespace fs = std::filesystem;

// Padding used to rebuild fixed-width labels; for example the quoted "G(r)" is 6 characters, and
// 29 blanks bring the y label to 35.
std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

class CurveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and different tests apart; remove_all
        // first clears anything an earlier aborted run left behind.
        dir_ = fs::temp_directory_path() /
               ("quol_curvefile_" + std::to_string(getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()
                                                    ->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Only builds a path inside the test directory; the file need not exist yet.
    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Two points used throughout: (0.5, -1.25) and (0.01, -0.0083).
const std::vector<double> kX = {0.5, 0.01};
// Each number is right-aligned in a 20-character field with 10 decimals, and the second is
// preceded by 3 blanks. That gives 20 + 3 + 20 = 43 characters before the newline, which is why
// later tests cut these lines at 43.
const std::vector<double> kY = {-1.25, -0.0083};
const std::string kLine1 = "        0.5000000000          -1.2500000000\n";
const std::string kLine2 = "        0.0100000000          -0.0083000000\n";

// Grace header lines that never change.
const std::string kXTicks =
    "@    xaxis tick major size 1.000000\n"
    "@    xaxis tick minor size 0.500000\n"
    "@    xaxis ticklabel on\n"
    "@    xaxis ticklabel char size 0.800000\n";
const std::string kYTicks =
    "@    yaxis tick major size 1.000000\n"
    "@    yaxis tick minor size 0.500000\n"
    "@    yaxis ticklabel on\n"
    "@    yaxis ticklabel char size 0.800000\n"
    "@    legend on\n"
    "@    legend box linestyle 0\n";

// One save_to_file call; the int fields follow that function's argument order, and expected is the
// whole file.
struct SingleCase {
    const char* what;
    int x_scale, y_scale, aspect, calculation, curve, form;
    std::string expected;
};

// The table shows that kFormXY ignores scales and aspect, while kFormXY01 adds fixed "0.0" and
// "1.0" columns. In Grace form, x_scale and y_scale of 1 add the Logarithmic lines, and aspect 1
// turns the set type into bar.
TEST_F(CurveFileTest, SingleSetFilesHaveExactBytes) {
    const std::string gr_x = "@    xaxis label \"r[\\cE\\C]\"" + blanks(56) + "\n";
    const std::string q_x = "@    xaxis label \"Q[\\cE\\C\\S-1\\N]\"" + blanks(50) + "\n";
    const std::string raw_x =
        "@    xaxis label \"2\\f{12}q\\f{}\\C or Q[\\cE\\C\\S-1\\N]\"" + blanks(32) + "\n";
    const SingleCase cases[] = {
        {"two columns", 0, 0, 0, 3, 1, kFormXY, kLine1 + kLine2},
        {"two columns ignore scales and bars", 1, 1, 1, 3, 1, kFormXY, kLine1 + kLine2},
        {"four columns", 0, 0, 0, 1, 2, kFormXY01,
         "        0.5000000000          -1.2500000000   0.0   1.0\n"
         "        0.0100000000          -0.0083000000   0.0   1.0\n"},
        {"Grace G(r)", 0, 0, 0, 3, 1, kFormGrace,
         "@with g0\n" + gr_x + "@    xaxis tick on\n" + kXTicks +
             "@    yaxis label \"G(r)\"" + blanks(29) + "\n@    yaxis tick on\n" + kYTicks +
             "@    s0 legend  \"G(r)\"" + blanks(29) +
             "\n@target G0.S0\n@type xy\n" + kLine1 + kLine2},
        {"Grace log scales and bars", 1, 1, 1, 1, 2, kFormGrace,
         "@with g0\n" + q_x + "@    xaxis tick on\n@    xaxes scale Logarithmic\n" + kXTicks +
             "@    yaxis label \"S(Q)\"" + blanks(29) +
             "\n@    yaxis tick on\n@    yaxes scale Logarithmic\n" + kYTicks +
             "@    s0 legend  \"S(Q)\"" + blanks(29) +
             "\n@target G0.S0\n@type bar\n" + kLine1 + kLine2},
        {"Grace raw data", 0, 0, 0, 0, 0, kFormGrace,
         "@with g0\n" + raw_x + "@    xaxis tick on\n" + kXTicks +
             "@    yaxis label \"Raw data\"" + blanks(25) + "\n@    yaxis tick on\n" +
             kYTicks + "@    s0 legend  \"Raw data\"" + blanks(25) +
             "\n@target G0.S0\n@type xy\n" + kLine1 + kLine2},
    };
    // Every case reuses one file name, so the comparison relies on save_to_file replacing earlier
    // contents rather than appending.
    for (const SingleCase& c : cases) {
        const std::string p = path("single.dat");
        ASSERT_EQ(save_to_file(p, 2, kX.data(), kY.data(), c.x_scale, c.y_scale, c.aspect,
                               c.calculation, c.curve, c.form),
                  kCurveFileOk)
            << c.what;
        EXPECT_EQ(file_contents(p), c.expected) << c.what;
    }
}

// The middle set passes 1 as its count, so only its first point is written. Every set, the last
// included, is followed by one empty line.
TEST_F(CurveFileTest, SeveralSetsAsColumnsAreBlocksEachFollowedByAnEmptyLine) {
    for (int form : {kFormXY, kFormXY01}) {
        const std::string p = path("sets.dat");
        CurveFile f = prep_file(p, form, 0, 0, 3, 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(append_to_file(f, k == 1 ? 1 : 2, kX.data(), kY.data(), 0, 3, k + 1, k, 3),
                      kCurveFileOk);
        // Without the fixed columns, a data line ends right after its 43 characters.
        const std::string tail = form == kFormXY01 ? "   0.0   1.0\n" : "\n";
        const std::string l1 = kLine1.substr(0, 43) + tail;
        const std::string l2 = kLine2.substr(0, 43) + tail;
        EXPECT_EQ(file_contents(p), l1 + l2 + "\n" + l1 + "\n" + l1 + l2 + "\n") << "form " << form;
    }
}

// prep_file gets y_scale 1 here, so the header carries only the y Logarithmic line and no y label
// or legend. Each appended set then brings its own indented target and legend, numbered by its set
// index. The second set, written with aspect 1, gets the bar type and also a linestyle line.
TEST_F(CurveFileTest, SeveralSetsInGraceFormCarryOneLegendPerSet) {
    const std::string p = path("sets.agr");
    CurveFile f = prep_file(p, kFormGrace, 0, 1, 3, 1);
    EXPECT_EQ(append_to_file(f, 1, kX.data(), kY.data(), 0, 3, 1, 0, 2), kCurveFileOk);
    EXPECT_EQ(append_to_file(f, 1, kX.data() + 1, kY.data() + 1, 1, 3, 3, 1, 2), kCurveFileOk);
    const std::string expected =
        "@with g0\n@    xaxis label \"r[\\cE\\C]\"" + blanks(56) + "\n@    xaxis tick on\n" +
        kXTicks + "@    yaxis tick on\n@    yaxes scale Logarithmic\n" + kYTicks +
        " @target G0.S0\n @s0 legend \"G(r)\"" + blanks(29) + "\n@type xy\n" + kLine1 + "\n" +
        " @target G0.S1\n @s1 legend \"g(r)- rho[slope G(r)]\"" + blanks(12) +
        "\n @s1 line linestyle 0\n@type bar\n" + kLine2 + "\n";
    EXPECT_EQ(file_contents(p), expected);
}

// A set with standard deviations has them as a third column (two columns
// and Grace, whose set is then xydy); the four-column form keeps its fixed
// columns. A set without them keeps its bytes (above).
TEST_F(CurveFileTest, SigmaIsAThirdColumn) {
    // With sigma, each line gets a third column: 3 blanks and another 20-character field.
    // data_lines must build the same text without any file.
    const std::vector<double> sigma = {0.03, 0.0004};
    const std::string s1 = kLine1.substr(0, 43) + "   " + blanks(8) + "0.0300000000\n";
    const std::string s2 = kLine2.substr(0, 43) + "   " + blanks(8) + "0.0004000000\n";
    const std::string plain = path("sigma.dat");
    ASSERT_EQ(save_to_file(plain, 2, kX.data(), kY.data(), 0, 0, 0, 3, 4, kFormXY, sigma.data()), kCurveFileOk);
    EXPECT_EQ(file_contents(plain), s1 + s2);
    EXPECT_EQ(data_lines(2, kX.data(), kY.data(), kFormXY, sigma.data()), s1 + s2);
    // The four-column form keeps its fixed columns and drops sigma.
    ASSERT_EQ(save_to_file(plain, 2, kX.data(), kY.data(), 0, 0, 0, 3, 4, kFormXY01, sigma.data()), kCurveFileOk);
    EXPECT_EQ(file_contents(plain), kLine1.substr(0, 43) + "   0.0   1.0\n" + kLine2.substr(0, 43) + "   0.0   1.0\n");

    const std::string grace = path("sigma.agr");
    CurveFile f = prep_file(grace, kFormGrace, 0, 0, 3, 1);
    // Only the set given sigma is typed xydy; the next set, written without it, stays xy.
    EXPECT_EQ(append_to_file(f, 2, kX.data(), kY.data(), 0, 3, 1, 0, 2, sigma.data()), kCurveFileOk);
    EXPECT_EQ(append_to_file(f, 2, kX.data(), kY.data(), 0, 3, 4, 1, 2), kCurveFileOk);
    const std::string text = file_contents(grace);
    EXPECT_NE(text.find("@type xydy\n" + s1 + s2 + "\n @target G0.S1\n @s1 legend \"N(r)\""), std::string::npos) << text;
    EXPECT_NE(text.find("@type xy\n" + kLine1 + kLine2 + "\n"), std::string::npos) << text;
}

// Twelve sets are written with zero points and null arrays, which append_to_file must accept. Set
// 11 is then written as "S11" and "s11" with no padding, matching charint's plain decimal output.
TEST_F(CurveFileTest, SetNumbersAboveNineHaveNoBlanks) {
    const std::string p = path("many.agr");
    CurveFile f = prep_file(p, kFormGrace, 0, 0, 2, 1);
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ(append_to_file(f, 0, nullptr, nullptr, 0, 2, 1, k, 12), kCurveFileOk);
    const std::string text = file_contents(p);
    EXPECT_NE(text.find(" @target G0.S11\n @s11 legend \"Corrected Q[S(Q)-1]\""),
              std::string::npos);
    EXPECT_EQ(charint(0), "0");
    EXPECT_EQ(charint(123), "123");
}

// The fixed form needs at most 20 characters. 999999999.5 fits exactly, but 1.5e9 would need 21
// and so switches to exponent notation. Among negatives, -99999999.25 fits, while -1e8 would be
// "-100000000.0000000000", 21 characters. A three-digit exponent still fits the 20-character
// field.
TEST_F(CurveFileTest, ValuesTooWideForTheFieldUseExponentNotation) {
    struct Case { double v; const char* field; };
    const Case cases[] = {
        {999999999.5, "999999999.5000000000"},
        {1.5e9, "    1.5000000000e+09"},
        {1e10, "    1.0000000000e+10"},
        {-99999999.25, "-99999999.2500000000"},
        {-1e8, "   -1.0000000000e+08"},
        {-1.5e9, "   -1.5000000000e+09"},
        {1e300, "   1.0000000000e+300"},
    };
    for (const Case& c : cases) {
        const std::string p = path("wide.dat");
        const double zero = 0.0;
        // Single point with x zero, so only the y field varies between cases.
        ASSERT_EQ(save_to_file(p, 1, &zero, &c.v, 0, 0, 0, 1, 1, kFormXY), kCurveFileOk);
        EXPECT_EQ(file_contents(p), "        0.0000000000   " + std::string(c.field) + "\n") << c.v;
    }
}

TEST_F(CurveFileTest, LegendsDependOnTheCurveIdentityOnly) {
    // Every x label, including its closing quote, is padded to 65 characters. Which label appears
    // depends on calculation and curve together: calculation 3 gives Q for curve 0 but r for curve
    // 3.
    EXPECT_EQ(xlegend(3, 0), "Q[\\cE\\C\\S-1\\N]\"" + blanks(50));
    EXPECT_EQ(xlegend(0, 3), "Q[\\cE\\C\\S-1\\N]\"" + blanks(50));
    EXPECT_EQ(xlegend(2, 1), "Q[\\cE\\C\\S-1\\N]\"" + blanks(50));
    EXPECT_EQ(xlegend(3, 3), "r[\\cE\\C]\"" + blanks(56));
    EXPECT_EQ(xlegend(0, 2), "2\\f{12}q\\f{}\\C or Q[\\cE\\C\\S-1\\N]\"" + blanks(32));
    struct Case { int calculation, curve; const char* label; };
    const Case cases[] = {
        {0, 0, "Raw data"},          {0, 1, "Background scattering"},
        {0, 2, "Substrate/cell scattering"}, {0, 3, "Corrected data"},
        {1, 0, "Corrected intensity"}, {1, 1, "Q[S(Q)-1]"},
        {1, 2, "S(Q)"},              {2, 0, "Raw Q[S(Q)-1]"},
        {2, 1, "Corrected Q[S(Q)-1]"}, {3, 0, "Q[S(Q)-1]"},
        {3, 1, "G(r)"},              {3, 2, "g(r)- rho[exp]"},
        {3, 3, "g(r)- rho[slope G(r)]"},
    };
    for (const Case& c : cases) {
        const std::string quoted = std::string("\"") + c.label + "\"";
        // The y legend, quotes included, is padded to 35 characters; for example the quoted "Raw
        // data" is 10, so 25 blanks follow.
        EXPECT_EQ(ylegend(c.calculation, c.curve), quoted + blanks(35 - int(quoted.size())))
            << c.calculation << "," << c.curve;
    }
}

// A path under missing folders and a path that is a directory must both fail at creation.
// prep_file keeps that code in status(), and append_to_file on such a file returns the same code.
TEST_F(CurveFileTest, FailuresToCreateOrWriteAreReported) {
    const std::string missing = path("no/such/folder/x.dat");
    const std::string folder = dir_.string();
    for (const std::string& p : {missing, folder}) {
        EXPECT_EQ(save_to_file(p, 2, kX.data(), kY.data(), 0, 0, 0, 3, 1, kFormXY),
                  kCurveFileNotCreated)
            << p;
        CurveFile f = prep_file(p, kFormGrace, 0, 0, 3, 1);
        EXPECT_EQ(f.status(), kCurveFileNotCreated);
        EXPECT_EQ(append_to_file(f, 2, kX.data(), kY.data(), 0, 3, 1, 0, 1),
                  kCurveFileNotCreated);
    }
    // A failed create must not leave directories behind.
    EXPECT_FALSE(fs::exists(missing));
    // Only non-empty texts are required, not their wording.
    EXPECT_STRNE(curve_file_error(kCurveFileNotCreated), "");
    EXPECT_STRNE(curve_file_error(kCurveFileNotWritten), "");
}

// Opening this device works but writing to it fails, so save_to_file must report
// kCurveFileNotWritten and prep_file still reports success. The first append's result is ignored;
// the failure is expected at the append of the last of the two sets, and status() must keep it
// afterwards.
TEST_F(CurveFileTest, AFullDiskIsReportedWhenTheFileIsClosed) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    EXPECT_EQ(save_to_file("/dev/full", 2, kX.data(), kY.data(), 0, 0, 0, 3, 1, kFormXY),
              kCurveFileNotWritten);
    CurveFile f = prep_file("/dev/full", kFormXY, 0, 0, 3, 1);
    EXPECT_EQ(f.status(), kCurveFileOk);
    append_to_file(f, 2, kX.data(), kY.data(), 0, 3, 1, 0, 2);
    EXPECT_EQ(append_to_file(f, 2, kX.data(), kY.data(), 0, 3, 1, 1, 2), kCurveFileNotWritten);
    EXPECT_EQ(f.status(), kCurveFileNotWritten);
}

TEST_F(CurveFileTest, NumbersKeepTheDecimalPointUnderADecimalCommaLocale) {
    // The locale is restored before any assertion, so a failing check cannot leave the comma
    // locale in force for later tests.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8")) GTEST_SKIP() << "fr_FR.UTF-8 not installed";
    const std::string p = path("locale.dat");
    const int result = save_to_file(p, 2, kX.data(), kY.data(), 0, 0, 0, 3, 1, kFormXY);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(result, kCurveFileOk);
    // The bytes must match those of the default locale, so numbers keep "." as the decimal
    // separator.
    EXPECT_EQ(file_contents(p), kLine1 + kLine2);
}

}  // namespace
