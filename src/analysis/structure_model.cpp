/*
 * Evaluates the analytic forward model. averages() builds each species' complex form factor at Q,
 * together with the concentration-weighted <f^2> and |<f>|^2. structure_factor() uses these to
 * weight the Gaussian shells and then subtracts the hole term. model_structure_factor returns that
 * S(Q) - 1 alone, while model_electron_units adds <f^2> and the summed Compton term times the
 * recoil factor. CountingNoise turns the engine's 32-bit outputs into normal deviates.
 */
#include "analysis/structure_model.h"

#include <complex>

#include "analysis/tables.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::complex<double> form_factor(const ModelSpecies& sp, double q) {
    // (Q / 4 pi)^2 is (sin theta / lambda)^2, the variable the table's Gaussians are written in.
    const double s2 = (q / (4.0 * kPi)) * (q / (4.0 * kPi));
    // Row 10 is the constant term, rows 0-4 the Gaussian amplitudes and rows 5-9 their exponents;
    // the column is z - 1, so z must be at least 1. f'' becomes the imaginary part.
    double f = rxparameters[10][sp.z - 1] + sp.fp;
    for (int k = 0; k < 5; ++k)
        f += rxparameters[k][sp.z - 1] * std::exp(-rxparameters[5 + k][sp.z - 1] * s2);
    return {f, sp.fpp};
}

double compton(const StructureModel& m, double q) {
    double sum = 0.0;
    for (const ModelSpecies& sp : m.species) sum += incoherent_scattering(sp.z, sp.c, q);
    return sum;
}

// Breit-Dirac recoil factor with exponent 1 (the program's first choice).
double recoil(double sin_theta, double lambda) {
    return lambda / (lambda + 0.048 * sin_theta * sin_theta);
}

// S(Q) - 1 from the form factors f at Q and |<f>|^2.
double structure_factor(const StructureModel& m, const std::vector<std::complex<double>>& f,
                        double norm_mean, double q) {
    double s1 = 0.0;
    for (const ModelShell& sh : m.shells) {
        // A cross pair stands for both ij and ji, hence the factor 2; the shell takes the
        // concentration of species i, since n counts j neighbours around i.
        const double weight = (sh.i == sh.j ? 1.0 : 2.0) * m.species[sh.i].c *
                              std::real(f[sh.i] * std::conj(f[sh.j])) * sh.n / norm_mean;
        s1 += weight * std::exp(-0.5 * q * q * sh.sigma * sh.sigma) * std::sin(q * sh.r) /
              (q * sh.r);
    }
    // The hole term divides by q^3 and the shells by q r, so q must be above 0.
    const double qr = q * m.hole_radius;
    s1 -= 4.0 * kPi * m.rho * (std::sin(qr) - qr * std::cos(qr)) / (q * q * q) *
          std::exp(-0.5 * q * q * m.hole_width * m.hole_width);
    return s1;
}

struct Averages {
    std::vector<std::complex<double>> f;
    double mean_sq = 0.0;    // <f^2>
    double norm_mean = 0.0;  // |<f>|^2
};

Averages averages(const StructureModel& m, double q) {
    Averages a;
    std::complex<double> mean = 0.0;
    for (const ModelSpecies& sp : m.species) {
        a.f.push_back(form_factor(sp, q));
        mean += sp.c * a.f.back();
        a.mean_sq += sp.c * std::norm(a.f.back());
    }
    // With f'' nonzero, |<f>|^2 includes the squared mean of the imaginary parts.
    a.norm_mean = std::norm(mean);
    return a;
}

}  // namespace

StructureModel silica_glass_model() {
    StructureModel m;
    m.species = {{14, 1.0 / 3.0, 0.072, 0.071}, {8, 2.0 / 3.0, 0.008, 0.006}};
    m.shells = {
        {0, 1, 1.61, 0.045, 4.0},  // Si-O
        {1, 1, 2.63, 0.090, 6.0},  // O-O
        {0, 0, 3.08, 0.100, 4.0},  // Si-Si
    };
    m.rho = 0.0662;
    m.hole_radius = 3.2;
    m.hole_width = 0.25;
    return m;
}

double incoherent_scattering(double z, double c, double q) {
    const double k =
        std::pow(0.01422 * z, 3) - std::pow(0.01543 * z, 2) + 0.00436 * z + 1.187 / z + 0.1075;
    const double x = std::pow(k * q, 2.6917 / z + 1.245);
    return c * z * x / (1.0 + x);
}

double model_structure_factor(const StructureModel& m, double q) {
    const Averages a = averages(m, q);
    return structure_factor(m, a.f, a.norm_mean, q);
}

double model_electron_units(const StructureModel& m, double q, double sin_theta, double lambda) {
    const Averages a = averages(m, q);
    return a.mean_sq + compton(m, q) * recoil(sin_theta, lambda) +
           a.norm_mean * structure_factor(m, a.f, a.norm_mean, q);
}

double CountingNoise::normal() {
    // Adding 0.5 before dividing by 2^32 keeps u1 strictly between 0 and 1 for every 32-bit
    // output, so the logarithm stays finite. Only the cosine half of the Box-Muller pair is used,
    // so each deviate takes two draws.
    const double u1 = (static_cast<double>(engine_()) + 0.5) / 4294967296.0;
    const double u2 = (static_cast<double>(engine_()) + 0.5) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}
