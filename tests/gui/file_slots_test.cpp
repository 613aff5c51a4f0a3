// Loading the input files through the slots of the tool boxes: dialogs,
// labels, failures, the background switch, and the data format.
#include <glib/gstdio.h>

#include "toolbox/toolboxes.h"
#include "analysis_fixture.h"
#include "pattern.h"
#include "project/project.h"
#include "base/widgets.h"

namespace {

// Error texts end with a report line, and the tests compare only the part before it.
const std::string kBugLine = "\nIf this is a bug please report it to:\n";

// Two-column sample data from the pattern helpers.
std::string raw_columns() { return pattern::columns(pattern::sample_intensity); }

}  // namespace

class FileSlotTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        new_applied_project();
        // Format index 1 is chosen before loading, so good.dat is read as Q data, as the later raw
        // curve name "Raw data -  Q" shows.
        choose("formatbox", 1);
        load("datafile", write_file("good.dat", raw_columns()));
        // A failed load must leave this point count unchanged.
        ASSERT_EQ(active().curves[0][0].ndata, pattern::kPoints);
    }
};

TEST_F(FileSlotTest, DialogsCarryTheSlotTitleAndFilters) {
    load("datafile", write_file("again.dat", raw_columns()));
    set_toggle("backcorr", true);
    load("backfile", write_file("b.dat", raw_columns()));
    set_toggle("subscatt", true);
    load("subfile", write_file("c.dat", raw_columns()));
    load("qfile", write_file("q.dat", raw_columns()));
    // Five choosers: raw data twice, then background, substrate and the q file.
    ASSERT_EQ(seam_.requests.size(), 5u);
    // The q file's chooser has an empty title.
    const char* titles[5] = {"Open raw data File", "Open raw data File", "Open background data File",
                             "Open substrate / Cell scattering File", ""};
    for (int i = 0; i < 5; ++i) {
        const FileRequest& r = seam_.requests[i];
        EXPECT_EQ(r.title, titles[i]);
        EXPECT_FALSE(r.save);
        // Every data file chooser starts where the last data file was chosen
        // (the first one in the current folder).
        EXPECT_EQ(r.purpose, "data file");
        // folder_ is where write_file puts each file, so it is where the previous choice was made.
        EXPECT_EQ(r.folder, i == 0 ? "" : folder_) << i;
        ASSERT_EQ(r.filters.size(), 3u);
        EXPECT_EQ(r.filters[0].name, "(x,y) ASCII file");
        EXPECT_EQ(r.filters[0].pattern, "*.*");
        EXPECT_EQ(r.filters[1].name, "dat file (*.dat)");
        EXPECT_EQ(r.filters[1].pattern, "*.dat");
        EXPECT_EQ(r.filters[2].name, "All files (*)");
        EXPECT_EQ(r.filters[2].pattern, "*");
    }
    EXPECT_EQ(label("sublab"), "c.dat");
    EXPECT_EQ(label("qlab"), "q.dat");
    EXPECT_EQ(label("nlsq"), "776 Q points\nQ<sub>max</sub> = 16.000000");
}

struct FailedLoad {
    const char* name;
    const char* content;  // nullptr: no such file; "/": a folder
    const char* message;
};

class FailedLoadTest : public FileSlotTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, ResetsTheLabelsAndKeepsThePoints) {
    const FailedLoad& f = GetParam();
    std::string path = folder_ + "/missing.dat";
    // A directory with a .dat name: the path exists but cannot be read as a file.
    if (f.content && std::string(f.content) == "/") {
        path = folder_ + "/folder.dat";
        g_mkdir(path.c_str(), 0700);
    } else if (f.content) {
        path = write_file("bad.dat", f.content);
    }
    load("datafile", path);
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    EXPECT_EQ(seam_.messages[0].text.substr(0, seam_.messages[0].text.find(kBugLine)), f.message);
    // A failed load clears the file name, the labels and the done mark, and disables the next
    // step, while the points read from good.dat stay.
    EXPECT_EQ(label("datalab"), "(None)");
    EXPECT_EQ(label("nldata"), "");
    EXPECT_TRUE(active().filename[0].value_or("").empty());
    EXPECT_EQ(active().curves[0][0].ndata, pattern::kPoints) << "the reader stored nothing";
    EXPECT_FALSE(active_toggle("racheck"));
    EXPECT_FALSE(sensitive("racheck"));
    EXPECT_FALSE(gtk_widget_get_sensitive(ui.expand[0]));
    g_rmdir(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Reader, FailedLoadTest,
    ::testing::Values(FailedLoad{"Missing", nullptr, "Error loading file: file does not exist"},
                      FailedLoad{"Header", "Q I\n1 2\n",
                                 "Error loading file: format not supported\nbad.dat: line 1 (\"Q I\") "
                                 "gives no two numbers, and no three lines in a row after it do"},
                      FailedLoad{"Empty", "", "Error loading file: format not supported\nbad.dat: the file is empty"},
                      FailedLoad{"Folder", "/", "Error loading file: file exists but cannot be read"}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) { return std::string(info.param.name); });

TEST_F(FileSlotTest, CancellingTheDialogChangesNothing) {
    // nullopt makes the chooser report a cancel.
    seam_.files.push_back(std::nullopt);
    press("datafile");
    EXPECT_EQ(active().filename[0], "good.dat");
    EXPECT_EQ(label("datalab"), "good.dat");
    EXPECT_TRUE(active_toggle("racheck"));
}

TEST_F(FileSlotTest, BackgroundSwitchHidesAndRestoresItsLabels) {
    // backfile stays insensitive until the background switch is on.
    EXPECT_FALSE(sensitive("backfile"));
    set_toggle("backcorr", true);
    EXPECT_TRUE(sensitive("backfile"));
    load("backfile", write_file("short.dat", "1 5\n2 6\n3 7\n"));
    EXPECT_EQ(label("backlab"), "short.dat");
    // Three lines give 3 points and a Q max of 3.
    EXPECT_EQ(label("nlback"), "3  Q points\n Q<sub>max</sub> = 3.000000");
    // Switching off clears toggles[0] and the labels but keeps the file, which comes back when the
    // switch is turned on again.
    set_toggle("backcorr", false);
    EXPECT_EQ(active().toggles[0], 0);
    EXPECT_FALSE(sensitive("backfile"));
    EXPECT_EQ(label("backlab"), "(None)");
    EXPECT_EQ(label("nlback"), "No data");
    set_toggle("backcorr", true);
    EXPECT_EQ(active().toggles[0], 1);
    EXPECT_EQ(label("backlab"), "short.dat");
    EXPECT_EQ(label("nlback"), "3  Q points\n Q<sub>max</sub> = 3.000000");
    // A background that does not reach over the sample: the warning, the
    // routine's own error, then the two dialogs of a failed run; nothing is
    // marked done and nothing says it was interpolated.
    press("Calcra");
    // Four texts in order. The second is cut at its first newline, and the third at the report
    // line.
    const std::vector<std::string> texts = seam_.texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "The number of data points changes between data sets\nYou might want to check this");
    EXPECT_EQ(texts[1].substr(0, texts[1].find('\n')),
              "The background does not cover Q from 0.500000 to 15.980000");
    EXPECT_EQ(texts[2].substr(0, texts[2].find(kBugLine)), "My error message");
    EXPECT_EQ(seam_.messages[3].type, MessageType::warning);
    EXPECT_EQ(texts[3], "My warning message");
    EXPECT_EQ(active().calcok[0], 0);
    EXPECT_FALSE(active_toggle("racheck"));
}

TEST_F(FileSlotTest, BackgroundOfAnotherLengthIsWarnedAndUsed) {
    set_toggle("backcorr", true);
    // One more line at 16.02, past the sample's last Q, makes the background one point longer.
    // This is warned about, but the run still completes.
    load("backfile", write_file("long.dat", raw_columns() + "16.02 1\n"));
    press("Calcra");
    EXPECT_EQ(seam_.texts(), std::vector<std::string>{
                                 "The number of data points changes between data sets\nYou might want to check this"});
    EXPECT_EQ(active().calcok[0], 1);
}

TEST_F(FileSlotTest, ChangingTheFormatRenamesTheRawCurvesAndClearsCompletion) {
    // Completing the raw step first shows that a format change clears calcok.
    press("Calcra");
    ASSERT_EQ(active().calcok[0], 1);
    const project& p = active();
    EXPECT_EQ(p.curves[0][0].name, "Raw data -  Q");
    EXPECT_EQ(p.curves[0][0].x_axis_title, "q [Å-1]");
    // Format 0 is 2θ. It clears the first parameter, the done mark and the file name, and renames
    // the curves and their buttons.
    choose("formatbox", 0);
    EXPECT_EQ(p.params[0], 0);
    EXPECT_EQ(p.calcok[0], 0);
    EXPECT_TRUE(p.filename[0].value_or("").empty());
    EXPECT_EQ(label("datalab"), "(None)");
    EXPECT_FALSE(active_toggle("racheck"));
    // Only the first three curves switch to 2θ. The corrected curve stays in Q.
    const char* names[4] = {"Raw data -  2θ", "Background -  2θ", "Cell scattering -  2θ",
                            "Corrected data - Q"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(p.curves[0][c].name, names[c]);
        EXPECT_EQ(gtk_button_get_label(GTK_BUTTON(view_for(p.curves[0][c]).button)), std::string(names[c]));
        EXPECT_EQ(p.curves[0][c].title, p.name + " - " + names[c]);
    }
    EXPECT_EQ(p.curves[0][0].x_axis_title, "2θ [deg]");
    EXPECT_EQ(p.curves[0][3].x_axis_title, "q [Å-1]");
    // The loaded points stay and still count as the raw data.
    EXPECT_EQ(p.curves[0][0].ndata, pattern::kPoints);
    // test_ra still reports the raw data as present, though the file name was cleared.
    EXPECT_EQ(test_ra(ws.activep, 0), 1);
}

TEST_F(FileSlotTest, ALevelKeptWithSmoothingOffDoesNotSmooth) {
    press("Calcra");
    // Corrected intensities with smoothing off, used as the reference for both later runs.
    const std::vector<double> plain = active().curves[0][3].data[1];
    // A project can hold a level while its switch is off (a loaded project).
    active().exp_prop[15] = 3;
    ASSERT_EQ(active().toggles[2], 0);
    press("Calcra");
    EXPECT_EQ(active().curves[0][3].data[1], plain);
    // Only with the switch on and a level chosen in smoothbox does the run change the data.
    set_toggle("smoothing", true);
    choose("smoothbox", 2);
    press("Calcra");
    EXPECT_NE(active().curves[0][3].data[1], plain);
}
