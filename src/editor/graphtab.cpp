// The Graph tab: window size, title, background and frame.
#include <cmath>

#include "editor/editor.h"
#include "curves/curvewin.h"
#include "plot/render.h"
#include "base/alloc.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/numbers.h"

namespace {

// Texts of the position checks, by index (0 x, 1 y).
const char* const range_text[2] = {"x \u2208 [0.0, 1.0]", "y \u2208 [0.0, 1.0]"};

// Sizes the X server takes: larger ones are read as the largest.
constexpr int kMaxWindowSize = 32767;

// Handler data are the dialog's dataxe or framxe entries, which live in editor_state as long as
// the dialog.
const edit_ref& ref_of(gpointer data) { return *static_cast<const edit_ref*>(data); }

// Window size of the plot, index 0 width, 1 height. A refused value leaves the
// window as it is and the entry shows the stored size.
void set_window_size(GtkEntry* entry, gpointer data) {
    // Both sizes are read back from the window first, so a resize of the other dimension keeps the
    // current one. gtk_window_get_size reports the whole window, menu row included.
    curve* c = edited();
    GtkWidget* window = editor()->window;
    if (!c || !window) return;
    const int index = ref_of(data).index;
    gtk_window_get_size(GTK_WINDOW(window), &c->wsize[0], &c->wsize[1]);
    const double value = std::trunc(entry_value(entry));
    // The typed value is truncated, then clamped to [-1, kMaxWindowSize]; fmax also turns a NaN
    // into -1, so the int cast always has a value in range. For example "-5" gives -1 and "0.7"
    // gives 0, both refused; "1e9" gives 32767.
    const int v = value > kMaxWindowSize ? kMaxWindowSize : static_cast<int>(std::fmax(value, -1));
    if (v <= 0) {
        // wsize[1] is stored without the menu row, which is the height the entries show. This line
        // keeps that rule on the refused path too.
        c->wsize[1] -= kMenuRowHeight;
        show_count(GTK_WIDGET(entry), c->wsize[index]);
        show_warning(index == 0 ? "X size must be > 0" : "Y size must be > 0");
        return;
    }
    // Only the height gets the menu row back, because gtk_window_resize sizes the whole window.
    // Typing 400 for y resizes the window to 400 + kMenuRowHeight, and then 400 is stored and
    // shown.
    c->wsize[index] = index == 0 ? v : v + kMenuRowHeight;
    gtk_window_resize(GTK_WINDOW(window), c->wsize[0], c->wsize[1]);
    c->wsize[1] -= kMenuRowHeight;
    show_count(GTK_WIDGET(entry), v);
}

void set_title(GtkToggleButton* b, gpointer) {
    curve* c = edited();
    if (!c) return;
    c->show_title = gtk_toggle_button_get_active(b);
    // The title box holds every title control, so they all grey out with the switch.
    gtk_widget_set_sensitive(editor()->graph.title_box, c->show_title);
    redraw_edited();
}

void set_title_default(GtkToggleButton* b, gpointer) {
    curve* c = edited();
    if (!c) return;
    const editor_state& s = *editor();
    c->default_title = gtk_toggle_button_get_active(b);
    gtk_widget_set_sensitive(s.graph.custom_title, !c->default_title);
    // The default title is rebuilt as "<project name> - <curve name>". Switching it off keeps the
    // current title as the custom text to edit.
    if (c->default_title) c->title = ws.proj[s.at.project.value].name + " - " + c->name;
    // show_text marks the entry's text as the program's own, so leaving the entry does not commit
    // it back as a custom title.
    show_text(s.graph.custom_title, c->title);
    redraw_edited();
}

void set_title_custom(GtkEntry* entry, gpointer) {
    curve* c = edited();
    if (!c) return;
    // The entry text is stored as typed, with no check.
    c->title = gtk_entry_get_text(entry);
    redraw_edited();
}

void set_title_pos(GtkEntry* entry, gpointer data) {
    curve* c = edited();
    if (!c) return;
    const int index = ref_of(data).index;
    const double v = entry_value(entry);
    // Both ends of [0, 1] are accepted. A refused value leaves the stored one, and the entry shows
    // it again.
    const bool ok = v >= 0 && v <= 1;
    if (ok) c->title_pos[index] = v;
    show_value(GTK_WIDGET(entry), c->title_pos[index]);
    if (!ok) show_warning(range_text[index]);
    redraw_edited();
}

void set_background_color(GtkColorButton* b, gpointer) {
    curve* c = edited();
    if (!c) return;
    // Both previews paint on the background color, so both are rebuilt. set_frame_style also
    // redraws the curve.
    c->backc = button_color(GTK_WIDGET(b));
    set_frame_style(*editor());
    set_data_style(*editor());
}

void set_show_frame(GtkToggleButton* b, gpointer) {
    curve* c = edited();
    if (!c) return;
    c->show_frame = gtk_toggle_button_get_active(b);
    const graph_controls& g = editor()->graph;
    gtk_widget_set_sensitive(g.frame_box, c->show_frame);
    // The position labels sit in rows outside frame_box, so they are greyed one by one. The
    // preview is greyed inside set_frame_style.
    for (GtkWidget* l : g.flab) gtk_widget_set_sensitive(l, c->show_frame);
    set_frame_style(*editor());
}

void set_frame_type(GtkComboBox* combo, gpointer) {
    if (curve* c = edited()) {
        c->frame_type = gtk_combo_box_get_active(combo);
        set_frame_style(*editor());
    }
}

void set_frame_line(GtkComboBox* combo, gpointer) {
    if (curve* c = edited()) {
        // The combo is built without "No line", so item 0 is dash 1. frame_rows opens it on
        // frame_dash - 1.
        c->frame_dash = gtk_combo_box_get_active(combo) + 1;
        set_frame_style(*editor());
    }
}

void set_frame_thickness(GtkEntry* entry, gpointer) {
    if (curve* c = edited()) {
        c->frame_thickness = entry_value(entry);
        // Any number is taken; the entry then shows it in its shortest exact text.
        show_value(GTK_WIDGET(entry), c->frame_thickness);
        set_frame_style(*editor());
    }
}

void set_frame_color(GtkColorButton* b, gpointer) {
    if (curve* c = edited()) {
        c->frame_color = button_color(GTK_WIDGET(b));
        set_frame_style(*editor());
    }
}

// Frame limits: index 0 x min, 1 x max, 2 y min, 3 y max. y grows downwards,
// so "y min" (the lower edge) is the larger fraction.
void set_frame_pos(GtkEntry* entry, gpointer data) {
    curve* c = edited();
    if (!c) return;
    static const char* const refused[4] = {"Frame x min must be < to frame x max",
                                           "Frame x max must be > to frame x min",
                                           "Frame y min must be > to frame y max",
                                           "Frame y max must be < to frame y min"};
    const int index = ref_of(data).index;
    // index splits into axis (0 x, 1 y) and end (0 min, 1 max); for example index 2 gives axis 1,
    // end 0, y min.
    const int axis = index / 2;
    const int end = index % 2;
    double* limits = c->frame_pos[axis];
    const double v = entry_value(entry);
    // x: min < max; y: min > max.
    const bool ok = (axis == 0) == (end == 0) ? v < limits[1 - end] : v > limits[1 - end];
    if (ok) limits[end] = v;
    show_value(GTK_WIDGET(entry), limits[end]);
    if (!ok) show_warning(refused[index]);
    set_frame_style(*editor());
}

GtkWidget* hbox_in(GtkWidget* box) {
    // Rows are packed without expanding, so controls keep their requested widths.
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
    return row;
}

void pack(GtkWidget* row, GtkWidget* w) { gtk_box_pack_start(GTK_BOX(row), w, FALSE, FALSE, 0); }

GtkWidget* size_row(editor_state& s) {
    int w = 0, h = 0;
    if (s.window) gtk_window_get_size(GTK_WINDOW(s.window), &w, &h);
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    pack(row, sized_label("Size:", 100, 0.5));
    // The height shown leaves out the menu row, as in show_window_size and set_window_size.
    const int size[2] = {w, h - kMenuRowHeight};
    const char* names[2] = {"xsize", "ysize"};
    for (int i = 0; i < 2; ++i) {
        s.graph.xyp[i] = named_widget(number_entry(std::to_string(size[i]), 100), names[i]);
        // dataxe[i] supplies the index, 0 width and 1 height, that set_window_size reads.
        connect_commit(s.graph.xyp[i], set_window_size, &s.dataxe[i]);
        pack(row, s.graph.xyp[i]);
        if (i == 0) pack(row, sized_label("x", 20, 0.5));
    }
    pack(row, sized_label("pixels", 100, 0.5));
    return row;
}

void title_rows(GtkWidget* tab, editor_state& s, const curve& c) {
    // switched_box packs the check button and then the box into the tab. The box is sensitive only
    // while the check is on.
    GtkWidget* box = s.graph.title_box = switched_box(
        tab, check_button("Insert title", "showtitle", c.show_title, G_CALLBACK(set_title)),
        gtk_vbox_new(FALSE, 2));
    GtkWidget* row = hbox_in(box);
    pack(row, sized_label("<b>.</b>", 20, 0.5));
    pack(row, check_button("Default title", "defaulttitle", c.default_title,
                           G_CALLBACK(set_title_default)));
    GtkWidget* title = s.graph.custom_title = named_widget(gtk_entry_new(), "customtitle");
    gtk_widget_set_size_request(title, 240, -1);
    show_text(title, c.title);
    // The custom entry is editable only while the default title is off; set_title_default keeps
    // this.
    gtk_widget_set_sensitive(title, !c.default_title);
    pack(row, title);
    connect_commit(title, set_title_custom, nullptr);

    GtkWidget* font = named_widget(font_button(c.title_font), "titlefont");
    g_signal_connect(font, "font-set", G_CALLBACK(set_font_field<&curve::title_font>), nullptr);
    pack(abox(box, "Font:"), font);
    GtkWidget* color = named_widget(color_button(c.title_color, 120), "titlecolor");
    g_signal_connect(color, "color-set", G_CALLBACK(set_color_field<&curve::title_color>), nullptr);
    pack(abox(box, "Color:"), color);

    row = abox(box, "Position:");
    const char* names[2] = {"titlex", "titley"};
    for (int i = 0; i < 2; ++i) {
        pack(row, gtk_label_new(i == 0 ? "x: " : "y: "));
        s.graph.txyc[i] = named_widget(number_entry(format_exact(c.title_pos[i]), 40), names[i]);
        // The title entries share dataxe with the size entries, because they need the same index
        // meaning, 0 x and 1 y.
        connect_commit(s.graph.txyc[i], set_title_pos, &s.dataxe[i]);
        pack(row, s.graph.txyc[i]);
    }
}

void background_row(GtkWidget* tab, const curve& c) {
    GtkWidget* row = hbox_in(tab);
    pack(row, sized_label("Background color:", -1, 0.0));
    GtkWidget* b = named_widget(color_button(c.backc, 120), "backcolor");
    g_signal_connect(b, "color-set", G_CALLBACK(set_background_color), nullptr);
    pack(row, b);
}

void frame_rows(GtkWidget* tab, editor_state& s, const curve& c) {
    GtkWidget* box = s.graph.frame_box = switched_box(
        tab, check_button("Show/hide frame", "showframe", c.show_frame, G_CALLBACK(set_show_frame)),
        gtk_hbox_new(FALSE, 5));
    GtkWidget* left = gtk_vbox_new(FALSE, 2);
    pack(box, left);
    static const char* const types[5] = {"closed", "top open", "right open", "left open", "open"};
    GtkWidget* type = named_widget(text_combo(types, 5, 120, c.frame_type), "frametype");
    g_signal_connect(type, "changed", G_CALLBACK(set_frame_type), nullptr);
    pack(abox(left, "Type:"), type);
    GtkWidget* line = named_widget(dash_combo(false, 120, c.frame_dash - 1), "frameline");
    g_signal_connect(line, "changed", G_CALLBACK(set_frame_line), nullptr);
    pack(abox(left, "Line style:"), line);
    GtkWidget* width = named_widget(number_entry(format_exact(c.frame_thickness), 120), "framewidth");
    connect_commit(width, set_frame_thickness, nullptr);
    pack(abox(left, "Line width:"), width);
    GtkWidget* color = named_widget(color_button(c.frame_color, 120), "framecolor");
    g_signal_connect(color, "color-set", G_CALLBACK(set_frame_color), nullptr);
    pack(abox(left, "Color:"), color);
    // frame_pix_box only holds the frame preview, which set_frame_style replaces each time.
    s.graph.frame_pix_box = gtk_vbox_new(FALSE, 0);
    pack(box, s.graph.frame_pix_box);

    // The position rows go into the tab, not into frame_box. That is why their labels are greyed
    // separately, here and in set_show_frame.
    abox(tab, "Position: ");
    static const char* const names[4] = {"framexmin", "framexmax", "frameymin", "frameymax"};
    for (int axis = 0; axis < 2; ++axis) {
        GtkWidget* row = hbox_in(tab);
        for (int end = 0; end < 2; ++end) {
            // i = 2 * axis + end matches set_frame_pos and the refused texts: for example axis 1,
            // end 1 gives 3, "y max: ".
            const int i = 2 * axis + end;
            const std::string text = std::string(axis ? "y" : "x") + " " + (end ? "max" : "min") + ": ";
            GtkWidget* l = s.graph.flab[i] = sized_label(text.c_str(), 60, 1.0);
            gtk_widget_set_sensitive(l, c.show_frame);
            pack(row, l);
            s.graph.fxyc[i] = named_widget(number_entry(format_exact(c.frame_pos[axis][end]), 40),
                                           names[i]);
            connect_commit(s.graph.fxyc[i], set_frame_pos, &s.framxe[i]);
            pack(row, s.graph.fxyc[i]);
        }
    }
}

}  // namespace

GtkWidget* draw_frame_pixmap(int type, int dash, double thickness, const double xf[2],
                             const double yf[2], const model::color& frame, const model::color& back) {
    // The preview is a square of kFramePreview pixels, and the frame limits are drawn as fractions
    // of it.
    const int size[2] = {kFramePreview, kFramePreview};
    return preview_image(kFramePreview, kFramePreview, back, [&](cairo_t* cr) {
        show_frame(cr, type, dash, size, thickness, xf, yf, frame);
    });
}

void set_frame_style(editor_state& s) {
    curve* c = edited();
    if (!c) return;
    graph_controls& g = s.graph;
    // Each call replaces the old preview widget instead of repainting it. The first call finds
    // none.
    if (g.frame_style_area) gtk_widget_destroy(g.frame_style_area);
    // frame_pos holds one row per axis; its two rows are copied into the separate x and y arrays
    // that the frame routine takes.
    const double xf[2] = {c->frame_pos[0][0], c->frame_pos[0][1]};
    const double yf[2] = {c->frame_pos[1][0], c->frame_pos[1][1]};
    g.frame_style_area = named_widget(draw_frame_pixmap(c->frame_type, c->frame_dash,
                                                        c->frame_thickness, xf, yf,
                                                        c->frame_color, c->backc),
                                      "framepreview");
    gtk_widget_set_sensitive(g.frame_style_area, c->show_frame);
    gtk_box_pack_start(GTK_BOX(g.frame_pix_box), g.frame_style_area, FALSE, FALSE, 0);
    // The new preview is added after the tab has been built, so it has to be shown on its own.
    gtk_widget_show(g.frame_style_area);
    redraw_edited();
}

void show_window_size(editor_state& s, int width, int height) {
    const int size[2] = {width, height - kMenuRowHeight};
    for (int i = 0; i < 2; ++i)
        if (s.graph.xyp[i] && !entry_edited(s.graph.xyp[i])) show_count(s.graph.xyp[i], size[i]);
}

GtkWidget* create_tab_1(editor_state& s) {
    // Needs a dialog with a curve being edited; edited() must not be null here.
    const curve& c = *edited();
    GtkWidget* tab = gtk_vbox_new(FALSE, 5);
    gtk_container_set_border_width(GTK_CONTAINER(tab), 5);
    pack(tab, size_row(s));
    pack(tab, gtk_hseparator_new());
    title_rows(tab, s, c);
    pack(tab, gtk_hseparator_new());
    background_row(tab, c);
    pack(tab, gtk_hseparator_new());
    frame_rows(tab, s, c);
    // The first preview is built last, because it packs into frame_pix_box, which frame_rows
    // creates.
    set_frame_style(s);
    return tab;
}
