// Coordination shells of a project: kept in the extension block of its file,
// evaluated on its G(r) and listed in the g(r) report.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/normalisation.h"
#include "model/projectfile.h"
#include "model/report.h"
#include "analysis/coordination.h"
#include "model/shells.h"
#include "model/uncertain.h"
#include "model/xmlfile.h"
#include "sample_project.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// G(r) of n atoms at distance d (a Gaussian of width s in the radial
// distribution function 4 pi rho r^2 g(r) = 4 pi rho r^2 + r G(r)) in a medium
// of density rho, stored as the project's G(r).
void store_shell_gr(model::workspace& w, double n, double d, double s, double rho) {
    std::vector<double> r, g;
    for (int j = 0; j <= 400; ++j) {
        const double x = 0.01 * j;
        const double rdf = n / (std::sqrt(2.0 * kPi) * s) * std::exp(-0.5 * std::pow((x - d) / s, 2));
        r.push_back(x);
        g.push_back(x > 0.0 ? (rdf - 4.0 * kPi * rho * x * x) / x : 0.0);
    }
    model::save_curve(w, static_cast<int>(r.size()), r.data(), g.data(), 3, 1);
}

std::string text_of(const model::report& r) {
    std::string t;
    for (const model::run& run : r) t += run.text;
    return t;
}

TEST(CoordinationShells, KeptInTheProjectFile) {
    model::workspace w;
    const int p = sample::full_project(w, 1);
    w.proj[p].shells = {{true, 0.0, 0.0, 0, 1}, {false, 1.3, 2.07, -1, -1}};
    model::byte_writer out;
    ASSERT_EQ(model::write_project_file(out, w, p), model::kFileOk);

    model::workspace read;
    const int q = model::init_project(read);
    model::byte_reader in(out.data());
    ASSERT_EQ(model::read_project_file(in, read, q), model::kFileOk);
    const std::vector<model::coordination_shell>& s = read.proj[q].shells;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0].automatic);
    EXPECT_EQ(s[0].i, 0);
    EXPECT_EQ(s[0].j, 1);
    EXPECT_FALSE(s[1].automatic);
    EXPECT_EQ(s[1].r1, 1.3);
    EXPECT_EQ(s[1].r2, 2.07);
    EXPECT_EQ(s[1].i, -1);
    EXPECT_EQ(read.proj[q].shell_form_factors, WeightFormFactors::zero_q);
    EXPECT_FALSE(read.proj[q].sigma.given);
}

// The XML project file keeps the shells, the form factors of their weights
// and the raw sigma's source in an element after the plain layout's; a
// shell whose values are not those of a shell of the project is left out.
TEST(CoordinationShells, KeptInTheXmlFile) {
    model::workspace w;
    const int p = sample::full_project(w, 1);
    model::project& pr = w.proj[p];
    const std::optional<std::string> plain = model::xml_document(pr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->find("coordination"), std::string::npos) << "nothing beyond the defaults";
    pr.shells = {{true, 0.0, 0.0, 0, 1}, {false, 1.3, 2.07, -1, -1}, {false, 0.1, 0.30000000000000004, 1, 1}};
    pr.shell_form_factors = WeightFormFactors::measured_range;
    pr.sigma = {true, SigmaSource::count_rate, 2.5};
    const std::optional<std::string> text = model::xml_document(pr);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<shell limits=\"auto\" pair=\"1-2\"/>"), std::string::npos) << *text;
    EXPECT_NE(text->find("<sigma source=\"cps\" seconds=\"2.500000\"/>"), std::string::npos) << *text;
    // The plain layout's elements come first, unchanged.
    const std::size_t end = plain->find("</project>");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text->substr(0, end), plain->substr(0, end));

    model::project back = model::new_project(model::project_id{0}, "");
    ASSERT_EQ(model::read_xml(*text, back).code, model::kXmlOk);
    ASSERT_EQ(back.shells.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(back.shells[k].automatic, pr.shells[k].automatic) << k;
        EXPECT_EQ(back.shells[k].r1, pr.shells[k].r1) << k;
        EXPECT_EQ(back.shells[k].r2, pr.shells[k].r2) << k;
        EXPECT_EQ(back.shells[k].i, pr.shells[k].i) << k;
        EXPECT_EQ(back.shells[k].j, pr.shells[k].j) << k;
    }
    EXPECT_EQ(back.shell_form_factors, WeightFormFactors::measured_range);
    EXPECT_TRUE(back.sigma.given);
    EXPECT_EQ(back.sigma.source, SigmaSource::count_rate);
    EXPECT_EQ(back.sigma.seconds, 2.5);

    const std::string shells_at = "<shell limits=\"auto\" pair=\"1-2\"/>";
    for (const char* odd : {"<shell r1=\"2\" r2=\"1\"/>", "<shell r1=\"1\"/>", "<shell limits=\"auto\" pair=\"1-3\"/>",
                            "<shell limits=\"auto\" pair=\"Si-O\"/>", "<shell limits=\"auto\" pair=\"0-1\"/>"}) {
        std::string damaged = *text;
        damaged.replace(damaged.find(shells_at), shells_at.size(), odd);
        model::project other = model::new_project(model::project_id{0}, "");
        ASSERT_EQ(model::read_xml(damaged, other).code, model::kXmlOk) << odd;
        EXPECT_EQ(other.shells.size(), 2u) << odd;
    }
    std::string unknown = *text;
    unknown.replace(unknown.find("\"cps\""), 5, "\"ccd\"");
    model::project other = model::new_project(model::project_id{0}, "");
    ASSERT_EQ(model::read_xml(unknown, other).code, model::kXmlOk);
    EXPECT_FALSE(other.sigma.given);
}

// The choices of the coordination section, the curves' sigma and their
// bands come back from the file; N(r) is not a curve record of the file (a
// plain reader finds the curves it knows) but is derived again from G(r).
TEST(CoordinationShells, SigmaBandsAndChoicesKeptNrDerived) {
    model::workspace w;
    const int p = sample::full_project(w, 1);
    model::project& pr = w.proj[p];
    store_shell_gr(w, 4.0, 1.61, 0.05, pr.exp_prop[model::kExpDensity]);
    pr.shells = {{false, 1.3, 1.95, 0, 1}};
    pr.shell_form_factors = WeightFormFactors::measured_range;
    pr.sigma = {true, SigmaSource::count_rate, 2.5};
    model::curve& big_g = pr.curves[3][1];
    big_g.sigma.assign(big_g.ndata, 0.25);
    big_g.sigma_band = 1;
    pr.curves[1][2].sigma_band = 1;  // a band asked for on a curve without sigma
    model::byte_writer out;
    ASSERT_EQ(model::write_project_file(out, w, p), model::kFileOk);
    // The points of N(r) change nothing in the file.
    model::derive_running_coordination(pr);
    ASSERT_GT(pr.curves[3][model::kRunningCoordination].ndata, 0);
    model::byte_writer again;
    ASSERT_EQ(model::write_project_file(again, w, p), model::kFileOk);
    EXPECT_EQ(out.data(), again.data());

    model::workspace read;
    const int q = model::init_project(read);
    model::byte_reader in(out.data());
    ASSERT_EQ(model::read_project_file(in, read, q), model::kFileOk);
    const model::project& back = read.proj[q];
    EXPECT_EQ(back.shell_form_factors, WeightFormFactors::measured_range);
    EXPECT_TRUE(back.sigma.given);
    EXPECT_EQ(back.sigma.source, SigmaSource::count_rate);
    EXPECT_EQ(back.sigma.seconds, 2.5);
    EXPECT_EQ(back.curves[3][1].sigma, big_g.sigma);
    EXPECT_EQ(back.curves[3][1].sigma_band, 1);
    EXPECT_EQ(back.curves[1][2].sigma_band, 1);
    EXPECT_TRUE(back.curves[1][2].sigma.empty());
    EXPECT_EQ(back.curves[3][2].sigma_band, 0);
    const model::curve& n = back.curves[3][model::kRunningCoordination];
    EXPECT_EQ(n.data[0], back.curves[3][1].data[0]);
    EXPECT_EQ(n.data[1], running_coordination(big_g.data[0], big_g.data[1], pr.exp_prop[model::kExpDensity]));
    // N(r) across the shell (the model's only atoms) rises by the shell's atoms.
    const auto at = [&n](double r) { return n.data[1][static_cast<size_t>(std::lround(r / 0.01))]; };
    EXPECT_NEAR(at(1.95) - at(1.3), 4.0, 0.001);
}

// A value with its deviation: the deviation to one digit (two from 1 to 2.9),
// the value to the same place.
TEST(CoordinationShells, ValuesWithTheirDeviation) {
    struct Case {
        double v, e;
        const char* text;
    };
    for (const Case& c : {Case{3.99123, 0.0093, "3.991 ± 0.009"}, Case{3.99123, 0.0123, "3.991 ± 0.012"},
                          Case{4.087148, 0.03078584, "4.09 ± 0.03"}, Case{1234.4, 25.0, "1234 ± 25"},
                          Case{0.5, 0.0, "0.5"}, Case{2.0, 0.6, "2.0 ± 0.6"}})
        EXPECT_EQ(model::value_with_error(c.v, c.e), c.text) << c.v << " " << c.e;
}

// The shell holds the model's atoms; a pair's number is the area over the
// pair's X-ray weight; the report lists both.
TEST(CoordinationShells, TheShellOfAModelHoldsItsAtoms) {
    model::workspace w;
    const int p = sample::full_project(w, 1);
    model::project& pr = w.proj[p];
    // The form factors of Si and O (the sample's rows are made up).
    const SpeciesParams si = species_params(14, 1.0 / 3.0), o = species_params(8, 2.0 / 3.0);
    for (int row = 0; row < model::kSpeciesRows; ++row) pr.spec_prop[row] = {si[row], o[row]};
    const double rho = pr.exp_prop[model::kExpDensity];
    store_shell_gr(w, 4.0, 1.61, 0.05, rho);
    const model::coordination_shell total{false, 1.3, 1.95, -1, -1};
    const std::optional<model::shell_value> area = model::evaluate_shell(pr, total);
    ASSERT_TRUE(area);
    EXPECT_NEAR(area->n, 4.0, 0.002);
    EXPECT_EQ(area->weight, 1.0);
    // G(r) of a lone shell falls on after its peak: no limits to find.
    EXPECT_FALSE(model::evaluate_shell(pr, {true, 0, 0, -1, -1}));
    const std::optional<model::shell_value> pair = model::evaluate_shell(pr, {false, 1.3, 1.95, 0, 1});
    ASSERT_TRUE(pair);
    EXPECT_GT(pair->weight, 0.0);
    EXPECT_NE(pair->weight, 1.0);
    EXPECT_NEAR(pair->n * pair->weight, area->n, 1e-9);
    // A pair of a species the project does not have has no value.
    EXPECT_FALSE(model::evaluate_shell(pr, {false, 1.3, 1.95, 0, 2}));

    pr.shells = {total, {false, 1.3, 1.95, 0, 1}};
    const std::string report = text_of(model::workinfo(w, p, 8));
    EXPECT_NE(report.find("Coordination shell 1:\t1.300000 – 1.950000 Å\tN = 3.99999"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Coordination shell 2 (Si–O):"), std::string::npos) << report;
    EXPECT_NE(report.find("(X-ray weight "), std::string::npos) << report;
}

}  // namespace
