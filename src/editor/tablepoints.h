// What the data table needs from the curve records: the points and titles of
// a curve named by its identity, and a way to write edited points back. The
// table itself never holds a curve record or an index into the project array.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "model/curveid.h"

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
model::curve_id key_of(int p, int r, int c);
// The key of the data set that an item of a curve window's data-set submenu
// names: an entry of the plotted curve's extra-set table.
model::curve_id key_of_set(const set_ref& set);
// True while the curve named by `key` exists.
bool table_curve_exists(const model::curve_id& key);
table_points points_of(const model::curve_id& key);
table_headers headers_of(const model::curve_id& key);
// A new top-level window titled after the curve (the curve windows' builder).
GtkWidget* table_window(const model::curve_id& key);
// Makes `points` the curve's points (the views hear of it and redraw); the
// axis ranges and every other property stay. False when the curve no longer
// exists.
bool store_points(const model::curve_id& key, table_points points);
