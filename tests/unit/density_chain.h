// The chain up to the normalisation for the density and normalisation tests:
// model patterns of known density and constant through the data correction,
// and the measured sets with their compositions.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/correction.h"
#include "analysis/datafile.h"
#include "analysis/model_pattern.h"
#include "analysis/normalisation.h"
#include "recording_callbacks.h"

struct ChainInput {
    NmArgs nm;       // the corrected intensity and the composition
    double k = 0.0;  // the model's constant (0 for measured data)
    std::vector<std::string> errors;
    DrArgs raw;          // the correction's arguments (model patterns)
    double seconds = 0;  // counting time per point (model patterns)
};

inline std::vector<SpeciesParams> species_of(const StructureModel& m) {
    std::vector<SpeciesParams> sp;
    for (const ModelSpecies& s : m.species) sp.push_back(species_params(s.z, s.c, s.fp, s.fpp));
    return sp;
}

// The silica model measured in reflection from 2theta = 2 to 150 degrees with
// the wavelength that reaches q_max there, counted so that the last point
// holds `counts` counts, then corrected (background, dead time, absorption,
// polarisation) onto the equidistant Q grid.
inline ChainInput model_chain(double q_max, double counts, std::uint32_t seed) {
    const StructureModel model = silica_glass_model();
    PatternSetup setup;
    setup.start = 2.0;
    setup.step = 0.05;
    setup.end = 150.0;
    setup.lambda = 4.0 * M_PI * std::sin(0.5 * setup.end * M_PI / 180.0) / q_max;
    setup.count_time = counts / model_sample_rate(model, setup, setup.end);
    CountingNoise noise(seed);
    const ModelPattern p = model_pattern(model, setup, noise);

    RecordingCallbacks record;
    DrArgs raw;
    raw.lambda = setup.lambda;
    raw.mu_sample = setup.mu_t;
    raw.dead_time = setup.dead_time;
    raw.x = p.two_theta;
    raw.intensity = p.raw;
    raw.background = p.background;
    raw.mode = 1;
    ChainInput in;
    in.k = setup.constant;
    in.seconds = setup.count_time;
    if (dr(raw, record) != 1) {
        for (const auto& e : record.errors) in.errors.push_back(e[0] + " / " + e[2]);
        return in;
    }
    in.nm.species = species_of(model);
    in.nm.q = record.curve(0, 3).x;
    in.nm.intensity = record.curve(0, 3).y;
    in.nm.lambda = setup.lambda;
    in.raw = std::move(raw);
    return in;
}

// A measured set in Q (synchrotron: transmission, linear polarisation, no
// absorption correction), its background scaled by `scale` (none when the
// name is empty), the points above q_cut left out.
struct MeasuredSet {
    std::string name, sample, background;
    std::vector<SpeciesParams> species;
    double lambda, background_scale, q_cut;
    double rho;  // the reference density
};

inline ChainInput measured_chain(const MeasuredSet& set) {
    RecordingCallbacks record;
    ChainInput in;
    DrArgs raw;
    std::vector<double> bq;
    // The points, past any header of '#' lines.
    auto read = [&](const std::string& path, std::vector<double>& x, std::vector<double>& y) {
        std::ifstream file(path);
        std::stringstream body;
        for (std::string line; std::getline(file, line);)
            if (line.empty() || line[0] != '#') body << line << '\n';
        if (parse_data(body, x, y, record) <= 0) return false;
        std::size_t keep = 0;
        while (keep < x.size() && x[keep] <= set.q_cut) ++keep;
        x.resize(keep);
        y.resize(keep);
        return true;
    };
    if (!read(set.sample, raw.x, raw.intensity) ||
        (!set.background.empty() && !read(set.background, bq, raw.background))) {
        in.errors.push_back("cannot read " + set.name);
        return in;
    }
    for (double& b : raw.background) b *= set.background_scale;
    raw.lambda = set.lambda;
    raw.geometry = 2;
    raw.polarisation = 2;
    raw.data_type = 2;
    raw.mode = set.background.empty() ? 0 : 1;
    if (dr(raw, record) != 1) {
        for (const auto& e : record.errors) in.errors.push_back(e[0] + " / " + e[2]);
        return in;
    }
    in.nm.species = set.species;
    in.nm.q = record.curve(0, 3).x;
    in.nm.intensity = record.curve(0, 3).y;
    in.nm.lambda = set.lambda;
    return in;
}
