// The desktop tests start the toolkit the way the program does, so that they
// see the locale the program works in (with --environment-locale, C++ streams
// take it too: the gui_decimal_comma rerun). A warning or critical of the toolkit
// fails the test during which it is logged (or the run, outside of a test).
#include <gtest/gtest.h>

#include "../support/environment_locale.h"
#include "base/paths.h"
#include "shell/startup.h"

namespace {

const char* const kToolkitDomains[] = {"Gtk", "Gdk", "GdkPixbuf", "GLib", "GLib-GObject",
                                       "GLib-GIO", "Pango"};

bool logged_outside_a_test = false;

void fail_on_toolkit_message(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << domain << ": " << message;
    else
        logged_outside_a_test = true;
    g_printerr("%s: %s\n", domain, message);
}

void watch_toolkit_messages() {
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL |
                                       G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
    for (const char* domain : kToolkitDomains)
        g_log_set_handler(domain, levels, fail_on_toolkit_message, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (!take_environment_locale(&argc, argv)) return kLocaleMissing;
    ::testing::InitGoogleTest(&argc, argv);
    watch_toolkit_messages();
    init_paths(QUOL_BINARY_DIR);
    start_toolkit(&argc, &argv);
    const int result = RUN_ALL_TESTS();
    if (logged_outside_a_test) {
        g_printerr("toolkit warnings were logged outside of the tests\n");
        return 1;
    }
    return result;
}
