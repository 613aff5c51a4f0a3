// The g(r) tool box's transform window and upper Q limit, and the density of
// the low-r fit as g(r)'s third density source beside the one given and the
// slope's.
#include "base/alloc.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/widgets.h"
#include "model/methods.h"
#include "project/project.h"
#include "toolbox/common.h"
#include "toolbox/methodcontrols.h"
#include "toolbox/toolboxes.h"

namespace {

GtkWidget* window_list() { return widget("grwindow"); }
GtkWidget* qmax_entry() { return widget("grqmax"); }
GtkWidget* fit_switch() { return widget("checkfitdens"); }

// The damping factor takes part under the exponential window only.
void show_damping(int window) { gtk_widget_set_sensitive(widget("df"), window == model::kWindowExponential); }

// The sum rule and the low-r fit transform too: their S(q) is out of date
// once the window or the Q limit changes.
void transform_changed(project& p) {
    p.calcok[3] = 0;
    const int method = model::normalisation_method(p);
    if (method == model::kMethodKroghMoe || method == model::kMethodLowRFit) p.calcok[1] = 0;
    mark_active_changed();
}

void on_window_changed(GtkComboBox* combo, gpointer) {
    const int window = gtk_combo_box_get_active(combo);
    if (!has_active_project() || window < 0 || window == active().window) return;
    active().window = window;
    show_damping(window);
    transform_changed(active());
}

void set_qmax(GtkWidget* entry, gpointer) {
    if (!has_active_project() || !entry_edited(entry)) return;
    project& p = active();
    p.transform_qmax = read_number(gtk_entry_get_text(GTK_ENTRY(entry)));
    entry_show(entry, format_double(p.transform_qmax));
    transform_changed(p);
}

gboolean leave_qmax(GtkWidget* entry, GdkEventFocus*, gpointer) {
    MessagesAfterFocusChange later;
    set_qmax(entry, nullptr);
    return FALSE;
}

// The fitted density can be chosen once the low-r fit has found one.
bool fit_available(const project& p) {
    return model::normalisation_method(p) == model::kMethodLowRFit && p.fit.rho > 0.0;
}

void on_fit_density_toggled(GtkToggleButton* button, gpointer) {
    if (!has_active_project()) return;
    project& p = active();
    model::set_density_source(p, gtk_toggle_button_get_active(button) ? model::kDensityLowRFit
                                                                      : model::kDensityGiven);
    show_density_source();
    p.calcok[3] = 0;
    mark_active_changed();
}

}  // namespace

void show_density_source() {
    const project& p = active();
    const int source = model::density_source(p);
    set_active_quietly(widget("checkndr"), source == model::kDensitySlope, G_CALLBACK(on_checkndr_toggled));
    set_active_quietly(fit_switch(), source == model::kDensityLowRFit, G_CALLBACK(on_fit_density_toggled));
    // A source chosen stays visible as such, so that the check before the
    // run can say what it lacks.
    gtk_widget_set_sensitive(fit_switch(), fit_available(p) || source == model::kDensityLowRFit);
}

void init_gr_transform(int state) {
    const project& p = active();
    set_choice_quietly(window_list(), p.window, G_CALLBACK(on_window_changed));
    show_damping(p.window);
    show_param(qmax_entry(), p.transform_qmax, state);
    show_density_source();
}

void connect_gr_transform() {
    g_signal_connect(window_list(), "changed", G_CALLBACK(on_window_changed), nullptr);
    g_signal_connect(qmax_entry(), "activate", G_CALLBACK(set_qmax), nullptr);
    g_signal_connect(qmax_entry(), "focus-out-event", G_CALLBACK(leave_qmax), nullptr);
    g_signal_connect(fit_switch(), "toggled", G_CALLBACK(on_fit_density_toggled), nullptr);
}
