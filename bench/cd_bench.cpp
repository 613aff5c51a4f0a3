#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/callbacks.h"
#include "analysis/density_fit.h"
#include "gr_reference.h"
#include "analysis/pdf.h"
#include "analysis/structure_model.h"

namespace {

// The results are dropped: only the time counts.
class Discard final : public CoreCallbacks {
public:
    bool save_curve(int, const double*, const double*, int, int) override { return true; }
    void show_error_(const std::string&, const std::string&, const std::string&) override {}
    void displaync(double) override {}
    void displaydens(double) override {}
};

// 30000 points of a silica-like Q[S(Q)-1] from 0 to 30 1/Angstrom on the grid
// the data correction builds (repeated addition of the step): damped sine
// waves of the first neighbour shells.
CdArgs silica_like() {
    CdArgs a;
    a.rmax = 20.0;
    a.dr = 0.01;
    a.density_choice = 1;
    const struct { double r, amplitude, sigma; } shells[] = {
        {1.61, 2.4, 0.05}, {2.63, 1.8, 0.09}, {3.08, 1.2, 0.11}, {4.2, 0.8, 0.2}};
    double q = 0.0;
    for (int i = 0; i < 30000; ++i, q += 0.001) {
        double f = 0.0;
        for (const auto& s : shells)
            f += s.amplitude * std::exp(-0.5 * s.sigma * s.sigma * q * q) * std::sin(q * s.r);
        a.q.push_back(q);
        a.f.push_back(f);
    }
    return a;
}

void BM_cd_reference(benchmark::State& state) {
    const CdArgs a = silica_like();
    const int count = static_cast<int>(std::trunc(static_cast<long double>(a.rmax) / a.dr));
    for (auto _ : state) benchmark::DoNotOptimize(gr_reference(a.q, a.f, a.damping, a.dr, count));
}
BENCHMARK(BM_cd_reference)->Unit(benchmark::kMillisecond);

void BM_cd(benchmark::State& state) {
    const CdArgs a = silica_like();
    Discard discard;
    for (auto _ : state) benchmark::DoNotOptimize(cd(a, discard));
}
BENCHMARK(BM_cd)->Unit(benchmark::kMillisecond);

// The silica model's corrected intensity on 30000 points from 0.001 to 30
// 1/Angstrom, the size of BM_cd's input; density and constant fitted up to
// 1.3 Angstrom.
DensityFitArgs silica_fit() {
    const StructureModel model = silica_glass_model();
    DensityFitArgs a;
    NmArgs& nm = a.normalisation;
    nm.lambda = 0.3;
    for (const ModelSpecies& s : model.species)
        nm.species.push_back(species_params(s.z, s.c, s.fp, s.fpp));
    for (int i = 1; i <= 30000; ++i) {
        const double q = 0.001 * i;
        nm.q.push_back(q);
        nm.intensity.push_back(
            model_electron_units(model, q, q * nm.lambda / (4.0 * M_PI), nm.lambda) / 0.025);
    }
    a.r_min = 1.3;
    return a;
}

void BM_fit_density(benchmark::State& state) {
    const DensityFitArgs a = silica_fit();
    Discard discard;
    for (auto _ : state) benchmark::DoNotOptimize(fit_density(a, discard));
}
BENCHMARK(BM_fit_density)->Unit(benchmark::kMillisecond);

}  // namespace
