// The XML project file from the desktop: export and import through the
// project menu's file choosers, the settings shown after an import, hostile
// documents, and the file named on the command line.
#include <glib/gstdio.h>

#include <fstream>
#include <string>

#include "../support/file_contents.h"
#include "../support/xml_documents.h"
#include "gui_fixture.h"
#include "project/project.h"
#include "project/projectview.h"
#include "project/workspace.h"
#include "shell/cli.h"
#include "settings/settings.h"
#include "shell/startup.h"
#include "base/widgets.h"

namespace {

// Each test gets its own temporary directory; every name handed out by path() is remembered so
// TearDown can delete it. The seam_ queues (files, answers) are filled before a menu item is
// activated, because the handlers consume them while the activation runs.
class XmlPort : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The XXXXXX is replaced with unique characters; the returned string is heap-allocated, so
        // it is copied into dir_ before g_free.
        gchar* d = g_dir_make_tmp("quol-xml-XXXXXX", nullptr);
        // A failed ASSERT here returns from SetUp with dir_ left empty.
        ASSERT_NE(d, nullptr);
        dir_ = d;
        g_free(d);
    }
    void TearDown() override {
        // Files go first because g_rmdir removes only an empty directory. Names that were never
        // written, or were listed twice, make g_remove fail, and that is ignored.
        for (const std::string& f : written_) g_remove(f.c_str());
        g_rmdir(dir_.c_str());
        GuiTest::TearDown();
    }
    std::string path(const std::string& name) {
        // Registering a name records it even if the test never creates the file, and the same name
        // may be recorded more than once.
        written_.push_back(dir_ + "/" + name);
        return written_.back();
    }
    std::string document(const std::string& name, const std::string& text) {
        const std::string p = path(name);
        // The unnamed ofstream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned. Binary mode keeps the bytes exactly as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // The one item of the Import (mode 0) or Export (1) submenu of the menu bar.
    static void xml_menu(int mode) {
        // ui.iow[5] is the Import submenu's item and ui.iow[6] the Export one; only the first
        // child of the submenu is used.
        GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(ui.iow[5 + mode]));
        GList* children = gtk_container_get_children(GTK_CONTAINER(sub));
        // This assumes the submenu has at least one child. g_list_free frees only the list; the
        // widgets still belong to the container.
        GtkWidget* item = GTK_WIDGET(children->data);
        g_list_free(children);
        // A fatal assertion inside this helper returns only from the helper, and the calling test
        // goes on.
        ASSERT_TRUE(gtk_widget_get_sensitive(item));
        // Activation runs the handler synchronously, so the file chooser and any question have
        // been answered from the seam_ queues by the time this returns.
        gtk_menu_item_activate(GTK_MENU_ITEM(item));
    }
    void import_file(const std::string& file) {
        // Filter 0 is the "*.qpf" filter, the first one the chooser offers.
        seam_.files.push_back(FileChoice{file, 0});
        xml_menu(0);
    }
    static bool settings_shown() { return gtk_widget_get_visible(widget("ProjectSettings")); }

    std::string dir_;
    std::vector<std::string> written_;
};

// Written by hand from the document's layout: one species typed into the
// settings dialog (silicon), a complete experiment, applied.
const char* const kTypedProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- QuolGTK v2.0 XML file -->
<quol-xml>
 <!-- Chemistry information -->
 <chemistry>
  <species number="1">
   <Z id="0">14</Z>
  </species>
  <element symbol="Si">
   <name>Silicon       </name>
   <z>14</z>
   <concentration>1.000000</concentration>
   <fp>0.200000</fp>
   <fpp>0.300000</fpp>
  </element>
 </chemistry>
 <!-- Experiment information -->
 <experiment>
  <wavelength>1.540600</wavelength>
  <absorption-sample>0.500000</absorption-sample>
  <absorption-substrate>0.000000</absorption-substrate>
  <density>0.066100</density>
  <deadtime>0.000000</deadtime>
  <geometry>Reflection </geometry>
  <monochromator>In-house/circular</monochromator>
  <compton>All in</compton>
 </experiment>
 <!-- Apply project -->
 <project>TRUE</project>
</quol-xml>
)";

// Two species and a transmission experiment, not to be applied.
const char* const kHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<quol-xml>
 <chemistry>
  <species number="2"><Z id="0">8</Z><Z id="1">14</Z></species>
  <element symbol="O "><name>Oxygen        </name><z>8</z>
   <concentration>0.666667</concentration><fp>0.01</fp><fpp>0.005</fpp></element>
  <element symbol="Si"><name>Silicon       </name><z>14</z>
   <concentration>0.333333</concentration><fp>0.2</fp><fpp>0.3</fpp></element>
 </chemistry>
 <experiment>
  <wavelength>0.7107</wavelength>
  <absorption-sample>1.25</absorption-sample>
  <absorption-substrate>-10</absorption-substrate>
  <density>0.0661</density>
  <deadtime>1.2e-07</deadtime>
  <geometry>Transmission</geometry>
  <monochromator>Synchrotron/linear</monochromator>
  <compton>All out</compton>
 </experiment>
 <project>FALSE</project>
</quol-xml>
)";

TEST_F(XmlPort, ExportWritesTheTypedProjectExactly) {
    new_project();
    fill_valid_settings();
    const std::string file = path("typed.qpf");
    seam_.files.push_back(FileChoice{file, 0});
    xml_menu(1);
    ASSERT_EQ(seam_.requests.size(), 1u);
    const FileRequest& r = seam_.requests[0];
    EXPECT_EQ(r.title, "Export Quol XML Project File");
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.folder, "");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].name, "QPF xml file (*.qpf)");
    EXPECT_EQ(r.filters[0].pattern, "*.qpf");
    EXPECT_EQ(r.filters[1].name, "All files (*)");
    EXPECT_EQ(r.filters[1].pattern, "*");
    // The comparison is byte for byte, so the settings made by fill_valid_settings have to produce
    // exactly kTypedProject, including the six-decimal numbers and the padded name.
    EXPECT_EQ(file_contents(file), kTypedProject);
    EXPECT_TRUE(seam_.messages.empty());
    EXPECT_EQ(nprojects(), 1);
}

TEST_F(XmlPort, ExportOfANameWithoutExtensionWritesAQpfFile) {
    new_project();
    fill_valid_settings();
    // Both passes give the same name without an extension, and each time ".qpf" is added. On the
    // second pass typed.qpf already exists, so the queued yes answers the question about replacing
    // it.
    for (int filter : {0, 1}) {  // the file type, or "All files"
        seam_.files.push_back(FileChoice{path("typed"), filter});
        if (filter == 1) seam_.answers.push_back(Answer::yes);  // replace typed.qpf
        xml_menu(1);
        EXPECT_EQ(file_contents(path("typed.qpf")), kTypedProject) << filter;
        EXPECT_FALSE(g_file_test(path("typed").c_str(), G_FILE_TEST_EXISTS));
    }
    // Only the second pass finds a file to replace, so exactly one question is asked.
    EXPECT_EQ(seam_.questions.size(), 1u);
    EXPECT_TRUE(seam_.messages.empty());
}

TEST_F(XmlPort, ExportWithNoProjectAsksThenWritesANewOne) {
    // There is no project, so each activation first asks whether to save an empty one.
    seam_.answers = {Answer::no};
    xml_menu(1);  // No: nothing is chosen or written
    EXPECT_TRUE(seam_.requests.empty());
    EXPECT_EQ(nprojects(), 0);

    seam_.answers = {Answer::yes};
    // nullopt stands for a cancelled chooser. Nothing is written, and no project is left behind.
    seam_.files.push_back(std::nullopt);  // Yes, then the chooser is cancelled
    xml_menu(1);
    EXPECT_EQ(nprojects(), 0);

    const std::string file = path("empty.qpf");
    seam_.answers = {Answer::yes};
    seam_.files.push_back(FileChoice{file, 0});
    xml_menu(1);
    // The question is asked on all three passes, including the first, where the answer was No.
    EXPECT_EQ(seam_.questions, std::vector<std::string>(3, "Save an empty project ?|Do you want to save an empty project ?"));
    EXPECT_EQ(file_contents(file), kNoProjectXml);
    // The project made for it is in the workspace tree like any other.
    ASSERT_EQ(nprojects(), 1);
    GtkTreeModel* m = gtk_tree_view_get_model(GTK_TREE_VIEW(workspace_view()));
    GtkTreeIter root;
    ASSERT_TRUE(gtk_tree_model_get_iter_first(m, &root));
    // The single project appears as the only child of the tree's first row.
    EXPECT_EQ(gtk_tree_model_iter_n_children(m, &root), 1);
}

TEST_F(XmlPort, AnUnwritableFileIsReported) {
    new_project();
    // The intermediate folders do not exist, so opening the file for writing fails.
    seam_.files.push_back(FileChoice{dir_ + "/no/such/folder/x.qpf", 0});
    xml_menu(1);
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    // rfind with position 0 returns 0 only when the text starts with the prefix, so any detail
    // after the first line is allowed.
    EXPECT_EQ(seam_.messages[0].text.rfind("Impossible to write the QPF file\n", 0), 0u);
}

TEST_F(XmlPort, ImportFillsTheSettingsDialog) {
    import_file(document("hand.qpf", kHandWritten));
    ASSERT_EQ(seam_.requests.size(), 1u);
    EXPECT_EQ(seam_.requests[0].title, "Import Quol XML Project File");
    EXPECT_FALSE(seam_.requests[0].save);
    EXPECT_EQ(seam_.requests[0].filters.size(), 2u);
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::info);
    EXPECT_EQ(seam_.messages[0].text, "QuolGTK project file (XML) successfully opened\n");
    ASSERT_EQ(nprojects(), 1);
    EXPECT_EQ(active().trun, 1);  // "FALSE": not applied, the dialog is shown instead
    EXPECT_TRUE(settings_shown());
    EXPECT_EQ(text_of("species"), "2");
    // The first species is shown; the selector leads to the second.
    EXPECT_EQ(text_of("Z"), "8");
    EXPECT_EQ(text_of("conc"), "0.666667");
    // The document's 0.01 is shown with six decimals.
    EXPECT_EQ(text_of("fp"), "0.010000");
    GtkWidget* selector = pview(active()).spec_combo;
    ASSERT_NE(selector, nullptr);
    // Choosing entry 1 of the species selector refills the per-species entries with the second
    // species.
    gtk_combo_box_set_active(GTK_COMBO_BOX(selector), 1);
    EXPECT_EQ(text_of("Z"), "14");
    EXPECT_EQ(text_of("fpp"), "0.300000");
    EXPECT_EQ(text_of("wavel"), "0.710700");
    EXPECT_EQ(text_of("abss"), "1.250000");
    // The document's -10 for absorption-substrate is shown as an empty entry.
    EXPECT_EQ(text_of("abss2"), "");  // unset
    // Index 1 in each of the three combos matches Transmission, Synchrotron/linear and All out in
    // kHandWritten.
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("geombox"))), 1);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("monobox"))), 1);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("comptonbox"))), 1);
    // The settings read are the project's: completing them and pressing
    // Apply unlocks the calculations.
    type("abss2", "0");
    click("settingsapply");
    EXPECT_EQ(active().trun, 0);
    EXPECT_TRUE(sensitive("calcra"));
}

TEST_F(XmlPort, ExportThenImportGivesTheSameSettingsApplied) {
    new_project();
    fill_valid_settings();
    const std::string file = path("round.qpf");
    seam_.files.push_back(FileChoice{file, 0});
    xml_menu(1);
    import_file(file);
    ASSERT_EQ(nprojects(), 2);
    // The imported project is added after the exported one and becomes the active project.
    EXPECT_EQ(ws.activep, 1);
    const project& a = ws.proj[0];
    const project& b = ws.proj[1];
    EXPECT_EQ(b.nspec, a.nspec);
    EXPECT_EQ(b.spec_prop, a.spec_prop);
    EXPECT_EQ(b.spec_name, a.spec_name);
    // The first five experiment values are expected only to float precision: each is compared with
    // the original narrowed to float and widened back. Entries 12 to 14 must match exactly.
    for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(b.exp_prop[i], double(float(a.exp_prop[i]))) << i;
    for (int i : {12, 13, 14}) EXPECT_EQ(b.exp_prop[i], a.exp_prop[i]) << i;
    // "TRUE": applied at once, as Apply would.
    EXPECT_EQ(b.trun, 0);
    EXPECT_EQ(b.prun, 1);
    EXPECT_TRUE(sensitive("calcra"));
    EXPECT_FALSE(settings_shown());
}

TEST_F(XmlPort, FailedImportsCloseTheirProjectWithTheirMessage) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each entity repeats the previous one ten times, so expanding &d; would give 10 × 10 × 10 ×
    // 10 = 10,000 characters. The import is expected to refuse to open the document instead.
    const std::string bomb = R"(<?xml version="1.0"?>
<!DOCTYPE quol-xml [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>
<quol-xml>&d;</quol-xml>
)";
    const Case cases[] = {
        {"other.qpf", "<?xml version=\"1.0\"?><other/>",
         "The file is not a valid QuolGTK project file (XML) file\n"},
        {"noexp.qpf", "<quol-xml><chemistry><species number=\"0\"/></chemistry></quol-xml>",
         "The QuolGTK project file (XML) file is uncomplete\n"},
        {"geometry.qpf", std::string(kHandWritten).replace(std::string(kHandWritten).find("Transmission"), 12, "Reflection"),
         "Problem(s) in the <experiment> section of the QuolGTK project file (XML)\n"},
    };
    // With this project present, the project made by each failing import is closed again, so the
    // count stays 1 and index 0 stays active.
    new_project();  // an existing project stays active and untouched
    for (const Case& c : cases) {
        seam_.messages.clear();
        import_file(document(c.name, c.text));
        // Each failure gives two errors: the specific reason first, then the general "Impossible
        // to use" message.
        ASSERT_EQ(seam_.messages.size(), 2u) << c.name;
        EXPECT_EQ(seam_.messages[0].type, MessageType::error);
        EXPECT_EQ(seam_.messages[0].text.rfind(c.message, 0), 0u) << c.name;
        EXPECT_EQ(seam_.messages[1].type, MessageType::error);
        EXPECT_EQ(seam_.messages[1].text.rfind("Impossible to use the Quol-XML project file\n", 0), 0u);
        EXPECT_EQ(nprojects(), 1) << c.name;
        EXPECT_EQ(ws.activep, 0);
    }
    // Unreadable, or refused as unsafe: an empty project stays, and the
    // document's entities were never expanded.
    for (const std::string& text : {bomb, std::string("not xml at all")}) {
        seam_.messages.clear();
        import_file(document("bad.qpf", text));
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].type, MessageType::error);
        EXPECT_EQ(seam_.messages[0].text.rfind("Impossible to open the QuolGTK project file (XML) file\n", 0), 0u);
        EXPECT_EQ(active().nspec, 0);
        // -10 is the value a fresh project holds here; it shows that nothing from the document was
        // read.
        EXPECT_EQ(active().exp_prop[0], -10.0);
    }
    EXPECT_EQ(nprojects(), 3);
}

TEST_F(XmlPort, CommandLineFilesAreImportedAtStartUp) {
    // The upper/lower-case ".QpF" suffix is still accepted as a plain file argument in the first
    // case.
    const std::string good = document("sample.QpF", kHandWritten);
    const std::string other = document("other.qpf", "<other/>");
    struct Case {
        std::vector<std::string> args;
        int projects;  // after it
    };
    // The expected count adds up over the cases: plain path 1, "-qpf" 2, "-QPF" 3. "-Qpf" opens
    // nothing, and the failed "other" import leaves no project.
    const Case cases[] = {
        {{"quol", good}, 1},
        {{"quol", "-qpf", good}, 2},
        {{"quol", "-QPF", good}, 3},
        {{"quol", "-Qpf", good}, 3},  // mixed case opens nothing
        {{"quol", "-qpf", other}, 3},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv;
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        // The pointers in argv point into c.args, which outlives this call.
        open_command_line_file(classify_command_line(static_cast<int>(argv.size()), argv.data()));
        EXPECT_EQ(nprojects(), c.projects) << c.args[1];
    }
    // The third project came from the "-QPF" case and holds kHandWritten's two species.
    EXPECT_EQ(ws.proj[2].nspec, 2);
    ASSERT_FALSE(seam_.messages.empty());
    // The start-up path reports its failure with "QUOL XML" wording, not the "Quol-XML" used by
    // the menu import.
    EXPECT_EQ(seam_.messages.back().text.rfind("Impossible to use the QUOL XML project file\n", 0), 0u);
}

}  // namespace
