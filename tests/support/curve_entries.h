// Curves named by (project index, calculation, curve), for the expected
// contents of extra-set tables.
#pragma once

#include <initializer_list>
#include <tuple>
#include <vector>

using entry = std::tuple<int, int, int>;  // project index, calculation, curve

// Curves from..to of calculation r of project p.
inline std::vector<entry> span(int p, int r, int from, int to) {
    std::vector<entry> e;
    for (int c = from; c <= to; ++c) e.emplace_back(p, r, c);
    return e;
}

inline std::vector<entry> join(std::initializer_list<std::vector<entry>> parts) {
    std::vector<entry> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every q curve of a project (a 2θ one offers only its corrected data of the
// data correction).
inline std::vector<entry> q_curves(int p, bool two_theta) {
    return join({two_theta ? span(p, 0, 3, 3) : span(p, 0, 0, 3), span(p, 1, 0, 2), span(p, 2, 0, 1),
                 span(p, 3, 0, 0)});
}
