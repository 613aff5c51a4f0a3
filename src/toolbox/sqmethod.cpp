// The S(q) tool box's normalisation methods: four switches of which one is on
// (high angle, trial and error, the Krogh-Moe/Norman sum rule, the low-r fit),
// the end of the fit range, and the text of what the sum rule and the fit
// found.
#include <optional>
#include <string>

#include "analysis/tables.h"
#include "base/alloc.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/widgets.h"
#include "model/methods.h"
#include "model/normalise.h"
#include "model/species_tables.h"
#include "project/project.h"
#include "toolbox/common.h"
#include "toolbox/methodcontrols.h"
#include "toolbox/toolboxes.h"

namespace {

// The entry of each method's value: high angle limit, trial constant, none,
// end of the fit.
GtkWidget* method_entry(int method) {
    switch (method) {
    case model::kMethodHighAngle: return ui.prop[11];  // "ham"
    case model::kMethodTrial: return ui.prop[12];      // "tem"
    case model::kMethodLowRFit: return widget("fitrmin");
    default: return nullptr;
    }
}

// Whether a method's entry takes input: the high angle limit also with the
// sum rule, whose constant is compared with the high angle one.
bool entry_open(int entry_of, int method) {
    return entry_of == method ||
           (entry_of == model::kMethodHighAngle && method == model::kMethodKroghMoe);
}

// The high angle constant of the last sum-rule run, and its project's id.
struct Comparison {
    decltype(project::id) owner;
    double k;
};
std::optional<Comparison> comparison;

std::string fit_text(const project& p) {
    const model::density_fit_result& f = p.fit;
    std::string rho = "ρ = " + format_with_error(f.rho, f.rho_error) + " atoms/Å³";
    const TableValue mass = mass_density(model::sample_composition(p), f.rho);
    if (mass.ok()) rho += " (" + format_with_error(mass.value, mass.value * f.rho_error / f.rho) + " g/cm³)";
    return "Low-r fit from " + format_double(f.r0) + " to " + format_double(f.r_min) + " Å:\n" +
           "K = " + format_with_error(f.k, f.k_error) + "\n" + rho + "\nrms residual of G(r): " +
           format_result(f.rms_residual) + " Å⁻²";
}

std::string sum_rule_text(const project& p) {
    std::string text = "Krogh-Moe/Norman: K = " + format_result(p.fit.k);
    if (comparison && comparison->owner == p.id)
        text += "\nHigh angle (from " + format_double(p.exp_prop[model::kExpQLimit]) +
                " Å⁻¹): K = " + format_result(comparison->k);
    else if (p.exp_prop[model::kExpQLimit] > 0.0)
        text += "\nHigh angle: compared after the next run";
    else
        text += "\nHigh angle: give its integration limit to compare";
    return text;
}

// What the method of the project found, when its S(q) is up to date.
std::string result_text(const project& p) {
    if (!p.calcok[1] || !(p.fit.k > 0.0)) return "";
    switch (model::normalisation_method(p)) {
    case model::kMethodKroghMoe: return sum_rule_text(p);
    case model::kMethodLowRFit: return p.fit.rho > 0.0 ? fit_text(p) : "";
    default: return "";
    }
}

void show_result_text() {
    gtk_label_set_text(GTK_LABEL(widget("fitresult")), result_text(active()).c_str());
}

// Turns the other switches off and opens the chosen method's entry.
void show_method(int method) {
    for (int w = 0; w < static_cast<int>(ui.chktam.size()); ++w) {
        set_active_quietly(ui.chktam[w], w == method, G_CALLBACK(on_checktam_toggled));
        if (GtkWidget* e = method_entry(w)) gtk_widget_set_sensitive(e, entry_open(w, method));
    }
}

void set_fit_rmin(GtkWidget* entry, gpointer) {
    if (!has_active_project() || !entry_edited(entry)) return;
    project& p = active();
    p.fit_rmin = read_number(gtk_entry_get_text(GTK_ENTRY(entry)));
    entry_show(entry, format_double(p.fit_rmin));
    p.calcok[1] = 0;
    mark_active_changed();
}

gboolean leave_fit_rmin(GtkWidget* entry, GdkEventFocus*, gpointer) {
    MessagesAfterFocusChange later;
    set_fit_rmin(entry, nullptr);
    return FALSE;
}

}  // namespace

void init_sq_method(int state) {
    const project& p = active();
    show_method(model::normalisation_method(p));
    show_param(widget("fitrmin"), p.fit_rmin, state);
    show_result_text();
}

void show_sq_result(const NmArgs& args) {
    comparison.reset();
    const project& p = active();
    if (model::normalisation_method(p) == model::kMethodKroghMoe)
        if (const std::optional<double> k = model::high_angle_constant(p, args))
            comparison = Comparison{p.id, *k};
    show_result_text();
}

void on_checktam_toggled(GtkToggleButton* button, gpointer data) {
    if (!has_active_project()) return;
    const int w = GPOINTER_TO_INT(data);
    project& p = active();
    if (!gtk_toggle_button_get_active(button)) {
        // One method is always on: turning one off turns the other of the
        // plain pair on, or high angle after the sum rule and the fit.
        const int other = w == model::kMethodHighAngle ? model::kMethodTrial : model::kMethodHighAngle;
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.chktam[other]), TRUE);
        return;
    }
    // The plain pair start their own value afresh and clear the other's.
    if (w == model::kMethodHighAngle || w == model::kMethodTrial) {
        const int o = 1 - w;
        entry_show(method_entry(w), "");
        entry_show(method_entry(o), "");
        p.exp_prop[model::kExpQLimit + w] = 0.0;
        p.exp_prop[model::kExpQLimit + o] = kUnset;
    }
    model::set_normalisation_method(p, w);
    show_method(w);
    p.calcok[1] = 0;
    show_result_text();
    mark_active_changed();
}

void connect_sq_method() {
    GtkWidget* rmin = widget("fitrmin");
    g_signal_connect(rmin, "activate", G_CALLBACK(set_fit_rmin), nullptr);
    g_signal_connect(rmin, "focus-out-event", G_CALLBACK(leave_fit_rmin), nullptr);
    gtk_widget_set_sensitive(rmin, FALSE);
}
