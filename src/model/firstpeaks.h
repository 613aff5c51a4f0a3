// The positions of the first peaks of S(Q) and G(r) (analysis/peaks.h) with
// their standard deviations propagated from the raw points
// (model/errorchain.h): the summary of quol-batch, the tool boxes and the
// reports all give these.
#pragma once

#include <optional>
#include <vector>

namespace model {

class ErrorChain;
struct project;

struct peak_value {
    double position = 0.0;
    std::optional<double> error;  // when errors were propagated to the curve
    bool estimated = false;       // that error rests (partly) on the scatter estimate
};

// The first peak of S(Q) on the points q, s, with its error from `errors`
// when they hold the sigma of S(Q) on these points; none without a peak.
std::optional<peak_value> sq_peak_on(const std::vector<double>& q, const std::vector<double>& s,
                                     const ErrorChain* errors);
// The same for G(r) on the distances r.
std::optional<peak_value> gr_peak_on(const std::vector<double>& r, const std::vector<double>& big_g,
                                     const ErrorChain* errors);

// Those of the project's S(Q) (the result of S(q)) and G(r), with the errors
// of its last g(r) run while the curve still carries the sigma that run gave
// it (a curve computed or edited again loses it).
std::optional<peak_value> sq_first_peak_of(const project& p);
std::optional<peak_value> gr_first_peak_of(const project& p);

}  // namespace model
