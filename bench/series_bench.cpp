// A series of 40 patterns of 30000 points analysed by quol-batch with the
// settings of the bundled example, with N jobs (BM_series/N). The patterns are
// the example's scan resampled 20 times finer, each with counting noise of its
// own; every run also writes its project file. The heap is kept as
// quol-batch keeps it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "command.h"
#include "analysis/heap.h"

namespace {

namespace fs = std::filesystem;

constexpr int kInputs = 40;
constexpr int kPoints = 30000;

struct Scan {
    std::vector<double> x, y;
};

Scan read_scan(const fs::path& path) {
    Scan s;
    std::ifstream in(path);
    for (double x, y; in >> x >> y;) {
        s.x.push_back(x);
        s.y.push_back(y);
    }
    return s;
}

// The scan at kPoints equidistant angles over the same range (linear
// interpolation), counts moved by Poisson-like noise when `seed` is not 0.
void write_resampled(const Scan& s, const fs::path& path, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> unit(0.0, 1.0);
    std::ofstream out(path);
    out.precision(12);
    const double step = (s.x.back() - s.x.front()) / (kPoints - 1);
    std::size_t k = 0;
    for (int i = 0; i < kPoints; ++i) {
        const double t = s.x.front() + step * i;
        while (k + 2 < s.x.size() && s.x[k + 1] <= t) ++k;
        const double f = (t - s.x[k]) / (s.x[k + 1] - s.x[k]);
        double y = s.y[k] + f * (s.y[k + 1] - s.y[k]);
        // 100 s per point in the example: the noise of the counts, in counts/s.
        if (seed) y += unit(random) * std::sqrt(std::max(y, 0.0) / 100.0);
        out << t << ' ' << y << '\n';
    }
}

// The inputs in a folder of their own, removed when the benchmarks end.
struct Series {
    fs::path dir;
    std::vector<std::string> inputs;

    Series() : dir(fs::temp_directory_path() / ("quol_series_bench_" + std::to_string(getpid()))) {
        keep_heap_pad();
        fs::create_directories(dir);
        const fs::path example = fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2";
        write_resampled(read_scan(example / "background.dat"), dir / "background.dat", 0);
        const Scan raw = read_scan(example / "raw.dat");
        for (int i = 1; i <= kInputs; ++i) {
            inputs.push_back((dir / ("scan" + std::to_string(i) + ".dat")).string());
            write_resampled(raw, inputs.back(), i);
        }
    }
    ~Series() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Series(const Series&) = delete;
    Series& operator=(const Series&) = delete;
};

const Series& series() {
    static const Series made;
    return made;
}

// The example's settings, N jobs, results in the folder "out".
std::vector<std::string> series_args(const Series& s, long jobs) {
    return {"--species", "Si:0.333333:0.072:0.071,O:0.666667:0.008:0.006", "--wavelength",
            "0.7107", "--mu-sample", "1.8", "--dead-time", "1e-6", "--geometry", "reflection",
            "--polarisation", "circular", "--compton", "in", "--format", "2theta",
            "--background", (s.dir / "background.dat").string(), "--smoothing", "moderate",
            "--high-angle", "11", "--recoil", "1", "--rmax", "10", "--dr", "0.01", "--damping",
            "0.005", "--slope-density", "--jobs", std::to_string(jobs), "-o",
            (s.dir / "out").string()};
}

void run_batch(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        std::ostringstream out, err;
        if (batch_main(args, out, err) != 0) state.SkipWithError(err.str().c_str());
    }
    fs::remove_all(series().dir / "out");
}

void BM_series(benchmark::State& state) {
    const Series& s = series();
    std::vector<std::string> args = series_args(s, state.range(0));
    args.insert(args.end(), s.inputs.begin(), s.inputs.end());
    run_batch(state, args);
    state.counters["inputs"] = kInputs;
}
BENCHMARK(BM_series)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One of the inputs alone: the time per input of a series to compare with.
void BM_single_input(benchmark::State& state) {
    const Series& s = series();
    std::vector<std::string> args = series_args(s, 1);
    args.push_back(s.inputs.front());
    run_batch(state, args);
}
BENCHMARK(BM_single_input)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
