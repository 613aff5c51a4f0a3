// The Data tab: how the curve and each of its shown extra sets are drawn,
// and the legend.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "plot/color.h"
#include "plot/dashes.h"
#include "plot/drawing.h"
#include "plot/glyphs.h"
#include "curves/registry.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/numbers.h"

namespace {

// Warning texts indexed like legend_pos: 0 for x and 1 for y, shown when a position outside [0, 1]
// is refused.
const char* const range_text[2] = {"x \u2208 [0.0, 1.0]", "y \u2208 [0.0, 1.0]"};

// The style fields of one data set: the curve's own or those of an entry of
// its extra-set table.
struct style_fields {
    // The pointers address either the curve's own style or an extra-set entry's style; they stay
    // valid only while the curve and its extrasets table are unchanged.
    int* aspect;
    model::color* color;
    int* dash;
    double* thick;
    int* glyph;
    double* gsize;
    int* gfreq;
};

// A negative entry selects the curve's own fields; otherwise `entry` indexes the extrasets table.
style_fields fields_of(curve& c, int entry) {
    if (entry < 0)
        return {&c.aspect, &c.datac, &c.dash, &c.thickness, &c.glyph, &c.gsize, &c.gfreq};
    model::extra_style& s = c.extrasets[static_cast<size_t>(entry)].style;
    return {&s.aspect, &s.color, &s.dash, &s.thick, &s.glyph, &s.gsize, &s.gfreq};
}

// The set the chooser shows: index 0 the curve, i >= 1 the i-th shown set.
style_fields chosen(curve& c) {
    // Chooser row i ≥ 1 is turned into a table index by lequel. For example, with shown flags
    // [false, true, true], row 2 gives entry 2. Row 0, no active row (-1), or a lequel result of
    // -1 all fall back to the curve's own fields.
    const int i = gtk_combo_box_get_active(GTK_COMBO_BOX(editor()->data.setcolorbox));
    return fields_of(c, i >= 1 ? lequel(c, i) : -1);
}

data_controls& controls() { return editor()->data; }

// Aspect 1 ("bar") sets the glyph combo to "No glyph", whose handler stores glyph 0 in the chosen
// set and disables size and frequency; the glyph combo itself is then disabled.
void set_data_aspect(GtkComboBox* combo, gpointer) {
    curve* c = edited();
    if (!c) return;
    const style_fields f = chosen(*c);
    *f.aspect = gtk_combo_box_get_active(combo);
    if (*f.aspect == 1) gtk_combo_box_set_active(GTK_COMBO_BOX(controls().data_glyph), 0);
    gtk_widget_set_sensitive(controls().data_glyph, *f.aspect != 1);
    redraw_edited();
}

void set_data_color(GtkColorButton* b, gpointer) {
    if (curve* c = edited()) {
        *chosen(*c).color = button_color(GTK_WIDGET(b));
        set_data_style(*editor());
    }
}

// Dash 0 draws no line (draw_pixmap skips it), so the width entry is disabled.
void set_data_dash(GtkComboBox* combo, gpointer) {
    if (curve* c = edited()) {
        const int dash = *chosen(*c).dash = gtk_combo_box_get_active(combo);
        gtk_widget_set_sensitive(controls().data_thickness, dash != 0);
        set_data_style(*editor());
    }
}

// A positive value for a style field: refused values leave it as it is.
void commit_positive(GtkEntry* entry, double* field, const char* refused) {
    // The test v > 0 also refuses NaN, since every comparison with NaN is false. The entry is
    // reset to the kept value either way.
    const double v = entry_value(entry);
    if (v > 0) *field = v;
    show_value(GTK_WIDGET(entry), *field);
    if (!(v > 0)) show_warning(refused);
    set_data_style(*editor());
}

void set_data_thickness(GtkEntry* entry, gpointer) {
    if (curve* c = edited()) commit_positive(entry, chosen(*c).thick, "Line width must be > 0.0");
}

// Glyph 0 means no glyph, so its size and frequency are disabled.
void set_data_glyph(GtkComboBox* combo, gpointer) {
    if (curve* c = edited()) {
        const int glyph = *chosen(*c).glyph = gtk_combo_box_get_active(combo);
        gtk_widget_set_sensitive(controls().data_glyph_size, glyph != 0);
        gtk_widget_set_sensitive(controls().data_glyph_freq, glyph != 0);
        set_data_style(*editor());
    }
}

void set_data_glyph_size(GtkEntry* entry, gpointer) {
    if (curve* c = edited()) commit_positive(entry, chosen(*c).gsize, "Glyph size must be > 0.0");
}

void set_data_glyph_freq(GtkEntry* entry, gpointer) {
    curve* c = edited();
    if (!c) return;
    int* gfreq = chosen(*c).gfreq;
    const double v = std::trunc(entry_value(entry));
    const bool ok = v >= 1;
    if (ok) *gfreq = v > 1e9 ? 1000000000 : static_cast<int>(v);
    show_count(GTK_WIDGET(entry), *gfreq);
    if (!ok) show_warning("Glyph frequency must be > 0");
    set_data_style(*editor());
}

// Loads the controls from the chosen set.
void choose_set(GtkComboBox*, gpointer) {
    curve* c = edited();
    if (!c) return;
    const style_fields f = chosen(*c);
    const data_controls& d = controls();
    // Copies: setting a combo writes back through its own handler.
    const int aspect = *f.aspect, dash = *f.dash, glyph = *f.glyph, gfreq = *f.gfreq;
    const double thick = *f.thick, gsize = *f.gsize;
    const GdkColor color = gdk_color(*f.color);
    gtk_color_button_set_color(GTK_COLOR_BUTTON(d.data_color), &color);
    gtk_combo_box_set_active(GTK_COMBO_BOX(d.data_dash), dash);
    show_value(d.data_thickness, thick);
    gtk_combo_box_set_active(GTK_COMBO_BOX(d.data_glyph), glyph);
    show_value(d.data_glyph_size, gsize);
    gtk_combo_box_set_active(GTK_COMBO_BOX(d.data_aspect), aspect);
    show_count(d.data_glyph_freq, gfreq);
    // The sensitivities read the fields after the combo handlers have run. If bar aspect just
    // cleared the glyph, size and frequency end up disabled.
    gtk_widget_set_sensitive(d.data_thickness, *f.dash != 0);
    gtk_widget_set_sensitive(d.data_glyph, *f.aspect != 1);
    gtk_widget_set_sensitive(d.data_glyph_size, *f.glyph != 0);
    gtk_widget_set_sensitive(d.data_glyph_freq, *f.glyph != 0);
    set_data_style(*editor());
}

// Declared ahead because the legend handlers above call it.
void set_legend_box_style(editor_state& s);

// The legend box's style row stays disabled unless both the legend and its box are shown.
void show_data_legend(GtkToggleButton* b, gpointer) {
    if (curve* c = edited()) {
        c->show_legend = gtk_toggle_button_get_active(b);
        gtk_widget_set_sensitive(controls().legend_box, c->show_legend);
        gtk_widget_set_sensitive(controls().legend_box_style, c->show_legend && c->show_legend_box);
        redraw_edited();
    }
}

// `data` is one of s.dataxe, an edit_ref whose index picks x (0) or y (1). A value outside [0, 1]
// is refused and the entry is reset.
void set_legend_pos(GtkEntry* entry, gpointer data) {
    curve* c = edited();
    if (!c) return;
    const int index = static_cast<const edit_ref*>(data)->index;
    const double v = entry_value(entry);
    const bool ok = v >= 0 && v <= 1;
    if (ok) c->legend_pos[index] = v;
    show_value(GTK_WIDGET(entry), c->legend_pos[index]);
    if (!ok) show_warning(range_text[index]);
    redraw_edited();
}

void show_data_legend_box(GtkToggleButton* b, gpointer) {
    if (curve* c = edited()) {
        c->show_legend_box = gtk_toggle_button_get_active(b);
        gtk_widget_set_sensitive(controls().legend_box_style, c->show_legend_box);
        set_legend_box_style(*editor());
    }
}

// The stored dash is the combo index plus one; legend_rows undoes this by passing legend_box_dash
// - 1 as the active index.
void set_legend_box_line(GtkComboBox* combo, gpointer) {
    if (curve* c = edited()) {
        c->legend_box_dash = gtk_combo_box_get_active(combo) + 1;
        set_legend_box_style(*editor());
    }
}

// Any width is taken: the box is drawn with what is given.
void set_legend_box_thickness(GtkEntry* entry, gpointer) {
    if (curve* c = edited()) {
        c->legend_box_thickness = entry_value(entry);
        show_value(GTK_WIDGET(entry), c->legend_box_thickness);
        set_legend_box_style(*editor());
    }
}

void set_legend_box_color(GtkColorButton* b, gpointer) {
    if (curve* c = edited()) {
        c->legend_box_color = button_color(GTK_WIDGET(b));
        set_legend_box_style(*editor());
    }
}

// A 100×30 preview on the curve's background: a line across y = 15 unless dash is 0, and glyphs at
// x = 25 and x = 75 unless glyph is 0.
GtkWidget* draw_pixmap(const style_fields& f, const model::color& back) {
    return preview_image(100, 30, back, [&](cairo_t* cr) {
        if (*f.dash != 0) {
            set_dash(cr, *f.dash);
            set_color(cr, *f.color);
            cairo_set_line_width(cr, *f.thick);
            cairo_move_to(cr, 0, 15);
            cairo_line_to(cr, 100, 15);
            cairo_stroke(cr);
        }
        if (*f.glyph != 0) {
            draw_glyph(cr, *f.glyph, 25, 15, *f.gsize, *f.color);
            draw_glyph(cr, *f.glyph, 75, 15, *f.gsize, *f.color);
        }
    });
}

// An 80×80 preview of the legend frame: a square from 10 to 70 on both axes, drawn with the box's
// dash, width and color.
GtkWidget* draw_legend_pixmap(const curve& c) {
    return preview_image(80, 80, c.backc, [&](cairo_t* cr) {
        prep_frame(cr, c.legend_box_dash, c.legend_box_thickness, c.legend_box_color);
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 70, 10);
        cairo_line_to(cr, 70, 70);
        cairo_line_to(cr, 10, 70);
        cairo_line_to(cr, 10, 10);
        cairo_stroke(cr);
    });
}

// Puts `image` in place of `old` at the end of `box`.
void replace_image(GtkWidget* box, GtkWidget*& old, GtkWidget* image, const char* name) {
    // The old image is destroyed and the new one is packed at the end of `box`. The caller's
    // pointer is updated through the reference, so the next call replaces this one.
    if (old) gtk_widget_destroy(old);
    old = named_widget(image, name);
    gtk_box_pack_start(GTK_BOX(box), old, FALSE, FALSE, 5);
    gtk_widget_show(old);
}

// The preview is rebuilt on every change and greyed out while the legend box is hidden.
void set_legend_box_style(editor_state& s) {
    curve* c = edited();
    if (!c) return;
    replace_image(s.data.legend_box_style, s.data.legend_style_area, draw_legend_pixmap(*c),
                  "legendpreview");
    gtk_widget_set_sensitive(s.data.legend_style_area, c->show_legend_box);
    redraw_edited();
}

void pack(GtkWidget* row, GtkWidget* w) { gtk_box_pack_start(GTK_BOX(row), w, FALSE, FALSE, 0); }

// A control `width` pixels wide, or wider where its value needs it.
void at_least_wide(GtkWidget* control, int width) {
    // Keeps a larger existing width request: a request of 150 stays 150, while -1 becomes `width`.
    // The height request is reset to -1.
    int w = -1;
    int h = -1;
    gtk_widget_get_size_request(control, &w, &h);
    gtk_widget_set_size_request(control, std::max(w, width), -1);
}

// A row of a left-aligned label 120 pixels wide and a control 100 wide.
GtkWidget* bbox(GtkWidget* box, const char* markup, GtkWidget* control, const char* name) {
    // Returns the control itself, so callers can store it in data_controls.
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    pack(row, sized_label(markup, 120, 0.0));
    at_least_wide(control, 100);
    pack(row, named_widget(control, name));
    pack(box, row);
    return control;
}

// A row of a bullet 40 pixels wide and a label, for the legend box controls.
GtkWidget* cbox(GtkWidget* box, const char* markup, GtkWidget* control, const char* name) {
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    pack(row, sized_label("<b>.</b>", 40, 0.75));
    pack(row, sized_label(markup, 80, 0.0));
    at_least_wide(control, 100);
    pack(row, named_widget(control, name));
    pack(box, row);
    return control;
}

// Row 0 is "No glyph" and rows 1..nglyph-1 are labelled by number, so the combo index equals the
// glyph id.
GtkWidget* glyph_combo(int active) {
    GtkWidget* combo = gtk_combo_box_new_text();
    gtk_combo_box_append_text(GTK_COMBO_BOX(combo), "No glyph");
    for (int i = 1; i < nglyph; ++i)
        gtk_combo_box_append_text(GTK_COMBO_BOX(combo), format_int(i).c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
    return combo;
}

// The controls start from the curve's own style, since the chooser starts on row 0. The
// sensitivities follow the same rules as the handlers, and the handlers are connected after the
// values are set.
void style_rows(GtkWidget* tab, editor_state& s, const curve& c) {
    data_controls& d = s.data;
    d.pixarea = gtk_hbox_new(FALSE, 5);
    pack(tab, d.pixarea);
    GtkWidget* col = gtk_vbox_new(FALSE, 2);
    pack(d.pixarea, col);
    static const char* const aspects[2] = {"x/y", "bar"};
    d.data_aspect = bbox(col, "Plot type:", text_combo(aspects, 2, 100, c.aspect), "plottype");
    d.data_color = bbox(col, "Data color:", color_button(c.datac, 100), "datacolor");
    d.data_dash = bbox(col, "Line style:", dash_combo(true, 100, c.dash), "linestyle");
    d.data_thickness =
        bbox(col, "Line width:", number_entry(format_exact(c.thickness), 100), "linewidth");
    gtk_widget_set_sensitive(d.data_thickness, c.dash != 0);
    d.data_glyph = bbox(col, "Glyph type:", glyph_combo(c.glyph), "glyphtype");
    gtk_widget_set_sensitive(d.data_glyph, c.aspect != 1);
    d.data_glyph_size =
        bbox(col, "Glyph size:", number_entry(format_exact(c.gsize), 100), "glyphsize");
    d.data_glyph_freq =
        bbox(col, "Glyph freq.:", number_entry(format_int(c.gfreq), 100), "glyphfreq");
    gtk_widget_set_sensitive(d.data_glyph_size, c.glyph != 0);
    gtk_widget_set_sensitive(d.data_glyph_freq, c.glyph != 0);
    g_signal_connect(d.data_aspect, "changed", G_CALLBACK(set_data_aspect), nullptr);
    g_signal_connect(d.data_color, "color-set", G_CALLBACK(set_data_color), nullptr);
    g_signal_connect(d.data_dash, "changed", G_CALLBACK(set_data_dash), nullptr);
    connect_commit(d.data_thickness, set_data_thickness, nullptr);
    g_signal_connect(d.data_glyph, "changed", G_CALLBACK(set_data_glyph), nullptr);
    connect_commit(d.data_glyph_size, set_data_glyph_size, nullptr);
    connect_commit(d.data_glyph_freq, set_data_glyph_freq, nullptr);
}

void legend_rows(GtkWidget* tab, editor_state& s, const curve& c) {
    data_controls& d = s.data;
    GtkWidget* box = d.legend_box = switched_box(
        tab, check_button("Show/hide legend", "showlegend", c.show_legend, G_CALLBACK(show_data_legend)),
        gtk_vbox_new(FALSE, 2));

    GtkWidget* font = named_widget(font_button(c.legend_font), "legendfont");
    gtk_widget_set_size_request(font, 150, 30);
    g_signal_connect(font, "font-set", G_CALLBACK(set_font_field<&curve::legend_font>), nullptr);
    pack(abox(box, "Font:"), font);
    GtkWidget* color = named_widget(color_button(c.legend_color, 100), "legendcolor");
    g_signal_connect(color, "color-set", G_CALLBACK(set_color_field<&curve::legend_color>), nullptr);
    pack(abox(box, "Color:"), color);
    GtkWidget* row = abox(box, "Position:");
    static const char* const names[2] = {"legendx", "legendy"};
    for (int i = 0; i < 2; ++i) {
        pack(row, sized_label(i == 0 ? "x: " : "y: ", -1, 1.0));
        d.lxyc[i] = named_widget(number_entry(format_exact(c.legend_pos[i]), 60), names[i]);
        // Each entry receives s.dataxe[i] as its data; set_legend_pos reads that ref's index to
        // pick the coordinate.
        connect_commit(d.lxyc[i], set_legend_pos, &s.dataxe[i]);
        pack(row, d.lxyc[i]);
    }
    row = gtk_hbox_new(FALSE, 0);
    pack(box, row);
    pack(row, sized_label("<b>.</b>", 20, 0.5));
    pack(row, check_button("Show/hide legend box", "showlegendbox", c.show_legend_box,
                           G_CALLBACK(show_data_legend_box)));

    d.legend_box_style = gtk_hbox_new(FALSE, 5);
    gtk_widget_set_sensitive(d.legend_box_style, c.show_legend_box);
    pack(box, d.legend_box_style);
    GtkWidget* col = gtk_vbox_new(FALSE, 2);
    pack(d.legend_box_style, col);
    GtkWidget* line = cbox(col, "Line style:", dash_combo(false, 100, c.legend_box_dash - 1),
                           "legendboxline");
    g_signal_connect(line, "changed", G_CALLBACK(set_legend_box_line), nullptr);
    GtkWidget* width = cbox(col, "Line width:", number_entry(format_exact(c.legend_box_thickness), 100),
                            "legendboxwidth");
    connect_commit(width, set_legend_box_thickness, nullptr);
    GtkWidget* boxcolor = cbox(col, "Color:", color_button(c.legend_box_color, 100), "legendboxcolor");
    g_signal_connect(boxcolor, "color-set", G_CALLBACK(set_legend_box_color), nullptr);
}

}  // namespace

// Finds the n-th shown entry, counting from 1, and returns its table index, or -1 if fewer than n
// entries are shown. For example, with shown flags [true, false, true] and n = 2, it returns 2.
int lequel(const curve& c, int n) {
    const int entries = static_cast<int>(extra_entries(c));
    for (int k = 0; k < entries; ++k)
        if (c.extrasets[k].shown && --n == 0) return k;
    return -1;
}

// The preview shows the set selected in the chooser, drawn on the curve's background.
void set_data_style(editor_state& s) {
    curve* c = edited();
    if (!c) return;
    replace_image(s.data.pixarea, s.data.stylearea, draw_pixmap(chosen(*c), c->backc),
                  "stylepreview");
    redraw_edited();
}

// The chooser is destroyed and rebuilt. Row 0 is the edited curve, then one row per shown entry in
// table order, so row i matches lequel(c, i). Row 0 is made active before "changed" is connected,
// so choose_set does not run here.
void prepbox(editor_state& s) {
    curve* c = edited();
    if (!c) return;
    data_controls& d = s.data;
    if (d.setcolorbox) gtk_widget_destroy(d.setcolorbox);
    d.setcolorbox = named_widget(gtk_combo_box_new_text(), "setchooser");
    auto add = [&](const model::curve_index& t) {
        const std::string text = ws.proj[t.project.value].name + " - " + ws.curve_at(t).name;
        gtk_combo_box_append_text(GTK_COMBO_BOX(d.setcolorbox), text.c_str());
    };
    add(s.at);
    const int entries = static_cast<int>(extra_entries(*c));
    for (int k = 0; k < entries; ++k) {
        const extraset& e = c->extrasets[k];
        if (!e.shown) continue;
        if (ws.curve_exists(e.at))
            add(e.at);
        else  // keeps the chooser's numbering in step with the table
            gtk_combo_box_append_text(GTK_COMBO_BOX(d.setcolorbox), "?");
    }
    // extras_shown counts the shown entries; with none, the chooser can only offer the curve
    // itself and stays disabled.
    gtk_widget_set_sensitive(d.setcolorbox, c->extras_shown >= 1);
    gtk_widget_set_size_request(d.setcolorbox, -1, 30);
    gtk_combo_box_set_active(GTK_COMBO_BOX(d.setcolorbox), 0);
    g_signal_connect(d.setcolorbox, "changed", G_CALLBACK(choose_set), nullptr);
    // Packed at the end of thesetbox, after the label, so each rebuild puts it in the same place.
    gtk_box_pack_start(GTK_BOX(d.thesetbox), d.setcolorbox, TRUE, TRUE, 0);
    gtk_widget_show(d.setcolorbox);
}

// thesetbox must exist before prepbox packs the chooser into it. The two style calls at the end
// create the first previews once pixarea and legend_box_style exist.
GtkWidget* create_tab_2(editor_state& s) {
    const curve& c = *edited();
    GtkWidget* tab = gtk_vbox_new(FALSE, 5);
    gtk_container_set_border_width(GTK_CONTAINER(tab), 5);
    s.data.thesetbox = gtk_hbox_new(FALSE, 5);
    pack(s.data.thesetbox, sized_label("<b>Select set: </b>", -1, 0.0));
    pack(tab, s.data.thesetbox);
    prepbox(s);
    pack(tab, gtk_hseparator_new());
    style_rows(tab, s, c);
    band_row(tab, c);
    pack(tab, gtk_hseparator_new());
    legend_rows(tab, s, c);
    set_data_style(s);
    set_legend_box_style(s);
    return tab;
}
