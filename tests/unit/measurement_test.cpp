/*
 * Tests how model::read_measurement turns data files into a Measurement, using fixture files under
 * the source tree's integrated directory and small texts written to a temporary directory. Every
 * read goes through the helper below, which builds the request from the path, its file name, the
 * abscissa the analysis expects and a settings wavelength. The checks cover the point count in
 * result, the first point after any unit conversion, the uncertainty column, notes and warnings,
 * and the exact error text that model::error_lines composes when a file is refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/datafile.h"
#include "model/measurement.h"
#include "recording_callbacks.h"

namespace {

namespace fs = std::filesystem;
using model::InputAbscissa;
using model::Measurement;
using model::MeasurementRequest;

// QUOL_SOURCE_DIR must be defined by the build, so the fixtures are found wherever the tests run.
const fs::path kIntegrated = fs::path(QUOL_SOURCE_DIR) / "tests/data/integrated";

// The default wavelength of 0.0 turns off the header comparison, as the last case of
// WavelengthOfTheHeaderIsCompared shows. A fresh RecordingCallbacks is made for each read and
// dropped afterwards.
Measurement read(const fs::path& path, InputAbscissa abscissa, double wavelength = 0.0) {
    RecordingCallbacks rec;
    return model::read_measurement({path.string(), path.filename().string(), abscissa, wavelength},
                                   rec);
}

// Files written by an integration program's own writer (make_fixtures.py).
TEST(Measurement, IntegratedPatternsAreReadInTheirUnits) {
    struct Case {
        const char* file;
        InputAbscissa abscissa;
        double x0, y0;  // the first point as the analysis takes it
        std::size_t sigmas;
        const char* note;
    };
    // All three files hold the same 60 points. The two Q files share x0 and y0 because nm⁻¹ is
    // divided by 10 to give Å⁻¹. Only the .chi file has an uncertainty column, and only its unit
    // conversion yields a note.
    const Case cases[] = {
        {"glass_2th.xy", InputAbscissa::kTwoTheta, 0.3512366, 201.2469, 0, nullptr},
        {"glass_qA.xy", InputAbscissa::kQ, 0.1824361, 201.6238, 0, nullptr},
        {"glass_qnm.chi", InputAbscissa::kQ, 0.1824361, 201.6238, 60,
         "glass_qnm.chi: Q in nm\u207b\u00b9 (\"q_nm^-1\") converted to \u00c5\u207b\u00b9 "
         "(divided by 10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Measurement m = read(kIntegrated / c.file, c.abscissa, 0.2064);
        // For a successful read, result is the number of points read. Streaming m.error shows the
        // reason when a read fails.
        ASSERT_EQ(m.result, 60) << m.error;
        EXPECT_NEAR(m.x[0], c.x0, 1e-12);
        EXPECT_NEAR(m.y[0], c.y0, 1e-9);
        EXPECT_EQ(m.sigma.size(), c.sigmas);
        EXPECT_EQ(m.notes, c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
        EXPECT_TRUE(m.warnings.empty());
    }
    // The uncertainty column is taken as written (the abscissa alone converts).
    const Measurement chi = read(kIntegrated / "glass_qnm.chi", InputAbscissa::kQ);
    // The file is read without a wavelength here. The exact equality shows that sigma is not
    // scaled by the factor of 10 applied to Q.
    EXPECT_EQ(chi.sigma[0], 4.999715);
}

TEST(Measurement, AbscissaContradictingTheAnalysisIsRefused) {
    const Measurement two_theta = read(kIntegrated / "glass_2th.xy", InputAbscissa::kQ);
    EXPECT_EQ(two_theta.result, kDataWrongAbscissa);
    EXPECT_EQ(model::error_lines(two_theta, "glass_2th.xy"),
              "Error loading file: wrong abscissa\nglass_2th.xy: the file gives 2\u03b8 in degrees "
              "(\"2th_deg\") but the data format is Q");
    EXPECT_TRUE(two_theta.x.empty());
    const Measurement q = read(kIntegrated / "glass_qnm.chi", InputAbscissa::kTwoTheta);
    EXPECT_EQ(q.result, kDataWrongAbscissa);
    EXPECT_NE(q.reason.find("gives Q in nm\u207b\u00b9 (\"q_nm^-1\") but the data format is 2\u03b8"),
              std::string::npos)
        << q.reason;
    EXPECT_TRUE(q.notes.empty());
}

// A wavelength more than 0.1 % from the settings' is named with both values.
TEST(Measurement, WavelengthOfTheHeaderIsCompared) {
    const fs::path file = kIntegrated / "glass_2th.xy";
    struct Case {
        double settings;
        bool warned;
    };
    // With a header value of 0.2064, the 0.1 % band runs from about 0.20619 to 0.20661. So 0.2062
    // and 0.2066 pass, while 0.2067 and 0.7107 are named. A settings value of 0 is never compared.
    for (const Case& c : {Case{0.2064, false}, Case{0.2066, false}, Case{0.2062, false},
                          Case{0.2067, true}, Case{0.7107, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.settings);
        const Measurement m = read(file, InputAbscissa::kTwoTheta, c.settings);
        ASSERT_EQ(m.warnings.size(), c.warned ? 1u : 0u);
    }
    EXPECT_EQ(read(file, InputAbscissa::kTwoTheta, 0.7107).warnings[0],
              "glass_2th.xy: the file's wavelength 0.2064 \u00c5 (\"Wavelength: 2.064e-11 m\") "
              "differs from the wavelength of the settings, 0.7107 \u00c5");
}

class MeasurementFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the directory name keeps test processes that run at the same time out
        // of each other's files. TearDown removes the whole directory.
        dir_ = fs::temp_directory_path() / ("quol_measurement_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const char* name, const std::string& text) {
        // Binary mode writes the text byte for byte, with no newline translation. The temporary
        // stream is closed at the end of this statement, so the file is complete before it is
        // read.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(MeasurementFile, ReadingStoppedAndDecimalCommas) {
    struct Case {
        const char* text;
        int result;
        const char* message;  // the error, or else the only warning ("" none)
    };
    // The first case shows that an empty line is not counted among the unread lines: after "nan 5"
    // come "6 7", an empty line and "8 9", which makes 2. A stop at "end of data" with nothing
    // after it gives no warning.
    const Case cases[] = {
        {"1 2\n3 4\nnan 5\n6 7\n\n8 9\n", 2,
         "f.dat: reading stopped at line 3 (\"nan 5\"); 2 further lines were not read"},
        {"1 2\n3 4\nend\n5 6\n", 2,
         "f.dat: reading stopped at line 3 (\"end\"); 1 further line was not read"},
        {"1 2\n3 4\nend of data\n\n", 2, ""},
        {"2theta;I\n1,5;2,5\n3,5;4,5\n", kDataNoPoint,
         "Error loading file: format not supported\nf.dat: line 1 (\"2theta;I\") gives no two "
         "numbers, and no three lines in a row after it do; decimal comma? QUOL reads numbers with "
         "a decimal point"},
        {"1,5;2,5\n", kDataNoPoint,
         "Error loading file: format not supported\nf.dat: line 1 (\"1,5;2,5\") gives no two "
         "numbers, and no three lines in a row after it do; decimal comma? QUOL reads numbers with "
         "a decimal point"},
        {"0,5 12,25\n1,5 13,5\n", 2,
         "f.dat: line 1 looks like numbers with a decimal comma; QUOL reads numbers with a decimal "
         "point"},
        {"Q I\n1 2\n", kDataNoPoint,
         "Error loading file: format not supported\nf.dat: line 1 (\"Q I\") gives no two numbers, "
         "and no three lines in a row after it do"},
        {"", kDataNoLine, "Error loading file: format not supported\nf.dat: the file is empty"},
        {"# only\n", kDataNoPoint,
         "Error loading file: format not supported\nf.dat: the file holds comments and empty lines "
         "only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Measurement m = read(write("f.dat", c.text), InputAbscissa::kTwoTheta);
        EXPECT_EQ(m.result, c.result);
        // Results below 1 are error codes, and only then is the composed error compared.
        if (c.result < 1) {
            EXPECT_EQ(model::error_lines(m, "f.dat"), c.message);
        } else {
            // A successful read must leave both error and reason empty. When the message is "", no
            // warning is expected.
            EXPECT_EQ(m.error + m.reason, "");
            EXPECT_EQ(m.warnings, *c.message ? std::vector<std::string>{c.message}
                                             : std::vector<std::string>{});
        }
    }
}

// Two theta in radians is converted to degrees; a unit-less Q column is Q.
TEST_F(MeasurementFile, OtherUnits) {
    const Measurement rad =
        read(write("r.xy", "#  2th_rad  I\n0.5 1\n1.0 2\n"), InputAbscissa::kTwoTheta);
    ASSERT_EQ(rad.result, 2);
    // The second line's 1.0 rad gives 180/π degrees.
    EXPECT_NEAR(rad.x[1], 57.29577951308232, 1e-12);
    EXPECT_EQ(rad.notes.size(), 1u);
    // "q" in the header marks the column as Q without a unit, so the same file is refused as 2θ
    // and read as Q.
    const Measurement q = read(write("q.csv", "q,I\n1,2\n3,4\n5,6\n"), InputAbscissa::kTwoTheta);
    EXPECT_EQ(q.result, kDataWrongAbscissa);
    EXPECT_EQ(read(write("q.csv", "q,I\n1,2\n3,4\n5,6\n"), InputAbscissa::kQ).x,
              (std::vector<double>{1, 3, 5}));
}

}  // namespace
