#include "plot/dashes.h"

std::vector<double> selectdash(int index) {
    switch (index) {
    case 0: return {0, 0};
    case 1: return {1, 0};
    case 2: return {5, 2.5};
    case 3: return {4, 6};
    case 4: return {2, 5};
    case 5: return {10, 5};
    case 6: return {10, 10};
    case 7: return {4, 1, 4};  // odd length: repeated with on and off swapped
    case 8: return {10, 2.5, 10};
    case 9: return {10, 5, 2};
    case 10: return {1};  // dotted: zero lines and grid lines
    default: return {};
    }
}

bool solid_dash(int index) {
    const std::vector<double> d = selectdash(index);
    // An odd-length pattern is repeated with on and off swapped, so each of
    // its lengths is also a gap.
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i] > 0 && (i % 2 == 1 || d.size() % 2 == 1)) return false;
    return true;
}

void set_dash(cairo_t* cr, int index) {
    if (solid_dash(index)) {
        cairo_set_dash(cr, nullptr, 0, 0.0);
        return;
    }
    const std::vector<double> d = selectdash(index);
    cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0.0);
}
