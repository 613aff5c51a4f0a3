/*
 * Holds the global widget tables and looks up objects of the loaded UI description by name, giving
 * nullptr before it is loaded.
 */
#include "base/widgets.h"

UiWidgets ui;
GRef<GtkBuilder> BuilderGtk;

GObject* object(const char* name) {
    return BuilderGtk ? gtk_builder_get_object(BuilderGtk, name) : nullptr;
}

GtkWidget* widget(const char* name) {
    GObject* o = object(name);
    return o && GTK_IS_WIDGET(o) ? GTK_WIDGET(o) : nullptr;
}

void reset_widgets() { ui = UiWidgets{}; }
