// Measured files with headers, loaded through the data correction tool box as
// a user does: what is read, what is refused, and the notes and warnings the
// program shows after loading.
#include "toolbox/toolboxes.h"
#include "analysis_fixture.h"
#include "project/project.h"
#include "base/widgets.h"

namespace {

// The folder name ends with a slash, so a fixture name such as "glass_2th.xy" is appended directly
// to form its path.
const std::string kIntegrated = QUOL_SOURCE_DIR "/tests/data/integrated/";
// Error and warning texts may carry a bug-report line; comparisons keep only the text before it. A
// message without it has no match, and the substr keeps the whole text.
const std::string kBugLine = "\nIf this is a bug please report it to:\n";

// One file to load. An empty content means the fixture of that name in kIntegrated is read;
// otherwise the test writes content under that file name.
struct Expected {
    const char* what;
    std::string file;  // a fixture of kIntegrated, or a file the test writes
    std::string content;
    int format;  // the data format chosen: 0 2theta, 1 Q
    // With 0, first_x and sigmas are not checked. The label and file name are expected to be
    // cleared instead.
    int points;  // 0: refused
    double first_x;
    // Expected length of the sigma column: 60 only for the .chi case, whose file carries
    // uncertainties.
    std::size_t sigmas;
    // An empty string means the load must show nothing, and type is then ignored.
    const char* message;  // "" no message
    MessageType type;
};

}  // namespace

class MeasuredFilesTest : public AnalysisTest {};

TEST_F(MeasuredFilesTest, HeaderKindsLoadThroughTheToolBox) {
    const Expected cases[] = {
        {"integration .xy at another wavelength", "glass_2th.xy", "", 0, 60, 0.3512366, 0,
         "glass_2th.xy: the file's wavelength 0.2064 \u00c5 (\"Wavelength: 2.064e-11 m\") differs "
         "from the wavelength of the settings, 0.5 \u00c5",
         MessageType::warning},
        {"integration .chi in 1/nm", "glass_qnm.chi", "", 1, 60, 0.1824361, 60,
         "glass_qnm.chi: Q in nm\u207b\u00b9 (\"q_nm^-1\") converted to \u00c5\u207b\u00b9 (divided "
         "by 10)\nglass_qnm.chi: the file's wavelength 0.2064 \u00c5 (\"Wavelength: 2.064e-11 m\") "
         "differs from the wavelength of the settings, 0.5 \u00c5",
         MessageType::warning},
        {"Q file in a 2theta project", "glass_qA.xy", "", 0, 0, 0, 0,
         "Error loading file: wrong abscissa\nglass_qA.xy: the file gives Q in \u00c5\u207b\u00b9 "
         "(\"q_A^-1\") but the data format is 2\u03b8",
         MessageType::error},
        {"CSV with a byte-order mark and CRLF", "pattern.csv",
         "\xef\xbb\xbfq,I\r\n0.5,10\r\n1.5,11\r\n2.5,12\r\n", 1, 3, 0.5, 0, "", MessageType::info},
        {"four-line header", "pattern.chi",
         "pattern.tif\n2-Theta Angle (Degrees)\nIntensity\n     4\n10 1\n20 2\n30 3\n40 4\n", 0, 4,
         10, 0, "", MessageType::info},
        {"nm without a wavelength", "nm.dat", "# q_nm^-1 I\n10 1\n20 2\n", 1, 2, 1, 0,
         "nm.dat: Q in nm\u207b\u00b9 (\"q_nm^-1\") converted to \u00c5\u207b\u00b9 (divided by 10)",
         MessageType::info},
        {"reading stopped", "cut.dat", "1 2\n3 4\nnan 5\n6 7\n", 1, 2, 1, 0,
         "cut.dat: reading stopped at line 3 (\"nan 5\"); 1 further line was not read",
         MessageType::warning},
        {"decimal comma", "comma.csv", "2theta;I\n10,5;3,25\n11,5;3,5\n", 0, 0, 0, 0,
         "Error loading file: format not supported\ncomma.csv: line 1 (\"2theta;I\") gives no two "
         "numbers, and no three lines in a row after it do; decimal comma? QUOL reads numbers with a "
         "decimal point",
         MessageType::error},
    };
    // A single project and tool box serve every case. A refused file must therefore clear what an
    // earlier case loaded: the Q file follows a loaded .chi and still expects "(None)".
    user_new_project();
    user_open(ui.act[0]);
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so the size check below counts only this load's messages.
        seam_.messages.clear();
        // The format is chosen before loading because the reader checks the file's abscissa
        // against it. glass_qA.xy with format 0 is refused as a wrong abscissa.
        user_choose("formatbox", c.format);
        const std::string path =
            c.content.empty() ? kIntegrated + c.file : write_file(c.file, c.content);
        user_load("datafile", path);
        const project& p = active();
        if (c.points == 0) {
            EXPECT_EQ(label("datalab"), "(None)");
            EXPECT_FALSE(p.filename[0].has_value());
        } else {
            EXPECT_EQ(label("datalab"), c.file);
            ASSERT_EQ(p.curves[0][0].ndata, c.points);
            EXPECT_NEAR(p.curves[0][0].data[0][0], c.first_x, 1e-12);
            EXPECT_EQ(p.curves[0][0].sigma.size(), c.sigmas);
            // The point-count label starts with the count and a space. The text before the first
            // space, such as "60", is compared.
            EXPECT_EQ(label("nldata").substr(0, label("nldata").find(' ')), std::to_string(c.points));
        }
        if (!*c.message) {
            // The stream is evaluated only when the expectation fails, that is when a message
            // exists, so index 0 is present.
            EXPECT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
            continue;
        }
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].type, c.type);
        const std::string& text = seam_.messages[0].text;
        // An information message is shown as markup: its text comes escaped.
        gchar* escaped = g_markup_escape_text(c.message, -1);
        const std::string expected = c.type == MessageType::info ? escaped : c.message;
        g_free(escaped);
        EXPECT_EQ(text.substr(0, text.find(kBugLine)), expected);
    }
}

// The inputs of S(q), the bending correction and g(r) are Q: a 2theta file
// is refused there whatever the data format.
TEST_F(MeasuredFilesTest, CalculationInputsTakeQ) {
    // The 2θ format is chosen on purpose: the Q input refuses a 2θ file even though the project's
    // format is 2θ.
    user_new_project();
    user_open(ui.act[0]);
    user_choose("formatbox", 0);
    load("qfile", kIntegrated + "glass_2th.xy");
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    EXPECT_NE(seam_.messages[0].text.find("but the data format is Q"), std::string::npos)
        << seam_.messages[0].text;
    seam_.messages.clear();
    // The same input takes a file in Å⁻¹, stored as curve 1 with the fixture's 60 points.
    load("qfile", kIntegrated + "glass_qA.xy");
    EXPECT_EQ(label("qlab"), "glass_qA.xy");
    EXPECT_EQ(active().curves[1][0].ndata, 60);
}
