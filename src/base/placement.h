// Where new windows open: inside the screen's work area (the screen less the
// desktop's panels), tool boxes beside the main window rather than over its
// menus and toolbar.
#pragma once

#include <gtk/gtk.h>

// A rectangle of the screen, in pixels.
struct screen_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool overlaps(const screen_rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
};

// The work area of the desktop (_NET_WORKAREA), or the whole first monitor
// where the desktop names none.
screen_rect work_area();

// The rectangle a window of w x h pixels wants at (x, y), moved into the
// area as far as it fits (its top-left corner stays visible).
screen_rect fit_in(const screen_rect& area, screen_rect window);

// Places a tool box that is about to show (a shown one stays): right of the
// main window, else left of it, below or beside the tool boxes already
// there; where neither side has room, over the main window below its menus and
// toolbar. Always inside the work area.
void place_tool_box(GtkWidget* box);

// Places a new window (a plot, a data table) that is about to show, the
// first time only: cascading from the work area's top-left corner, made
// smaller where it would not fit.
void place_new_window(GtkWidget* window);
