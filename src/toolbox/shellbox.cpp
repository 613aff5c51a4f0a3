/*
 * Builds a "Coordination numbers" section into the g(r) tool box from an embedded GtkBuilder
 * description and refills it from the active project: the first peak of G(r), one table row per
 * coordination shell, the form factors of the X-ray weights and the source of the raw points'
 * standard deviations. Handlers write edits back into the project's shells, shell_form_factors and
 * sigma, mark the project changed and rebuild the rows. The flag `showing` is set while
 * show_shells fills the widgets, so the signals that filling emits write nothing.
 * build_shell_section must run before show_shells does anything, and grbox calls
 * coordination_after_run after each successful g(r) calculation to store the running coordination
 * curve and propagate errors.
 */
#include "toolbox/shellbox.h"

#include <gtk/gtk.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/coordination.h"
#include "base/numbers.h"
#include "base/widgets.h"
#include "curves/registry.h"
#include "model/projecterrors.h"
#include "model/shells.h"
#include "model/uncertain.h"
#include "project/project.h"
#include "toolbox/common.h"

namespace {

// The section's fixed widgets (the first peak of G(r) above the shells); the
// rows of the shells are made again from the project each time it is shown.
constexpr const char* kSection = R"(<interface>
  <object class="GtkFrame" id="shellframe">
    <property name="visible">True</property>
    <property name="shadow_type">none</property>
    <child>
      <object class="GtkAlignment" id="shellalign">
        <property name="visible">True</property>
        <property name="left_padding">12</property>
        <property name="top_padding">6</property>
        <child>
          <object class="GtkVBox" id="shellvbox">
            <property name="visible">True</property>
            <property name="spacing">6</property>
            <child>
              <object class="GtkLabel" id="grpeak">
                <property name="visible">True</property>
                <property name="xalign">0.0</property>
                <property name="selectable">True</property>
                <property name="tooltip_text" translatable="yes">The first peak of G(r) as the summary of quol-batch gives it: the vertex of the parabola fitted over its upper half, with its standard deviation propagated from the raw points</property>
              </object>
              <packing><property name="expand">False</property></packing>
            </child>
            <child>
              <object class="GtkTable" id="shelltable">
                <property name="visible">True</property>
                <property name="n_columns">6</property>
                <property name="column_spacing">8</property>
                <property name="row_spacing">4</property>
              </object>
            </child>
            <child>
              <object class="GtkHBox" id="shellbuttons">
                <property name="visible">True</property>
                <property name="spacing">8</property>
                <child>
                  <object class="GtkButton" id="shelladd">
                    <property name="visible">True</property>
                    <property name="label" translatable="yes">_Add shell</property>
                    <property name="use_underline">True</property>
                    <property name="tooltip_text" translatable="yes">A new shell around the first peak of G(r): from the minimum before it to the first minimum after it</property>
                  </object>
                  <packing><property name="expand">False</property></packing>
                </child>
                <child>
                  <object class="GtkLabel" id="shellfflabel">
                    <property name="visible">True</property>
                    <property name="label" translatable="yes">Weights with:</property>
                  </object>
                  <packing><property name="expand">False</property></packing>
                </child>
                <child>
                  <object class="GtkComboBox" id="shellff">
                    <property name="visible">True</property>
                    <property name="tooltip_text" translatable="yes">The form factors of the pairs' X-ray weights</property>
                  </object>
                  <packing><property name="expand">False</property></packing>
                </child>
              </object>
              <packing><property name="expand">False</property></packing>
            </child>
            <child>
              <object class="GtkHBox" id="sigmarow">
                <property name="visible">True</property>
                <property name="spacing">8</property>
                <child>
                  <object class="GtkLabel" id="sigmalabel">
                    <property name="visible">True</property>
                    <property name="label" translatable="yes">σ of the raw points:</property>
                  </object>
                  <packing><property name="expand">False</property></packing>
                </child>
                <child>
                  <object class="GtkComboBox" id="sigmasource">
                    <property name="visible">True</property>
                    <property name="tooltip_text" translatable="yes">Where the standard deviations of the raw points come from; they are propagated to every result of the next g(r) run</property>
                  </object>
                  <packing><property name="expand">False</property></packing>
                </child>
                <child>
                  <object class="GtkEntry" id="sigmaseconds">
                    <property name="visible">True</property>
                    <property name="width_chars">7</property>
                    <property name="tooltip_text" translatable="yes">Counting time per point in seconds</property>
                  </object>
                  <packing><property name="expand">False</property></packing>
                </child>
                <child>
                  <object class="GtkLabel" id="sigmaunit">
                    <property name="visible">True</property>
                    <property name="label" translatable="yes">s per point</property>
                  </object>
                  <packing><property name="expand">False</property></packing>
                </child>
              </object>
              <packing><property name="expand">False</property></packing>
            </child>
          </object>
        </child>
      </object>
    </child>
    <child type="label">
      <object class="GtkLabel" id="shelltitle">
        <property name="visible">True</property>
        <property name="label" translatable="yes">&lt;b&gt;Coordination numbers&lt;/b&gt;</property>
        <property name="use_markup">True</property>
      </object>
    </child>
  </object>
</interface>)";

// The σ source list: not chosen (the file's column, else the estimate), then
// each source.
constexpr const char* kSigmaItems[] = {"file column, else estimate", "counts",
                                       "counts per second", "file column",
                                       "estimate from the scatter"};
// Row 1 stands for measured_range and row 0 for zero_q, as on_form_factors and show_shells read
// them.
constexpr const char* kFormFactorItems[] = {"f at Q = 0", "f averaged over the measured Q"};
constexpr const char* kNoValue = "—";

// Handlers of buttons (on_add, on_remove) skip this check, since filling never clicks them.
bool showing = false;  // the widgets are being filled: their handlers write nothing

// Only trailing spaces go: "Si  " becomes "Si", while leading ones stay.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A missing or blank symbol falls back to a number from 1: j = 0 gives "species 1".
std::string symbol(const project& p, int j) {
    const std::string s = j < static_cast<int>(p.spec_symbol.size()) ? trimmed(p.spec_symbol[j]) : "";
    return s.empty() ? "species " + std::to_string(j + 1) : s;
}

// The pairs a shell can name, after the total area: i-j with i <= j.
std::vector<std::pair<int, int>> pairs_of(const project& p) {
    // {-1, -1} stands for all atoms at row 0; with nspec = 2 the list is that, (0,0), (0,1) and
    // (1,1), so 1 + n(n+1)/2 rows in all.
    std::vector<std::pair<int, int>> pairs = {{-1, -1}};
    for (int i = 0; i < p.nspec; ++i)
        for (int j = i; j < p.nspec; ++j) pairs.emplace_back(i, j);
    return pairs;
}

// A finite number typed into an entry, whole text.
bool typed_number(GtkWidget* entry, double& v) {
    // g_ascii_strtod reads a dot as the decimal point whatever the locale; empty text, trailing
    // characters other than spaces, infinities and NaN all fail.
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry));
    char* end = nullptr;
    v = g_ascii_strtod(text, &end);
    while (end && *end == ' ') ++end;
    return end != text && end && *end == '\0' && std::isfinite(v);
}

void changed_shells() {
    if (!has_active_project()) return;
    mark_active_changed();
    show_shells();
}

// The same once the handler that asks for it is over: the rows are made
// again, and the widget whose signal runs must outlive its emission.
void changed_shells_later() {
    // Returning FALSE removes the idle source after its one run.
    g_idle_add([](gpointer) -> gboolean {
        changed_shells();
        return FALSE;
    }, nullptr);
}

// The row index stored by named(); a widget without one reads as row 0.
std::size_t row_of(GtkWidget* w) {
    return static_cast<std::size_t>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), "shell")));
}

// r1 or r2 typed: the shell's limits become the user's, both taken from the
// entries (an automatic shell's other limit as shown).
gboolean on_limit_done(GtkWidget* entry, GdkEvent*, gpointer) {
    // Returning FALSE lets the focus-out event go on to GTK.
    if (showing || !has_active_project()) return FALSE;
    std::vector<model::coordination_shell>& shells = active().shells;
    const std::size_t k = row_of(entry);
    if (k >= shells.size()) return FALSE;
    // Both entries of a row carry pointers to the pair, so either one reads both limits.
    GtkWidget* r1 = GTK_WIDGET(g_object_get_data(G_OBJECT(entry), "r1"));
    GtkWidget* r2 = GTK_WIDGET(g_object_get_data(G_OBJECT(entry), "r2"));
    double a, b;
    model::coordination_shell& s = shells[k];
    // Invalid input or r2 <= r1 leaves the shell as it was; the rebuild below then puts the stored
    // limits back in the entries. Typing 2.1 and 3.4 into an automatic shell makes it a user shell
    // with those limits.
    if (typed_number(r1, a) && typed_number(r2, b) && a >= 0.0 && b > a) {
        // Limits already stored on a user shell need no rebuild.
        if (!s.automatic && s.r1 == a && s.r2 == b) return FALSE;
        s.automatic = false;
        s.r1 = a;
        s.r2 = b;
    }
    changed_shells_later();
    return FALSE;
}

void on_limit_activate(GtkEntry* entry, gpointer) { on_limit_done(GTK_WIDGET(entry), nullptr, nullptr); }

void on_pair_changed(GtkComboBox* combo, gpointer) {
    if (showing || !has_active_project()) return;
    project& p = active();
    const std::size_t k = row_of(GTK_WIDGET(combo));
    const int chosen = gtk_combo_box_get_active(combo);
    const std::vector<std::pair<int, int>> pairs = pairs_of(p);
    // Combo rows follow pairs_of in the same order shell_row filled them, so the row index picks
    // the pair.
    if (k >= p.shells.size() || chosen < 0 || chosen >= static_cast<int>(pairs.size())) return;
    p.shells[k].i = pairs[chosen].first;
    p.shells[k].j = pairs[chosen].second;
    changed_shells_later();
}

void on_remove(GtkButton* button, gpointer) {
    if (!has_active_project()) return;
    std::vector<model::coordination_shell>& shells = active().shells;
    const std::size_t k = row_of(GTK_WIDGET(button));
    if (k >= shells.size()) return;
    // The rebuild renumbers the rows after the erased one.
    shells.erase(shells.begin() + static_cast<std::ptrdiff_t>(k));
    changed_shells_later();
}

// The new shell starts automatic, so its limits come from G(r) when it is evaluated.
void on_add(GtkButton*, gpointer) {
    if (!has_active_project()) return;
    model::coordination_shell s;
    s.automatic = true;
    active().shells.push_back(s);
    // Rebuilt at once: the add button is part of the fixed section and survives the rebuild.
    changed_shells();
}

void on_form_factors(GtkComboBox* combo, gpointer) {
    if (showing || !has_active_project()) return;
    active().shell_form_factors = gtk_combo_box_get_active(combo) == 1
                                      ? WeightFormFactors::measured_range
                                      : WeightFormFactors::zero_q;
    changed_shells();
}

// The counting time is asked for only when the count rate source is chosen; otherwise the entry is
// emptied.
void show_seconds() {
    const project& p = active();
    GtkWidget* seconds = widget("sigmaseconds");
    const bool rate = p.sigma.given && p.sigma.source == SigmaSource::count_rate;
    gtk_widget_set_sensitive(seconds, rate);
    gtk_entry_set_text(GTK_ENTRY(seconds), rate ? format_exact(p.sigma.seconds).c_str() : "");
}

void on_sigma_source(GtkComboBox* combo, gpointer) {
    if (showing || !has_active_project()) return;
    const int chosen = gtk_combo_box_get_active(combo);
    if (chosen < 0) return;
    model::sigma_choice& s = active().sigma;
    // Row 0 means no source given and keeps the stored source; row k > 0 selects SigmaSource k -
    // 1, so the enum's order must match kSigmaItems from its second entry.
    s.given = chosen > 0;
    if (chosen > 0) s.source = static_cast<SigmaSource>(chosen - 1);
    // The rows are not rebuilt: the choice only affects the next g(r) run.
    mark_active_changed();
    showing = true;
    show_seconds();
    showing = false;
}

gboolean on_seconds_done(GtkWidget* entry, GdkEvent*, gpointer) {
    if (showing || !has_active_project()) return FALSE;
    double v;
    model::sigma_choice& s = active().sigma;
    // Only a finite, positive time that differs from the stored one is kept and marks the project
    // changed.
    if (typed_number(entry, v) && v > 0.0 && v != s.seconds) {
        s.seconds = v;
        mark_active_changed();
    }
    return FALSE;
}

void on_seconds_activate(GtkEntry* entry, gpointer) { on_seconds_done(GTK_WIDGET(entry), nullptr, nullptr); }

GtkWidget* named(GtkWidget* w, const std::string& name, std::size_t k) {
    // Row k = 2 gives names such as "shellr1_3".
    gtk_widget_set_name(w, (name + "_" + std::to_string(k + 1)).c_str());
    g_object_set_data(G_OBJECT(w), "shell", GINT_TO_POINTER(static_cast<int>(k)));
    return w;
}

// Each widget fills exactly one cell without expanding.
void attach(GtkWidget* table, GtkWidget* w, int column, int row) {
    gtk_table_attach(GTK_TABLE(table), w, column, column + 1, row, row + 1, GTK_FILL, GTK_FILL, 0, 0);
}

// The text is read as Pango markup, so it must be valid markup.
GtkWidget* left_label(const std::string& text) {
    GtkWidget* l = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(l), text.c_str());
    gtk_misc_set_alignment(GTK_MISC(l), 0.0, 0.5);
    return l;
}

// "N = 3.99 ± 0.01", marked when the deviation comes from the scatter estimate.
std::string value_text(const std::optional<model::shell_value>& v) {
    if (!v) return kNoValue;
    std::string text = "N = ";
    if (!v->has_error) return text + model::value_with_error(v->n, 0.0);
    text += model::value_with_error(v->n, v->error);
    return v->estimated ? text + " (σ estimate)" : text;
}

void shell_row(GtkWidget* table, const project& p, std::size_t k) {
    const model::coordination_shell& s = p.shells[k];
    const std::optional<model::shell_value> v = model::evaluate_shell(p, s);
    // Row 0 holds the headings, so shell k sits in row k + 1.
    const int row = static_cast<int>(k) + 1;
    GtkWidget* r1 = named(gtk_entry_new(), "shellr1", k);
    GtkWidget* r2 = named(gtk_entry_new(), "shellr2", k);
    for (GtkWidget* e : {r1, r2}) {
        gtk_entry_set_width_chars(GTK_ENTRY(e), 7);
        g_object_set_data(G_OBJECT(e), "r1", r1);
        g_object_set_data(G_OBJECT(e), "r2", r2);
        g_signal_connect(e, "activate", G_CALLBACK(on_limit_activate), nullptr);
        g_signal_connect(e, "focus-out-event", G_CALLBACK(on_limit_done), nullptr);
        if (s.automatic)
            gtk_widget_set_tooltip_text(e, "From G(r): the minimum before its first peak to the first minimum after it");
    }
    // An automatic shell that could not be evaluated shows empty limits; otherwise the evaluated
    // limits win over the stored ones.
    const bool limits = !s.automatic || v;
    gtk_entry_set_text(GTK_ENTRY(r1), limits ? format_exact(v ? v->r1 : s.r1).c_str() : "");
    gtk_entry_set_text(GTK_ENTRY(r2), limits ? format_exact(v ? v->r2 : s.r2).c_str() : "");
    attach(table, r1, 0, row);
    attach(table, r2, 1, row);

    GtkWidget* pair = named(gtk_combo_box_new_text(), "shellpair", k);
    const std::vector<std::pair<int, int>> pairs = pairs_of(p);
    int active_pair = 0;
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        const auto [i, j] = pairs[n];
        const std::string text = i < 0 ? "all atoms" : symbol(p, i) + "–" + symbol(p, j);
        gtk_combo_box_append_text(GTK_COMBO_BOX(pair), text.c_str());
        // Either order of the pair matches; a shell whose pair is no longer listed shows row 0,
        // "all atoms".
        if ((i == s.i && j == s.j) || (i == s.j && j == s.i)) active_pair = static_cast<int>(n);
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(pair), active_pair);
    g_signal_connect(pair, "changed", G_CALLBACK(on_pair_changed), nullptr);
    attach(table, pair, 2, row);

    const std::optional<double> w = model::pair_weight(p, s);
    // The weight is rounded to four decimals: 0.123456 shows as 0.1235.
    attach(table, named(left_label(w ? format_exact(std::round(*w * 1e4) / 1e4) : kNoValue), "shellweight", k), 3, row);
    attach(table, named(left_label("<b>" + value_text(v) + "</b>"), "shellvalue", k), 4, row);
    GtkWidget* remove = named(gtk_button_new_from_stock(GTK_STOCK_REMOVE), "shellremove", k);
    g_signal_connect(remove, "clicked", G_CALLBACK(on_remove), nullptr);
    attach(table, remove, 5, row);
}

void show_rows(const project& p) {
    GtkWidget* table = widget("shelltable");
    GList* children = gtk_container_get_children(GTK_CONTAINER(table));
    // Destroying every child removes the headings too, so they are made again below.
    for (GList* c = children; c; c = c->next) gtk_widget_destroy(GTK_WIDGET(c->data));
    g_list_free(children);
    const guint rows = static_cast<guint>(p.shells.size()) + 1;
    gtk_table_resize(GTK_TABLE(table), rows, 6);
    const char* heads[] = {"<i>r</i><sub>1</sub> [Å]", "<i>r</i><sub>2</sub> [Å]", "Pair",
                           "X-ray weight", "Coordination", ""};
    // Without shells the table stays empty, even of headings.
    for (int c = 0; c < 6 && !p.shells.empty(); ++c) attach(table, left_label(heads[c]), c, 0);
    for (std::size_t k = 0; k < p.shells.size(); ++k) shell_row(table, p, k);
    gtk_widget_show_all(table);
}

// A combo from the builder has no model; a one-column string store and a text renderer let
// gtk_combo_box_append_text add rows. The combo keeps its own reference to the store, so ours is
// dropped.
void fill_combo(const char* name, const char* const* items, int n) {
    GtkWidget* combo = widget(name);
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    gtk_combo_box_set_model(GTK_COMBO_BOX(combo), GTK_TREE_MODEL(store));
    g_object_unref(store);
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), cell, TRUE);
    gtk_cell_layout_set_attributes(GTK_CELL_LAYOUT(combo), cell, "text", 0, nullptr);
    for (int i = 0; i < n; ++i) gtk_combo_box_append_text(GTK_COMBO_BOX(combo), items[i]);
}

}  // namespace

void build_shell_section() {
    GError* error = nullptr;
    // On failure no "shellframe" exists, so show_shells returns at once.
    if (!gtk_builder_add_from_string(BuilderGtk, kSection, -1, &error)) {
        g_warning("the coordination section: %s", error->message);
        g_error_free(error);
        return;
    }
    // Before the separator above the row of the Calculate button.
    GtkWidget* buttons = gtk_widget_get_parent(widget("Calcgr"));
    GtkWidget* box = gtk_widget_get_parent(buttons);
    GtkWidget* frame = widget("shellframe");
    gint position = 0;
    gtk_container_child_get(GTK_CONTAINER(box), buttons, "position", &position, nullptr);
    gtk_box_pack_start(GTK_BOX(box), frame, FALSE, TRUE, 0);
    // With the button row at position 5 the frame goes to 4, before the widget that stood there.
    gtk_box_reorder_child(GTK_BOX(box), frame, position - 1);
    fill_combo("shellff", kFormFactorItems, 2);
    fill_combo("sigmasource", kSigmaItems, 5);
    g_signal_connect(widget("shelladd"), "clicked", G_CALLBACK(on_add), nullptr);
    g_signal_connect(widget("shellff"), "changed", G_CALLBACK(on_form_factors), nullptr);
    g_signal_connect(widget("sigmasource"), "changed", G_CALLBACK(on_sigma_source), nullptr);
    g_signal_connect(widget("sigmaseconds"), "activate", G_CALLBACK(on_seconds_activate), nullptr);
    g_signal_connect(widget("sigmaseconds"), "focus-out-event", G_CALLBACK(on_seconds_done), nullptr);
}

void show_shells() {
    if (!widget("shellframe") || !has_active_project()) return;
    const project& p = active();
    // Filling sets rows, list choices and texts; with showing set their handlers return without
    // writing.
    showing = true;
    show_first_peak(widget("grpeak"), "G(r)", model::gr_first_peak_of(p), "Å");
    show_rows(p);
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget("shellff")),
                             p.shell_form_factors == WeightFormFactors::measured_range ? 1 : 0);
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget("sigmasource")),
                             p.sigma.given ? static_cast<int>(p.sigma.source) + 1 : 0);
    show_seconds();
    // Shells can be added only to a project that has run.
    gtk_widget_set_sensitive(widget("shelladd"), p.run != 0);
    showing = false;
}

int coordination_after_run() {
    project& p = active();
    const std::vector<double> n = model::running_coordination_of(p);
    const curve& g = p.curves[3][1];
    // An empty result stores an empty curve; otherwise the abscissae come from the g(r) curve
    // curves[3][1].
    save_curve(n.empty() ? 0 : g.ndata, g.data[0].data(), n.data(), 3, model::kRunningCoordination);
    p.errors = model::propagate_errors(p);
    // Standard deviations are stored only when propagation produced errors.
    if (p.errors) model::store_sigma(p, *p.errors);
    // Always 1, so this step never fails the g(r) run it follows.
    return 1;
}
