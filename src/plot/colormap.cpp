#include "plot/colormap.h"

#include <algorithm>
#include <cmath>

namespace {

// Each channel of the "viridis" map (S. van der Walt and N. Smith, matplotlib
// 1.5, 2015, released to the public domain) as a polynomial of degree 6 in t,
// the least-squares fit published by Matt Zucker ("viridis, magma, inferno
// and plasma approximations", shadertoy.com/view/WlfXRN, 2019, CC0). It stays
// within 2 % of the 256-entry table.
constexpr double kCoefficients[7][3] = {
    {0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
    {0.1050930431085774, 1.404613529898575, 1.384590162594685},
    {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
    {-4.634230498983486, -5.799100973351585, -19.33244095627987},
    {6.228269936347081, 14.17993336680509, 56.69055260068105},
    {4.776384997670288, -13.74514537774601, -65.35303263337234},
    {-5.435455855934631, 4.645852612178535, 26.3124352495832},
};

double channel(double t, int k) {
    double v = 0.0;
    for (int i = 6; i >= 0; --i) v = v * t + kCoefficients[i][k];
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

map_color viridis(double t) {
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    return {channel(t, 0), channel(t, 1), channel(t, 2)};
}
