// Makes the bundled example: the raw pattern of SiO2 glass as a laboratory
// diffractometer would record it (reflection, Mo K-alpha, graphite
// monochromator, counting detector), from an analytic structure model pushed
// through the inverse of every correction the program applies. Writes
// raw.dat and background.dat (2theta in degrees, count rate in counts/s) into
// the folder given on the command line. The output depends on nothing but
// this file, so regenerating it reproduces the committed data.
//
// Structure model and instrument: the silica glass of the core's forward model
// (structure_model.h, model_pattern.h) measured with Mo K-alpha from 3 to 150
// degrees 2theta, 100 s per point.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/curvefile.h"
#include "analysis/model_pattern.h"

namespace {

constexpr std::uint32_t kSeed = 20240615;

int write(const std::filesystem::path& path, const std::vector<double>& x,
          const std::vector<double>& y) {
    const int r = save_to_file(path.string(), static_cast<int>(x.size()), x.data(), y.data(), 0,
                               0, 0, 0, 0, kFormXY);
    if (r != kCurveFileOk) std::fprintf(stderr, "%s: %s\n", path.c_str(), curve_file_error(r));
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // --seed N draws other counting noise: the same sample measured again.
    const bool seeded = argc == 4 && std::string(argv[1]) == "--seed";
    char* end = nullptr;
    const unsigned long seed = seeded ? std::strtoul(argv[2], &end, 10) : kSeed;
    if ((argc != 2 && !seeded) || (seeded && (*argv[2] == '\0' || *end != '\0'))) {
        std::fprintf(stderr, "Usage: quol-make-example [--seed N] FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    CountingNoise noise(static_cast<std::uint32_t>(seed));
    const ModelPattern p = model_pattern(silica_glass_model(), PatternSetup{}, noise);
    return write(dir / "raw.dat", p.two_theta, p.raw) ||
                   write(dir / "background.dat", p.two_theta, p.background)
               ? 1
               : 0;
}
