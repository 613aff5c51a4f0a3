#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/bending.h"
#include "analysis/callbacks.h"
#include "analysis/correction.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"

namespace {

// Hands each stored curve to the next calculation, as the tool boxes do when a
// calculation takes its input from the previous result.
class Chain final : public CoreCallbacks {
public:
    bool save_curve(int n, const double* x, const double* y, int calculation, int curve) override {
        if ((calculation == 0 && curve == 3) || (calculation == 1 && curve == 1) ||
            (calculation == 2 && curve == 1)) {
            last_x.assign(x, x + n);
            last_y.assign(y, y + n);
        }
        return true;
    }
    void show_error_(const std::string&, const std::string&, const std::string&) override {}
    void displaync(double) override {}
    void displaydens(double) override {}
    std::vector<double> last_x, last_y;
};

// 30000 raw points of a synchrotron-like pattern in Q (0.001 to 30 1/Angstrom).
DrArgs raw_pattern() {
    DrArgs a;
    a.lambda = 0.2;
    a.mu_sample = 0.3;
    a.geometry = 2;
    a.polarisation = 2;
    a.data_type = 2;
    a.smoothing = 1;
    for (int i = 1; i <= 30000; ++i) {
        const double q = 0.001 * i;
        a.x.push_back(q);
        a.intensity.push_back(500.0 * std::exp(-0.004 * q * q) *
                              (1.0 + 0.3 * std::sin(2.6 * q) * std::exp(-0.02 * q * q)));
    }
    return a;
}

void BM_chain(benchmark::State& state) {
    Chain chain;
    const DrArgs raw = raw_pattern();
    for (auto _ : state) {
        dr(raw, chain);
        NmArgs n;
        n.species = {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)};
        n.q = chain.last_x;
        n.intensity = chain.last_y;
        n.lambda = raw.lambda;
        n.q_limit = 20.0;
        nm(n, chain);
        ZdArgs z;
        z.q_bend = 20.0;
        z.x = chain.last_x;
        z.y = chain.last_y;
        zd(z, chain);
        CdArgs c;
        c.rmax = 20.0;
        c.dr = 0.01;
        c.density_choice = 1;
        c.q = chain.last_x;
        c.f = chain.last_y;
        benchmark::DoNotOptimize(cd(c, chain));
    }
    state.counters["grid_points"] = static_cast<double>(chain.last_x.size());
}
BENCHMARK(BM_chain)->Unit(benchmark::kMillisecond);

}  // namespace
