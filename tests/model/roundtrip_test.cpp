// Projects and workspaces written by the writer and read back by the reader.
#include <gtest/gtest.h>

#include "model/projectfile.h"
#include "sample_project.h"

namespace {

std::string project_bytes(model::workspace& w, int p) {
    model::byte_writer out;
    // Each call also checks that saving succeeded.
    EXPECT_EQ(model::save_project(out, w, p, 0), model::kFileOk);
    return out.data();
}

// A new workspace holding the project read from `bytes`.
model::workspace reopened(const std::string& bytes) {
    // The bytes are read into the first project of a fresh workspace, so the read project always
    // sits at index 0.
    model::workspace w;
    const int p = model::init_project(w);
    model::byte_reader in(bytes);
    std::vector<model::stored_set> sets;
    EXPECT_EQ(model::open_project(in, w, 0, p, sets), model::kFileOk);
    // Extra sets are placed after the project is read, once the curves they point to exist.
    EXPECT_EQ(model::place_extra_sets(w, sets), model::kFileOk);
    // The reader must have consumed every byte, so a short read cannot pass unnoticed.
    EXPECT_EQ(in.left(), 0u);
    return w;
}

// The (project, r, c) of every shown extra set, in the curve's stored order; hidden sets are
// skipped.
std::vector<std::tuple<int, int, int>> shown_sets(const model::curve& c) {
    std::vector<std::tuple<int, int, int>> s;
    for (const model::extraset& e : c.extrasets)
        if (e.shown) s.emplace_back(e.at.project.value, e.at.r, e.at.c);
    return s;
}

// The curves the file keeps (N(r) is derived again from G(r) instead).
void expect_same_curves(const model::project& a, const model::project& b) {
    for (int r = 0; r < model::kCalculations; ++r) {
        ASSERT_EQ(a.curves[r].size(), b.curves[r].size());
        for (size_t i = 0; i < a.curves[r].size(); ++i) {
            // Curves that plain_curve rejects are skipped, since they are derived again rather
            // than read back.
            if (!model::plain_curve(r, static_cast<int>(i))) continue;
            const model::curve& x = a.curves[r][i];
            const model::curve& y = b.curves[r][i];
            SCOPED_TRACE(testing::Message() << "curve " << r << ", " << i);
            EXPECT_EQ(x.ndata, y.ndata);
            EXPECT_EQ(x.data[0], y.data[0]);
            EXPECT_EQ(x.data[1], y.data[1]);
            EXPECT_EQ(x.styled, y.styled);
            EXPECT_EQ(x.title, y.title);
            EXPECT_EQ(x.wsize[0], y.wsize[0]);
            EXPECT_TRUE(model::same_color(x.datac, y.datac));
            EXPECT_EQ(x.cfile, y.cfile);
            EXPECT_EQ(x.extras_shown, y.extras_shown);
            EXPECT_EQ(shown_sets(x), shown_sets(y));
        }
    }
}

}  // namespace

TEST(RoundTrip, ProjectBeforeTheFirstApply) {
    model::workspace w;
    model::init_project(w);
    w.proj[0].exp_prop[4] = 1e-6;
    const std::string bytes = project_bytes(w, 0);
    // Before any apply, the file is a fixed size plus the name's bytes. "Project N° 0" counts ° as
    // two bytes.
    EXPECT_EQ(bytes.size(), 4u + 25 + 4 + w.proj[0].name.size() + 392 + 6 * 4);
    model::workspace back = reopened(bytes);
    EXPECT_EQ(back.proj[0].name, "Project N° 0");
    EXPECT_EQ(back.proj[0].exp_prop, w.proj[0].exp_prop);
    // -1 is the "format not chosen" value that check_data_format rejects.
    EXPECT_EQ(back.proj[0].params[0], -1);
    // Saving the reopened project gives back the same bytes.
    EXPECT_EQ(project_bytes(back, 0), bytes);
}

TEST(RoundTrip, TenSpeciesWithAnUnknownAtomicNumber) {
    model::workspace w;
    const int p = model::init_project(w);
    sample::apply_settings(w.proj[p], 0);
    model::project& pr = w.proj[p];
    model::set_species(pr, 10);
    for (int j = 0; j < 10; ++j)
        for (int row = 0; row < model::kSpeciesRows; ++row) pr.spec_prop[row][j] = row * 100 + j;
    // The Z values include ones outside the element tables. Symbols come back empty for 0, 99, -3
    // and 1e300, while 13.9 gives "Al", the symbol of Z 13. The stored values themselves stay
    // exact.
    pr.spec_prop[0] = {0, 1, 8, 14, 26, 98, 99, -3, 13.9, 1e300};
    const model::workspace back = reopened(project_bytes(w, p));
    const model::project& b = back.proj[0];
    ASSERT_EQ(b.nspec, 10);
    EXPECT_EQ(b.spec_prop, pr.spec_prop);
    EXPECT_EQ(b.spec_symbol, (std::vector<std::string>{"", "H ", "O ", "Si", "Fe", "Cf", "", "", "Al", ""}));
    EXPECT_EQ(b.spec_name[0], "") << "Z = 0 has no name";
    EXPECT_EQ(b.spec_name[3].substr(0, 7), "Silicon");
}

TEST(RoundTrip, CurvesWithAndWithoutTheirStyleAndExtraSets) {
    model::workspace w;
    const int p = sample::full_project(w, 0);
    model::curve& plain = w.proj[p].curves[2][0];
    plain.show_legend = 1;  // not kept: the curve never had a window nor an edit
    const std::string bytes = project_bytes(w, p);
    model::workspace back = reopened(bytes);
    expect_same_curves(w.proj[p], back.proj[0]);
    EXPECT_EQ(back.proj[0].curves[2][0].show_legend, 0);
    // A title with a line break survives the round trip.
    EXPECT_EQ(back.proj[0].curves[1][1].title, "two\nlines");
    EXPECT_EQ(back.proj[0].min, w.proj[p].min);
    EXPECT_EQ(project_bytes(back, 0), bytes) << "opened and saved unchanged";
}

// The placement of stored extra sets follows the table's own numbering: the
// r-space curves (S(q)'s fit curves at entries 0 and 1, g(r)'s ids 1 to 3 at
// entries 2 to 4) and the corrected intensity, the only q curve of the data
// correction of a 2θ project.
TEST(RoundTrip, ExtraSetsOfRSpaceCurvesAndOfTheCorrectedIntensityOfTwoThetaData) {
    model::workspace w;
    const int p = sample::full_project(w, 0);
    const model::curve& g = w.proj[p].curves[3][1];
    ASSERT_EQ(shown_sets(g), (std::vector<std::tuple<int, int, int>>{{0, 3, 2}, {0, 3, 3}}));
    ASSERT_EQ(shown_sets(w.proj[p].curves[1][1]),
              (std::vector<std::tuple<int, int, int>>{{0, 1, 2}, {0, 2, 0}}));
    // Adds curve (0, 0, 3) to S(q)'s curve, which then lists it before the two sets it already
    // showed.
    sample::style(w, sample::at(p, 1, 1), {sample::at(p, 0, 3)});
    model::workspace back = reopened(project_bytes(w, p));
    EXPECT_EQ(shown_sets(back.proj[0].curves[3][1]), shown_sets(g));
    EXPECT_EQ(back.proj[0].curves[3][1].extras_total, 5);
    EXPECT_EQ(shown_sets(back.proj[0].curves[1][1]),
              (std::vector<std::tuple<int, int, int>>{{0, 0, 3}, {0, 1, 2}, {0, 2, 0}}));
}

TEST(RoundTrip, StyleReadFromAFileIsKeptWithoutAWindow) {
    model::workspace w;
    const int p = sample::full_project(w, 1);
    // Two round trips: the second save starts from a style that came only from the file.
    model::workspace once = reopened(project_bytes(w, p));
    model::workspace twice = reopened(project_bytes(once, 0));
    const model::curve& c = twice.proj[0].curves[0][3];
    EXPECT_EQ(c.styled, 1);
    EXPECT_EQ(c.cfile, "/tmp/out.dat");
    EXPECT_EQ(c.datac.red, 1);
    EXPECT_EQ(shown_sets(c), (std::vector<std::tuple<int, int, int>>{{0, 1, 0}}));
}

TEST(RoundTrip, WorkspaceOfThreeProjectsWithSetsAcrossProjects) {
    model::workspace w;
    sample::full_project(w, 0);
    model::init_project(w);  // never applied
    sample::full_project(w, 1);
    // A curve of the first project shows curves of itself and of the third.
    sample::style(w, sample::at(0, 1, 0), {sample::at(2, 1, 0), sample::at(0, 1, 2), sample::at(2, 3, 0)});
    sample::style(w, sample::at(2, 3, 2), {sample::at(0, 3, 1)});
    model::byte_writer out;
    ASSERT_EQ(model::write_workspace(out, w), model::kFileOk);

    model::workspace back;
    model::byte_reader in(out.data());
    ASSERT_EQ(model::read_workspace(in, back), model::kFileOk);
    ASSERT_EQ(back.nprojects(), 3);
    // The last project added is still the active one after reading.
    EXPECT_EQ(back.activep, 2);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(back.proj[p].name, w.proj[p].name);
        EXPECT_EQ(back.proj[p].params[0], w.proj[p].params[0]);
        expect_same_curves(w.proj[p], back.proj[p]);
    }
    EXPECT_EQ(shown_sets(back.proj[0].curves[1][0]),
              (std::vector<std::tuple<int, int, int>>{{0, 1, 2}, {2, 1, 0}, {2, 3, 0}}));
    EXPECT_EQ(shown_sets(back.proj[2].curves[3][2]), (std::vector<std::tuple<int, int, int>>{{0, 3, 1}}));

    model::byte_writer again;
    ASSERT_EQ(model::write_workspace(again, back), model::kFileOk);
    // Writing the read workspace again reproduces the first bytes exactly.
    EXPECT_EQ(again.data(), out.data());

    // A project file of the first project keeps only its own sets.
    model::workspace alone = reopened(project_bytes(w, 0));
    // Sets of the third project are dropped from the first project's own file; only (0,1,2)
    // remains.
    EXPECT_EQ(shown_sets(alone.proj[0].curves[1][0]), (std::vector<std::tuple<int, int, int>>{{0, 1, 2}}));
}

TEST(RoundTrip, ClosingAnEarlierProjectBeforeSavingKeepsTheSetsOfTheOthers) {
    model::workspace w;
    sample::full_project(w, 0);
    sample::full_project(w, 1);
    sample::style(w, sample::at(1, 1, 0), {sample::at(1, 2, 1), sample::at(0, 1, 2)});
    // After the close, the second project becomes project 0. Its set pointing at the closed
    // project is gone, and (1,2,1) is renumbered to (0,2,1).
    model::close_project(w, 0);
    model::workspace back = reopened(project_bytes(w, 0));
    EXPECT_EQ(shown_sets(back.proj[0].curves[1][0]), (std::vector<std::tuple<int, int, int>>{{0, 2, 1}}));
}

// A view with an open window writes its plot size into the curve when the
// project is about to be written; other curves keep theirs.
TEST(RoundTrip, OpenWindowsGiveTheirSizeWhenTheProjectIsSaved) {
    model::workspace w;
    const int p = sample::full_project(w, 1);
    // Stands in for an open window: on the saving event, it writes its size into curve (1,1) of
    // the project being saved.
    w.add_listener([&](const model::event& e) {
        if (e.what != model::event::saving) return;
        model::curve& shown = w.proj[model::proj_by_id(w, e.project)].curves[1][1];
        shown.wsize[0] = 1000;
        shown.wsize[1] = 773 - 27;
    });
    model::workspace back = reopened(project_bytes(w, p));
    EXPECT_EQ(back.proj[0].curves[1][1].wsize[0], 1000);
    // 773 - 27 is 746. The curve without a listener keeps the 700 it already had.
    EXPECT_EQ(back.proj[0].curves[1][1].wsize[1], 746);
    EXPECT_EQ(back.proj[0].curves[3][1].wsize[0], 700);
}
