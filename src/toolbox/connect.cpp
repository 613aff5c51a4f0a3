// The interface's side of the core callbacks, and the signals of the tool box
// widgets that the program connects itself.
#include "analysis/callbacks.h"
#include "toolbox/datafiles.h"
#include "toolbox/methodcontrols.h"
#include "toolbox/shellbox.h"
#include "toolbox/toolboxes.h"
#include "curves/registry.h"
#include "base/messages.h"
#include "toolbox/sources.h"
#include "base/widgets.h"

namespace {

// Forwards each core callback to the global function of the same name; `::` picks the global
// function rather than the member itself.
class InterfaceCallbacks final : public CoreCallbacks {
public:
    bool save_curve(int n, const double* x, const double* y, int calculation, int curve) override {
        return ::save_curve(n, x, y, calculation, curve);
    }
    void show_error_(const std::string& line1, const std::string& line2,
                     const std::string& line3) override {
        ::show_error_(line1, line2, line3);
    }
    void displaync(double constant) override { ::displaync(constant); }
    void displaydens(double density) override { ::displaydens(density); }
};

// A single instance at namespace scope. interface_callbacks hands out references to it, so it
// lasts for the whole program.
InterfaceCallbacks gui_callbacks;

template <typename F>
void connect(GtkWidget* w, const char* signal, F handler, int data) {
    // The index travels as pointer-sized data, and the handlers read it back with GPOINTER_TO_INT.
    g_signal_connect(w, signal, G_CALLBACK(handler), GINT_TO_POINTER(data));
}

}  // namespace

CoreCallbacks& interface_callbacks() { return gui_callbacks; }

void connect_toolboxes() {
    // Both signals of each of the six file buttons run the same handler with the slot index.
    for (int i = 0; i < 6; ++i) {
        connect(ui.fbut[i], "released", on_datafile_set, i);
        connect(ui.fbut[i], "activate", on_datafile_set, i);
    }
    for (int i = 0; i < 2; ++i) connect(ui.filechk[i], "toggled", on_setfile_toggled, i);
    // The number of chktam buttons comes from the table itself, unlike the fixed counts of the
    // other loops.
    for (int i = 0; i < static_cast<int>(ui.chktam.size()); ++i) {
        connect(ui.chktam[i], "toggled", on_checktam_toggled, i);
        connect(ui.chktam[i], "activate", on_checktam_toggled, i);
    }
    // The three source lists share one handler, which tells them apart by k.
    for (int k = 0; k < 3; ++k) connect(ui.cdof[k], "changed", on_set_use_calc, k);
    connect_sq_method();
    connect_gr_transform();
    build_shell_section();
}
