// Makes the bundled example: the raw pattern of SiO2 glass as a laboratory
// diffractometer would record it (reflection, Mo K-alpha, graphite
// monochromator, counting detector), from an analytic structure model pushed
// through the inverse of every correction the program applies. Writes
// raw.dat and background.dat (2theta in degrees, count rate in counts/s) into
// the folder given on the command line. The output depends on nothing but
// this file, so regenerating it reproduces the committed data.
//
// Structure model. The partial pair distribution functions are Gaussian
// shells (Si-O 1.61 A, O-O 2.63 A, Si-Si 3.08 A with the coordination numbers
// of corner-sharing SiO4 tetrahedra) on an excluded-volume hole of radius R0,
// smoothed, at the number density 0.0662 atoms/A^3. In Faber-Ziman weighting
//   S(Q) - 1 = sum_ij (2 - delta_ij) c_i Re(f_i f_j*) N_ij / |<f>|^2
//                     * exp(-Q^2 s_ij^2 / 2) sin(Q r_ij) / (Q r_ij)
//              - 4 pi rho (sin(Q R0) - Q R0 cos(Q R0)) / Q^3 * exp(-Q^2 w^2 / 2),
// the shells weighted by the form factors at each Q, the hole term the same
// for every pair. The intensity in electron units per atom is
//   I_eu = <f^2> + C(Q) R(Q) + |<f>|^2 (S(Q) - 1),
// with the program's form factors, Compton expression and recoil factor.
// The sample's count rate is I_eu / K times the polarisation factor
// (1 + cos^2 2theta) / 2 and the reflection absorption factor
// 1 - exp(-2 mu t / sin theta); the background (air scatter, not attenuated in
// reflection) is added, counting noise from a fixed seed (or the one given
// with --seed) is applied to the counts, and finally the dead-time loss
// n / (1 + tau n).
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "curvefile.h"
#include "tables.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLambda = 0.7107;     // Mo K-alpha1, Angstrom
constexpr double kRho = 0.0662;        // atoms/Angstrom^3 (2.20 g/cm^3)
constexpr double kHoleRadius = 3.2;    // R0, Angstrom
constexpr double kHoleWidth = 0.25;    // w, Angstrom
constexpr double kMuT = 1.8;           // sample mu*t (about 2 mm of silica)
constexpr double kDeadTime = 1.0e-6;   // s
constexpr double kConstant = 0.025;    // normalisation constant K, e.u. per count/s
constexpr double kCountTime = 100.0;   // s per point
constexpr double kStart = 3.0, kStep = 0.1, kEnd = 150.0;  // 2theta, degrees
constexpr std::uint32_t kSeed = 20240615;

struct Species {
    int z;
    double c;
    double fp, fpp;  // anomalous scattering factors for Mo K-alpha
};
const Species kSpecies[] = {{14, 1.0 / 3.0, 0.072, 0.071}, {8, 2.0 / 3.0, 0.008, 0.006}};

struct Shell {
    int i, j;  // indices into kSpecies
    double r, sigma;
    double n;  // neighbours of kind j around an atom of kind i
};
const Shell kShells[] = {
    {0, 1, 1.61, 0.045, 4.0},  // Si-O
    {1, 1, 2.63, 0.090, 6.0},  // O-O
    {0, 0, 3.08, 0.100, 4.0},  // Si-Si
};

std::complex<double> form_factor(const Species& sp, double q) {
    const double s2 = (q / (4.0 * kPi)) * (q / (4.0 * kPi));
    double f = rxparameters[10][sp.z - 1] + sp.fp;
    for (int k = 0; k < 5; ++k) f += rxparameters[k][sp.z - 1] * std::exp(-rxparameters[5 + k][sp.z - 1] * s2);
    return {f, sp.fpp};
}

// Incoherent scattering per atom, the program's analytic expression.
double compton(double q) {
    double sum = 0.0;
    for (const Species& sp : kSpecies) {
        const double z = sp.z;
        const double k = std::pow(0.01422 * z, 3) - std::pow(0.01543 * z, 2) + 0.00436 * z +
                         1.187 / z + 0.1075;
        const double x = std::pow(k * q, 2.6917 / z + 1.245);
        sum += sp.c * z * x / (1.0 + x);
    }
    return sum;
}

// Breit-Dirac recoil factor with exponent 1 (the program's first choice).
double recoil(double sin_theta) { return kLambda / (kLambda + 0.048 * sin_theta * sin_theta); }

double electron_units(double q, double sin_theta) {
    std::complex<double> f[2], mean = 0.0;
    double mean_sq = 0.0;
    for (int k = 0; k < 2; ++k) {
        f[k] = form_factor(kSpecies[k], q);
        mean += kSpecies[k].c * f[k];
        mean_sq += kSpecies[k].c * std::norm(f[k]);
    }
    const double norm_mean = std::norm(mean);
    double s1 = 0.0;
    for (const Shell& sh : kShells) {
        const double weight = (sh.i == sh.j ? 1.0 : 2.0) * kSpecies[sh.i].c *
                              std::real(f[sh.i] * std::conj(f[sh.j])) * sh.n / norm_mean;
        s1 += weight * std::exp(-0.5 * q * q * sh.sigma * sh.sigma) * std::sin(q * sh.r) /
              (q * sh.r);
    }
    const double qr = q * kHoleRadius;
    s1 -= 4.0 * kPi * kRho * (std::sin(qr) - qr * std::cos(qr)) / (q * q * q) *
          std::exp(-0.5 * q * q * kHoleWidth * kHoleWidth);
    return mean_sq + compton(q) * recoil(sin_theta) + norm_mean * s1;
}

// Air scatter near the direct beam plus a flat part, counts/s.
double background_rate(double two_theta) {
    return 300.0 * std::exp(-two_theta / 4.0) + 4.0 + 0.01 * two_theta;
}

// Normal deviates from a generator whose sequence the standard fixes
// (std::normal_distribution is not the same everywhere).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : engine_(seed) {}
    double normal() {
        const double u1 = (static_cast<double>(engine_()) + 0.5) / 4294967296.0;
        const double u2 = (static_cast<double>(engine_()) + 0.5) / 4294967296.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
    }

private:
    std::mt19937 engine_;
};

// The count rate a dead-time-limited detector reports for a true rate,
// after counting for kCountTime.
double measured(double rate, Noise& noise) {
    const double counts = rate * kCountTime;
    const double noisy = std::round(counts + std::sqrt(counts) * noise.normal()) / kCountTime;
    return noisy / (1.0 + kDeadTime * noisy);
}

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
    std::vector<double> angle, raw, background;
    Noise noise(static_cast<std::uint32_t>(seed));
    const int n = static_cast<int>(std::lround((kEnd - kStart) / kStep)) + 1;
    for (int i = 0; i < n; ++i) {
        const double two_theta = kStart + kStep * i;
        const double theta = 0.5 * two_theta * kPi / 180.0;
        const double q = 4.0 * kPi * std::sin(theta) / kLambda;
        const double polarisation = 0.5 * (1.0 + std::cos(2.0 * theta) * std::cos(2.0 * theta));
        const double absorption = 1.0 - std::exp(-2.0 * kMuT / std::sin(theta));
        const double sample = electron_units(q, std::sin(theta)) / kConstant * polarisation *
                              absorption;
        const double air = background_rate(two_theta);
        angle.push_back(two_theta);
        raw.push_back(measured(sample + air, noise));
        background.push_back(measured(air, noise));
    }
    return write(dir / "raw.dat", angle, raw) || write(dir / "background.dat", angle, background)
               ? 1
               : 0;
}
