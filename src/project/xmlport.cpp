#include "project/xmlport.h"

#include "model/xmlfile.h"
#include "project/hooks.h"
#include "base/alloc.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/projectview.h"
#include "project/workspace.h"
#include "base/messages.h"
#include "base/seam.h"
#include "base/widgets.h"

namespace {

constexpr const char* kStartupImportFailed = "Impossible to use the QUOL XML project file\n";

FileRequest xml_request(const char* title, bool save) {
    FileRequest r;
    r.title = title;
    r.save = save;
    r.filters = {{"QPF xml file (*.qpf)", "*.qpf", ".qpf"}, {"All files (*)", "*", ".qpf"}};
    return r;
}

// The settings dialog shows what was read: the species count, a new species
// selector (its old one went with the old species), the experiment.
void show_imported_settings() {
    project& p = active();
    if (pview(p).spec_combo) gtk_widget_destroy(pview(p).spec_combo);
    pview(p).spec_combo = nullptr;
    update_entry_int(ui.prop[0], p.nspec);
    hooks().initcombospec();
    update_project();
}

// A new project for the document at `path`; kept when it could be read (or
// not opened at all), closed again with `failure` otherwise.
void import_into_new_project(const std::string& path, const char* failure) {
    init_project();
    if (open_xml(path) < model::kXmlNotQuol) {
        add_project_to_workspace();
        newspace = 0;
        return;
    }
    show_error(failure);
    close_project(ws.activep);
}

void import_xml() {
    const std::optional<std::string> path =
        choose_file(xml_request("Import Quol XML Project File", false));
    if (path) import_into_new_project(*path, model::kXmlImportFailed);
}

void export_xml() {
    if (!has_active_project() &&
        seam().ask(model::kEmptyProjectTitle, model::kEmptyProjectQuestion) != Answer::yes)
        return;
    const std::optional<std::string> path =
        choose_file(xml_request("Export Quol XML Project File", true));
    if (!path) return;
    if (!has_active_project()) {
        // The new project gets its row like any other, so that the tree's
        // rows keep naming the projects in order.
        init_project();
        add_project_to_workspace();
        newspace = 0;
    }
    if (!model::write_xml(*path, active())) show_error(model::kXmlWriteFailed);
}

}  // namespace

int open_xml(const std::string& path) {
    const model::xml_import result = model::check_xml(path, active());
    if (result.code == model::kXmlOk) {
        show_imported_settings();
        if (result.apply) {
            active().trun = 1;
            hooks().apply_project();
        } else {
            hooks().show_settings();
        }
    }
    const model::xml_message message = model::xml_result_message(result.code);
    if (message.error)
        show_error(message.text);
    else
        show_info(message.text);
    return result.code;
}

void open_xml_at_startup(const std::string& path) { import_into_new_project(path, kStartupImportFailed); }

void on_quol_xml_port(GtkWidget*, gpointer mode) {
    if (GPOINTER_TO_INT(mode) == 0)
        import_xml();
    else
        export_xml();
}
