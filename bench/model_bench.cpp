// Saving and opening a project of 9 curves of 30000 points, against writing
// and reading the same number of bytes in one call (with the same flush,
// fsync and rename), in the same folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "../tests/model/sample_project.h"
#include "model/projectfile.h"

namespace {

// Points in every stored curve; with nine curves this sets the size of the project file that each
// benchmark handles.
constexpr int kPoints = 30000;

// Nine curves with points: calculations 1 to 3 complete (3 + 2 + 4).
model::workspace nine_curves() {
    model::workspace w;
    const int p = model::init_project(w);
    sample::apply_settings(w.proj[p], 1);
    // Calculation 0 is left without data; every later calculation gets as many curves as its numc
    // entry says, each filled with kPoints points by sample::store.
    for (int r = 1; r < model::kCalculations; ++r)
        for (int c = 0; c < w.proj[p].numc[r]; ++c) sample::store(w, r, c, kPoints);
    sample::style(w, sample::at(p, 3, 1), {sample::at(p, 3, 2)});
    return w;
}

std::string bench_path(const char* name) { return std::string("/tmp/") + name; }

// Serialises a freshly built workspace in memory, so the plain write and read benchmarks move
// exactly the bytes a project save produces.
std::string saved_bytes() {
    model::workspace w = nine_curves();
    model::byte_writer out;
    model::save_project(out, w, 0, 0);
    return out.data();
}

void BM_save_project(benchmark::State& state) {
    model::workspace w = nine_curves();
    const std::string path = bench_path("quol_bench_save.nqp");
    // A nonzero return from open_save marks the run as failed instead of timing a broken save.
    for (auto _ : state)
        if (model::open_save(w, 1, 0, path) != 0) state.SkipWithError("save failed");
    // The bytes per iteration come from a separate serialisation outside the timed loop, so this
    // throughput and BM_write_bytes's can be compared.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(saved_bytes().size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_save_project)->Unit(benchmark::kMillisecond);

void BM_write_bytes(benchmark::State& state) {
    const std::string bytes = saved_bytes();
    const std::string path = bench_path("quol_bench_write.nqp");
    // Writing to a side file and renaming it over path means a reader never sees a half-written
    // file; fsync before the rename puts the bytes on disk rather than only in the page cache.
    const std::string temp = path + ".tmp";
    for (auto _ : state) {
        FILE* f = std::fopen(temp.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
        std::rename(temp.c_str(), path.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_write_bytes)->Unit(benchmark::kMillisecond);

void BM_open_project(benchmark::State& state) {
    const std::string path = bench_path("quol_bench_open.nqp");
    // The file is written once before timing; each iteration then reads it back into an empty
    // workspace.
    model::save_file_atomically(path, saved_bytes());
    for (auto _ : state) {
        model::workspace w;
        if (model::open_save(w, 0, 0, path) != 0) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(w.proj.data());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_open_project)->Unit(benchmark::kMillisecond);

void BM_read_bytes(benchmark::State& state) {
    const std::string bytes = saved_bytes();
    const std::string path = bench_path("quol_bench_read.nqp");
    model::save_file_atomically(path, bytes);
    for (auto _ : state) {
        // Into memory of its own, as a reader must.
        std::string in(bytes.size(), '\0');
        FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(in.data(), 1, in.size(), f));
        std::fclose(f);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_read_bytes)->Unit(benchmark::kMillisecond);

}  // namespace
