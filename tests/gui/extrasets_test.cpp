// Numbering of the extra-set table over two projects, one with 2θ data and
// one with Q data, for active curves in each space.
#include <tuple>
#include <vector>

#include "../support/curve_entries.h"
#include "analysis_fixture.h"
#include "model/extrasets.h"
#include "curves/registry.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/workspace.h"

namespace {

// One parameterized case: the curve made active, and every curve its extra-set table must list, in
// order.
struct Numbering {
    const char* name;
    entry active;
    std::vector<entry> expected;
};

}  // namespace

class ExtraSetTest : public AnalysisTest {
protected:
    // Project 0 with 2θ data, project 1 with Q data.
    void SetUp() override {
        AnalysisTest::SetUp();
        new_applied_project();
        // Each format choice applies to the project created just before it.
        choose("formatbox", 0);
        new_applied_project();
        choose("formatbox", 1);
    }
    curve& make_active(const entry& e) {
        // Activates project p and records (p, r, c) in asked. allocextra, psize and numi all work
        // from that index.
        const auto [p, r, c] = e;
        activate_project(nullptr, GINT_TO_POINTER(p));
        asked = {model::project_index{p}, r, c};
        return ws.proj[p].curves[r][c];
    }
    void allocextra() { model::allocextra(ws, asked); }
    int psize(int p) const { return model::psize(ws, asked, p); }
    int numi(int r) const { return model::numi(asked, r); }

    model::curve_index asked;  // the curve whose table is built
};

class NumberingTest : public ExtraSetTest, public ::testing::WithParamInterface<Numbering> {};

TEST_P(NumberingTest, EntriesInProjectCalculationCurveOrder) {
    const Numbering& n = GetParam();
    curve& c = make_active(n.active);
    // The curve's aspect is copied into each entry's style, as checked below.
    c.aspect = 1;
    allocextra();
    std::vector<entry> got;
    // Entries are compared as (project, r, c) triples in table order.
    for (const extraset& e : c.extrasets) got.emplace_back(e.at.project.value, e.at.r, e.at.c);
    EXPECT_EQ(got, n.expected);
    ASSERT_EQ(c.extras_total, static_cast<int>(n.expected.size()));
    // The per-project sizes add up to the total, so every entry belongs to one of the two
    // projects.
    EXPECT_EQ(psize(0) + psize(1), c.extras_total);
    EXPECT_EQ(c.extras_nproj, 2);
    EXPECT_EQ(c.extras_projid, (std::vector<model::project_id>{ws.proj[0].id, ws.proj[1].id}));
    EXPECT_EQ(c.extras_shown, 0);
    EXPECT_EQ(c.extras_init, 0);
    // A new table shows nothing, and every entry gets the same style: width 1, dash 1, glyph 0,
    // glyph size 10, frequency 1, black.
    for (int e = 0; e < c.extras_total; ++e) {
        EXPECT_EQ(c.extrasets[e].shown, 0);
        const model::extra_style& st = c.extrasets[e].style;
        EXPECT_EQ(st.thick, 1.0);
        EXPECT_EQ(st.dash, 1);
        EXPECT_EQ(st.glyph, 0);
        EXPECT_EQ(st.gsize, 10.0);
        EXPECT_EQ(st.gfreq, 1);
        EXPECT_EQ(st.aspect, 1) << "the aspect of the curve";
        EXPECT_EQ(st.color.red + st.color.green + st.color.blue, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TwoProjects, NumberingTest,
    ::testing::Values(
        Numbering{"SofQ", {0, 1, 1}, join({q_curves(0, true), q_curves(1, false)})},
        Numbering{"CorrectedData", {0, 0, 3}, join({q_curves(0, true), q_curves(1, false)})},
        Numbering{"RSpace", {0, 3, 1}, join({span(0, 1, 3, 4), span(0, 3, 1, 3), span(1, 1, 3, 4), span(1, 3, 1, 3)})},
        Numbering{"RawTwoTheta",
                  {0, 0, 0},
                  join({span(0, 0, 0, 2), span(1, 1, 0, 2), span(1, 2, 0, 1), span(1, 3, 0, 0)})},
        Numbering{"RawQ", {1, 0, 0}, q_curves(1, false)}),
    [](const ::testing::TestParamInfo<Numbering>& info) { return std::string(info.param.name); });

TEST_F(ExtraSetTest, NumiSkipsTheQCurves) {
    make_active({0, 3, 1});
    EXPECT_EQ(numi(3), -1);
    EXPECT_EQ(numi(1), -3) << "S(q)'s fit curves";
    make_active({0, 3, 0});
    EXPECT_EQ(numi(3), 0);
}

TEST_F(ExtraSetTest, ClosingAnEarlierProjectKeepsTheStylesOfTheOthers) {
    curve& c = make_active({1, 1, 1});
    allocextra();
    ASSERT_EQ(c.extras_total, 17);
    // Project 0 fills the first 7 entries, so index 15 is offset 8 = 4 + 3 + 1 within project 1.
    const int e = 7 + 4 + 3 + 1;  // project 1's curve (2, 1)
    ASSERT_EQ(std::make_tuple(c.extrasets[e].at.r, c.extrasets[e].at.c), std::make_tuple(2, 1));
    c.extrasets[e].shown = 1;
    c.extrasets[e].style.thick = 2.5;
    c.extrasets[e].style.color = {0, 1, 2, 3};
    const model::project_id id = ws.proj[1].id;

    seam_.save_choices = {SaveChoice::discard};  // it holds results not saved
    on_close_activate(nullptr, GINT_TO_POINTER(0));
    ASSERT_EQ(nprojects(), 1);
    // Ids outlive closing: project 1 becomes index 0 and keeps its id.
    EXPECT_EQ(model::proj_by_id(ws, id), 0);
    EXPECT_EQ(model::proj_by_id(ws, model::project_id{id.value + 100}), 0) << "an unknown id falls back to project 0";
    curve& kept = make_active({0, 1, 1});
    allocextra();
    ASSERT_EQ(kept.extras_total, 10);
    // With project 0's 7 entries gone, the styled set moves from 15 to 8. It keeps shown,
    // thickness and color, and now refers to project 0.
    const extraset& s = kept.extrasets[e - 7];
    EXPECT_EQ(std::make_tuple(s.shown, s.at.project.value, s.at.r, s.at.c), std::make_tuple(1, 0, 2, 1));
    EXPECT_EQ(s.style.thick, 2.5);
    EXPECT_EQ(s.style.color.blue, 3);
    EXPECT_EQ(kept.extras_shown, 1);
    EXPECT_EQ(kept.extras_projid, std::vector<model::project_id>{id});
}

TEST_F(ExtraSetTest, EmptyTableStaysEmptyUntilAskedToRebuild) {
    curve& c = make_active({1, 2, 0});
    // With extras_init at 0, allocextra builds nothing, while psize still reports 7 and 10. Once
    // extras_init is 1, all 17 entries are built.
    c.extras_init = 0;
    allocextra();
    EXPECT_TRUE(c.extrasets.empty());
    EXPECT_EQ(std::vector<int>({psize(0), psize(1)}), (std::vector<int>{7, 10}));
    c.extras_init = 1;
    allocextra();
    EXPECT_EQ(c.extras_total, 17);
}
