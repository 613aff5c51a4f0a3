// overview.png of a series: the S(Q) and g(r) of every successful input side
// by side, each input shifted by a constant offset (half a typical input's
// span) and named at its right end, drawn by the plot engine. Longer series
// are drawn as trends and heat maps (trends.h) instead.
#pragma once

#include <string>
#include <vector>

#include "capture.h"

// The longest series drawn stacked.
constexpr std::size_t kOverviewMost = 20;

struct OverviewSet {
    std::string name;  // the input's stem
    const Curve* sq;
    const Curve* gr;
};

// Writes the picture to `path` (replaced whole), with `provenance` (when
// given) as its "Comment" text, which image viewers show among the file's
// properties. Returns 0 or an errno; a drawing that cairo refuses gives EIO.
int write_overview(const std::string& path, const std::vector<OverviewSet>& sets,
                   const std::string& provenance = {});
