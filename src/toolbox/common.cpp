/*
 * Shared helpers for the tool boxes. validate reduces the model's warnings to 1 or 0. The refill
 * helpers set widgets from project values while their handlers are blocked, so refilling does not
 * count as an edit. run_calculation runs a routine synchronously between prepostcalc(0) and
 * prepostcalc(1), then marks the result complete and feeds it to each following source list that
 * currently selects this calculation. Both outcomes of run_calculation end with refresh_toolboxes.
 */
#include "toolbox/common.h"

#include "analysis/callbacks.h"
#include "analysis/tables.h"
#include "toolbox/toolboxes.h"
#include "model/readiness.h"
#include "model/uncertain.h"
#include "curves/registry.h"
#include "base/alloc.h"
#include "project/project.h"
#include "toolbox/calcswitch.h"
#include "toolbox/calcwindow.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "toolbox/sources.h"
#include "base/widgets.h"

namespace {

// Input source lists that may take each calculation's result.
const std::vector<int> kFollowers[4] = {{0}, {1, 2}, {2}, {}};

}  // namespace

int validate(int index, int calc, int verbose) {
    const std::vector<std::string> warnings = model::calculation_warnings(ws.proj[index], calc);
    // However many checks fail, only the first warning is shown.
    if (!warnings.empty() && verbose) show_warning(warnings.front());
    return warnings.empty() ? 1 : 0;
}

void show_param(GtkWidget* entry, double value, bool shown) {
    // A value equal to kUnset is shown as empty text, the same as a hidden one.
    entry_show(entry, shown && value != kUnset ? format_double(value) : "");
}

namespace {

// Runs `change` on `w` with `handler` blocked.
template <typename F>
void quietly(GtkWidget* w, GCallback handler, F change) {
    const auto mask = G_SIGNAL_MATCH_FUNC;
    const auto h = reinterpret_cast<gpointer>(handler);
    // Blocks every handler on w that uses this function, whatever its data. Other handlers still
    // run during the change.
    g_signal_handlers_block_matched(w, mask, 0, 0, nullptr, h, nullptr);
    change();
    g_signal_handlers_unblock_matched(w, mask, 0, 0, nullptr, h, nullptr);
}

}  // namespace

void set_active_quietly(GtkWidget* toggle, bool on, GCallback handler) {
    quietly(toggle, handler, [&] { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle), on); });
}

void set_choice_quietly(GtkWidget* combo, int position, GCallback handler) {
    quietly(combo, handler, [&] { gtk_combo_box_set_active(GTK_COMBO_BOX(combo), position); });
}

void set_view_text(GtkWidget* view, const std::string& text) {
    PangoFontDescription* font = pango_font_description_from_string("monospace 8");
    gtk_widget_modify_font(view, font);
    pango_font_description_free(font);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), -1);
}

void set_result_check(int c, int state) {
    // State 0 turns the check off and makes it insensitive whatever visok holds; visok itself is
    // not changed.
    const bool on = state && active().visok[c];
    gtk_widget_set_sensitive(ui.check[c], on);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.check[c]), on);
}

void show_first_peak(GtkWidget* label, const std::string& curve,
                     const std::optional<model::peak_value>& peak, const std::string& unit) {
    std::string text;
    if (peak) {
        text = "First peak of " + curve + ": " +
               model::value_with_error(peak->position, peak->error.value_or(0.0)) + " " + unit;
        if (peak->error && peak->estimated) text += " (σ estimate)";
    }
    gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

bool has_points(int p, int calculation, int curve) {
    // curve_exists is tested first, so the curves are indexed only for an existing curve.
    return ws.curve_exists(p, calculation, curve) && ws.proj[p].curves[calculation][curve].ndata > 0;
}

int run_calculation(int c, const std::function<int()>& routine) {
    // turncheck also clears visok, so earlier results stay hidden during the run and after a
    // failure.
    turncheck(c, 0);
    // The tool box is dimmed to opac while the routine runs and set back to full opacity
    // afterwards.
    prepostcalc(0, c, opac);
    const int ok = routine();
    prepostcalc(1, c, 1.0);
    // On failure calcok is not set and the check stays off.
    if (!ok) {
        show_error("My error message");
        show_warning("My warning message");
        refresh_toolboxes();
        return 0;
    }
    turncheck(c, 1);
    active().calcok[c] = 1;
    // Only the calculations fed by this result take it in; one that reads a
    // file keeps its input and its results.
    for (int k : kFollowers[c])
        if (source_calculation(k, active().usecalc[k]) == c)
            on_set_use_calc(GTK_COMBO_BOX(ui.cdof[k]), GINT_TO_POINTER(k));
    refresh_toolboxes();
    return 1;
}
