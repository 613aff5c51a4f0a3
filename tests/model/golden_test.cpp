// The file headers and a small project, written by hand from the layout, as
// the reader must take them and the writer must give them back.
#include <gtest/gtest.h>

#include "hand_bytes.h"
#include "model/extrasets.h"
#include "model/projectfile.h"

namespace {

const unsigned char kProjectHeader[] = {0x19, 0x00, 0x00, 0x00, 0x25, 0x0A, 0x25, 0x20, 0x70,
                                        0x72, 0x6F, 0x6A, 0x65, 0x63, 0x74, 0x20, 0x66, 0x69,
                                        0x6C, 0x65, 0x20, 0x76, 0x2D, 0x31, 0x2E, 0x30, 0x0A,
                                        0x25, 0x0A};
const unsigned char kWorkspaceHeader[] = {0x1B, 0x00, 0x00, 0x00, 0x25, 0x0A, 0x25, 0x20,
                                          0x57, 0x6F, 0x72, 0x6B, 0x73, 0x70, 0x61, 0x63,
                                          0x65, 0x20, 0x66, 0x69, 0x6C, 0x65, 0x20, 0x76,
                                          0x2D, 0x31, 0x2E, 0x30, 0x0A, 0x25, 0x0A};

std::string as_string(const unsigned char* b, size_t n) { return std::string(reinterpret_cast<const char*>(b), n); }

const std::string project_header = as_string(kProjectHeader, sizeof kProjectHeader);
const std::string workspace_header = as_string(kWorkspaceHeader, sizeof kWorkspaceHeader);

// Items 4 to 19 of a project: the fixed block of 392 bytes.
hand_bytes& fixed_block(hand_bytes& b, int run, int nspec, int format) {
    b.ints({1, run, run, nspec});          // trun, prun, run, nspec
    b.ints({run, run, run, run});          // initok
    b.ints({run, run, run, run});          // dialok
    b.ints({run, 0, 0, 0});                // visok
    b.ints({0, 0, 0, 0});                  // calcok
    b.ints({4 * run, 3 * run, 2 * run, 4 * run});  // numc
    b.ints({0, 0, 0, 0});                  // num_delta
    b.doubles({0, 0, 0, 0});               // delta
    b.doubles({0.5, 0, 0, 0});             // min
    b.doubles({2.5, 0, 0, 0});             // max
    for (int i = 0; i < 19; ++i) b.f64(i == 0 ? 0.7107 : -10.0);  // exp_prop
    b.ints({format, 0, 0, 0});             // params
    return b.ints({1, 0, 1, 0});           // toggles
}

// A new project, saved before its first Apply.
std::string unapplied() {
    hand_bytes b;
    b.raw(project_header).str("Empty");
    fixed_block(b, 0, 0, -1);
    b.i32(-1).str("bkg").ints({-1, -1, -1, -1});
    return b.bytes();
}

// The style block of a curve, items 1 to 60, with one extra set.
void style_block(hand_bytes& b) {
    b.ints({640, 480}).doubles({0.5, -1}).doubles({2.5, 1});
    b.ints({1, 0}).str("Title\nsecond line").doubles({0.3, 0.1}).str("Serif 9").color(99, 1, 2, 3);
    b.doubles({0, -2}).doubles({3, 2});
    b.str("x").str("Sans 11").str("y").str("Sans 13");
    b.ints({-21, 91}).ints({46, -51});   // title offsets: x horizontal, y horizontal, x vertical, y vertical
    b.i32(1);                            // aspect
    b.ints({0, 1}).ints({0, 1}).ints({0, 0});  // scale, default axis titles, autoscale
    b.doubles({0.5, 0.25}).ints({2, 3}).ints({1, 0}).ints({2, 3}).ints({11, 12}).ints({6, 7});
    b.ints({1, 2}).ints({2, 3}).str("Sans 8").str("Sans 9").doubles({0.0, 1.5});
    b.ints({11, 51}).ints({21, 11}).ints({1, 0}).ints({0, 1});
    b.i32(1).str("Sans 10").doubles({0.6, 0.2}).color(0, 4, 5, 6);
    b.i32(1).i32(2).f64(1.5).color(0, 7, 8, 9);
    b.i32(1).i32(3).i32(1).f64(2.0).color(0, 10, 11, 12);
    b.doubles({0.1, 0.9}).doubles({0.8, 0.05});
    b.color(0, 65535, 0, 0).color(0, 65535, 65535, 65535);
    b.f64(1.25).i32(2).i32(5).f64(6.0).i32(3).i32(0).i32(4);
    b.i32(1);                                                   // extra set count
    b.ints({2, 0}).f64(3.0).ints({4, 6, 1}).f64(7.0).i32(2).color(0, 13, 14, 15);
    b.i32(1).str("saved.dat");
}

// A project after Apply with one species (Si), two curves of the data
// correction: raw data without a window, corrected data with its style and
// the raw data of the same project shown as an extra set (Q data).
std::string applied() {
    hand_bytes b;
    b.raw(project_header).str("Small");
    fixed_block(b, 1, 1, 1);
    b.str("raw.dat");
    for (int f = 1; f < 6; ++f) b.i32(-1);
    for (int row = 0; row < 15; ++row) b.f64(row == 0 ? 14.0 : row == 1 ? 1.0 : 0.01 * row);
    b.i32(2);
    b.ints({0, 0, 0, 2}).doubles({0.5, 2.5}).doubles({10, 20});
    b.ints({0, 3, 1, 3}).doubles({0.5, 1.5, 2.5}).doubles({1, 2, 3});
    style_block(b);
    return b.bytes();
}

model::workspace opened(const std::string& bytes, int& code) {
    model::workspace w;
    const int p = model::init_project(w);
    model::byte_reader in(bytes);
    std::vector<model::stored_set> sets;
    code = model::open_project(in, w, 0, p, sets);
    if (code == model::kFileOk) code = model::place_extra_sets(w, sets);
    return w;
}

// The extension block holding the input sources of each project in turn,
// written by hand from its layout.
std::string extension_block(std::initializer_list<std::array<int, 3>> sources) {
    hand_bytes entries;
    int project = 0;
    for (const std::array<int, 3>& s : sources)
        entries.str("input-sources").i32(project++).i32(12).ints({s[0], s[1], s[2]});
    return hand_bytes().raw("QUOL-EXT").i32(1).str(entries.bytes()).bytes();
}

std::string saved(model::workspace& w, int p = 0) {
    model::byte_writer out;
    EXPECT_EQ(model::save_project(out, w, p, 0), model::kFileOk);
    return out.data();
}

}  // namespace

TEST(Golden, HeadersAreTheLayoutsBytes) {
    model::byte_writer out;
    model::workspace w;
    model::init_project(w);
    model::save_project(out, w, 0, 0);
    EXPECT_EQ(out.data().substr(0, project_header.size()), project_header);
    model::byte_writer ws;
    model::write_workspace(ws, w);
    EXPECT_EQ(ws.data().substr(0, workspace_header.size()), workspace_header);
    EXPECT_EQ(ws.data().substr(workspace_header.size(), 8), hand_bytes().ints({1, -1}).bytes())
        << "the project count and the data format of each project";
}

TEST(Golden, ProjectBeforeTheFirstApplyHoldsNameFixedBlockAndFileNames) {
    const std::string file = unapplied();
    ASSERT_EQ(file.size(), 29u + 4 + 5 + 392 + 6 * 4 + 3);
    int code;
    model::workspace w = opened(file, code);
    ASSERT_EQ(code, model::kFileOk);
    const model::project& p = w.proj[0];
    EXPECT_EQ(p.name, "Empty");
    EXPECT_EQ(p.run, 0);
    EXPECT_EQ(p.nspec, 0);
    EXPECT_EQ(p.params[0], -1);
    EXPECT_EQ(p.exp_prop[0], 0.7107);
    EXPECT_EQ(p.exp_prop[18], -10.0);
    EXPECT_EQ(p.toggles[2], 1);
    EXPECT_FALSE(p.filename[0]);
    EXPECT_EQ(p.filename[1], std::optional<std::string>("bkg"));
    EXPECT_TRUE(p.curves[0].empty());
    EXPECT_EQ(saved(w), file);
}

TEST(Golden, SmallProjectOpensFieldForFieldAndSavesBackTheSameBytes) {
    const std::string file = applied();
    int code;
    model::workspace w = opened(file, code);
    ASSERT_EQ(code, model::kFileOk);
    const model::project& p = w.proj[0];
    EXPECT_EQ(p.name, "Small");
    // The file's counts are 4, 3, 2, 4; S(q) also has the two curves of the
    // low-r fit, g(r) N(r), derived from G(r).
    EXPECT_EQ(p.numc, (std::array<int, 4>{4, 5, 2, 5}));
    EXPECT_EQ(p.spec_symbol, std::vector<std::string>{"Si"});
    EXPECT_EQ(p.spec_prop[4][0], 0.04);

    const model::curve& raw = p.curves[0][0];
    EXPECT_EQ(raw.ndata, 2);
    EXPECT_EQ(raw.data[1], (std::vector<double>{10, 20}));
    EXPECT_EQ(raw.styled, 0);
    EXPECT_EQ(raw.wsize[0], 840) << "a curve stored without its style has the defaults";
    EXPECT_EQ(raw.title, "Small - Raw data -  Q");

    const model::curve& c = p.curves[0][3];
    EXPECT_EQ(c.styled, 1);
    EXPECT_EQ(c.data[0], (std::vector<double>{0.5, 1.5, 2.5}));
    EXPECT_EQ(c.wsize[1], 480);
    EXPECT_EQ(c.title, "Title\nsecond line");
    EXPECT_EQ(c.title_color.blue, 3);
    EXPECT_EQ(c.x_axis_title_pos[0], -21);
    EXPECT_EQ(c.y_axis_title_pos[0], 91);
    EXPECT_EQ(c.x_axis_title_pos[1], 46);
    EXPECT_EQ(c.y_axis_title, "y");
    EXPECT_EQ(c.labels_font[1], "Sans 9");
    EXPECT_EQ(c.legend_box_color.green, 8);
    EXPECT_EQ(c.frame_pos[1][1], 0.05);
    EXPECT_EQ(c.gfreq, 3);
    EXPECT_EQ(c.cend, 4);
    EXPECT_EQ(c.cfile, "saved.dat");
    ASSERT_EQ(c.extras_shown, 1);
    const int e = model::find_entry(c, {model::project_index{0}, 0, 2});
    ASSERT_GE(e, 0);
    EXPECT_EQ(c.extrasets[e].shown, 1);
    EXPECT_EQ(c.extrasets[e].style.thick, 3.0);
    EXPECT_EQ(c.extrasets[e].style.dash, 4);
    EXPECT_EQ(c.extrasets[e].style.gsize, 7.0);
    EXPECT_EQ(c.extrasets[e].style.color.blue, 15);

    EXPECT_EQ(saved(w), file) << "saved back unchanged, the color pixel values included";
}

TEST(Golden, ProjectFileWithTheExtensionBlock) {
    const std::string plain = unapplied();
    const std::string block = extension_block({{1, 0, 2}});
    ASSERT_EQ(block.size(), 8u + 4 + 4 + 4 + 13 + 4 + 4 + 12);
    const std::string file = plain + block;

    // The plain layout's reader opens it and stops where the block begins.
    model::workspace w;
    const int p = model::init_project(w);
    model::byte_reader plain_reader(file);
    std::vector<model::stored_set> sets;
    ASSERT_EQ(model::open_project(plain_reader, w, 0, p, sets), model::kFileOk);
    EXPECT_EQ(plain_reader.left(), block.size());
    EXPECT_EQ(w.proj[p].name, "Empty");
    EXPECT_EQ(w.proj[p].usecalc, (std::array<int, 3>{0, 0, 0}));

    model::workspace back;
    const int q = model::init_project(back);
    model::byte_reader in(file);
    ASSERT_EQ(model::read_project_file(in, back, q), model::kFileOk);
    EXPECT_EQ(back.proj[q].name, "Empty");
    EXPECT_EQ(back.proj[q].filename[1], std::optional<std::string>("bkg"));
    EXPECT_EQ(back.proj[q].usecalc, (std::array<int, 3>{1, 0, 2}));
    model::byte_writer out;
    ASSERT_EQ(model::write_project_file(out, back, q), model::kFileOk);
    EXPECT_EQ(out.data(), file);

    // Without the block the file reads as before: every source a file.
    model::workspace old;
    const int r = model::init_project(old);
    model::byte_reader old_in(plain);
    ASSERT_EQ(model::read_project_file(old_in, old, r), model::kFileOk);
    EXPECT_EQ(old.proj[r].usecalc, (std::array<int, 3>{0, 0, 0}));
}

TEST(Golden, WorkspaceFileWithTheExtensionBlockOfEveryProject) {
    // Two projects before their first Apply: each in the project file's
    // layout, then one block with the entries of both.
    const std::string projects = unapplied() + unapplied();
    const std::string file = hand_bytes().raw(workspace_header).ints({2, -1, -1}).raw(projects).bytes() +
                             extension_block({{1, 1, 0}, {0, 1, 2}});
    model::workspace w;
    model::byte_reader in(file);
    ASSERT_EQ(model::read_workspace(in, w), model::kFileOk);
    ASSERT_EQ(w.nprojects(), 2);
    EXPECT_EQ(w.proj[0].usecalc, (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(w.proj[1].usecalc, (std::array<int, 3>{0, 1, 2}));
    model::byte_writer out;
    ASSERT_EQ(model::write_workspace(out, w), model::kFileOk);
    EXPECT_EQ(out.data(), file);
}
