// The extra-set numbering over two projects, one with 2θ data and one with Q
// data, for asked curves in each space; results stored and announced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <tuple>
#include <type_traits>

#include "../support/curve_entries.h"
#include "model/extrasets.h"
#include "model/projectfile.h"
#include "sample_project.h"

namespace {

using sample::at;

// One parameter case: the test's name, the curve whose extra-set table is built, and the (project,
// r, c) entries expected in the table, in order.
struct numbering {
    const char* name;
    model::curve_index asked;
    std::vector<entry> expected;
};

// Project 0 with 2θ data, project 1 with Q data, both applied.
model::workspace two_projects() {
    model::workspace w;
    // init_project returns the new project's index, so format 0 goes to project 0 and format 1 to
    // project 1.
    for (int format : {0, 1}) sample::apply_settings(w.proj[model::init_project(w)], format);
    return w;
}

class Numbering : public ::testing::TestWithParam<numbering> {};

}  // namespace

TEST_P(Numbering, EntriesInProjectCalculationCurveOrder) {
    model::workspace w = two_projects();
    const numbering& n = GetParam();
    model::curve& c = w.curve_at(n.asked);
    // Setting the asked curve's aspect to 1 lets the loop below check that every entry's style
    // takes its aspect from that curve.
    c.aspect = 1;
    model::allocextra(w, n.asked);
    std::vector<entry> got;
    for (const model::extraset& e : c.extrasets) got.emplace_back(e.at.project.value, e.at.r, e.at.c);
    EXPECT_EQ(got, n.expected);
    EXPECT_EQ(c.extras_total, static_cast<int>(n.expected.size()));
    // The table is the two projects' parts one after the other, so their psize values must add up
    // to the total.
    EXPECT_EQ(model::psize(w, n.asked, 0) + model::psize(w, n.asked, 1), c.extras_total);
    EXPECT_EQ(c.extras_projid, (std::vector<model::project_id>{w.proj[0].id, w.proj[1].id}));
    // EmptyTableStaysEmptyUntilAskedToRebuild sets this flag to 1 to force a rebuild; once the
    // table is built it is expected back at 0.
    EXPECT_EQ(c.extras_init, 0);
    for (int k = 0; k < c.extras_total; ++k) {
        const model::extraset& e = c.extrasets[k];
        // findrun and findcurve take a position k in the table with its project and must return
        // the same run and curve as the stored entry.
        EXPECT_EQ(model::findrun(w, n.asked, e.at.project.value, k), e.at.r) << "entry " << k;
        EXPECT_EQ(model::findcurve(w, n.asked, e.at.project.value, e.at.r, k), e.at.c) << "entry " << k;
        EXPECT_EQ(e.shown, 0);
        EXPECT_EQ(e.style.thick, 1.0);
        EXPECT_EQ(e.style.gsize, 10.0);
        EXPECT_EQ(e.style.aspect, 1) << "the aspect of the curve";
        EXPECT_TRUE(model::same_color(e.style.color, model::black));
    }
}

// The R-space and LowRFit cases expect the same list, so the table follows the space of the asked
// curve, not the curve itself. RawQ, asked from project 1, lists only project 1's Q curves.
INSTANTIATE_TEST_SUITE_P(
    TwoProjects, Numbering,
    ::testing::Values(
        numbering{"SofQ", at(0, 1, 1), join({q_curves(0, true), q_curves(1, false)})},
        numbering{"CorrectedData", at(0, 0, 3), join({q_curves(0, true), q_curves(1, false)})},
        numbering{"RSpace", at(0, 3, 1), join({span(0, 1, 3, 4), span(0, 3, 1, 3), span(1, 1, 3, 4), span(1, 3, 1, 3)})},
        numbering{"LowRFit", at(1, 1, 3), join({span(0, 1, 3, 4), span(0, 3, 1, 3), span(1, 1, 3, 4), span(1, 3, 1, 3)})},
        numbering{"RawTwoTheta",
                  at(0, 0, 0),
                  join({span(0, 0, 0, 2), span(1, 1, 0, 2), span(1, 2, 0, 1), span(1, 3, 0, 0)})},
        numbering{"RawQ", at(1, 0, 0), q_curves(1, false)}),
    [](const ::testing::TestParamInfo<numbering>& info) { return std::string(info.param.name); });

TEST(NumberingOf, NumiSkipsTheQCurves) {
    EXPECT_EQ(model::numi(at(0, 3, 1), 3), -1);
    // Per the message, the -3 here covers S(q)'s fit curves.
    EXPECT_EQ(model::numi(at(0, 3, 1), 1), -3) << "S(q)'s fit curves";
    EXPECT_EQ(model::numi(at(0, 1, 4), 3), -1);
    EXPECT_EQ(model::numi(at(0, 3, 1), 2), 0);
    EXPECT_EQ(model::numi(at(0, 3, 0), 3), 0);
    EXPECT_EQ(model::numi(at(0, 1, 2), 1), 0);
}

TEST(NumberingOf, ClosingAnEarlierProjectKeepsTheStylesOfTheOthers) {
    model::workspace w = two_projects();
    const model::curve_index asked = at(1, 1, 1);
    model::allocextra(w, asked);
    // The 17 entries are project 0's 7 followed by project 1's 10.
    ASSERT_EQ(w.curve_at(asked).extras_total, 17);
    // Position 15 falls in project 1's part; the assert below checks that it holds run 2, curve 1.
    const int e = 7 + 4 + 3 + 1;  // project 1's curve (2, 1)
    model::extraset& s = w.curve_at(asked).extrasets[e];
    ASSERT_EQ(std::make_tuple(s.at.r, s.at.c), std::make_tuple(2, 1));
    s.shown = 1;
    s.style.thick = 2.5;
    const model::project_id id = w.proj[1].id;

    model::close_project(w, 0);
    EXPECT_EQ(model::proj_by_id(w, id), 0);
    // proj_by_id falls back to 0 on an unknown id, so a 0 result alone does not show that an id
    // was found.
    EXPECT_EQ(model::proj_by_id(w, model::project_id{id.value + 100}), 0) << "an unknown id falls back to project 0";
    const model::curve_index kept_at = at(0, 1, 1);
    // After the close, project 1 is at index 0, and its table is rebuilt without the closed
    // project's entries.
    model::allocextra(w, kept_at);
    const model::curve& kept = w.curve_at(kept_at);
    ASSERT_EQ(kept.extras_total, 10);
    // The closed project's 7 entries are gone, so the same curve moves from 15 to 15 - 7 = 8 and
    // should keep its shown flag and its thickness.
    const model::extraset& k = kept.extrasets[e - 7];
    EXPECT_EQ(std::make_tuple(k.shown, k.at.project.value, k.at.r, k.at.c), std::make_tuple(1, 0, 2, 1));
    EXPECT_EQ(k.style.thick, 2.5);
    EXPECT_EQ(kept.extras_shown, 1);
    EXPECT_EQ(kept.extras_projid, std::vector<model::project_id>{id});
}

TEST(NumberingOf, EmptyTableStaysEmptyUntilAskedToRebuild) {
    model::workspace w = two_projects();
    const model::curve_index asked = at(1, 2, 0);
    w.curve_at(asked).extras_init = 0;
    model::allocextra(w, asked);
    EXPECT_TRUE(w.curve_at(asked).extrasets.empty());
    // With extras_init at 0 the table stays empty, yet psize still reports each project's share: 7
    // + 10 = 17, the size of the rebuilt table.
    EXPECT_EQ(model::psize(w, asked, 0), 7);
    EXPECT_EQ(model::psize(w, asked, 1), 10);
    w.curve_at(asked).extras_init = 1;
    model::allocextra(w, asked);
    EXPECT_EQ(w.curve_at(asked).extras_total, 17);
}

TEST(Results, StoringACurveSetsTheRangeAndTellsTheListeners) {
    model::workspace w = two_projects();
    std::vector<std::tuple<int, int, int, int>> heard;
    const int token = w.add_listener([&](const model::event& e) {
        // Changed-state events are dropped so that only the stores are counted.
        if (e.what != model::event::changed_state) heard.emplace_back(e.what, e.project.value, e.r, e.c);
    });
    const double x[] = {2.0, -1.0, 5.0}, y[] = {1, 2, 3};
    // The curve goes to the active project at (1, 2); the x values 2, -1 and 5 give the
    // calculation's range -1 to 5.
    model::save_curve(w, 3, x, y, 1, 2);
    const model::project& p = w.proj[w.activep];
    const int id = p.id.value;
    EXPECT_EQ(p.curves[1][2].data[0], (std::vector<double>{2, -1, 5}));
    EXPECT_EQ(p.min[1], -1.0);
    EXPECT_EQ(p.max[1], 5.0);
    model::save_curve(w, 0, nullptr, nullptr, 1, 2);
    EXPECT_EQ(p.curves[1][2].ndata, 0);
    EXPECT_EQ(p.max[1], 5.0) << "no points leave the range";
    // Curve 5 does not exist: nothing is stored and no event is sent, so only two events are
    // expected.
    model::save_curve(w, 3, x, y, 1, 5);  // no such curve
    // Removing the listener before closing keeps any events from the close out of heard.
    w.remove_listener(token);
    model::close_project(w, 0);
    EXPECT_EQ(heard, (std::vector<std::tuple<int, int, int, int>>{{model::event::curve_stored, id, 1, 2},
                                                                  {model::event::curve_stored, id, 1, 2}}));
}

// The user's points (the data table's Apply) replace the curve's and keep
// every range: only the listeners hear that they changed.
TEST(Results, EditedPointsKeepTheRangesAndTellTheListeners) {
    model::workspace w = two_projects();
    const double x[] = {2.0, -1.0, 5.0}, y[] = {1, 2, 3};
    // Stored before the listener is added, this marks the project changed, so the edits below
    // should bring no changed-state event.
    model::save_curve(w, 3, x, y, 1, 2);
    const model::curve_index edited = at(w.activep, 1, 2);
    model::curve& c = w.curve_at(edited);
    c.axmin[0] = -7;
    c.axmax[0] = 9;
    c.autoscale[0] = 0;
    std::vector<std::tuple<int, int, int, int>> heard;
    w.add_listener([&](const model::event& e) { heard.emplace_back(e.what, e.project.value, e.r, e.c); });

    // Two x and three y values: only two points are kept, and the extra y value 6 is dropped.
    model::set_points(w, edited, {0.5, 1.5}, {4, 5, 6});
    EXPECT_EQ(c.ndata, 2);
    EXPECT_EQ(c.data[0], (std::vector<double>{0.5, 1.5}));
    EXPECT_EQ(c.data[1], (std::vector<double>{4, 5}));
    EXPECT_EQ(w.proj[edited.project.value].min[1], -1.0) << "the calculation's range is the result's";
    EXPECT_EQ(w.proj[edited.project.value].max[1], 5.0);
    EXPECT_EQ(c.axmin[0], -7);
    EXPECT_EQ(c.axmax[0], 9);
    EXPECT_EQ(c.autoscale[0], 0);

    // Empty vectors clear the curve's points but still count as an edit and are announced.
    model::set_points(w, edited, {}, {});
    EXPECT_EQ(c.ndata, 0);
    EXPECT_TRUE(c.data[0].empty() && c.data[1].empty());
    model::set_points(w, at(edited.project.value, 1, 5), {1}, {1});  // no such curve
    const int id = w.proj[edited.project.value].id.value;
    EXPECT_EQ(heard, (std::vector<std::tuple<int, int, int, int>>{{model::event::curve_edited, id, 1, 2},
                                                                  {model::event::curve_edited, id, 1, 2}}));
}

// "Changed since saved": a result stored or points applied mark a project,
// saving it (alone or in a workspace) clears the mark, a project read has
// none; the listeners hear each turn once.
TEST(Results, ChangedSinceSavedFollowsResultsEditsSavesAndOpens) {
    model::workspace w = two_projects();
    EXPECT_FALSE(w.proj[0].changed);
    EXPECT_FALSE(w.proj[1].changed);
    std::vector<std::pair<int, bool>> heard;
    // Each record pairs the id with the project's changed flag as it stands when the event
    // arrives.
    w.add_listener([&](const model::event& e) {
        if (e.what == model::event::changed_state)
            heard.emplace_back(e.project.value, w.proj[model::proj_by_id(w, e.project)].changed);
    });
    const int id0 = w.proj[0].id.value, id1 = w.proj[1].id.value;
    const double x[] = {1, 2, 3}, y[] = {4, 5, 6};
    // The first store marks project 1; the second finds it already marked and adds no event.
    model::save_curve(w, 3, x, y, 1, 2);  // project 1, the active one
    model::save_curve(w, 3, x, y, 1, 1);
    EXPECT_TRUE(w.proj[1].changed);
    EXPECT_FALSE(w.proj[0].changed);
    model::set_points(w, at(0, 1, 2), {1}, {2});
    EXPECT_TRUE(w.proj[0].changed);

    const std::string path = ::testing::TempDir() + "quol_changed_" + std::to_string(getpid());
    // In these calls 1 saves and 0 opens; saving project 1 alone clears only its own mark.
    ASSERT_EQ(model::open_save(w, 1, 1, path + ".nqp"), model::kFileOk);
    EXPECT_FALSE(w.proj[1].changed);
    EXPECT_TRUE(w.proj[0].changed);
    // Saving the workspace clears project 0's mark; project 1 was already clear, so it adds no
    // event.
    ASSERT_EQ(model::open_save_workspace(w, 1, path + ".nqw"), model::kFileOk);
    EXPECT_FALSE(w.proj[0].changed);
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{id1, true}, {id0, true}, {id1, false}, {id0, false}}));

    ASSERT_EQ(model::open_save(w, 0, 0, path + ".nqp"), model::kFileOk);
    // The project just read is appended at the end and comes in unmarked.
    EXPECT_FALSE(w.proj.back().changed);
    ASSERT_EQ(model::open_save_workspace(w, 0, path + ".nqw"), model::kFileOk);
    for (const model::project& p : w.proj) EXPECT_FALSE(p.changed) << p.name;
    EXPECT_EQ(heard.size(), 4u) << "reading marks nothing";
    std::remove((path + ".nqp").c_str());
    std::remove((path + ".nqw").c_str());
}

TEST(Results, NewProjectsAreNamedAfterTheirIndexWithFreshIds) {
    model::workspace w;
    // Three inits give ids 0, 1 and 2; the id of the closed project is not given out again.
    model::init_project(w);
    model::init_project(w);
    model::close_project(w, 0);
    model::init_project(w);
    // The name follows the index the project takes after the close, while its id stays fresh.
    EXPECT_EQ(w.proj[1].name, "Project N° 1");
    EXPECT_EQ(w.proj[1].id.value, 2);
    EXPECT_EQ(w.activep, 1);
    EXPECT_EQ(w.proj[1].params[0], -1);
    EXPECT_EQ(w.proj[1].exp_prop[7], -10.0);
}

// A project's index and its id are types of their own: an int, or the other
// kind, does not pass for either without saying which it is.
static_assert(!std::is_convertible_v<int, model::project_index>);
static_assert(!std::is_convertible_v<int, model::project_id>);
static_assert(!std::is_convertible_v<model::project_id, model::project_index>);
static_assert(!std::is_convertible_v<model::curve_id, model::curve_index>);

TEST(CurveIdentity, IdsStayWhileIndicesMove) {
    model::workspace w = two_projects();
    model::init_project(w);
    // A third project is added so that indices shift when project 0 is closed, while the ids stay
    // put.
    const model::curve_id second = model::id_of(w, at(1, 3, 2));
    const model::curve_id first = model::id_of(w, at(0, 1, 1));
    EXPECT_NE(second.project, first.project);
    EXPECT_EQ(model::index_of(w, second), at(1, 3, 2));

    model::close_project(w, 0);
    EXPECT_EQ(model::index_of(w, second), at(0, 3, 2)) << "the same curve, one place earlier";
    EXPECT_EQ(model::id_of(w, at(0, 3, 2)), second);
    EXPECT_EQ(model::index_of(w, first).project.value, -1) << "its project is closed";
    EXPECT_EQ(model::proj_by_id(w, first.project), 0) << "the lenient lookup falls back to project 0";
    // Only two projects are left after the close, so index 2 maps to project id -1.
    EXPECT_EQ(model::id_of(w, at(2, 1, 1)).project.value, -1) << "no project at that index";
}
