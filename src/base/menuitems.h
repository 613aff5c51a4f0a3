// Building blocks of the program's menus: items with stock or file icons,
// separators, and appending with a handler.
#pragma once

#include <gtk/gtk.h>

#include <string>

// Appends `item` to `menu`, connecting its "activate" to `callback` with `data`.
GtkWidget* append(GtkWidget* menu, GtkWidget* item, GCallback callback = nullptr,
                  gpointer data = nullptr);
void separator(GtkWidget* menu);
// A stock item (label, icon and accelerator of the stock id).
GtkWidget* stock(const char* id, GtkAccelGroup* accels);
// An item with a mnemonic label and the icon of a stock id.
GtkWidget* labelled(const char* label, const char* stock_id);
// An item with a mnemonic label and an icon, always shown.
GtkWidget* with_pixbuf(const char* label, GdkPixbuf* icon);
GtkWidget* with_icon_file(const char* label, const std::string& file);
// Makes the item insensitive and returns it.
GtkWidget* unavailable(GtkWidget* item);
