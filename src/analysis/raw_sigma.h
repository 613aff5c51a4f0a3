// The standard deviation of each raw point: from counting statistics when the
// data are counts (Poisson: the variance of n counts is n) or count rates with
// a known counting time per point, from a third column of the data file, or,
// when none is known, estimated from the point-to-point scatter.
#pragma once

#include <vector>

enum class SigmaSource {
    counts,            // the values are counts
    count_rate,        // counts per second, counted for a given time per point
    file_column,       // the file's third column
    scatter_estimate,  // estimated from the scatter of neighbouring points
};

struct RawSigma {
    std::vector<double> sigma;
    bool estimated = false;  // from the scatter, to be marked wherever it is shown
};

// sqrt(n), at least 1 (a point with no count still has the error of one).
std::vector<double> poisson_sigma(const std::vector<double>& counts);
// sqrt(rate * seconds) / seconds, at least 1 / seconds.
std::vector<double> count_rate_sigma(const std::vector<double>& rate, double seconds);
// The scatter of each point about the mean of its two neighbours,
// d_i = y_i - (y_(i-1) + y_(i+1)) / 2, has the variance 3/2 sigma^2 for
// independent points on a curve that is straight over three points; sigma_i
// is the root mean square of d over the 2 * 10 + 1 points around i divided by
// sqrt(3/2) (the window is shifted inside at the ends). Fewer than 3 points
// give zeros.
std::vector<double> scatter_sigma(const std::vector<double>& y);

// The sigma of the raw values y from the chosen source. `seconds` is the
// counting time (count_rate only); `column` the file's third column
// (file_column only; a column of another length gives the scatter estimate).
RawSigma raw_sigma(SigmaSource source, const std::vector<double>& y, double seconds = 1.0,
                   const std::vector<double>& column = {});
