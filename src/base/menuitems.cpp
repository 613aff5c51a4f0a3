/*
 * Factory helpers for GTK image menu items. Each returns the item it makes so that calls nest
 * inside append, which adds the item to the menu and connects "activate" only when a callback is
 * given.
 */
#include "base/menuitems.h"

GtkWidget* append(GtkWidget* menu, GtkWidget* item, GCallback callback, gpointer data) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    if (callback) g_signal_connect(item, "activate", callback, data);
    return item;
}

void separator(GtkWidget* menu) { append(menu, gtk_separator_menu_item_new()); }

GtkWidget* stock(const char* id, GtkAccelGroup* accels) {
    return gtk_image_menu_item_new_from_stock(id, accels);
}

GtkWidget* labelled(const char* label, const char* stock_id) {
    GtkWidget* item = gtk_image_menu_item_new_with_mnemonic(label);
    // The stock icon is fetched at menu size, and whether it shows follows the desktop's settings.
    gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(item),
                                  gtk_image_new_from_stock(stock_id, GTK_ICON_SIZE_MENU));
    return item;
}

namespace {

GtkWidget* with_image(const char* label, GtkWidget* image) {
    GtkWidget* item = gtk_image_menu_item_new_with_mnemonic(label);
    gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(item), image);
    // Shows the icon even where the desktop's settings hide menu images, unlike labelled.
    gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(item), TRUE);
    return item;
}

}  // namespace

GtkWidget* with_pixbuf(const char* label, GdkPixbuf* icon) {
    return with_image(label, gtk_image_new_from_pixbuf(icon));
}

GtkWidget* with_icon_file(const char* label, const std::string& file) {
    return with_image(label, gtk_image_new_from_file(file.c_str()));
}

// Returns the item so the call can nest inside append.
GtkWidget* unavailable(GtkWidget* item) {
    gtk_widget_set_sensitive(item, FALSE);
    return item;
}
