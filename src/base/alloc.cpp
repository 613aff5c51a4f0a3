/*
 * Builds zero-filled vectors and writes numbers into entries. Each text written is recorded as
 * object data, so entry_edited can compare the entry's current text against it.
 */
#include "base/alloc.h"

#include "base/numbers.h"

std::vector<double> allocdouble(int n) { return std::vector<double>(n > 0 ? n : 0, 0.0); }

void update_entry_int(GtkWidget* entry, int v) { entry_show(entry, format_int(v)); }

void update_entry_double(GtkWidget* entry, double v) { entry_show(entry, format_double(v)); }

namespace {
constexpr const char* kShownKey = "quol-shown-text";
}

void entry_show(GtkWidget* entry, const std::string& text) {
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
    // The entry owns the copy, and g_free releases it when it is replaced.
    g_object_set_data_full(G_OBJECT(entry), kShownKey, g_strdup(text.c_str()), g_free);
}

bool entry_edited(GtkWidget* entry) {
    const auto* shown = static_cast<const char*>(g_object_get_data(G_OBJECT(entry), kShownKey));
    // An entry never written through entry_show counts as edited.
    return !shown || std::string(gtk_entry_get_text(GTK_ENTRY(entry))) != shown;
}
