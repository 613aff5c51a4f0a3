/*
 * Loads measurement files into the active project's curves. Slots 0 to 2 are curves 0 to 2 of
 * calculation 0, and slot s ≥ 3 is curve 0 of calculation s − 2. on_datafile_set asks for a path
 * and records its base name. It marks the calculation incomplete, then reads the file through
 * read_data (the model's reader, then save_curve) and updates the labels and the tool box. On
 * failure the name is dropped and the labels are reset. For the first three slots the expected
 * abscissa depends on the project's data format parameter; later slots always take Q.
 * on_setfile_toggled switches the background and substrate slots on and off.
 */
#include "toolbox/datafiles.h"

#include <utility>
#include <vector>

#include "analysis/datafile.h"
#include "analysis/tables.h"
#include "model/pathnames.h"
#include "toolbox/toolboxes.h"
#include "curves/registry.h"
#include "project/project.h"
#include "toolbox/calcswitch.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/seam.h"
#include "base/widgets.h"

// Chooser titles exist only for slots 0 to 2; data_file_request leaves later slots without a
// title.
const char* const datnames[3] = {"Open raw data File", "Open background data File",
                                 "Open substrate / Cell scattering File"};

namespace {

// Slots whose file is the whole input of a calculation (the raw data and the
// inputs of S(q), bending correction and g(r)), as opposed to the background
// and substrate/cell files of the data correction.
bool main_slot(int slot) { return slot == 0 || slot >= 3; }

FileRequest data_file_request(int slot) {
    FileRequest r;
    if (slot < 3) r.title = datnames[slot];
    // The data of one analysis are usually kept together.
    r.purpose = "data file";
    r.filters = {{"(x,y) ASCII file", "*.*"}, {"dat file (*.dat)", "*.dat"}, {"All files (*)", "*"}};
    return r;
}

}  // namespace

// For example, slot 1 maps to calculation 0, curve 1, and slot 4 maps to calculation 2, curve 0.
slot_curve slot_destination(int slot) { return slot < 3 ? slot_curve{0, slot} : slot_curve{slot - 2, 0}; }

std::string slot_abscissa(int slot) {
    if (slot >= 3) return "Q";
    // The format is -1 without a project. Only formats 0 and 1 index tdata; any other value gives
    // an empty label.
    const int format = has_active_project() ? active().params[model::kParamDataFormat] : -1;
    return format == 0 || format == 1 ? tdata[format] : "";
}

namespace {

model::InputAbscissa slot_input_abscissa(int slot) {
    if (slot >= 3) return model::InputAbscissa::kQ;
    const int format = has_active_project() ? active().params[model::kParamDataFormat] : -1;
    // Format 0 expects 2θ and format 1 expects Q; any other format, or no project, accepts any
    // abscissa.
    return format == 0 ? model::InputAbscissa::kTwoTheta
                       : format == 1 ? model::InputAbscissa::kQ : model::InputAbscissa::kAny;
}

// The notes and warnings of a file read, in one message after loading.
void show_reader_messages(const model::Measurement& m) {
    std::string text;
    // Notes come first, then warnings, joined by newlines. If any warning is present, the whole
    // text is shown as a warning; otherwise it is shown as information after markup escaping.
    for (const std::vector<std::string>* list : {&m.notes, &m.warnings})
        for (const std::string& line : *list) text += (text.empty() ? "" : "\n") + line;
    if (text.empty()) return;
    if (!m.warnings.empty()) {
        show_warning(text);
        return;
    }
    gchar* escaped = g_markup_escape_text(text.c_str(), -1);
    show_info(escaped);
    g_free(escaped);
}

}  // namespace

int read_data(int slot, int calculation, int curve, const std::string& path, model::Measurement& m) {
    // Without an active project the reader receives a wavelength of 0.0.
    const double wavelength = has_active_project() ? active().exp_prop[model::kExpWavelength] : 0.0;
    m = model::read_measurement({path, model::base_name(path), slot_input_abscissa(slot), wavelength},
                                interface_callbacks());
    const int n = m.result;
    // A count below 1 is the reader's code and is returned as it is; m.error may hold the
    // explanation.
    if (n < 1) return n;
    // A failed save becomes kDataNoMemory. The sigma values move into the curve only after the
    // points were saved.
    if (!save_curve(n, m.x.data(), m.y.data(), calculation, curve)) return kDataNoMemory;
    active().curves[calculation][curve].sigma = std::move(m.sigma);
    return n;
}

void set_slot_labels(int slot, const char* name, const char* count) {
    gtk_label_set_text(GTK_LABEL(ui.filab[slot]), name);
    gtk_label_set_markup(GTK_LABEL(ui.nlab[slot]), count);
}

void print_lines(int n, const std::string& name, const std::string& abscissa, int slot,
                 int calculation, int curve) {
    // The last abscissa value, or 0.0 when the curve does not exist or has no points.
    double last = 0.0;
    if (ws.curve_exists(ws.activep, calculation, curve)) {
        const std::vector<double>& x = active().curves[calculation][curve].data[0];
        if (!x.empty()) last = x.back();
    }
    gchar* escaped = g_markup_escape_text(abscissa.c_str(), -1);
    const std::string a = escaped;
    g_free(escaped);
    // For example, 120 points with abscissa "Q" give "120 Q points", then a new line and
    // "Q<sub>max</sub> = " followed by format_double of the last x.
    const std::string count = std::to_string(n) + " " + a + " points\n" + a +
                              "<sub>max</sub> = " + format_double(last);
    set_slot_labels(slot, name.c_str(), count.c_str());
}

int datafile_set(const std::string& path, const std::string& abscissa, int slot,
                 int calculation, int curve) {
    model::Measurement m;
    const int n = read_data(slot, calculation, curve, path, m);
    if (n >= 1) {
        // The label shows the stored base name, not the full path.
        print_lines(n, active().filename[slot].value_or(""), abscissa, slot, calculation, curve);
        show_reader_messages(m);
        return 1;
    }
    // The model's own error lines are used when it gave any; otherwise a generic text for code n.
    show_error(m.error.empty() ? data_file_error(n) : model::error_lines(m, model::base_name(path)));
    set_slot_labels(slot, "(None)", "");
    return 0;
}

void on_datafile_set(GtkWidget*, gpointer data) {
    const int slot = GPOINTER_TO_INT(data);
    // Nothing happens before the project's first run, when no curve slots exist yet, or for a slot
    // outside 0 to kInputFiles − 1.
    if (!has_active_project() || !active().run || slot < 0 || slot >= kInputFiles) return;
    const slot_curve dest = slot_destination(slot);
    const std::string abscissa = slot_abscissa(slot);
    const std::optional<std::string> path = choose_file(data_file_request(slot));
    if (!path) return;
    project& p = active();
    // The name is recorded before the read and removed again if the read fails.
    p.filename[slot] = model::base_name(*path);
    // Only main slots hide their calculation's curves; the background and substrate slots leave
    // them shown.
    if (main_slot(slot)) hide_curves(ws.activep, dest.calculation);
    // The destination calculation is marked incomplete whichever slot changed, even if the read
    // then fails.
    p.calcok[dest.calculation] = 0;
    const int ok = datafile_set(*path, abscissa, slot, dest.calculation, dest.curve);
    if (!ok) active().filename[slot].reset();
    // Background and substrate slots stop here, leaving the tool box and the result check as they
    // were.
    if (!main_slot(slot)) return;
    initcalcs(dest.calculation, ok);
    turncheck(dest.calculation, ok);
}

void on_setfile_toggled(GtkToggleButton* button, gpointer data) {
    if (!has_active_project()) return;
    const int which = GPOINTER_TO_INT(data);
    // which 0 gives slot 1 (background) and which 1 gives slot 2, matching kToggleBackground +
    // which.
    const int slot = which + 1;
    project& p = active();
    GtkWidget* file_button = ui.fbut[slot];
    if (gtk_toggle_button_get_active(button)) {
        // The file button's sensitivity serves as the current state, so the project changes and is
        // marked changed only when the state really flips.
        if (!gtk_widget_get_sensitive(file_button)) {
            gtk_widget_set_sensitive(file_button, TRUE);
            p.toggles[model::kToggleBackground + which] = 1;
            mark_active_changed();
        }
        // When a slot is switched back on with data already loaded, its labels are rebuilt from
        // that data.
        if (!p.filename[slot].value_or("").empty() && ws.curve_exists(ws.activep, 0, slot) &&
            p.curves[0][slot].ndata > 0)
            print_lines(p.curves[0][slot].ndata, p.filename[slot].value_or(""), slot_abscissa(slot), slot, 0, slot);
    } else if (gtk_widget_get_sensitive(file_button)) {
        gtk_widget_set_sensitive(file_button, FALSE);
        p.toggles[model::kToggleBackground + which] = 0;
        mark_active_changed();
        // The loaded curve and file name are kept; only the labels are cleared.
        set_slot_labels(slot, "(None)", "No data");
    }
}
