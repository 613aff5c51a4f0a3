/*
 * Starts the desktop program. run_program sets the locale, the paths and the text domain, and
 * answers help or version before the toolkit is touched. It then initialises GTK, builds the main
 * window from the UI description through the shared BuilderGtk, connects each named signal through
 * a lookup in handler_table, opens any file named on the command line and enters the main loop.
 * create_window must run before connect_handlers, because both use the loaded builder. GtkErr
 * carries a load error from create_window to the message printed by run_program.
 */
#include "shell/startup.h"

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/heap.h"
#include "project/files.h"
#include "project/lifecycle.h"
#include "shell/handlers.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/widgets.h"
#include "project/xmlport.h"

std::string GtkErr;

namespace {

constexpr const char* kTextDomain = "morvin";

// The builder calls this once for each signal in the UI description. An unknown handler name gets
// a warning and stays unconnected, so loading carries on. With a connect object, that object
// becomes the handler's data and the connection ends when it is destroyed. Otherwise the handler
// gets null data.
void connect_one(GtkBuilder*, GObject* object, const gchar* signal, const gchar* handler,
                 GObject* connect_object, GConnectFlags flags, gpointer) {
    GCallback callback = find_handler(handler);
    if (!callback) {
        g_warning("quol.gui names the unknown handler %s", handler);
        return;
    }
    if (connect_object)
        g_signal_connect_object(object, signal, callback, connect_object, flags);
    else
        g_signal_connect_data(object, signal, callback, nullptr, nullptr, flags);
}

}  // namespace

// A linear search with strcmp. With duplicate names the first entry wins, and nullptr means no
// entry matched.
GCallback find_handler(const char* name) {
    for (std::size_t i = 0; i < handler_count; ++i)
        if (std::strcmp(handler_table[i].name, name) == 0) return handler_table[i].callback;
    return nullptr;
}

void bind_text_domain() {
    bindtextdomain(kTextDomain, PACKAGE_LOCALE_DIR.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

void take_user_locale() { std::setlocale(LC_ALL, ""); }

void start_toolkit(int* argc, char*** argv) { gtk_init(argc, argv); }

GtkWidget* create_window() {
    install_hooks();
    BuilderGtk.reset(gtk_builder_new());
    GError* error = nullptr;
    // The GError message is copied into GtkErr before the error is freed. The builder is then
    // released so that no half-loaded description remains.
    if (!gtk_builder_add_from_file(BuilderGtk, PACKAGE_XML_FILE.c_str(), &error)) {
        GtkErr = error->message;
        g_error_free(error);
        BuilderGtk.reset();
        return nullptr;
    }
    // assign_widgets looks up widgets in BuilderGtk, so it must follow a successful load.
    ui.MainWindow = widget("MainWindow");
    assign_widgets();
    return ui.MainWindow;
}

void setup_compute() {
    // Every action starts insensitive; turnactions later sets each one from the active project's
    // dialok flags.
    for (GtkAction* a : ui.act) gtk_action_set_sensitive(a, FALSE);
}

void connect_handlers() { gtk_builder_connect_signals_full(BuilderGtk, connect_one, nullptr); }

GtkWidget* start_interface() {
    if (!create_window()) return nullptr;
    gtk_window_set_title(GTK_WINDOW(ui.MainWindow), "QUOL-GTK+");
    setup_compute();
    connect_handlers();
    return ui.MainWindow;
}

void open_command_line_file(const CommandLine& cl) {
    switch (cl.kind) {
    case FileKind::project: open_project_file(cl.file); break;
    case FileKind::workspace: open_workspace_file(cl.file); break;
    case FileKind::xml: open_xml_at_startup(cl.file); break;
    case FileKind::none: break;
    }
}

int run_program(int argc, char** argv) {
    // Help and version are answered before gtk_init, so they print and exit without starting the
    // toolkit.
    keep_heap_pad();
    take_user_locale();
    init_paths(installation_dir_of(program_path(argv[0])));
    bind_text_domain();
    const CommandLine cl = classify_command_line(argc, argv);
    if (cl.action == StartAction::help) {
        printhelp();
        return 0;
    }
    if (cl.action == StartAction::version) {
        printversion();
        return 0;
    }
    // gtk_init may strip toolkit options from argc and argv, but the command line was already
    // classified from the full list.
    start_toolkit(&argc, &argv);
    if (!start_interface()) {
        std::fprintf(stderr, "quol: cannot load the user interface %s: %s\n",
                     PACKAGE_XML_FILE.c_str(), GtkErr.c_str());
        return EXIT_FAILURE;
    }
    gtk_widget_show(ui.MainWindow);
    // The file opens only after the main window is shown.
    open_command_line_file(cl);
    gtk_main();
    return 0;
}
