// The normalisation methods, density sources and transform settings beyond
// the plain layout: kept by the extension block of project files and by the
// XML project file, while the plain fields hold what a plain reader knows.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "model/methods.h"
#include "model/projectfile.h"
#include "model/xmlfile.h"
#include "sample_project.h"

namespace {

void use_fit(model::project& p) {
    model::set_normalisation_method(p, model::kMethodLowRFit);
    model::set_density_source(p, model::kDensityLowRFit);
    p.fit_rmin = 1.3;
    p.window = model::kWindowLorch;
    p.transform_qmax = 17.5;
    p.fit = {1.25, 0.01, 0.066, 0.002, 0.03, 0.1, 1.3};
}

TEST(MethodsInFiles, PlainFieldsHoldWhatAPlainReaderKnows) {
    const struct {
        int method, source, plain_method, plain_source;
    } cases[] = {
        {model::kMethodHighAngle, model::kDensityGiven, 0, 0},
        {model::kMethodTrial, model::kDensitySlope, 1, 1},
        {model::kMethodKroghMoe, model::kDensitySlope, 0, 1},
        {model::kMethodLowRFit, model::kDensityLowRFit, 0, 0},
    };
    for (const auto& c : cases) {
        model::project p = model::new_project(model::project_id{0}, "");
        model::set_normalisation_method(p, c.method);
        model::set_density_source(p, c.source);
        EXPECT_EQ(p.params[model::kParamMethod], c.plain_method) << c.method;
        EXPECT_EQ(p.params[model::kParamDensityChoice], c.plain_source) << c.source;
        EXPECT_EQ(model::normalisation_method(p), c.method);
        EXPECT_EQ(model::density_source(p), c.source);
    }
}

TEST(MethodsInFiles, ProjectFileKeepsThemAndAPlainReaderOpensIt) {
    model::workspace w;
    sample::full_project(w, 1, 2);
    use_fit(w.proj[0]);
    const std::string path = ::testing::TempDir() + "quol_methods.nqp";
    ASSERT_EQ(model::open_save(w, 1, 0, path), model::kFileOk);
    model::workspace back;
    ASSERT_EQ(model::open_save(back, 0, 0, path), model::kFileOk);
    const model::project& p = back.proj[0];
    EXPECT_EQ(model::normalisation_method(p), model::kMethodLowRFit);
    EXPECT_EQ(model::density_source(p), model::kDensityLowRFit);
    EXPECT_EQ(p.fit_rmin, 1.3);
    EXPECT_EQ(p.window, model::kWindowLorch);
    EXPECT_EQ(p.transform_qmax, 17.5);
    EXPECT_EQ(p.fit.rho, 0.066);
    EXPECT_EQ(p.fit.rho_error, 0.002);
    EXPECT_EQ(p.fit.r_min, 1.3);
    // A reader of the plain layout alone stops before the block: it sees the
    // high angle method and the density given.
    EXPECT_EQ(p.params[model::kParamMethod], 0);
    EXPECT_EQ(p.params[model::kParamDensityChoice], 0);
    std::remove(path.c_str());
}

// The plain layout of a file: its bytes before the extension block.
std::string plain_part(const std::string& file) { return file.substr(0, file.find("QUOL-EXT")); }

// S(q)'s curves of the low-r fit are no curve records of the plain layout:
// with or without them, a project and a workspace file hold the same plain
// bytes (the counts of the plain layout), and they come back from the
// extension block. Stored as a run stores them, they leave S(q)'s Q range.
TEST(MethodsInFiles, FitCurvesComeBackFromTheBlockOnly) {
    using write_fn = std::function<int(model::byte_writer&, model::workspace&)>;
    using read_fn = std::function<int(model::byte_reader&, model::workspace&)>;
    const struct {
        const char* kind;
        write_fn write;
        read_fn read;
    } files[] = {
        {"project", [](model::byte_writer& out, model::workspace& w) { return model::write_project_file(out, w, 0); },
         [](model::byte_reader& in, model::workspace& w) { return model::read_project_file(in, w, model::init_project(w)); }},
        {"workspace", model::write_workspace, model::read_workspace},
    };
    const std::vector<double> r = {0.1, 0.2, 0.3}, g = {-0.3, -0.5, -0.9}, line = {-0.083, -0.166, -0.249};
    for (const auto& f : files) {
        model::workspace w;
        sample::full_project(w, 1, 2);
        use_fit(w.proj[0]);
        model::byte_writer without;
        ASSERT_EQ(f.write(without, w), model::kFileOk) << f.kind;
        const std::array<double, 4> q_max = w.proj[0].max;
        model::save_curve(w, 3, r.data(), g.data(), 1, model::kFitCurve);
        model::save_curve(w, 3, r.data(), line.data(), 1, model::kFitLine);
        EXPECT_EQ(w.proj[0].max, q_max) << f.kind;
        model::byte_writer with;
        ASSERT_EQ(f.write(with, w), model::kFileOk) << f.kind;
        EXPECT_EQ(plain_part(with.data()), plain_part(without.data())) << f.kind;
        EXPECT_NE(with.data(), without.data()) << f.kind;

        model::workspace back;
        model::byte_reader in(with.data());
        ASSERT_EQ(f.read(in, back), model::kFileOk) << f.kind;
        const model::project& p = back.proj[0];
        EXPECT_EQ(p.numc[1], 5) << f.kind;
        EXPECT_EQ(p.curves[1][model::kFitCurve].data[0], r) << f.kind;
        EXPECT_EQ(p.curves[1][model::kFitCurve].data[1], g) << f.kind;
        EXPECT_EQ(p.curves[1][model::kFitLine].data[1], line) << f.kind;
        EXPECT_EQ(p.curves[1][model::kFitLine].ndata, 3) << f.kind;
        EXPECT_EQ(p.curves[1][2].data[1], w.proj[0].curves[1][2].data[1]) << f.kind;
    }
}

TEST(MethodsInFiles, XmlFileKeepsThemInAnElementOfItsOwn) {
    model::workspace w;
    sample::full_project(w, 0, 2);
    use_fit(w.proj[0]);
    const std::optional<std::string> text = model::xml_document(w.proj[0]);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<normalisation>fit</normalisation>"), std::string::npos);
    model::project back = model::new_project(model::project_id{0}, "");
    ASSERT_EQ(model::read_xml(*text, back).code, model::kXmlOk);
    EXPECT_EQ(model::normalisation_method(back), model::kMethodLowRFit);
    EXPECT_EQ(model::density_source(back), model::kDensityLowRFit);
    EXPECT_EQ(back.fit_rmin, 1.3);
    EXPECT_EQ(back.window, model::kWindowLorch);
    EXPECT_EQ(back.transform_qmax, 17.5);
    // Unknown names keep the defaults.
    std::string odd = *text;
    odd.replace(odd.find("<window>lorch"), 13, "<window>hann ");
    model::project other = model::new_project(model::project_id{0}, "");
    ASSERT_EQ(model::read_xml(odd, other).code, model::kXmlOk);
    EXPECT_EQ(other.window, model::kWindowExponential);
}

}  // namespace
