#include "model/extension.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/readiness.h"
#include "model/species_tables.h"

namespace model {

namespace {

constexpr std::string_view kMagic{"QUOL-EXT", 8};
constexpr int kVersion = 1;

// One setting of the block: its key and how its value is written and read.
// A reader takes what the value holds and keeps the default of a field that
// is missing or out of its range.
struct setting {
    const char* key;
    void (*write)(byte_writer& out, const project& p);
    void (*read)(byte_reader& in, project& p);
    // Whether the project has the setting to write (nullptr: always).
    bool (*present)(const project& p) = nullptr;
};

// "input-sources": 3 int32, where the inputs of S(q), of the bending
// correction and of g(r) come from (readiness.h: kSourceFile,
// kSourcePrevious, and for g(r) also kSourceSqResult).
void write_sources(byte_writer& out, const project& p) {
    out.ints(p.usecalc.data(), p.usecalc.size());
}

void read_sources(byte_reader& in, project& p) {
    for (int k = 0; k < static_cast<int>(p.usecalc.size()); ++k) {
        int value;
        if (!in.i32(value)) return;
        if (value == kSourceFile || source_of(k, value)) p.usecalc[k] = value;
    }
}

// "normalisation-methods": 2 int32 and a float64: the normalisation method
// and density source beyond the plain layout's (methods.h) and the end of the
// low-r fit range.
void write_methods(byte_writer& out, const project& p) {
    out.i32(p.method_ext);
    out.i32(p.density_ext);
    out.f64(p.fit_rmin);
}

void read_methods(byte_reader& in, project& p) {
    int method, source;
    double r_min;
    if (!in.i32(method) || !in.i32(source) || !in.f64(r_min)) return;
    if (method == kMethodKroghMoe || method == kMethodLowRFit) p.method_ext = method;
    if (source == kDensityLowRFit) p.density_ext = source;
    if (std::isfinite(r_min) && r_min >= 0.0) p.fit_rmin = r_min;
}

bool has_methods(const project& p) {
    return p.method_ext != 0 || p.density_ext != 0 || p.fit_rmin != kDefaultFitRmin;
}

// "gr-transform": int32 and float64: the window of the G(r) transform
// (project.h gr_window) and its upper Q limit.
void write_transform(byte_writer& out, const project& p) {
    out.i32(p.window);
    out.f64(p.transform_qmax);
}

void read_transform(byte_reader& in, project& p) {
    int window;
    double q_max;
    if (!in.i32(window) || !in.f64(q_max)) return;
    if (window >= kWindowExponential && window <= kWindowNone) p.window = window;
    if (std::isfinite(q_max) && q_max >= 0.0) p.transform_qmax = q_max;
}

bool has_transform(const project& p) {
    return p.window != kWindowExponential || p.transform_qmax != 0.0;
}

// "density-fit": 7 float64: what the low-r fit (or, in k alone, the sum
// rule) found: K, its error, rho, its error, the rms residual, r0, r_min.
void write_fit(byte_writer& out, const project& p) {
    const density_fit_result& f = p.fit;
    const double v[] = {f.k, f.k_error, f.rho, f.rho_error, f.rms_residual, f.r0, f.r_min};
    out.doubles(v, 7);
}

void read_fit(byte_reader& in, project& p) {
    double v[7];
    if (!in.doubles(v, 7)) return;
    for (double x : v)
        if (!std::isfinite(x)) return;
    p.fit = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

bool has_fit(const project& p) { return p.fit.k != 0.0; }

// "density-fit-curves": S(q)'s curves of the low-r fit, G(r) and then the
// fit's line, each as int32 m, m float64 r and m float64 y; written when
// either has points. A curve whose values are not finite is left without
// points.
void write_fit_curves(byte_writer& out, const project& p) {
    for (int cid : {kFitCurve, kFitLine}) {
        const curve& c = p.curves[1][cid];
        out.i32(c.ndata);
        out.doubles(c.data[0].data(), c.ndata);
        out.doubles(c.data[1].data(), c.ndata);
    }
}

void read_fit_curves(byte_reader& in, project& p) {
    if (p.curves[1].size() <= kFitLine) return;
    for (int cid : {kFitCurve, kFitLine}) {
        int m;
        std::vector<double> r, y;
        if (!in.i32(m) || !in.doubles(r, m) || !in.doubles(y, m)) return;
        const auto finite = [](const std::vector<double>& v) {
            return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
        };
        if (!finite(r) || !finite(y)) continue;
        curve& c = p.curves[1][cid];
        c.ndata = m;
        c.data[0] = std::move(r);
        c.data[1] = std::move(y);
    }
}

bool has_fit_curves(const project& p) {
    return p.curves[1].size() > kFitLine && (p.curves[1][kFitCurve].ndata > 0 || p.curves[1][kFitLine].ndata > 0);
}

// "species-sources": int32 n, then per species int32 kind (0 untouched, 1
// typed, 2 from the tables) and float64 energy in keV (0 unless from the
// tables): where each species' f' and f'' came from.
enum source_kind : int { kUntouched = 0, kTyped = 1, kFromTables = 2 };

void write_species_sources(byte_writer& out, const project& p) {
    out.i32(p.nspec);
    for (int j = 0; j < p.nspec; ++j) {
        const std::optional<anomalous_source> s = species_source(p, j);
        out.i32(!s ? kUntouched : s->from_tables ? kFromTables : kTyped);
        out.f64(s && s->from_tables ? s->energy : 0.0);
    }
}

bool has_species_sources(const project& p) {
    for (int j = 0; j < p.nspec; ++j)
        if (species_source(p, j)) return true;
    return false;
}

void read_species_sources(byte_reader& in, project& p) {
    int n;
    if (!in.i32(n) || n != p.nspec) return;
    for (int j = 0; j < n; ++j) {
        int kind;
        double energy;
        if (!in.i32(kind) || !in.f64(energy)) return;
        if (kind == kTyped) set_species_source(p, j, {false, 0.0});
        if (kind == kFromTables && energy > 0.0) set_species_source(p, j, {true, energy});
    }
}

// "coordination-shells": int32 n, then per shell int32 automatic (0/1),
// f64 r1, f64 r2, int32 i, int32 j (species indices, -1 for the total area);
// then int32 the form factors of the pairs' X-ray weights (0 at Q = 0, 1
// averaged over the measured Q range; absent: at Q = 0). A shell whose values
// are out of their range is left out.
void write_shells(byte_writer& out, const project& p) {
    out.i32(static_cast<int>(p.shells.size()));
    for (const coordination_shell& s : p.shells) {
        out.i32(s.automatic ? 1 : 0);
        out.f64(s.r1);
        out.f64(s.r2);
        out.i32(s.i);
        out.i32(s.j);
    }
    out.i32(p.shell_form_factors == WeightFormFactors::measured_range ? 1 : 0);
}

void read_shells(byte_reader& in, project& p) {
    int n;
    if (!in.i32(n) || n < 0) return;
    std::vector<coordination_shell> shells;
    for (int k = 0; k < n; ++k) {
        coordination_shell s;
        int automatic;
        if (!in.i32(automatic) || !in.f64(s.r1) || !in.f64(s.r2) || !in.i32(s.i) || !in.i32(s.j)) return;
        s.automatic = automatic == 1;
        const bool limits = s.automatic || (s.r1 >= 0.0 && s.r2 > s.r1);
        const bool pair = (s.i == -1 && s.j == -1) || (s.i >= 0 && s.j >= 0 && s.i < p.nspec && s.j < p.nspec);
        if (limits && pair && (automatic == 0 || automatic == 1)) shells.push_back(s);
    }
    p.shells = std::move(shells);
    int form_factors;
    if (in.i32(form_factors) && form_factors == 1) p.shell_form_factors = WeightFormFactors::measured_range;
}

bool has_shells(const project& p) { return !p.shells.empty(); }

// "sigma-source": int32 source (0 counts, 1 counts per second, 2 the file's
// third column, 3 the scatter estimate), f64 the counting time per point in
// seconds; written only when the source was chosen.
void write_sigma(byte_writer& out, const project& p) {
    out.i32(static_cast<int>(p.sigma.source));
    out.f64(p.sigma.seconds);
}

void read_sigma(byte_reader& in, project& p) {
    int source;
    double seconds;
    if (!in.i32(source) || !in.f64(seconds) || source < 0 ||
        source > static_cast<int>(SigmaSource::scatter_estimate) || !(seconds > 0.0) ||
        !std::isfinite(seconds))
        return;
    p.sigma = {true, static_cast<SigmaSource>(source), seconds};
}

bool has_sigma(const project& p) { return p.sigma.given; }

// "curve-sigma": int32 n, then per curve int32 calculation, int32 curve,
// int32 band (1: its sigma band is drawn), int32 m and m float64, the sigma
// of each point (m is 0 or the curve's number of points; for N(r), those of
// the points it is derived with). Only the curves
// with a band or sigma are listed; an entry that does not fit its curve is
// left out.
bool listed(const curve& c) {
    return c.sigma_band != 0 || (!c.sigma.empty() && c.sigma.size() == static_cast<std::size_t>(c.ndata));
}

void write_curve_sigma(byte_writer& out, const project& p) {
    int n = 0;
    for (const std::vector<curve>& calc : p.curves)
        for (const curve& c : calc) n += listed(c);
    out.i32(n);
    for (int r = 0; r < kCalculations; ++r)
        for (int i = 0; i < static_cast<int>(p.curves[r].size()); ++i) {
            const curve& c = p.curves[r][i];
            if (!listed(c)) continue;
            const bool whole = c.sigma.size() == static_cast<std::size_t>(c.ndata);
            out.i32(r);
            out.i32(i);
            out.i32(c.sigma_band != 0 ? 1 : 0);
            out.i32(whole ? c.ndata : 0);
            for (std::size_t k = 0; whole && k < c.sigma.size(); ++k) out.f64(c.sigma[k]);
        }
}

void read_curve_sigma(byte_reader& in, project& p) {
    int n;
    if (!in.i32(n) || !in.room_for(n, 16)) return;
    for (int k = 0; k < n; ++k) {
        int r, i, band, m;
        std::vector<double> sigma;
        if (!in.i32(r) || !in.i32(i) || !in.i32(band) || !in.i32(m) || !in.doubles(sigma, m)) return;
        if (r < 0 || r >= kCalculations || i < 0 || i >= static_cast<int>(p.curves[r].size())) continue;
        curve& c = p.curves[r][i];
        // A derived curve gets its points after the block is read (shells.h).
        if ((m != 0 && m != c.ndata && plain_curve(r, i)) || (band != 0 && band != 1)) continue;
        c.sigma_band = band;
        if (m > 0) c.sigma = std::move(sigma);
    }
}

bool has_curve_sigma(const project& p) {
    for (const std::vector<curve>& calc : p.curves)
        for (const curve& c : calc)
            if (listed(c)) return true;
    return false;
}

// "absorption-inputs": what the sample's and then the cell's µt were
// computed from (project.h absorption_inputs), each as float64 mu_t, size
// (mm), packing fraction, mass density (g/cm^3) and the formula as a string.
void write_absorption(byte_writer& out, const project& p) {
    for (const absorption_inputs* a : {&p.sample_absorption, &p.cell_absorption}) {
        const double v[] = {a->mu_t, a->size_mm, a->packing, a->mass_density};
        out.doubles(v, 4);
        out.str(a->formula);
    }
}

void read_absorption(byte_reader& in, project& p) {
    for (absorption_inputs* a : {&p.sample_absorption, &p.cell_absorption}) {
        double v[4];
        std::string formula;
        if (!in.doubles(v, 4) || !in.str(formula)) return;
        bool sound = true;
        for (double x : v) sound = sound && std::isfinite(x) && x >= 0.0;
        if (sound) *a = {v[0], v[1], v[2], formula, v[3]};
    }
}

bool has_absorption(const project& p) { return p.sample_absorption.mu_t != 0.0 || p.cell_absorption.mu_t != 0.0; }

// "provenance": a string (int32 count, then UTF-8 bytes), the "#" lines with
// which quol-batch made the project; written only when there are some.
void write_provenance(byte_writer& out, const project& p) { out.str(p.provenance); }

void read_provenance(byte_reader& in, project& p) {
    std::string lines;
    if (in.str(lines)) p.provenance = lines;
}

bool has_provenance(const project& p) { return !p.provenance.empty(); }

// Every setting of the block, in the order it is written. To keep a new
// setting: its field in `project` (with its default in new_project), a
// writer and a reader above, and a row here under a key never used before.
// A key keeps its meaning for good: its value may only grow at its end.
const setting kSettings[] = {
    {"input-sources", write_sources, read_sources},
    {"provenance", write_provenance, read_provenance, has_provenance},
    {"normalisation-methods", write_methods, read_methods, has_methods},
    {"gr-transform", write_transform, read_transform, has_transform},
    {"density-fit", write_fit, read_fit, has_fit},
    {"density-fit-curves", write_fit_curves, read_fit_curves, has_fit_curves},
    {"species-sources", write_species_sources, read_species_sources, has_species_sources},
    {"coordination-shells", write_shells, read_shells, has_shells},
    {"sigma-source", write_sigma, read_sigma, has_sigma},
    {"curve-sigma", write_curve_sigma, read_curve_sigma, has_curve_sigma},
    {"absorption-inputs", write_absorption, read_absorption, has_absorption},
};

const setting* find_setting(std::string_view key) {
    for (const setting& s : kSettings)
        if (key == s.key) return &s;
    return nullptr;
}

bool counted(byte_reader& in, std::string_view& bytes) {
    int n;
    return in.i32(n) && n >= 0 && in.raw(static_cast<std::size_t>(n), bytes);
}

bool read_entries(byte_reader& in, workspace& w, int base, int count) {
    while (in.left() > 0) {
        std::string_view key, value;
        int project;
        if (!counted(in, key) || !in.i32(project) || !counted(in, value)) return false;
        const setting* s = find_setting(key);
        if (!s || project < 0 || project >= count) continue;
        byte_reader fields(value);
        s->read(fields, w.proj[base + project]);
    }
    return true;
}

}  // namespace

void write_extension(byte_writer& out, const workspace& w, int first, int count) {
    byte_writer entries;
    for (int i = 0; i < count; ++i)
        for (const setting& s : kSettings) {
            if (s.present && !s.present(w.proj[first + i])) continue;
            byte_writer value;
            s.write(value, w.proj[first + i]);
            entries.str(s.key);
            entries.i32(i);
            entries.str(value.data());
        }
    out.bytes(kMagic);
    out.i32(kVersion);
    out.str(entries.data());
}

bool read_extension(byte_reader& in, workspace& w, int base, int count) {
    while (in.left() > 0) {
        std::string_view magic, block;
        if (!in.raw(kMagic.size(), magic) || magic != kMagic) return true;
        int version;
        if (!in.i32(version) || !counted(in, block)) return false;
        if (version != kVersion) continue;
        byte_reader entries(block);
        if (!read_entries(entries, w, base, count)) return false;
    }
    return true;
}

}  // namespace model
