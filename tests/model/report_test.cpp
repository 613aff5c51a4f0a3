// The reports, compared run by run (text and tag) for a new project and for
// a project whose analysis is done.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/calcargs.h"
#include "model/errorchain.h"
#include "model/readiness.h"
#include "model/methods.h"
#include "model/report.h"

#include "locale_scope.h"

namespace {

using model::report;
using model::run;

// The pieces of a report as they are listed; pieces of the same tag that
// follow one another make one run.
report merged(const report& pieces) {
    // Normalises a list of runs so that expectations can be written in any split. Empty texts are
    // dropped and neighbours with the same tag are concatenated. For example,
    // {"a",""},{"",x},{"b",""} becomes {"ab",""}.
    report out;
    for (const run& r : pieces) {
        if (r.text.empty()) continue;
        // Glues the text onto the previous run when the tags match; otherwise a new run starts.
        if (!out.empty() && out.back().tag == r.tag) out.back().text += r.text;
        else out.push_back(r);
    }
    return out;
}

// Builds one expected report from literal pieces.
report runs(std::initializer_list<run> pieces) { return merged(pieces); }

// Parts of a report one after the other.
report joined(std::initializer_list<report> parts) {
    // The parts are concatenated before merging, so a run at the end of one part and a run at the
    // start of the next that share a tag become one run, as the report itself would produce.
    report pieces;
    for (const report& part : parts) pieces.insert(pieces.end(), part.begin(), part.end());
    return merged(pieces);
}

// One line per run, tag first, so a failed comparison shows where the runs differ.
std::string dump(const report& r) {
    std::string s;
    for (const run& x : r) s += "[" + x.tag + "] \"" + x.text + "\"\n";
    return s;
}

// True when `part` appears in `whole` as consecutive runs.
bool contains(const report& whole, const report& part) {
    if (part.size() > whole.size()) return false;
    for (std::size_t i = 0; i + part.size() <= whole.size(); ++i)
        if (std::equal(part.begin(), part.end(), whole.begin() + i)) return true;
    return false;
}


// Every y is 1.0, so only the x values count: the tests read back the number of points and the
// largest x (the Qmax columns).
void store(model::workspace& w, int r, int c, std::vector<double> x) {
    const std::vector<double> y(x.size(), 1.0);
    model::save_curve(w, static_cast<int>(x.size()), x.data(), y.data(), r, c);
}

// Silica after the whole analysis, the bending correction left without data.
int completed(model::workspace& w) {
    // The project is filled so that each printed value can be traced to one field. Fields not set
    // here keep the defaults of init_project.
    const int index = model::init_project(w);
    model::project& p = w.proj[index];
    p.name = "Silica";
    p.trun = 0;
    p.prun = 1;
    model::set_species(p, 2);
    // Row 0 holds the Z of the two species (Si, O). Row 1 holds their concentrations, printed as
    // 0.333333 and 0.666667.
    p.spec_prop[0] = {14, 8};
    p.spec_prop[1] = {1.0 / 3.0, 2.0 / 3.0};
    // The remaining rows hold row and -row for the two species. Row 2 gives 2 and -2, which is the
    // first entry of the "plus" table in spec_rows and its negated twin.
    for (int row = 2; row < model::kSpeciesRows; ++row) p.spec_prop[row] = {1.0 * row, -1.0 * row};
    model::name_species(p);
    // Wavelength, sample and cell absorption, and density, in the order of the Experiment report.
    // 0.7107 prints as 0.710700, and a cell absorption of 0 still prints as 0.000000 rather than
    // as unknown.
    p.exp_prop[0] = 0.7107;
    p.exp_prop[1] = 0.25;
    p.exp_prop[2] = 0.0;
    p.exp_prop[3] = 0.0661;
    p.exp_prop[12] = 1;
    p.exp_prop[13] = 2;
    // Format 1 makes the data correction report label its axis " Q"; format 0 gives " 2θ".
    p.params[0] = 1;
    // toggles[2] turns smoothing on; with level 2 set just below, it prints as "Moderate".
    p.toggles = {1, 0, 1, 1};
    p.exp_prop[15] = 2;
    // Slots 0, 1, 3 and 5 name the sample, background, S(q) input and q[S(q)] input. Slot 4, the
    // bending input, stays unnamed, so the Bending report prints "not set !".
    p.filename[0] = "sio2.dat";
    p.filename[1] = "bg.dat";  // named, but its curve holds no points
    p.filename[3] = "sq_in.q";
    p.filename[5] = "qsq.dat";
    // Values that appear as the additive correction (0.500000), Breit-Dirac factor (2),
    // integration limit (15.000000), normalisation constant, bending point (12), Rmax (10), δr
    // (0.01), damping (0.05) and final density (0.0661).
    p.exp_prop[5] = 0.5;
    p.exp_prop[16] = 2;
    p.exp_prop[6] = 15;
    p.exp_prop[17] = 2.5e-10;
    p.exp_prop[8] = 12;
    p.exp_prop[9] = 10;
    p.exp_prop[10] = 0.01;
    p.exp_prop[11] = 0.05;
    p.exp_prop[18] = 0.0661;
    model::init_curve_slots(p);
    // The input of calculation c has its points counted from curve (c, 0). The sample gives "3"
    // with max 12.5, curve (1,0) gives the S(q) input's "4" and 20, and curve (3,0) gives the g(r)
    // input's "2" and 18.25.
    store(w, 0, 0, {1.0, 5.0, 12.5});
    store(w, 1, 0, {0.5, 5.0, 10.0, 20.0});
    store(w, 3, 0, {0.5, 18.25});
    // Calculation 2, the bending correction, is neither ready nor done, matching its "no" in the
    // Calculations report.
    p.visok = {1, 1, 0, 1};
    p.calcok = {1, 1, 0, 1};
    return index;
}

// Each test gets a blank project at index 0 and the completed Silica project at index `done`.
// Silica is added last, which is why the Workspace report names it as active.
class Reports : public testing::Test {
protected:
    void SetUp() override {
        model::init_project(w);
        done = completed(w);
    }
    // Report kinds 0 to 8 are the sections tested below. Kinds 9 and -1 give an empty report.
    report of(int p, int kind) { return model::workinfo(w, p, kind); }
    locale_scope env;
    model::workspace w;
    int done = 0;
};

// Untagged line break that ends each value line.
const run kNewline{"\n", ""};

// The expected factor table. With values, Si's values are in red and O's in blue, under a header
// of coloured symbols. Without values, only the bold row names appear.
report spec_rows(bool values) {
    static const char* const names[] = {"f' ", "f''", "a1 ", "a2 ", "a3 ", "a4 ", "a5 ",
                                        "b1 ", "b2 ", "b3 ", "b4 ", "b5 ", "c  "};
    static const char* const plus[] = {"   2.000000", "   3.000000", "   4.000000", "   5.000000",
                                       "   6.000000", "   7.000000", "   8.000000", "   9.000000",
                                       "  10.000000", "  11.000000", "  12.000000", "  13.000000",
                                       "  14.000000"};
    report out;
    auto block = [&](int first, int end) {
        if (values) {
            out.push_back({"\t\t   ", ""});
            out.push_back({"Si", "red"});
            out.push_back({"\t\t   ", ""});
            out.push_back({"O ", "blue"});
        }
        out.push_back({"\n\n", ""});
        for (int i = first; i < end; ++i) {
            out.push_back({"\t", ""});
            out.push_back({names[i], "bold"});
            if (values) {
                out.push_back({std::string("\t") + plus[i], "red"});
                std::string minus = plus[i];
                // Puts the minus sign into the blank just before the first digit, so the width
                // stays 11. For example, "   2.000000" becomes "  -2.000000".
                minus[minus.find_first_not_of(' ') - 1] = '-';
                out.push_back({"\t" + minus, "blue"});
            }
            out.push_back(kNewline);
        }
    };
    out.push_back({"\n\n\nDispertion correction(s):\n\n", ""});
    // Rows 0–1 are the dispersion corrections f' and f''; rows 2–12 are the eleven Gaussian fit
    // parameters.
    block(0, 2);
    out.push_back({"\n\nParameters of the 5 Gaussian fit to the X-ray atomic scattering factors:\n\n", ""});
    block(2, 13);
    return out;
}

TEST_F(Reports, Workspace) {
    // Both projects are listed in workspace order, and the active one's name appears again in bold
    // green.
    EXPECT_EQ(of(0, 0), runs({{"\n\nWorkspace information\n\n\n", "heading"},
                              {"\t2", "bold_blue"},
                              {" project(s) in workspace: ", ""},
                              {"\n\n\t\t- ", ""},
                              {"Project N° 0", "italic"},
                              {"\n\n\t\t- ", ""},
                              {"Silica", "italic"},
                              {"\n\n\tActive project: ", ""},
                              {"Silica", "bold_green"}}));
}

TEST_F(Reports, SettingsOfANewAndOfACompletedProject) {
    const report head = runs({{"\n\nSettings information\n\n\n", "heading"},
                              {"Description             \tFull    \tApplied \tUsed\n", ""}});
    EXPECT_EQ(of(0, 1), joined({head, runs({{"\nSample                  ", "italic"}, {"\tno", "bold_red"},
                                           {"\t", ""}, {"\tno", "bold_red"}, {"\t", ""}, {"\tno", "bold_red"},
                                           {"\nExperiment              ", "italic"}, {"\tno", "bold_red"},
                                           {"\t", ""}, {"\tno", "bold_red"}, {"\t", ""}, {"\tno", "bold_red"}})}));
    // The dead time is not given: the experiment is not complete.
    EXPECT_EQ(of(done, 1),
              joined({head, runs({{"\nSample                  ", "italic"}, {"\tyes", "bold_green"}, {"\t", ""},
                                 {"\tyes", "bold_green"}, {"\t", ""}, {"\tyes", "bold_green"},
                                 {"\nExperiment              ", "italic"}, {"\tno", "bold_red"}, {"\t", ""},
                                 {"\tyes", "bold_green"}, {"\t", ""}, {"\tyes", "bold_green"}})}));
    // Settings changed and not applied: neither applied nor used.
    w.proj[done].trun = 1;
    // After trun is set, only one "yes" remains: the Sample's Full column. Applied and Used turn
    // to "no" on both rows.
    const report r = of(done, 1);
    EXPECT_EQ(std::count(r.begin(), r.end(), run{"\tyes", "bold_green"}), 1) << dump(r);
}

// A project made by quol-batch says so below the table, with the run's lines.
TEST_F(Reports, SettingsOfAProjectMadeByTheBatchProgram) {
    // Taken before the provenance is set, so the new output must be exactly this report plus the
    // italic heading and the untouched provenance text.
    const report before = of(done, 1);
    w.proj[done].provenance = "# quol-batch (QUOL 2.0)\n# options: --dr 0.01 raw.dat\n";
    EXPECT_EQ(of(done, 1), joined({before, runs({{"\n\n\nMade by quol-batch:\n\n", "italic"},
                                                 {w.proj[done].provenance, ""}})}));
}

TEST_F(Reports, Sample) {
    const report head = runs({{"\n\nSample description\n\n\n", "heading"}, {"Number of species = ", ""}});
    // A new project prints its species count 0 in bold red and the factor row names without
    // values.
    EXPECT_EQ(of(0, 2), joined({head,
                                runs({{"0\n\n", "bold_red"}, {"\n\tElement\t\tSymbol\t Z\t Concentration\n", "italic"}}),
                                spec_rows(false)}));
    // Each species line takes its species' colour (red, then blue). Symbols are padded to two
    // characters, like "O ".
    EXPECT_EQ(of(done, 2),
              joined({head, runs({{"2\n\n", "bold"},
                                        {"\n\tElement\t\tSymbol\t Z\t Concentration\n", "italic"},
                                        {"\n\tSilicon       \tSi\t 14\t   0.333333", "red"},
                                        {"\n\tOxygen        \tO \t  8\t   0.666667", "blue"}}),
                      spec_rows(true)}));
}

TEST_F(Reports, Experiment) {
    const char* const labels[] = {"X-ray wavelength:                ", "Sample linear absorption:        ",
                                  "Substrate/cell linear absorption:", "Sample's denisty:                ",
                                  "Detector's dead time:            ", "Experimental geometry:           ",
                                  "Polarization type:               ", "Compton scattering:              "};
    report unknown = runs({{"\n\nExperiment details\n\n\n", "heading"}});
    // A new project marks each of the eight parameters as unknown.
    for (const char* label : labels)
        unknown = joined({unknown, runs({{"\t", ""}, {label, "italic"}, {"\tParameter unknown !\n", "bold_red"}})});
    EXPECT_EQ(of(0, 3), unknown);
    EXPECT_EQ(of(done, 3),
              runs({{"\n\nExperiment details\n\n\n", "heading"},
                    {"\t", ""}, {labels[0], "italic"}, {"\t0.710700\t", "bold_blue"}, {"Å ", ""}, kNewline,
                    {"\t", ""}, {labels[1], "italic"}, {"\t0.250000\t", "bold_blue"}, {"µt", ""}, kNewline,
                    {"\t", ""}, {labels[2], "italic"}, {"\t0.000000\t", "bold_blue"}, {"µt", ""}, kNewline,
                    {"\t", ""}, {labels[3], "italic"}, {"\t0.066100\t", "bold_blue"}, {"Atoms / Å", ""},
                    {"3", "sup"}, kNewline,
                    {"\t", ""}, {labels[4], "italic"}, {"\tParameter unknown !\n", "bold_red"},
                    {"\t", ""}, {labels[5], "italic"}, {"\tReflection \n", "bold_blue"},
                    {"\t", ""}, {labels[6], "italic"}, {"\tSynchrotron/linear\n", "bold_blue"},
                    {"\t", ""}, {labels[7], "italic"}, {"\tParameter unknown !\n", "bold_red"}}));

    // A µt computed from the tables says from what.
    w.proj[done].sample_absorption = {0.25, 1.2, 0.7, "", 0.0};
    // An absorption taken from the X-ray tables adds an italic line after the µt value naming the
    // table thickness and packing fraction.
    EXPECT_TRUE(contains(of(done, 3), runs({{labels[1], "italic"}, {"\t0.250000\t", "bold_blue"}, {"µt", ""},
                                            {"\tfrom the X-ray tables: 1.2 mm, packing fraction 0.7", "italic"}})))
        << dump(of(done, 3));
}

TEST_F(Reports, Calculations) {
    const char* const rows[] = {"\nRaw data correction     ", "\nS(Q) calculation        ",
                                "\nS(Q) bending corrections", "\ng(r)/G(r) calculation   "};
    const run yes{"\tyes", "bold_green"}, no{"\tno", "bold_red"}, tab{"\t", ""};
    const report head = runs({{"\n\nCalculation information\n\n\n", "heading"},
                              {"Calculation             \tReady\t\tCompleted\n", ""}});
    // Builds both tables row by row. Only the bending row of the completed project reads no/no,
    // because its input is missing.
    report fresh = head, analysed = head;
    for (int c = 0; c < 4; ++c) {
        fresh = joined({fresh, runs({{rows[c], "italic"}, no, tab, no})});
        const bool ready = c != 2;  // no bending correction input
        analysed = joined({analysed, runs({{rows[c], "italic"}, ready ? yes : no, tab, ready ? yes : no})});
    }
    EXPECT_EQ(of(0, 4), fresh);
    EXPECT_EQ(of(done, 4), analysed);
}

TEST_F(Reports, DataCorrection) {
    const report head = runs({{"\n\nData correction details\n\n\n", "heading"}, {"Raw data format:\t", "italic"}});
    EXPECT_EQ(of(0, 5), joined({head, runs({{"not set !", "bold_red"}})}));
    // The named but empty background prints 0 points, an extra tab, and no Qmax. The cell input,
    // unused, prints "not used / set".
    EXPECT_EQ(of(done, 5),
              joined({head, runs({{" Q", "bold_blue"},
                                 {"\n\n\n                          \t", ""},
                                 {"File name\tNumber of points\t Q", ""},
                                 {"max", "sub"},
                                 {"\n\n\n", ""},
                                 {"Sample scattering        \t", "italic"},
                                 {"sio2.dat", "bold"}, {"\t\t", ""},
                                 {"3\t\t", "bold_blue"}, {"12.500000\n", "bold_blue"},
                                 {"Background scattering    \t", "italic"},
                                 {"bg.dat", "bold"}, {"\t\t\t", ""}, {"0\t\t", "bold_blue"}, kNewline,
                                 {"Substrate/cell scattering\t", "italic"},
                                 {"not used / set\n", "bold_red"},
                                 {"\nData smoothing:\t", "italic"},
                                 {"Moderate", "bold_blue"}})}));
}

// The header shared by the S(q), bending and g(r) reports, followed by the label of the input row
// and the row itself.
report input_block(const char* title, const char* label, report row) {
    return joined({runs({{title, "heading"},
                         {"                          \tFile name\tNumber of points\tQ", ""},
                         {"max", "sub"},
                         {"\n\n\n", ""},
                         {label, "italic"}}),
                   row});
}

const char* const kSq = "\n\nS(q) calculation details\n\n\n";
const char* const kBq = "\n\nS(q) bending correction details\n\n\n";
const char* const kGr = "\n\ng(r)/G(r) calculation details\n\n\n";
const char* const kCorrected = "Corrected data           \t";
const char* const kQsq = "q[S(q)] data           \t";
const run kNotSet{"\tnot set !", "bold_red"};

TEST_F(Reports, SqOfANewProject) {
    // A new project has no input file, shows no additive correction or recoil factor, and is
    // described under the high angle method with no limit.
    EXPECT_EQ(of(0, 6), joined({input_block(kSq, kCorrected, {kNotSet}),
                                runs({{"\n\n\nAdditive corrections:\t", "italic"}, {"not used !", "bold_blue"},
                                     {"\n\n\nBreit-Dirac recoil factor:\t", "italic"}, kNotSet,
                                     {"\n\n\nUsing the\t", "italic"}, {"high angle method\n\n", "bold"},
                                     {"\t with an integration limit = ", ""}, kNotSet})}));
}

TEST_F(Reports, SqOfACompletedAnalysis) {
    // The constant is far below 0.001: "%lf" would print 0.000000.
    EXPECT_EQ(of(done, 6),
              joined({input_block(kSq, kCorrected,
                                 runs({{"sq_in.q", "bold"}, {"\t\t\t", ""}, {"4\t\t20.000000\n", "bold_blue"}})),
                     runs({{"\n\n\nAdditive corrections:\t", "italic"}, {"0.500000", "bold_blue"},
                           {"\n\n\nBreit-Dirac recoil factor:\t", "italic"}, {"2", "bold_blue"},
                           {"\n\n\nUsing the\t", "italic"}, {"high angle method\n\n", "bold"},
                           {"\t with an integration limit = ", ""}, {"15.000000\t", "bold_blue"},
                           {"Å", ""}, {"-1", "sup"},
                           {"\n\n\t Estimated normalization constant: ", "italic"},
                           {"2.500000e-10\t", "bold_blue"}})}));
}

TEST_F(Reports, SqWithTheTrialAndErrorMethod) {
    // These changes switch the S(q) report to the trial and error method. The negative additive
    // correction then prints as not set.
    model::project& p = w.proj[done];
    p.params[2] = 1;
    p.exp_prop[7] = 0.75;
    p.toggles[3] = 1;
    p.exp_prop[5] = -10;
    const report r = of(done, 6);
    EXPECT_TRUE(contains(r, runs({{"\n\n\nAdditive corrections:\t", "italic"}, kNotSet})));
    EXPECT_TRUE(contains(r, runs({{"\n\n\nUsing the\t", "italic"}, {"trial and error method\n\n", "bold"},
                                  {"\t with a damping factor = ", ""}, {"0.750000", "bold_blue"}})))
        << dump(r);
    // Under this method, the report ends with the damping factor; no normalisation constant line
    // follows.
    EXPECT_EQ(r.back(), (run{"0.750000", "bold_blue"}));  // no normalisation constant
}

// The low-r fit: its range, K and rho with their errors and the residual in
// S(q)'s report; the window, the Q limit and the fitted density in g(r)'s.
TEST_F(Reports, SqAndGrWithTheLowRFit) {
    model::project& p = w.proj[done];
    model::set_normalisation_method(p, model::kMethodLowRFit);
    model::set_density_source(p, model::kDensityLowRFit);
    p.window = model::kWindowLorch;
    p.transform_qmax = 14.4;
    // The output shows the fit range 0.1 to 1.3, K as 0.025 ± 0.0001, and the density as 0.0662 ±
    // 0.0008.
    p.fit = {0.025, 0.0001, 0.0662, 0.0008, 0.09, 0.1, 1.3};
    const report sq = of(done, 6);
    EXPECT_TRUE(contains(sq, runs({{"\n\n\nUsing the\t", "italic"}, {"low-r fit of density and constant\n\n", "bold"},
                                   {"\t fitted over r = ", ""}, {"0.100000 to 1.300000", "bold_blue"}})))
        << dump(sq);
    EXPECT_TRUE(contains(sq, runs({{"\n\n\t Normalization constant K: ", "italic"},
                                   {"0.025000 ± 1.000000e-04\t", "bold_blue"},
                                   {"\n\n\t Fitted number density: ", "italic"},
                                   {"0.066200 ± 8.000000e-04\t", "bold_blue"}})))
        << dump(sq);
    const report gr = of(done, 8);
    // The g(r) report names the window and the transform's Q limit, 14.4, instead of the
    // integration limit.
    EXPECT_TRUE(contains(gr, runs({{"\n\nModification function:\t", "italic"}, {"Lorch", "bold_blue"},
                                   {", Q up to 14.400000 Å", ""}, {"-1", "sup"}})))
        << dump(gr);
    EXPECT_TRUE(contains(gr, runs({{"\n\nNumber density of the low-r fit:\t", "italic"},
                                   {"\t0.066200 ± 8.000000e-04\t", "bold_blue"}})))
        << dump(gr);

    // With the errors propagated from the raw points (50 points of 100
    // counts, sigma 10 each), their counting errors follow the fit's:
    // 1e-6 sqrt(50 * 100) for K, twice that for rho.
    const std::size_t n = 50;
    std::vector<double> q(n), y(n, 100.0);
    for (std::size_t i = 0; i < n; ++i) q[i] = 0.5 + 0.2 * static_cast<double>(i);
    // The counting errors come from the 100-count intensities of each point through this chain.
    auto chain = std::make_shared<model::ErrorChain>(
        model::sigma_choice{true, SigmaSource::counts, 1.0}, y, std::vector<double>());
    NmArgs a = model::nm_args(p);
    a.q = q;
    a.intensity = y;
    a.method = model::kMethodTrial;
    // The per-point values given here are 1e-6 for K and 2e-6 for rho. Per the comment above, they
    // yield 7.071068e-05 and 1.414214e-04.
    chain->normalised(a, 0.025, {std::vector<double>(n, 1e-6), std::vector<double>(n, 2e-6)});
    p.errors = chain;
    // With a chain attached, each of the two values carries both its fit error and its counting
    // error.
    EXPECT_TRUE(contains(of(done, 6), runs({{"0.025000 ± 1.000000e-04 (fit) ± 7.071068e-05 (counting)\t", "bold_blue"},
                                            {"\n\n\t Fitted number density: ", "italic"},
                                            {"0.066200 ± 8.000000e-04 (fit) ± 1.414214e-04 (counting)\t", "bold_blue"}})))
        << dump(of(done, 6));
    EXPECT_TRUE(contains(of(done, 8), runs({{"\n\nNumber density of the low-r fit:\t", "italic"},
                                            {"\t0.066200 ± 8.000000e-04 (fit) ± 1.414214e-04 (counting)\t", "bold_blue"}})));
    // The chain is dropped, so the Krogh-Moe check below sees the project without propagated
    // errors.
    p.errors.reset();

    model::set_normalisation_method(p, model::kMethodKroghMoe);
    // Krogh-Moe uses the given density and the same Q limit of 14.4.
    EXPECT_TRUE(contains(of(done, 6), runs({{"Krogh-Moe/Norman sum rule\n\n", "bold"},
                                            {"\t with the density given, Q up to 14.400000 Å", ""}})));
}

TEST_F(Reports, Bending) {
    EXPECT_EQ(of(0, 7), joined({input_block(kBq, kQsq, {kNotSet}),
                                runs({{"\n\n\nBending point position:\t", "italic"}, kNotSet})}));
    // The completed project has no bending input either; only the bending point, 12, is filled.
    EXPECT_EQ(of(done, 7), joined({input_block(kBq, kQsq, {kNotSet}),
                                  runs({{"\n\n\nBending point position:\t", "italic"}, {"12.000000", "bold_blue"},
                                        {"Å", ""}, {"-1", "sup"}})}));
}

TEST_F(Reports, Gr) {
    const report rmax = runs({{"\n\n\nR", "italic"}, {"max", "sub_italic"}, {":           \t", "italic"}});
    const report dr = runs({{"\n\nδ", "italic"}, {"r", "sub_italic"}, {" step:       \t", "italic"}});
    const report df = runs({{"\n\nDamping factor:\t", "italic"}});
    const report none{kNotSet};
    // With nothing set, each of Rmax, δr and the damping factor is followed by its own "not set
    // !".
    EXPECT_EQ(of(0, 8), joined({input_block(kGr, kQsq, {kNotSet}), rmax, none, dr, none, df, none}));
    const report row = runs({{"qsq.dat", "bold"}, {"\t\t\t", ""}, {"2\t\t18.250000\n", "bold_blue"}});
    // The completed project ends with the density from the G(r) slope, 0.0661.
    EXPECT_EQ(of(done, 8),
              joined({input_block(kGr, kQsq, row), rmax, runs({{"\t10.000000\t", "bold_blue"}, {"Å", ""}}), dr,
                      runs({{"\t0.010000\t", "bold_blue"}, {"Å", ""}}), df,
                      runs({{"\t0.050000\t", "bold_blue"}, {"Å", ""}, {"-1", "sup"},
                            {"\n\nEstimated number density after G(r) slope:\t", "italic"},
                            {"\t0.066100\t", "bold_blue"}, {"Atoms / Å", ""}, {"3", "sup"}})}));
}

// An input taken from an earlier result names that result in place of a file
// (a file name the project still holds included), with the input's points.
TEST_F(Reports, InputsFromAnEarlierResultNameIt) {
    model::project& p = w.proj[done];
    // Gives the bending input three points with max 22.5, so an input taken from an earlier result
    // can show its point count.
    store(w, 2, 0, {0.5, 1.0, 22.5});
    const struct {
        int kind, k, source;
        const char* title;
        const char* label;
        const char* row;
    } cases[] = {
        {6, 0, model::kSourcePrevious, kSq, kCorrected, "Data correction result"},
        {7, 1, model::kSourcePrevious, kBq, kQsq, "S(q) result"},
        {8, 2, model::kSourcePrevious, kGr, kQsq, "Bending correction result"},
        {8, 2, model::kSourceSqResult, kGr, kQsq, "S(q) result"},
    };
    // Points of curve (k+1, 0), which is where the input of calculation k+1 is kept.
    const char* const counts[] = {"4\t\t20.000000\n", "3\t\t22.500000\n", "2\t\t18.250000\n"};
    for (const auto& c : cases) {
        // Every source is reset first, so only one input per case comes from an earlier result.
        p.usecalc = {0, 0, 0};
        p.usecalc[c.k] = c.source;
        const report r = of(done, c.kind);
        // The result names are longer than seven characters, so the row takes two tabs, not the
        // three used for short file names.
        EXPECT_TRUE(contains(r, input_block(c.title, c.label,
                                            runs({{c.row, "bold"}, {"\t\t", ""}, {counts[c.k], "bold_blue"}}))))
            << c.row << "\n" << dump(r);
    }
}

// The first peaks that the summary of a series gives, in the S(q) and g(r)
// reports once the curves are there.
TEST_F(Reports, FirstPeaksOfSqAndGr) {
    std::vector<double> x, s, g;
    // Grid from 0 to 3 in steps of 0.01. The Gaussians peak at exactly 1.52 and 1.61, which are
    // grid points 152 and 161, so the reported peaks print as 1.520000 and 1.610000.
    for (int i = 0; i <= 300; ++i) {
        x.push_back(0.01 * i);
        s.push_back(1.0 + std::exp(-std::pow((x.back() - 1.52) / 0.2, 2)));
        g.push_back(5.0 * std::exp(-std::pow((x.back() - 1.61) / 0.08, 2)));
    }
    // Stored into curves (1,2) and (3,1), the curves from which the S(q) and G(r) summaries take
    // their first peaks.
    model::save_curve(w, static_cast<int>(x.size()), x.data(), s.data(), 1, 2);
    model::save_curve(w, static_cast<int>(x.size()), x.data(), g.data(), 3, 1);
    EXPECT_TRUE(contains(of(done, 6), runs({{"\n\n\nFirst peak of S(q):\t", "italic"},
                                            {"1.520000\t", "bold_blue"}, {"Å", ""}, {"-1", "sup"}})))
        << dump(of(done, 6));
    EXPECT_TRUE(contains(of(done, 8), runs({{"\n\nFirst peak of G(r):\t", "italic"},
                                            {"\t1.610000\t", "bold_blue"}, {"Å", ""}})))
        << dump(of(done, 8));
}

TEST_F(Reports, DataCorrectionCases) {
    model::project& p = w.proj[done];
    struct {
        int format, smoothing;
        double level;
        report expected;
    } cases[] = {
        {0, 1, 2, runs({{" 2θ", "bold_blue"}})},
        {0, 1, 2, runs({{"\n\n\n                          \tFile name\tNumber of points\t 2θ", ""}, {"max", "sub"}})},
        {1, 1, 1, runs({{"\nData smoothing:\t", "italic"}, {"Slight  ", "bold_blue"}})},
        {1, 1, 3, runs({{"\nData smoothing:\t", "italic"}, {"Heavy   ", "bold_blue"}})},
        {1, 1, 0, runs({{"\nData smoothing:\t", "italic"}, {"not set !", "bold_red"}})},
        {1, 0, 2, runs({{"\nData smoothing:\t", "italic"}, {"not used !", "bold_red"}})},
    };
    for (const auto& c : cases) {
        p.params[0] = c.format;
        p.toggles[2] = c.smoothing;
        p.exp_prop[15] = c.level;
        EXPECT_TRUE(contains(of(done, 5), c.expected)) << dump(c.expected);
    }
}

TEST_F(Reports, GrWithoutDensityResult) {
    // A negative density result leaves out the last line, so the report ends with the damping
    // factor's "-1" superscript.
    w.proj[done].exp_prop[18] = -10;
    const report r = of(done, 8);
    EXPECT_EQ(r.back(), (run{"-1", "sup"}));
}

TEST_F(Reports, SpeciesColorsAndKinds) {
    // Species colours cycle through six names, and indices 6 and 7 both give red.
    const char* const colors[] = {"red", "blue", "green", "orange", "cyan", "pink", "red", "red"};
    for (int j = 0; j < 8; ++j) EXPECT_EQ(model::textcolor(j), colors[j]) << j;
    // report_kind maps each item label back to its index. Labels only match with their padding, so
    // a bare "S(q)" gives -1.
    for (int k = 0; k < model::kReportKinds; ++k) EXPECT_EQ(model::report_kind(model::items[k]), k);
    EXPECT_EQ(model::report_kind("S(q)"), -1);  // labels are compared with their blanks
    EXPECT_TRUE(of(done, 9).empty());
    EXPECT_TRUE(of(done, -1).empty());
}

TEST_F(Reports, NamesLongerThanSevenCharactersTakeTwoTabs) {
    model::project& p = w.proj[done];
    const struct {
        const char* name;
        const char* tabs;
    } cases[] = {{"abcdefg", "\t\t\t"}, {"abcdefgh", "\t\t"}, {"δδδδδδδ", "\t\t\t"}};
    for (const auto& c : cases) {
        p.filename[5] = c.name;
        EXPECT_TRUE(contains(of(done, 8), runs({{c.name, "bold"}, {c.tabs, ""}}))) << c.name;
    }
}

}  // namespace

namespace {

// The warning the tool box of calculation `calc` would show, empty when it runs.
std::string first_warning(const model::project& p, int calc) {
    // Only the first warning is kept, the one a tool box would show, so a check later in the list
    // is hidden while an earlier one fails.
    const std::vector<std::string> w = model::calculation_warnings(p, calc);
    return w.empty() ? "" : w.front();
}

TEST_F(Reports, ReadinessFollowsTheToolBoxChecks) {
    model::project& p = w.proj[done];
    // A named input is not ready without its points, nor one taken from an
    // earlier result that is not there.
    p.filename[4] = "bend.dat";
    EXPECT_EQ(first_warning(p, 2), "Providing experimental q[S(q)-1] data is required");
    // Once points are stored for the bending input, the file source becomes ready. Choosing the
    // S(q) result instead still fails because that result is empty.
    store(w, 2, 0, {0.5, 1.0, 30.0, 2.0});
    p.usecalc[1] = model::kSourcePrevious;  // the S(q) result, whose Q[S(Q)-1] is empty
    EXPECT_EQ(first_warning(p, 2), "Providing experimental q[S(q)-1] data is required");
    p.usecalc[1] = model::kSourceFile;
    // Bounds admit equality: a bending point of 10 or 50, a limit equal to Qmax.
    for (double qb : {10.0, 50.0}) {
        p.exp_prop[8] = qb;
        EXPECT_EQ(first_warning(p, 2), "") << qb;
    }
    p.exp_prop[8] = 9.99;
    EXPECT_EQ(first_warning(p, 2), "Bending point must be > 10.0 and < 50.0");
    // An integration limit equal to p.max[1] passes, but 0.1 beyond it does not.
    p.exp_prop[6] = p.max[1];
    EXPECT_EQ(first_warning(p, 1), "");
    p.exp_prop[6] = p.max[1] + 0.1;
    EXPECT_NE(first_warning(p, 1), "");
    // Nothing is available while the settings are not applied.
    p.trun = 1;
    // With settings not applied, test_data returns 0 for every input.
    for (int input = 0; input < model::kInputFiles; ++input) EXPECT_EQ(model::test_data(p, input), 0) << input;
    p.trun = 0;
    // The background is only named and has no points, yet gives 1, while the unnamed slot 2 gives
    // 0.
    EXPECT_EQ(model::test_data(p, 1), 1);  // named, without points
    EXPECT_EQ(model::test_data(p, 2), 0);
}

}  // namespace
