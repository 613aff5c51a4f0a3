// The "Export image" dialog of a plot window, worked through its widgets
// while it runs: format, size, transparency, the file chooser, and the PNG,
// PDF and SVG files it writes.
#include <libxml/parser.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "../support/c_number.h"
#include "curvewin_fixture.h"
#include "curves/imgexport.h"
#include "plot/ref.h"
#include "../support/file_contents.h"

namespace {

// Each test starts with the sample result at (3, 1) shown in its window, which is the plot that
// the dialog exports.
class ExportTest : public CurveWindowTest {
protected:
    void SetUp() override {
        CurveWindowTest::SetUp();
        store(3, 1, {0, 2.5, 5, 7.5, 10}, {-1, 4, 0, 2, 1});
        show(3, 1);
    }

    // Opens the dialog from the window's "_Curve" menu; `work` acts on it
    // while it runs. Returns whether the dialog was closed by itself.
    bool run_dialog(const std::function<void(GtkWidget*)>& work) {
        bool closed = false;
        // The seam hands the modal dialog to on_modal. work acts on it, and GTK_RESPONSE_NONE is
        // returned as the result of the run.
        seam_.on_modal = [&](GtkDialog* d) {
            // Any response emitted on the dialog, such as after a successful write, sets closed.
            g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog*, int, gpointer flag) {
                                 *static_cast<bool*>(flag) = true;
                             }),
                             &closed);
            dialog_ = GTK_WIDGET(d);
            work(dialog_);
            return GTK_RESPONSE_NONE;
        };
        save_image(nullptr, id_of(3, 1));
        // Cleared so that dialog_ points to a dialog only while work runs.
        dialog_ = nullptr;
        return closed;
    }

    GtkWidget* part(const char* name) const { return named(dialog_, name); }
    void choose_format(int f) const { gtk_combo_box_set_active(GTK_COMBO_BOX(part("format")), f); }
    void set_transparent(bool on) const {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(part("transparent")), on);
    }
    void enter(const char* entry, const char* text) const {
        gtk_entry_set_text(GTK_ENTRY(part(entry)), text);
        // Emitting activate does what pressing Enter does, so the dialog's handler commits the
        // text.
        g_signal_emit_by_name(part(entry), "activate");
    }
    void leave(const char* entry, const char* text) const {
        gtk_entry_set_text(GTK_ENTRY(part(entry)), text);
        GdkEvent* e = gdk_event_new(GDK_FOCUS_CHANGE);
        gboolean handled = FALSE;
        // A bare focus-change event is enough to reach the entry's focus-out handler, and handled
        // receives its return value.
        g_signal_emit_by_name(part(entry), "focus-out-event", e, &handled);
        gdk_event_free(e);
        flush_events();  // a warning shows once the focus change is over
    }
    std::string shown(const char* entry) const { return gtk_entry_get_text(GTK_ENTRY(part(entry))); }
    void save() const { gtk_button_clicked(GTK_BUTTON(part("save"))); }

    GtkWidget* dialog_ = nullptr;
};

TEST_F(ExportTest, OpensWithoutFormatAtThePlotSize) {
    const bool closed = run_dialog([&](GtkWidget* d) {
        EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(d))), "Export image");
        EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(part("format"))), -1);
        EXPECT_EQ(shown("width"), "840");
        EXPECT_EQ(shown("height"), "600");
        EXPECT_FALSE(gtk_widget_get_sensitive(part("transparent")));
        // forme, alpha and resol are the export state the dialog writes to. They start as no
        // format, opaque, and the plot's 840 x 600.
        EXPECT_EQ(forme, -1);
        EXPECT_EQ(alpha, 1.0);
        EXPECT_EQ(resol[0], 840);
        EXPECT_EQ(resol[1], 600);
        save();  // no format: a warning and no file chooser
        EXPECT_EQ(seam_.texts(), std::vector<std::string>{"To save an image please enter a file format"});
        EXPECT_TRUE(seam_.requests.empty());
    });
    // A refused save leaves the dialog open.
    EXPECT_FALSE(closed);
}

TEST_F(ExportTest, TransparencyOnlyForPngAndSvg) {
    run_dialog([&](GtkWidget*) {
        // Index 0 is PNG, 1 is PDF and 2 is SVG.
        choose_format(0);
        EXPECT_TRUE(gtk_widget_get_sensitive(part("transparent")));
        // Ticking transparency stores alpha 0, and opaque is alpha 1.
        set_transparent(true);
        EXPECT_EQ(alpha, 0.0);
        choose_format(1);  // PDF: always opaque
        EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(part("transparent"))));
        EXPECT_FALSE(gtk_widget_get_sensitive(part("transparent")));
        EXPECT_EQ(alpha, 1.0);
        // SVG enables the box again, and forme follows the combo index.
        choose_format(2);
        EXPECT_TRUE(gtk_widget_get_sensitive(part("transparent")));
        EXPECT_EQ(forme, 2);
    });
}

struct size_case {
    const char* entry;
    const char* typed;
    const char* shown;  // what the entry shows afterwards
    const char* warning;  // nullptr: none
};

TEST_F(ExportTest, SizeEntriesTakeWholePositiveSizes) {
    // The cases run in order, and a refused value goes back to the last accepted one. Width
    // becomes 1200 first, so later refused widths show 1200. Height 600.9 is cut to 600. Sizes
    // must be above 0 and at most 32767; "abc" counts as not above 0, and 1e300 as too large.
    const size_case cases[] = {
        {"height", "600.9", "600", nullptr},
        {"width", "1200", "1200", nullptr},
        {"width", "0", "1200", "X size must be > 0"},
        {"height", "abc", "600", "Y size must be > 0"},
        {"height", "-20", "600", "Y size must be > 0"},
        {"width", "40000", "1200", "X size must be <= 32767"},
        {"height", "1e300", "600", "Y size must be <= 32767"},
    };
    run_dialog([&](GtkWidget*) {
        // The whole list runs once through Enter and once through focus-out. The second pass
        // starts with width 1200 already stored.
        for (bool by_enter : {true, false}) {
            for (const size_case& k : cases) {
                // Cleared so that texts() holds only this case's warning.
                seam_.messages.clear();
                if (by_enter) enter(k.entry, k.typed);
                else leave(k.entry, k.typed);
                EXPECT_EQ(shown(k.entry), k.shown) << k.typed;
                EXPECT_EQ(seam_.texts(), k.warning ? std::vector<std::string>{k.warning}
                                                   : std::vector<std::string>{})
                    << k.typed;
            }
        }
        // After both passes only the accepted sizes are in resol.
        EXPECT_EQ(resol[0], 1200);
        EXPECT_EQ(resol[1], 600);
    });
}

// The page size of a one-page PDF written by cairo.
bool pdf_has_one_page_of(const std::string& pdf, int w, int h) {
    // The first MediaBox gives the page width and height after "0 0". "/Count 1" together with no
    // "/Count 2" is read as a single page in the page tree.
    const std::regex box("/MediaBox \\[ *0 0 ([0-9.]+) ([0-9.]+) *\\]");
    std::smatch m;
    if (!std::regex_search(pdf, m, box)) return false;
    return c_number(m[1]) == w && c_number(m[2]) == h &&
           pdf.find("/Count 1") != std::string::npos && pdf.find("/Count 2") == std::string::npos;
}

TEST_F(ExportTest, WritesEachFormatUnderTheChosenName) {
    struct format_case {
        int format;
        bool transparent;
        const char* file;  // typed
        const char* written;  // the format's extension added to a name without one
        const char* title;
        const char* filter;
        const char* pattern;
    };
    // Each format has its own chooser title and a single filter. PNG keeps the typed plot.png,
    // while PDF and SVG get their extension added to "plot".
    const format_case cases[] = {
        {0, true, "plot.png", "plot.png", "Save Portable Network Graphics", "PNG file (*.png)", "*.png"},
        {1, false, "plot", "plot.pdf", "Save Portable Document File", "PDF file (*.pdf)", "*.pdf"},
        {2, true, "plot", "plot.svg", "Save Scalable Vector Graphics", "SVG file (*.svg)", "*.svg"},
    };
    for (const format_case& k : cases) {
        SCOPED_TRACE(k.file);
        // Cleared per case so the checks see only this save's chooser. The queued FileChoice is
        // the chooser's answer.
        seam_.requests.clear();
        seam_.files.push_back(FileChoice{path(k.file), 0});
        const bool closed = run_dialog([&](GtkWidget*) {
            choose_format(k.format);
            set_transparent(k.transparent);
            enter("width", "400");
            enter("height", "300");
            save();
        });
        EXPECT_TRUE(closed) << "a written image closes the dialog";
        EXPECT_TRUE(seam_.messages.empty());
        ASSERT_EQ(seam_.requests.size(), 1u);
        const FileRequest& r = seam_.requests[0];
        EXPECT_EQ(r.title, k.title);
        EXPECT_TRUE(r.save);
        ASSERT_EQ(r.filters.size(), 1u);
        EXPECT_EQ(r.filters[0].name, k.filter);
        EXPECT_EQ(r.filters[0].pattern, k.pattern);
        // IMG_FILE holds the name actually written, with the extension when one was added.
        EXPECT_EQ(IMG_FILE, path(k.written));
        EXPECT_EQ(curve_at(3, 1).draw_to, 0);
    }

    // PNG: its signature and size; the background is transparent, the frame
    // (left side at x = 400 x 100/840) and the curve are not.
    EXPECT_EQ(file_contents(path("plot.png")).rfind("\x89PNG\r\n\x1a\n", 0), 0u);
    // Reading the file back with cairo checks that it decodes as a PNG of the requested 400 x 300.
    SurfaceRef png(cairo_image_surface_create_from_png(path("plot.png").c_str()));
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 400);
    EXPECT_EQ(cairo_image_surface_get_height(png), 300);
    const unsigned char* px = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // cairo's ARGB32 pixels are native-endian 32-bit words, so on a little-endian machine byte 3
    // of each pixel is alpha.
    auto alpha_at = [&](int x, int y) { return px[y * stride + 4 * x + 3]; };  // little endian
    EXPECT_EQ(alpha_at(390, 5), 0);
    EXPECT_EQ(alpha_at(200, 275), 0);
    // At (47, 150), on the frame's left side, alpha must be mostly opaque.
    EXPECT_GT(alpha_at(47, 150), 200);
    int red = 0;
    // The scan starts at x = 49, right of the frame, and stops at row 265, above the background at
    // row 275. More than 100 opaque pixels with red well above green show that the curve was
    // drawn.
    for (int y = 0; y < 265; ++y)
        for (int x = 49; x < 400; ++x) {
            const unsigned char* p = px + y * stride + 4 * x;  // B, G, R, A
            if (p[3] > 100 && p[2] > 2 * p[1] + 50) ++red;
        }
    EXPECT_GT(red, 100) << "the red curve";

    // The PDF went only to plot.pdf, and nothing was written at the bare name.
    EXPECT_FALSE(g_file_test(path("plot").c_str(), G_FILE_TEST_EXISTS));
    const std::string pdf = file_contents(path("plot.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_TRUE(pdf_has_one_page_of(pdf, 400, 300));

    // XML_PARSE_NONET stops libxml2 from fetching anything over the network while parsing.
    xmlDocPtr svg = xmlReadFile(path("plot.svg").c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(svg, nullptr) << "the SVG parses as XML";
    const xmlNode* root = xmlDocGetRootElement(svg);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
    // The root svg element's width and height attributes must read as 400 and 300.
    for (const auto& [attr, value] : {std::pair{"width", 400}, std::pair{"height", 300}}) {
        xmlChar* v = xmlGetProp(root, reinterpret_cast<const xmlChar*>(attr));
        ASSERT_NE(v, nullptr) << attr;
        EXPECT_EQ(c_number(reinterpret_cast<const char*>(v)), value) << attr;
        xmlFree(v);
    }
    xmlFreeDoc(svg);
}

TEST_F(ExportTest, OpaqueBackgroundUnlessAsked) {
    // Transparency is left off and the size untouched, so the PNG must be the plot's 840 x 600 and
    // opaque.
    seam_.files.push_back(FileChoice{path("opaque.png"), 0});
    run_dialog([&](GtkWidget*) {
        choose_format(0);
        save();
    });
    SurfaceRef png(cairo_image_surface_create_from_png(path("opaque.png").c_str()));
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 840) << "the size of the window's plot";
    EXPECT_EQ(cairo_image_surface_get_height(png), 600);
    // Row 5, pixel 830, near the top-right corner. Byte 3 is alpha, and byte 0 is blue in the
    // little-endian layout.
    const unsigned char* p = cairo_image_surface_get_data(png) + 5 * cairo_image_surface_get_stride(png);
    EXPECT_EQ(p[4 * 830 + 3], 255);
    EXPECT_EQ(p[4 * 830], 255);  // white
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsNamedAndTheDialogStays) {
    for (int format = 0; format < 3; ++format) {
        SCOPED_TRACE(format);
        seam_.messages.clear();
        // A path inside a folder that does not exist cannot be written in any of the three
        // formats.
        const std::string bad = path("missing-folder/plot");
        seam_.files.push_back(FileChoice{bad, 0});
        seam_.files.push_back(std::nullopt);  // then the chooser is cancelled
        const bool closed = run_dialog([&](GtkWidget*) {
            choose_format(format);
            save();
            // The failure gives one error message that names the path, and the dialog stays open
            // for another try.
            ASSERT_EQ(seam_.messages.size(), 1u);
            EXPECT_EQ(seam_.messages[0].type, MessageType::error);
            EXPECT_NE(seam_.messages[0].text.find(bad), std::string::npos) << seam_.messages[0].text;
            save();
            EXPECT_EQ(seam_.messages.size(), 1u) << "a cancelled chooser writes nothing";
        });
        // Neither the failed write nor the cancelled chooser emits a response.
        EXPECT_FALSE(closed);
    }
}

}  // namespace
