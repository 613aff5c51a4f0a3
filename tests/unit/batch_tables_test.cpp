// quol-batch taking f', f'' and mu*t from the X-ray tables, run as a user
// runs it on the bundled SiO2 example: the values it uses (the options line
// of its results) are those of the tables' functions, a project keeps its
// stored values, and values the tables cannot use stop the run.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/c_number.h"
#include "../support/file_contents.h"
#include "analysis/anomalous.h"
#include "analysis/attenuation.h"
#include "model/projectfile.h"
#include "model/species_tables.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2";
constexpr double kMoKa = 0.7107;
constexpr double kDensity = 0.06614433;  // SiO2 glass, 2.20 g/cm^3

struct BatchRun {
    int status = -1;
    std::string err;
};

class BatchTables : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quol_batch_tables_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // quol-batch in the example's folder with the example's settings and
    // `options`, results in `out` under the scratch folder.
    BatchRun batch(const std::string& options, const std::string& out) const {
        const fs::path err = dir_ / "stderr.txt";
        const std::string command = "cd '" + kExample.string() + "' && '" + QUOL_BINARY_DIR +
                                    "/quol-batch' " + options + " -o '" + (dir_ / out).string() + "' 2> '" +
                                    err.string() + "' > /dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_contents(err)};
    }

    // The value of `option` on the options line of a result file.
    std::string option_value(const std::string& out, const std::string& option) const {
        std::ifstream in(dir_ / out / "corrected.dat");
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("# options:", 0) != 0) continue;
            std::istringstream words(line);
            for (std::string w; words >> w;)
                if (w == option && words >> w) return w;
        }
        ADD_FAILURE() << option << " is not on the options line of " << out;
        return "";
    }

    fs::path dir_;
};

std::vector<double> numbers(const std::string& text, char sep) {
    std::vector<double> v;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, sep);) v.push_back(c_number(part));
    return v;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(BatchTables, SpeciesAndAbsorptionFromTheTables) {
    const BatchRun r = batch("--settings settings --species Si:0.333333,O:0.666667 --density 0.06614433 "
                        "--mu-sample-from 2.2 --mu-cell-from C:1.5:0.2",
                        "tables");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.err, "quol-batch: note: f' and f'' of Si, O from the X-ray tables at 17.45 keV\n"), 1u)
        << r.err;

    // Si:c:f':f'',O:c:f':f'' as the run used them, exact to the last digit.
    std::string species = option_value("tables", "--species");
    for (char& c : species)
        if (c == ',') c = ':';
    const std::size_t first = species.find(':'), second = species.find(':', species.find("O:"));
    const std::vector<double> si = numbers(species.substr(first + 1, species.find(":O") - first - 1), ':');
    const std::vector<double> o = numbers(species.substr(second + 1), ':');
    ASSERT_EQ(si.size(), 3u) << species;
    ASSERT_EQ(o.size(), 3u) << species;
    const AnomalousFactors f_si = anomalous_factors(14, kMoKa), f_o = anomalous_factors(8, kMoKa);
    EXPECT_EQ(si[1], f_si.f1);
    EXPECT_EQ(si[2], f_si.f2);
    EXPECT_EQ(o[1], f_o.f1);
    EXPECT_EQ(o[2], f_o.f2);

    const Absorption sample = sample_absorption({{14, 8}, {0.333333, 0.666667}}, kDensity, kMoKa, 1, 2.2, 1.0);
    const Absorption cell = cell_absorption("C", 1.5, kMoKa, 0.2);
    EXPECT_DOUBLE_EQ(c_number(option_value("tables", "--mu-sample")), sample.mu_t);
    EXPECT_DOUBLE_EQ(c_number(option_value("tables", "--mu-cell")), cell.mu_t);
    EXPECT_NEAR(sample.mu_t, 2.2 * 0.826077, 1e-4);  // 1 mm of SiO2 glass: 0.826077

    // The run's project says where the values came from.
    model::workspace w;
    ASSERT_EQ(model::open_save(w, 0, 0, (dir_ / "tables" / "raw.nqp").string()), model::kFileOk);
    const model::project& p = w.proj[w.activep];
    for (int j = 0; j < 2; ++j) {
        const std::optional<model::anomalous_source> s = model::species_source(p, j);
        ASSERT_TRUE(s) << j;
        EXPECT_EQ(model::source_text(*s), "tables at 17.45 keV") << j;
    }
    EXPECT_EQ(model::sample_absorption_text(p), "from the X-ray tables: 2.2 mm, packing fraction 1");
    EXPECT_EQ(model::cell_absorption_text(p), "from the X-ray tables: C, 1.5 g/cm³, 0.2 mm");
}

// The run's project keeps the values as given; run again from it, quol-batch
// takes them as stored and says nothing of the tables.
TEST_F(BatchTables, AProjectKeepsItsStoredValues) {
    ASSERT_EQ(batch("--settings settings", "typed").status, 0);
    const std::string project = (dir_ / "typed" / "raw.nqp").string();
    const BatchRun r = batch("--project '" + project + "' --background background.dat raw.dat", "again");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("X-ray tables"), std::string::npos) << r.err;
    EXPECT_EQ(option_value("again", "--species"), "Si:0.333333:0.072:0.071,O:0.666667:0.008:0.006");
    EXPECT_EQ(option_value("again", "--mu-sample"), "1.8");
}

TEST_F(BatchTables, ValuesTheTablesCannotUseStopTheRun) {
    struct Case {
        const char* options;
        const char* says;
    };
    const Case cases[] = {
        {"--mu-sample-from 0", "--mu-sample-from: The thickness must be > 0.0 mm"},
        {"--mu-sample-from 1:1.5", "--mu-sample-from: The packing fraction must be > 0.0 and <= 1.0"},
        {"--mu-sample-from 1:2:3", "--mu-sample-from: '1:2:3' is not THICKNESS_MM or THICKNESS_MM:PACKING"},
        {"--mu-cell-from C:1.5", "--mu-cell-from: 'C:1.5' is not FORMULA:DENSITY_G_CM3:THICKNESS_MM"},
        {"--mu-cell-from Qq2:1:1", "--mu-cell-from: "},
        {"--mu-cell-from C:0:1", "--mu-cell-from: The mass density must be > 0.0 g/cm^3"},
    };
    for (const Case& c : cases) {
        const BatchRun r = batch(std::string("--settings settings --density 0.066 ") + c.options, "refused");
        EXPECT_EQ(r.status, 2) << c.options;
        EXPECT_EQ(r.err.rfind(std::string("quol-batch: ") + c.says, 0), 0u) << c.options << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "refused" / "corrected.dat")) << c.options;
    }
}

}  // namespace
