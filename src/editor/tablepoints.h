// What the data table needs from the curve records: the points and titles of
// a curve named by its identity, and a way to write edited points back. The
// table itself never holds a curve record or an index into the project array.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

// A curve by identity: the project's id (never reused), calculation, curve.
struct table_key {
    int project_id = 0;
    int r = 0;
    int c = 0;
    bool operator==(const table_key& o) const {
        return project_id == o.project_id && r == o.r && c == o.c;
    }
};

struct table_points {
    std::vector<double> x;
    std::vector<double> y;
};

// The headers of the x and y columns: the curve's x axis title, and the
// project's and the curve's names on two lines.
struct table_headers {
    std::string x;
    std::string y;
};

struct set_ref;

// The key of curve (r, c) of the project at index p.
table_key key_of(int p, int r, int c);
// The key of the data set that an item of a curve window's data-set submenu
// names: an entry of the plotted curve's extra-set table.
table_key key_of_set(const set_ref& set);
// True while the curve named by `key` exists.
bool table_curve_exists(const table_key& key);
table_points points_of(const table_key& key);
table_headers headers_of(const table_key& key);
// A new top-level window titled after the curve (the curve windows' builder).
GtkWidget* table_window(const table_key& key);
// Makes `points` the curve's points (the views hear of it and redraw); the
// axis ranges and every other property stay. False when the curve no longer
// exists.
bool store_points(const table_key& key, table_points points);
