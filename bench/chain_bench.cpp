#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/bending.h"
#include "analysis/bending_errors.h"
#include "analysis/callbacks.h"
#include "analysis/correction.h"
#include "analysis/correction_errors.h"
#include "analysis/normalisation.h"
#include "analysis/normalisation_errors.h"
#include "analysis/pdf.h"
#include "analysis/pdf_errors.h"
#include "analysis/raw_sigma.h"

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
        if (calculation == 3 && curve == 1) {
            g_x.assign(x, x + n);
            g_y.assign(y, y + n);
        }
        return true;
    }
    void show_error_(const std::string&, const std::string&, const std::string&) override {}
    void displaync(double k) override { constant = k; }
    void displaydens(double rho) override { density = rho; }
    std::vector<double> last_x, last_y;
    std::vector<double> g_x, g_y;  // G(r)
    double constant = 0.0, density = 0.0;
};

// 30000 raw points of a synchrotron-like pattern in Q (0.001 to 30 1/Angstrom),
// on the grid of the results or, `off_grid`, each moved by up to 0.3 of a
// step, as a measured pattern's points fall between the grid's: the errors'
// rows then carry the spline's whole window.
DrArgs raw_pattern(bool off_grid = false) {
    DrArgs a;
    a.lambda = 0.2;
    a.mu_sample = 0.3;
    a.geometry = 2;
    a.polarisation = 2;
    a.data_type = 2;
    a.smoothing = 1;
    for (int i = 1; i <= 30000; ++i) {
        const double q = 0.001 * i + (off_grid ? 0.0003 * std::sin(1.3 * i) : 0.0);
        a.x.push_back(q);
        a.intensity.push_back(500.0 * std::exp(-0.004 * q * q) *
                              (1.0 + 0.3 * std::sin(2.6 * q) * std::exp(-0.02 * q * q)));
    }
    return a;
}

// The arguments of each calculation of the chain, each fed by the result
// stored before it.
struct ChainRun {
    NmArgs n;
    ZdArgs z;
    CdArgs c;
    double k = 0.0;
    std::vector<double> r, big_g;
};

ChainRun run_chain(const DrArgs& raw, Chain& chain) {
    ChainRun run;
    dr(raw, chain);
    run.n.species = {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)};
    run.n.q = chain.last_x;
    run.n.intensity = chain.last_y;
    run.n.lambda = raw.lambda;
    run.n.q_limit = 20.0;
    nm(run.n, chain);
    run.k = chain.constant;
    run.z.q_bend = 20.0;
    run.z.x = chain.last_x;
    run.z.y = chain.last_y;
    zd(run.z, chain);
    run.c.rmax = 20.0;
    run.c.dr = 0.01;
    run.c.density_choice = 1;
    run.c.q = chain.last_x;
    run.c.f = chain.last_y;
    benchmark::DoNotOptimize(cd(run.c, chain));
    run.r = chain.g_x;
    run.big_g = chain.g_y;
    return run;
}

void chain_benchmark(benchmark::State& state, bool off_grid) {
    Chain chain;
    const DrArgs raw = raw_pattern(off_grid);
    for (auto _ : state) benchmark::DoNotOptimize(run_chain(raw, chain));
    state.counters["grid_points"] = static_cast<double>(chain.last_x.size());
}

// The same chain with the counting errors carried from the raw points to
// S(Q), G(r) and g(r).
void chain_with_errors_benchmark(benchmark::State& state, bool off_grid) {
    Chain chain;
    const DrArgs raw = raw_pattern(off_grid);
    for (auto _ : state) {
        const ChainRun run = run_chain(raw, chain);
        RawErrors sigma;
        sigma.intensity = count_rate_sigma(raw.intensity, 10.0);
        LinearErrors corrected = dr_errors(raw, sigma, run.n.q);
        const NormalisedErrors normalised = nm_errors(run.n, run.k, std::move(corrected));
        benchmark::DoNotOptimize(point_sigma(normalised.s));
        const LinearErrors bent = zd_errors(run.z, normalised.f);
        benchmark::DoNotOptimize(cd_errors(run.c, run.r, run.big_g, chain.density, bent,
                                           slope_density_weights(run.c, run.r)));
    }
}

void BM_chain(benchmark::State& state) { chain_benchmark(state, false); }
void BM_chain_with_errors(benchmark::State& state) { chain_with_errors_benchmark(state, false); }
void BM_chain_off_grid(benchmark::State& state) { chain_benchmark(state, true); }
void BM_chain_with_errors_off_grid(benchmark::State& state) { chain_with_errors_benchmark(state, true); }
BENCHMARK(BM_chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chain_with_errors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chain_off_grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chain_with_errors_off_grid)->Unit(benchmark::kMillisecond);

}  // namespace
