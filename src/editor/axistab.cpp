// The Axis tab: range, ticks, tick labels, visibility and title of the axis
// chosen at its top.
#include <cmath>

#include "editor/editor.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/numbers.h"

namespace {

// The per-axis spin buttons, in the order of axis_controls::spins.
enum spin_kind { kMinorTicks, kMajorSize, kMinorSize, kDigits, kLabelX, kLabelY, kTitleX, kTitleY };
// Counts the spin_kind values; spin_names is indexed by kind, and spins() appends the axis digit,
// so kMinorTicks gives the widget names "nmi0" and "nmi1".
constexpr int kSpins = 8;
const char* const spin_names[kSpins] = {"nmi", "mats", "mits", "ndi", "nptx", "npty", "tptx", "tpty"};

// The Axis tab's controls in the editor's state; chosen_axis reads the selector from here.
axis_controls& controls() { return editor()->axis; }

// Any index other than 1 counts as the x axis, including -1 when the selector has no active row.
int chosen_axis() {
    const int a = gtk_combo_box_get_active(GTK_COMBO_BOX(controls().axischoice));
    return a == 1 ? 1 : 0;
}

// The curve, when a handler may write to it: not while the controls are
// loaded for the chosen axis (an entry that loses the focus meanwhile, or a
// shared control being set, writes nothing).
curve* writable() {
    // update_axis and update_range set `loading` while they put values into the controls, so the
    // handlers those set calls fire get null here and return without writing.
    editor_state* s = editor();
    return s && !s->axis.loading ? edited() : nullptr;
}

// The title fields of an axis.
struct title_fields {
    // The references are bound to the curve's own fields, so assigning through them edits the
    // curve; `pos` points at the title's x offset, with its y offset at pos[1].
    int& is_default;
    std::string& text;
    std::string& font;
    int* pos;
};

// Axis 0 gives the x-axis fields; any other value gives the y-axis fields.
title_fields title_of(curve& c, int a) {
    if (a == 0) return {c.x_axis_defaut_title, c.x_axis_title, c.x_axis_title_font, c.x_axis_title_pos};
    return {c.y_axis_defaut_title, c.y_axis_title, c.y_axis_title_font, c.y_axis_title_pos};
}

// Maps a spin kind and an axis to the int it edits; kTitleY is handled by the default branch, the
// title's y offset.
int* spin_field(curve& c, int a, int kind) {
    switch (kind) {
    case kMinorTicks: return &c.mint[a];
    case kMajorSize: return &c.majt_size[a];
    case kMinorSize: return &c.mint_size[a];
    case kDigits: return &c.labels_digit[a];
    case kLabelX: return &c.labels_shift_x[a];
    case kLabelY: return &c.labels_shift_y[a];
    case kTitleX: return &title_of(c, a).pos[0];
    default: return &title_of(c, a).pos[1];
    }
}

// The value a spin button shows for its field: minor ticks between two major
// ones are one less than the minor intervals.
int spin_value(curve& c, int a, int kind) {
    // For example, a stored mint of 5 intervals shows as 4 in the spin button.
    return *spin_field(c, a, kind) - (kind == kMinorTicks ? 1 : 0);
}

// Every per-axis spin button: its axis is its own, whatever the selector.
void set_spin(GtkSpinButton* spin, gpointer data) {
    // `data` is the {axis, kind} pair stored in s.axis.spin_ref by spins(). The inverse of
    // spin_value is applied, so a minor-tick spin showing 4 stores 5.
    curve* c = writable();
    if (!c) return;
    const int* ref = static_cast<const int*>(data);
    const int v = gtk_spin_button_get_value_as_int(spin);
    *spin_field(*c, ref[0], ref[1]) = v + (ref[1] == kMinorTicks ? 1 : 0);
    redraw_edited();
}

// The typed text of a spin button takes effect on Enter and on leaving it.
void commit_spin(GtkEntry* entry, gpointer) { gtk_spin_button_update(GTK_SPIN_BUTTON(entry)); }

// The drawing that the redraw brings autoscales the axis; once it is done,
// the range entries show the new values.
void redraw_autoscaled() {
    // The idle callback runs after the queued redraw, once autoscaling has set axmin, axmax and
    // majt; it returns FALSE so it runs only once.
    redraw_edited();
    g_idle_add(
        [](gpointer) -> gboolean {
            if (editor_state* s = editor(); s && edited()) update_range(*s);
            return FALSE;
        },
        nullptr);
}

// Changing the scale turns autoscale on, so the next drawing picks a range for the new scale; the
// range controls are enabled or disabled to match.
void set_scale(GtkComboBox* combo, gpointer) {
    curve* c = writable();
    if (!c) return;
    const int a = chosen_axis();
    c->scale[a] = gtk_combo_box_get_active(combo);
    c->autoscale[a] = 1;
    update_axis_sensitivity(*editor(), *c, a);
    redraw_autoscaled();
}

// Connected to both "activate" and "released", so a keyboard activation or a mouse click each
// start one autoscale.
void set_autoscale(GtkWidget*, gpointer) {
    if (curve* c = writable()) {
        c->autoscale[chosen_axis()] = 1;
        redraw_autoscaled();
    }
}

// The min (end 0) or max (end 1) of the chosen axis; min stays below max.
void set_limit(GtkEntry* entry, int end) {
    // A value that would not keep min strictly below max is refused, and the entry shows the
    // stored limit again. For example, with axmax 10, typing 12 for min leaves axmin unchanged and
    // shows the warning.
    curve* c = writable();
    if (!c) return;
    const int a = chosen_axis();
    const double v = entry_value(entry);
    const bool ok = end == 0 ? v < c->axmax[a] : v > c->axmin[a];
    double& limit = end == 0 ? c->axmin[a] : c->axmax[a];
    if (ok) limit = v;
    show_value(GTK_WIDGET(entry), limit);
    if (!ok) show_warning(end == 0 ? "Axis min must be < to axis max" : "Axis max must be > to axis min");
    redraw_edited();
}

void set_min(GtkEntry* entry, gpointer) { set_limit(entry, 0); }
void set_max(GtkEntry* entry, gpointer) { set_limit(entry, 1); }

// A spacing of zero or less is refused: the entry is reset to the stored spacing and no redraw
// follows.
void set_max_div(GtkEntry* entry, gpointer) {
    curve* c = writable();
    if (!c) return;
    const int a = chosen_axis();
    const double v = entry_value(entry);
    const bool ok = v > 0;
    if (ok) c->majt[a] = v;
    show_value(GTK_WIDGET(entry), c->majt[a]);
    if (!ok) {
        show_warning("Major tick must be > 0.0");
        return;
    }
    redraw_edited();
}

// A combo of the shared controls that sets one int field of the chosen axis.
template <int (curve::*Field)[2]>
void set_index(GtkComboBox* combo, gpointer) {
    // One instantiation per combo field: ticks_io, ticks_pos and labels_pos. The combo's active
    // index is stored unchanged.
    if (curve* c = writable()) {
        (c->*Field)[chosen_axis()] = gtk_combo_box_get_active(combo);
        redraw_edited();
    }
}

void set_ticks_labels_font(GtkFontButton* b, gpointer) {  // of the chosen axis
    if (curve* c = writable()) {
        c->labels_font[chosen_axis()] = button_font(GTK_WIDGET(b));
        redraw_edited();
    }
}

// Handles "change-value": the value is rounded to whole degrees, clamped to [-180, 180] and stored
// in radians. For example, 91.6 becomes 92° and is stored as about 1.606. Returning FALSE lets the
// scale apply the value itself.
gboolean set_ticks_angle(GtkRange*, GtkScrollType, gdouble value, gpointer) {
    if (curve* c = writable()) {
        c->labels_angle[chosen_axis()] = std::fmin(std::fmax(std::round(value), -180), 180) * M_PI / 180;
        redraw_edited();
    }
    return FALSE;
}

void set_axis(GtkToggleButton* b, gpointer) {
    if (curve* c = writable()) {
        c->show_axis[chosen_axis()] = gtk_toggle_button_get_active(b);
        redraw_edited();
    }
}

void set_grid(GtkToggleButton* b, gpointer) {
    if (curve* c = writable()) {
        c->grid[chosen_axis()] = gtk_toggle_button_get_active(b);
        redraw_edited();
    }
}

// Turning the default on disables the title entry and replaces the text with default_title, built
// from the axis, the curve's calculation and index, the project's data-format parameter and the
// curve name. Turning it off keeps the current text and makes the entry editable.
void to_axis_title(GtkToggleButton* b, gpointer) {
    curve* c = writable();
    if (!c) return;
    const editor_state& s = *editor();
    const int a = chosen_axis();
    title_fields t = title_of(*c, a);
    t.is_default = gtk_toggle_button_get_active(b);
    gtk_widget_set_sensitive(s.axis.axis_title, !t.is_default);
    if (t.is_default) {
        t.text = default_title(a, s.at.r, s.at.c, ws.proj[s.at.project.value].params[model::kParamDataFormat], c->name);
        show_text(s.axis.axis_title, t.text);
    }
    redraw_edited();
}

void set_axis_title(GtkEntry* entry, gpointer) {
    if (curve* c = writable()) {
        title_of(*c, chosen_axis()).text = gtk_entry_get_text(entry);
        redraw_edited();
    }
}

void set_axis_title_font(GtkFontButton* b, gpointer) {
    if (curve* c = writable()) {
        title_of(*c, chosen_axis()).font = button_font(GTK_WIDGET(b));
        redraw_edited();
    }
}

// Packs without expanding or filling, so each widget keeps its requested size.
void pack(GtkWidget* row, GtkWidget* w) { gtk_box_pack_start(GTK_BOX(row), w, FALSE, FALSE, 0); }

GtkWidget* row_in(GtkWidget* tab) {
    GtkWidget* row = gtk_hbox_new(FALSE, 2);
    pack(tab, row);
    return row;
}

// The two spin buttons (x and y axis) of one kind, packed side by side; only
// the chosen axis's one is visible.
void spins(GtkWidget* row, editor_state& s, curve& c, int kind, double lo, double hi, int width) {
    // Both axes get their own button. Each is given its value before its handlers are connected,
    // so that set call writes nothing back. `ref` points into s.axis.spin_ref, which outlives this
    // call.
    for (int a = 0; a < 2; ++a) {
        GtkWidget* spin = gtk_spin_button_new_with_range(lo, hi, 1);
        gtk_spin_button_set_digits(GTK_SPIN_BUTTON(spin), 0);
        gtk_entry_set_alignment(GTK_ENTRY(spin), 1.0);
        if (width > 0) gtk_widget_set_size_request(spin, width, -1);
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), spin_value(c, a, kind));
        const std::string name = spin_names[kind] + std::to_string(a);
        named_widget(spin, name.c_str());
        int* ref = s.axis.spin_ref[a][kind];
        ref[0] = a;
        ref[1] = kind;
        g_signal_connect(spin, "value-changed", G_CALLBACK(set_spin), ref);
        // Typed text is pushed into the spin button on commit, and its "value-changed" then runs
        // set_spin.
        connect_commit(spin, commit_spin, ref);
        s.axis.spins[a][kind] = spin;
        pack(row, spin);
    }
}

// A "Position: " row of the x and y offsets (kinds x_kind, x_kind + 1), in
// pixels from -limit to limit.
void offset_row(GtkWidget* tab, editor_state& s, curve& c, int x_kind, int limit) {
    // The x and y kinds must be adjacent in spin_kind: kLabelX pairs with kLabelY, and kTitleX
    // with kTitleY. Tick labels move by up to ±100 pixels and titles by up to ±500.
    GtkWidget* row = abox(tab, "Position: ");
    for (int i = 0; i < 2; ++i) {
        pack(row, sized_label(i == 0 ? "x:" : "y:", -1, 0.9));
        spins(row, s, c, x_kind + i, -limit, limit, -1);
    }
}

// The index order here, 0 Normal to 3 None, is the value stored in ticks_pos and labels_pos.
GtkWidget* location_combo(int active) {
    static const char* const where[4] = {"Normal", "Opposite", "Both", "None"};
    return text_combo(where, 4, 100, active);
}

// The selector starts at the X axis, so the scale combo starts from scale[0]. Min, Max and spacing
// start empty; update_axis fills them when the tab is created.
void range_rows(GtkWidget* tab, editor_state& s, curve& c) {
    axis_controls& x = s.axis;
    GtkWidget* row = row_in(tab);
    gtk_widget_set_size_request(row, -1, 30);
    pack(row, sized_label("<b>Select axis:</b>", 175, 1.0));
    static const char* const axes[2] = {"X axis", "Y axis"};
    x.axischoice = named_widget(text_combo(axes, 2, 80, 0), "axischoice");
    pack(row, x.axischoice);
    pack(tab, gtk_hseparator_new());

    row = row_in(tab);
    pack(row, sized_label("Scale type:", 220, 0.0));
    static const char* const scales[2] = {"Linear", "Log"};
    x.scale_box = named_widget(text_combo(scales, 2, 80, c.scale[0]), "scaletype");
    gtk_widget_set_sensitive(x.scale_box, FALSE);
    pack(row, x.scale_box);
    GtkWidget* autoscale = named_widget(gtk_button_new_with_label("Autoscale axis"), "autoscaleaxis");
    pack(row, autoscale);
    g_signal_connect(autoscale, "activate", G_CALLBACK(set_autoscale), nullptr);
    g_signal_connect(autoscale, "released", G_CALLBACK(set_autoscale), nullptr);

    row = row_in(tab);
    pack(row, sized_label("Min:", -1, 0.0));
    pack(row, x.vmin = named_widget(number_entry("", 80), "axismin"));
    pack(row, sized_label(" Max:", -1, 0.0));
    pack(row, x.vmax = named_widget(number_entry("", 80), "axismax"));
    row = row_in(tab);
    pack(row, sized_label("Major ticks spacing:", 200, 0.0));
    pack(row, x.majt = named_widget(number_entry("", 50), "majorspacing"));
    row = row_in(tab);
    pack(row, sized_label("Number of minor ticks:", 200, 0.0));
    // The spin range 0..100 shown means 1..101 minor intervals are stored.
    spins(row, s, c, kMinorTicks, 0, 100, 50);
    connect_commit(x.vmin, set_min, nullptr);
    connect_commit(x.vmax, set_max, nullptr);
    connect_commit(x.majt, set_max_div, nullptr);
    g_signal_connect(x.scale_box, "changed", G_CALLBACK(set_scale), nullptr);
}

// The shared combos, font button and angle scale start from the x-axis values, which match the
// selector's initial choice.
void tick_rows(GtkWidget* tab, editor_state& s, curve& c) {
    axis_controls& x = s.axis;
    pack(tab, sized_label("<u>Tick marks:</u>", -1, 0.0));
    GtkWidget* row = abox(tab, "Location:");
    static const char* const inout[2] = {"In", "Out"};
    pack(row, x.ticks_inout_box = named_widget(text_combo(inout, 2, 60, c.ticks_io[0]), "ticksio"));
    pack(row, x.ticks_pos_box = named_widget(location_combo(c.ticks_pos[0]), "tickspos"));
    row = abox(tab, "Major ticks size:");
    spins(row, s, c, kMajorSize, 0, 100, 50);
    pack(row, gtk_label_new("Minor ticks size:"));
    spins(row, s, c, kMinorSize, 0, 100, 50);

    pack(tab, sized_label("<u>Tick labels:</u>", -1, 0.0));
    row = abox(tab, "Location:");
    pack(row, x.labels_pos_box = named_widget(location_combo(c.labels_pos[0]), "labelspos"));
    spins(abox(tab, "Significant digits:"), s, c, kDigits, 0, 100, -1);
    x.ticks_labels_font = named_widget(font_button(c.labels_font[0]), "labelsfont");
    pack(abox(tab, "Font:"), x.ticks_labels_font);
    x.ticks_labels_angle = named_widget(gtk_hscale_new_with_range(-180, 180, 1), "labelsangle");
    gtk_scale_set_value_pos(GTK_SCALE(x.ticks_labels_angle), GTK_POS_LEFT);
    gtk_scale_set_digits(GTK_SCALE(x.ticks_labels_angle), 0);
    gtk_widget_set_size_request(x.ticks_labels_angle, 200, -1);
    pack(abox(tab, "Angle:"), x.ticks_labels_angle);
    offset_row(tab, s, c, kLabelX, 100);

    g_signal_connect(x.ticks_inout_box, "changed", G_CALLBACK(set_index<&curve::ticks_io>), nullptr);
    g_signal_connect(x.ticks_pos_box, "changed", G_CALLBACK(set_index<&curve::ticks_pos>), nullptr);
    g_signal_connect(x.labels_pos_box, "changed", G_CALLBACK(set_index<&curve::labels_pos>), nullptr);
    g_signal_connect(x.ticks_labels_font, "font-set", G_CALLBACK(set_ticks_labels_font), nullptr);
    // "change-value" is emitted by user moves, not by gtk_range_set_value, so update_axis can set
    // the angle without a write-back.
    g_signal_connect(x.ticks_labels_angle, "change-value", G_CALLBACK(set_ticks_angle), nullptr);
}

// The title controls start from the x-axis title fields, matching the selector's initial choice.
void title_rows(GtkWidget* tab, editor_state& s, curve& c) {
    axis_controls& x = s.axis;
    pack(tab, x.show_axis = check_button("Show/hide axis", "showaxis", c.show_axis[0], G_CALLBACK(set_axis)));
    pack(tab, x.show_grid = check_button("Show/hide axis grid", "showgrid", c.grid[0], G_CALLBACK(set_grid)));
    GtkWidget* row = row_in(tab);
    x.axis_default_title = check_button("Use default axis title", "defaultaxistitle",
                                        c.x_axis_defaut_title, G_CALLBACK(to_axis_title));
    pack(row, x.axis_default_title);
    x.axis_title = named_widget(gtk_entry_new(), "axistitle");
    gtk_widget_set_size_request(x.axis_title, 150, -1);
    pack(row, x.axis_title);
    x.axis_title_font = named_widget(font_button(c.x_axis_title_font), "axistitlefont");
    pack(abox(tab, "Font:"), x.axis_title_font);
    offset_row(tab, s, c, kTitleX, 500);

    connect_commit(x.axis_title, set_axis_title, nullptr);
    g_signal_connect(x.axis_title_font, "font-set", G_CALLBACK(set_axis_title_font), nullptr);
}

// Loads every control for the chosen axis. Loading writes nothing: the curve
// stays as it is whatever axis is shown.
void update_axis(GtkComboBox*, gpointer) {
    // Each control is set while `loading` is true, so their handlers do not write. The spin
    // buttons of the other axis are hidden and this axis's ones are shown, because each spin
    // button edits only its own axis.
    editor_state* s = editor();
    curve* c = edited();
    if (!s || !c) return;
    axis_controls& x = s->axis;
    const int a = chosen_axis();
    x.loading = true;
    update_range(*s);
    gtk_combo_box_set_active(GTK_COMBO_BOX(x.ticks_inout_box), c->ticks_io[a]);
    gtk_combo_box_set_active(GTK_COMBO_BOX(x.ticks_pos_box), c->ticks_pos[a]);
    gtk_combo_box_set_active(GTK_COMBO_BOX(x.labels_pos_box), c->labels_pos[a]);
    gtk_font_button_set_font_name(GTK_FONT_BUTTON(x.ticks_labels_font), c->labels_font[a].c_str());
    gtk_range_set_value(GTK_RANGE(x.ticks_labels_angle), c->labels_angle[a] * 180 / M_PI);
    gtk_combo_box_set_active(GTK_COMBO_BOX(x.scale_box), c->scale[a]);
    for (int kind = 0; kind < kSpins; ++kind) {
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(x.spins[a][kind]), spin_value(*c, a, kind));
        gtk_widget_hide(x.spins[1 - a][kind]);
        gtk_widget_show(x.spins[a][kind]);
    }
    // Called after the scale combo is set, so the range controls follow the loaded scale.
    update_axis_sensitivity(*s, *c, a);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(x.show_axis), c->show_axis[a]);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(x.show_grid), c->grid[a]);
    const title_fields t = title_of(*c, a);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(x.axis_default_title), t.is_default);
    gtk_widget_set_sensitive(x.axis_title, !t.is_default);
    show_text(x.axis_title, t.text);
    gtk_font_button_set_font_name(GTK_FONT_BUTTON(x.axis_title_font), t.font.c_str());
    x.loading = false;
}

}  // namespace

// Min, max, major spacing and this axis's minor-tick spin are editable only for a linear scale
// (0). Any other scale disables them.
void update_axis_sensitivity(editor_state& s, const curve& c, int a) {
    const bool linear = c.scale[a] == 0;
    for (GtkWidget* w : {s.axis.vmin, s.axis.vmax, s.axis.majt, s.axis.spins[a][kMinorTicks]})
        gtk_widget_set_sensitive(w, linear);
}

// Returns before the Axis tab is built, while axischoice is still null. Called from update_axis
// and from the idle after an autoscale.
void update_range(editor_state& s) {
    curve* c = edited();
    if (!c || !s.axis.axischoice) return;
    const int a = chosen_axis();
    // Restores the previous flag rather than clearing it, so a call from inside update_axis does
    // not end that call's loading phase early.
    const bool was_loading = s.axis.loading;
    s.axis.loading = true;
    show_value(s.axis.vmin, c->axmin[a]);
    show_value(s.axis.vmax, c->axmax[a]);
    show_value(s.axis.majt, c->majt[a]);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(s.axis.spins[a][kMinorTicks]),
                              spin_value(*c, a, kMinorTicks));
    s.axis.loading = was_loading;
}

// The rows are built first, then update_axis loads the x axis. The selector's handler is connected
// last, so this first load is a direct call.
GtkWidget* create_tab_3(editor_state& s) {
    curve& c = *edited();
    GtkWidget* tab = gtk_vbox_new(FALSE, 4);
    gtk_container_set_border_width(GTK_CONTAINER(tab), 5);
    range_rows(tab, s, c);
    tick_rows(tab, s, c);
    title_rows(tab, s, c);
    update_axis(nullptr, nullptr);
    g_signal_connect(s.axis.axischoice, "changed", G_CALLBACK(update_axis), nullptr);
    return tab;
}
