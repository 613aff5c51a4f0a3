// The normalisation methods, density sources and transform settings beyond
// the plain layout: kept by the extension block of project files and by the
// XML project file, while the plain fields hold what a plain reader knows.
#include <gtest/gtest.h>

#include <cstdio>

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
