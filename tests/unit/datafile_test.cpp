/*
 * Tests how data files are read. parse_data turns a stream into x and y vectors, parse_data_record
 * adds sigma, header facts and where reading stopped, and read_data_file opens a path and maps
 * failures to kData codes whose texts come from data_file_error. Format rules live in one table of
 * small inputs, which is run again under a comma-decimal locale to show that parsing does not
 * follow the locale. Further tables cover headers, the stop record and the 65536-character line
 * limit. File tests write into a per-process temporary directory and check that failures leave the
 * output vectors empty.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/datafile.h"
#include "recording_callbacks.h"
#include "scoped_locale.h"

namespace {

using namespace std::string_literals;

// result is either the number of points read or one of the kData codes; x and y hold the expected
// points.
struct FormatCase {
    const char* what;
    std::string text;
    int result;
    std::vector<double> x, y;
};

// The format rules, one small file each.
const std::vector<FormatCase>& format_cases() {
    // The cases show that reading takes the first run of points and stops at the first line that
    // cannot continue it, such as text, NaN, infinity, overflow or a stray comma. Only the first
    // two numbers on a line count; a comma may separate them, so "1,5" is two numbers. Numbers
    // left alone on a line pair up with the next number. Underflow reads as zero with its sign
    // kept.
    static const std::vector<FormatCase> cases = {
        {"two columns", "1 2\n3 4\n", 2, {1, 3}, {2, 4}},
        {"exact decimals", "0.1 0.2\n-0.3 1e-3\n", 2, {0.1, -0.3}, {0.2, 1e-3}},
        {"no line at all", "", kDataNoLine, {}, {}},
        {"only empty lines", "\n  \n\t\n", kDataNoPoint, {}, {}},
        {"column header", "2theta intensity\n1 2\n3 4\n", kDataNoPoint, {}, {}},
        {"three columns", "1 2 3\n4 5 6\n", 2, {1, 4}, {2, 5}},
        {"comma separated", "1,2\n3, 4\n5 ,6\n7\t,\t8\n", 4, {1, 3, 5, 7}, {2, 4, 6, 8}},
        {"decimal comma is a separator", "1,5 2\n", 1, {1}, {5}},
        {"two commas", "1 2\n1,,2\n3 4\n", 1, {1}, {2}},
        {"leading comma", ",1 2\n", kDataNoPoint, {}, {}},
        {"text trailer", "1 2\n3 4\nend of data\n5 6\n", 2, {1, 3}, {2, 4}},
        {"text after the second number", "1 2 # first\n3 4 counts\n", 2, {1, 3}, {2, 4}},
        {"blank lines between points", "\n1 2\n\n   \n\t\n3 4\n\n", 2, {1, 3}, {2, 4}},
        {"blanks and tabs", "  1\t \t2\n\t3    4\n", 2, {1, 3}, {2, 4}},
        {"one number per line", "1\n2\n3\n4\n", 2, {1, 3}, {2, 4}},
        {"second number after empty lines", "1\n\n \n2 9\n3 4\n", 2, {1, 3}, {2, 4}},
        {"one number and a comma", "1,\n2\n", 1, {1}, {2}},
        {"one number left at the end", "1 2\n3\n", 1, {1}, {2}},
        {"one number then text", "1 2\n3\nabc\n", 1, {1}, {2}},
        {"exponents E and D", "1.5D2 -2.5d-1\n+3E+0 .5e1\n7. 8\n1.e1 2D0\n", 4,
         {150, 3, 7, 10}, {-0.25, 5, 8, 2}},
        {"CRLF line ends", "1 2\r\n\r\n3\r\n4\r\n5 6\r\n", 3, {1, 3, 5}, {2, 4, 6}},
        {"no line end after the last point", "1 2\n3 4", 2, {1, 3}, {2, 4}},
        {"not a number", "1 2\nnan 3\n4 5\n", 1, {1}, {2}},
        {"infinity", "1 2\n3 inf\n4 5\n", 1, {1}, {2}},
        {"infinity spelt out", "Infinity 2\n", kDataNoPoint, {}, {}},
        {"overflow", "1 2\n1e400 3\n4 5\n", 1, {1}, {2}},
        {"overflow to minus infinity", "1 2\n3 -1.8D308\n", 1, {1}, {2}},
        {"overflow with a huge exponent", "1 2\n3 1e99999999999999999999\n", 1, {1}, {2}},
        {"largest double", "1.7976931348623157e308 2\n", 1, {1.7976931348623157e308}, {2}},
        {"underflow reads as zero", "1e-400 -1D-99999999999999999999\n", 1, {0}, {-0.0}},
        {"tiny but representable", "4.9e-324 2\n", 1, {4.9e-324}, {2}},
        {"number glued to text", "1 2abc\n", kDataNoPoint, {}, {}},
        {"exponent without digits", "1e 2\n", kDataNoPoint, {}, {}},
        {"sign alone", "- 2\n", kDataNoPoint, {}, {}},
        {"point alone", ". 2\n", kDataNoPoint, {}, {}},
        {"two points in a number", "1.2.3 4\n", kDataNoPoint, {}, {}},
        {"two signs", "+-1 4\n", kDataNoPoint, {}, {}},
        {"hexadecimal", "0x10 4\n", kDataNoPoint, {}, {}},
        {"binary garbage", "\x7f" "ELF\x02\x01\x01\0\0\xff\xfe 1 2\n"s, kDataNoPoint, {}, {}},
        {"NUL inside a number", "1\0 2\n"s, kDataNoPoint, {}, {}},
    };
    return cases;
}

// EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bits are compared separately; the underflow
// case depends on this.
void expect_points(const std::vector<double>& got, const std::vector<double>& want,
                   const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i], want[i]) << what << " point " << i;
        EXPECT_EQ(std::signbit(got[i]), std::signbit(want[i])) << what << " point " << i;
    }
}

void check_format_cases() {
    RecordingCallbacks rec_;
    for (const FormatCase& c : format_cases()) {
        std::istringstream in(c.text);
        // The vectors start as {99} so that a result keeping old contents, or leaving them on
        // failure, is caught.
        std::vector<double> x = {99}, y = {99};
        EXPECT_EQ(parse_data(in, x, y, rec_), c.result) << c.what;
        expect_points(x, c.x, c.what);
        expect_points(y, c.y, c.what);
    }
}

TEST(DataFileFormat, ReadsTheRunOfPointsAtTheTop) { check_format_cases(); }

// Same table under a locale that writes decimals with a comma; every result must stay the same.
TEST(DataFileFormat, DecimalPointUnderADecimalCommaLocale) {
    ScopedLocale french("fr_FR.UTF-8");
    if (!french.active()) GTEST_SKIP() << "fr_FR.UTF-8 is not installed";
    check_format_cases();
}

// x and y are reused across calls, so each parse must replace their contents, as the final count
// of 100000 shows.
TEST(DataFileFormat, LongLinesAndLargeInputs) {
    RecordingCallbacks rec_;
    // The rest of a very long line is skipped and reading goes on.
    std::istringstream padded("1 2" + std::string(300000, ' ') + "x\n3 4\n");
    std::vector<double> x, y;
    EXPECT_EQ(parse_data(padded, x, y, rec_), 2);
    EXPECT_EQ(x.back(), 3.0);
    // A number cut by the line limit is not taken for a shorter one.
    std::istringstream cut("1 " + std::string(100000, '1') + "\n");
    EXPECT_EQ(parse_data(cut, x, y, rec_), kDataNoPoint);
    // One endless line of garbage yields nothing.
    std::istringstream garbage(std::string(5000000, 'a'));
    EXPECT_EQ(parse_data(garbage, x, y, rec_), kDataNoPoint);
    // Many points stream through.
    std::string many;
    for (int i = 0; i < 100000; ++i) many += std::to_string(i) + ".5 " + std::to_string(2 * i) + "\n";
    std::istringstream big(many);
    ASSERT_EQ(parse_data(big, x, y, rec_), 100000);
    EXPECT_EQ(x[99999], 99999.5);
    EXPECT_EQ(y[99999], 199998.0);
}

// Lines at the length limit of 65536 characters, with either line end: the
// end does not count, so a line as long as the limit reads whole and the
// points after it too; one character more cuts it.
TEST(DataFileFormat, LineOfTheLimitWithEitherLineEnd) {
    struct Case {
        std::size_t length;
        const char* end;
        int points;
    };
    const Case cases[] = {{65535, "\n", 3},   {65535, "\r\n", 3}, {65536, "\n", 3},
                          {65536, "\r\n", 3}, {65537, "\n", 1},   {65537, "\r\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.end[0] == '\r' ? " CRLF" : " LF"));
        // The long line is a point whose second number ends the line.
        std::string line = "1 " + std::string(c.length - 3, ' ') + "2";
        ASSERT_EQ(line.size(), c.length);
        std::istringstream in("0 5" + std::string(c.end) + line + c.end + "3 4" + c.end);
        std::vector<double> x, y;
        RecordingCallbacks rec;
        EXPECT_EQ(parse_data(in, x, y, rec), c.points);
        if (c.points == 3) {
            EXPECT_EQ(x, (std::vector<double>{0, 1, 3}));
            EXPECT_EQ(y, (std::vector<double>{5, 2, 4}));
        }
    }
}

// first_line is the 1-based line of the first point and 0 when there is none. wavelength is in
// ångström and 0 when no header gives one, and sigma stays empty unless every point has a third
// value.
struct HeaderCase {
    const char* what;
    std::string text;
    int result;
    std::vector<double> x, y, sigma;
    int first_line;
    DataAbscissa abscissa;
    double wavelength;
};

// Comments and headers as integration programs and spreadsheets write them.
TEST(DataFileHeader, CommentsAndHeadersArePassedOver) {
    using A = DataAbscissa;
    // The cases show that a run of two points after a text line is refused while three are
    // accepted, and that a line holding a lone count is passed over. Metre and nanometre
    // wavelengths come out in ångström: 2.064e-11 m gives 0.2064.
    const HeaderCase cases[] = {
        {"comments anywhere", "# made by hand\n1 2\n  ! note\n3 4\n#\n5 6\n", 3, {1, 3, 5},
         {2, 4, 6}, {}, 2, A::kUnknown, 0},
        {"integration header", "# Wavelength: 2.064e-11 m\n#    2th_deg   I\n 1.0 5.0\n 2.0 6.0\n",
         2, {1, 2}, {5, 6}, {}, 3, A::kTwoThetaDegrees, 0.2064},
        {"uncertainty column", "#  q_nm^-1  I  sigma\n10 5 0.5\n20 6 0.25\n", 2, {10, 20}, {5, 6},
         {0.5, 0.25}, 2, A::kQPerNanometre, 0},
        {"uncertainty not on every point", "1 2 0.1\n3 4\n5 6 0.3\n", 3, {1, 3, 5}, {2, 4, 6}, {},
         1, A::kUnknown, 0},
        {"four-line header", "glass.tif: integrated\n2-Theta Angle (Degrees)\nIntensity\n     3\n"
                             " 1.5 10\n 2.5 20\n 3.5 30\n",
         3, {1.5, 2.5, 3.5}, {10, 20, 30}, {}, 5, A::kTwoThetaDegrees, 0},
        {"axis line in 1/Angstrom", "title\nQ (Angstrom-1)\nI\n3\n1 2\n3 4\n5 6\n", 3, {1, 3, 5},
         {2, 4, 6}, {}, 5, A::kQPerAngstrom, 0},
        {"axis line in 1/nm", "title\nQ (nm-1)\nI\n1 2\n3 4\n5 6\n", 3, {1, 3, 5}, {2, 4, 6}, {},
         4, A::kQPerNanometre, 0},
        {"CSV column line", "q,I\n0.5,10\n1.5,11\n2.5,12\n", 3, {0.5, 1.5, 2.5}, {10, 11, 12}, {},
         2, A::kQ, 0},
        {"CSV with CRLF", "2theta,I\r\n10,1\r\n20,2\r\n30,3\r\n", 3, {10, 20, 30}, {1, 2, 3}, {},
         2, A::kTwoThetaDegrees, 0},
        {"byte-order mark", "\xef\xbb\xbf" "1 2\n3 4\n", 2, {1, 3}, {2, 4}, {}, 1, A::kUnknown, 0},
        {"byte-order mark and header", "\xef\xbb\xbfq,I\n1,2\n3,4\n5,6\n", 3, {1, 3, 5}, {2, 4, 6},
         {}, 2, A::kQ, 0},
        {"wavelength in Angstrom", "# Wavelength (A): 0.7107\n1 2\n", 1, {1}, {2}, {}, 2,
         A::kUnknown, 0.7107},
        {"wavelength in nm", "# wavelength = 0.07107 nm\n1 2\n", 1, {1}, {2}, {}, 2, A::kUnknown,
         0.7107},
        {"header points broken by a count", "title\n1 2\n3 4\n5\n6 7\n8 9\n10 11\n", 3,
         {6, 8, 10}, {7, 9, 11}, {}, 5, A::kUnknown, 0},
        {"empty lines and comments inside the run", "title\n1 2\n\n# c\n3 4\n5 6\n", 3,
         {1, 3, 5}, {2, 4, 6}, {}, 2, A::kUnknown, 0},
        {"header with two points only", "Q I\n1 2\n3 4\n", kDataNoPoint, {}, {}, {}, 0, A::kQ, 0},
        {"quol-batch's own result", "# quol-batch (QUOL 2.0)\n# input: 2theta.dat sha256 00\n"
                                    "# options: --format 2theta --wavelength 0.7107 2theta.dat\n1 2\n",
         1, {1}, {2}, {}, 4, A::kUnknown, 0.7107},
        {"comments only", "# a\n# b\n", kDataNoPoint, {}, {}, {}, 0, A::kUnknown, 0},
        {"one number per line after a comment", "# c\n1\n2\n3\n4\n", 2, {1, 3}, {2, 4}, {}, 2,
         A::kUnknown, 0},
    };
    RecordingCallbacks rec;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.text);
        DataRecord r;
        // ASSERT ends the test at the first wrong count, since the other fields would then be
        // meaningless.
        ASSERT_EQ(parse_data_record(in, r, rec), c.result);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.sigma, c.sigma);
        EXPECT_EQ(r.first_line, c.first_line);
        EXPECT_EQ(r.header.abscissa, c.abscissa);
        // Tolerance because the wavelength goes through a unit conversion and need not be
        // bit-exact.
        EXPECT_NEAR(r.header.wavelength, c.wavelength, 1e-12);
    }
}

// Where reading stops, and how much of the file is left unread.
TEST(DataFileHeader, StopIsRecorded) {
    struct Case {
        const char* what;
        std::string text;
        // line is the 1-based stop line, or 0 when the input ends first. In "nan inside", the two
        // point lines after the stop make further 2, and in "text trailer" the empty and comment
        // lines after it leave further 0.
        int line, further;
        const char* stop_text;
        int decimal_comma_line;
    };
    // stop_text shows control and faulty bytes as "?" while valid UTF-8 is kept, and a long line
    // is cut and ends in "...". decimal_comma_line gives the line where comma decimals were seen,
    // even when those lines were read as points.
    const Case cases[] = {
        {"to the end", "1 2\n3 4\n", 0, 0, "", 0},
        {"text trailer at the end", "1 2\nend\n\n# c\n", 2, 0, "end", 0},
        {"nan inside", "1 2\n3 4\nnan 5\n6 7\n\n8 9\n# c\n", 3, 2, "nan 5", 0},
        {"one number then text", "1 2\n3\nabc\nx\n", 3, 1, "abc", 0},
        {"long line cut", "1 2\n" + std::string(50, 'x') + "\n1 2\n", 2, 1,
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...", 0},
        {"control bytes and faulty UTF-8", "1 2\n\x01\xff 2\xce\xb8\n3 4\n", 2, 1, "?? 2\xce\xb8", 0},
        {"decimal comma and semicolons", "2theta;I\n1,5;2,5\n3,5;4,5\n", 1, 0, "2theta;I", 2},
        {"decimal comma read as a point", "0,5 12,25\n1,5 13,5\n", 0, 0, "", 1},
        {"comma separator is no decimal comma", "1,5 2\n", 0, 0, "", 0},
    };
    RecordingCallbacks rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.text);
        DataRecord r;
        parse_data_record(in, r, rec);
        EXPECT_EQ(r.stop.line, c.line);
        EXPECT_EQ(r.stop.further, c.further);
        EXPECT_EQ(r.stop.text, c.stop_text);
        EXPECT_EQ(r.decimal_comma_line, c.decimal_comma_line);
    }
}

class DataFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // Named only by process id, so every test of this fixture within a run shares the
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("quol_datafile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // Permissions on locked.dat are restored first so remove_all can delete it; errors are
        // ignored because the file exists only after one test.
        std::error_code ignored;
        std::filesystem::permissions(dir_ / "locked.dat", std::filesystem::perms::owner_all,
                                     ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string write(const char* name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        // Binary mode keeps "\r\n" and other bytes exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::filesystem::path dir_;
    RecordingCallbacks rec_;
};

TEST_F(DataFileRead, ResultsAndMessages) {
    std::vector<double> x, y;
    EXPECT_EQ(read_data_file(write("good.dat", "10 100\r\n10.5 110\r\n"), x, y, rec_), 2);
    EXPECT_EQ(x, (std::vector<double>{10, 10.5}));
    EXPECT_EQ(y, (std::vector<double>{100, 110}));

    struct Case {
        std::string path;
        int result;
        const char* message;
    };
    // The cases show that a missing file, a missing folder and an empty path all count as
    // kDataNoFile, while a directory exists but cannot be read. Each call must leave x and y empty
    // even though they start as {1}.
    const Case cases[] = {
        {(dir_ / "missing.dat").string(), kDataNoFile, "Error loading file: file does not exist"},
        {(dir_ / "no_folder" / "a.dat").string(), kDataNoFile,
         "Error loading file: file does not exist"},
        {"", kDataNoFile, "Error loading file: file does not exist"},
        {write("empty.dat", ""), kDataNoLine, "Error loading file: format not supported"},
        {write("header.dat", "Q I\n1 2\n"), kDataNoPoint, "Error loading file: format not supported"},
        {dir_.string(), kDataUnreadable, "Error loading file: file exists but cannot be read"},
    };
    for (const Case& c : cases) {
        x = {1};
        y = {1};
        EXPECT_EQ(read_data_file(c.path, x, y, rec_), c.result) << c.path;
        EXPECT_STREQ(data_file_error(c.result), c.message) << c.path;
        EXPECT_TRUE(x.empty() && y.empty()) << c.path;
    }
    // This code is not produced by any read here; only its message is checked.
    EXPECT_STREQ(data_file_error(kDataNoMemory), "Error loading file: memory allocation error");
}

TEST_F(DataFileRead, PipeIsRefusedWithoutBlocking) {
    const std::filesystem::path fifo = dir_ / "pipe";
    // Opening a FIFO that has no writer normally blocks, so read_data_file must return
    // kDataUnreadable at once for the test to finish.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<double> x, y;
    EXPECT_EQ(read_data_file(fifo.string(), x, y, rec_), kDataUnreadable);
}

TEST_F(DataFileRead, FileWithoutReadPermission) {
    // The superuser ignores file permissions, so this case could not fail the read.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    const std::string path = write("locked.dat", "1 2\n3 4\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    std::vector<double> x, y;
    EXPECT_EQ(read_data_file(path, x, y, rec_), kDataUnreadable);
}

}  // namespace
