// The chain on a measured pattern of silica glass (tests/data/sio2_glass):
// the interatomic distances and the first sharp diffraction peak must come out
// where the literature puts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/correction.h"
#include "analysis/datafile.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"
#include "recording_callbacks.h"

namespace {

const std::string kData = QUOL_SOURCE_DIR "/tests/data/sio2_glass/";

// Both measured files rise above 14.4 1/Angstrom through a set-up artefact.
void read_up_to_artefact(const std::string& name, std::vector<double>& x, std::vector<double>& y) {
    RecordingCallbacks record;
    ASSERT_EQ(read_data_file(kData + name, x, y, record), 500) << name;
    size_t keep = 0;
    while (keep < x.size() && x[keep] <= 14.4) ++keep;
    x.resize(keep);
    y.resize(keep);
}

// Abscissa of the largest value with from < x < to.
double peak(const RecordedCurve& c, double from, double to) {
    double best = -1e300, at = 0.0;
    for (size_t i = 0; i < c.x.size(); ++i)
        if (c.x[i] > from && c.x[i] < to && c.y[i] > best) {
            best = c.y[i];
            at = c.x[i];
        }
    return at;
}

TEST(Sio2Validation, DistancesAndFirstSharpPeakMatchTheLiterature) {
    RecordingCallbacks record;
    DrArgs raw;
    std::vector<double> background_q;
    read_up_to_artefact("SiO2.xy", raw.x, raw.intensity);
    read_up_to_artefact("SiO2_bkg.xy", background_q, raw.background);
    // Already in Q from a synchrotron: no absorption, linear polarisation; the
    // wavelength (not documented) only places the angles.
    raw.lambda = 0.3;
    raw.geometry = 2;
    raw.polarisation = 2;
    raw.data_type = 2;
    raw.mode = 1;
    ASSERT_EQ(dr(raw, record), 1);

    NmArgs sq;
    sq.species = {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)};
    sq.q = record.curve(0, 3).x;
    sq.intensity = record.curve(0, 3).y;
    sq.lambda = raw.lambda;
    sq.q_limit = 9.0;
    ASSERT_EQ(nm(sq, record), 1);
    const RecordedCurve& s = record.curve(1, 2);
    EXPECT_NEAR(peak(s, 1.0, 2.5), 1.52, 0.03);  // first sharp diffraction peak

    CdArgs gr;
    gr.q = record.curve(1, 1).x;
    gr.f = record.curve(1, 1).y;
    gr.rmax = 10.0;
    gr.dr = 0.01;
    gr.damping = 0.005;
    gr.rho_exp = 0.0662;
    ASSERT_EQ(cd(gr, record), 1);
    const RecordedCurve& g = record.curve(3, 2);
    // Within two grid steps of Si-O 1.61, O-O 2.63, Si-Si 3.08 Angstrom.
    EXPECT_NEAR(peak(g, 1.3, 2.0), 1.61, 0.02);
    EXPECT_NEAR(peak(g, 2.3, 2.9), 2.63, 0.02);
    EXPECT_NEAR(peak(g, 2.9, 3.4), 3.08, 0.02);
    EXPECT_TRUE(record.errors.empty());
}

}  // namespace
