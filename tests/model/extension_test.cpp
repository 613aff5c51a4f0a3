// The extension block after the plain layout of a project file, as later or
// damaged files may hold it: blocks, keys and projects this program does not
// know are skipped, values may be longer or shorter than the fields read,
// and no count is trusted before the bytes are there.
#include <gtest/gtest.h>

#include <array>

#include "hand_bytes.h"
#include "model/projectfile.h"
#include "model/species_tables.h"
#include "sample_project.h"

namespace {

// Builds one entry of an extension block: the key as a 4-byte length and its bytes, the project
// number, then the value with its own byte count, so the three sources {1, 1, 2} make a value of
// 12 bytes.
std::string entry(const std::string& key, int project, const std::string& value) {
    return hand_bytes().str(key).i32(project).str(value).bytes();
}

// Packs the values as consecutive 32-bit integers; three of them fill the three fields of usecalc,
// and any more or fewer test how the reader copes with a value of another length.
std::string sources(std::initializer_list<std::int32_t> values) { return hand_bytes().ints(values).bytes(); }

// The magic is written raw, with no length, then the version, then every entry wrapped as one
// counted string, so a reader can step over a block of an unknown version by its byte count.
std::string block(int version, const std::string& entries) {
    return hand_bytes().raw("QUOL-EXT").i32(version).str(entries).bytes();
}

// The plain layout of an applied project, as the writer makes it.
std::string plain_project() {
    // The sample project written by save_project, which gives only the plain layout, so each
    // case's bytes form the whole of what follows it in the file.
    model::workspace w;
    sample::full_project(w, 0, 2);
    model::byte_writer out;
    model::save_project(out, w, 0, 0);
    return out.data();
}

// One case: the bytes put after the plain layout, the code read_project_file must return, and the
// usecalc expected back; the sources are left empty and never compared when the code is not
// kFileOk.
struct tail {
    const char* name;
    std::string bytes;
    int code;
    std::array<int, 3> sources;
};

class ExtensionTails : public ::testing::TestWithParam<tail> {};

}  // namespace

// The project is read into a fresh slot of a new workspace, so any usecalc other than {0, 0, 0}
// can only have come from the tail.
TEST_P(ExtensionTails, ReadAsFarAsTheyAreKnown) {
    const std::string file = plain_project() + GetParam().bytes;
    model::workspace w;
    const int p = model::init_project(w);
    model::byte_reader in(file);
    EXPECT_EQ(model::read_project_file(in, w, p), GetParam().code);
    if (GetParam().code == model::kFileOk) {
        EXPECT_EQ(w.proj[p].usecalc, GetParam().sources);
    }
}

// Worked cases: five ints give a 20-byte value of which only the first three fields are read;
// sources({1, 1}) plus "xy" is 10 bytes, so the third field keeps its default 0; entries for
// projects 1 and -1 match nothing in a one-project file and are skipped; bytes without the full
// magic are ignored with code 0, while a count after the magic that runs past the end or is
// negative gives code 1.
INSTANTIATE_TEST_SUITE_P(
    Extension, ExtensionTails,
    ::testing::Values(
        tail{"NoBlock", "", 0, {0, 0, 0}},
        tail{"Sources", block(1, entry("input-sources", 0, sources({1, 1, 2}))), 0, {1, 1, 2}},
        tail{"UnknownKeyFirst",
             block(1, entry("lorch", 0, sources({9})) + entry("input-sources", 0, sources({1, 0, 1}))), 0,
             {1, 0, 1}},
        tail{"EntryOfAProjectNotInTheFile",
             block(1, entry("input-sources", 1, sources({1, 1, 1})) + entry("input-sources", -1, sources({1, 1, 1}))),
             0, {0, 0, 0}},
        tail{"LaterVersionSkippedThenKnownBlock",
             block(2, "anything at all") + block(1, entry("input-sources", 0, sources({0, 1, 1}))), 0, {0, 1, 1}},
        tail{"ValueGrownAtItsEnd", block(1, entry("input-sources", 0, sources({1, 1, 2, 7, 7}))), 0, {1, 1, 2}},
        tail{"ValueShorterThanTheFields", block(1, entry("input-sources", 0, sources({1, 1}) + "xy")), 0,
             {1, 1, 0}},
        tail{"ValuesOutOfRangeKeepTheirDefault",
             block(1, entry("input-sources", 0, sources({2, -1, 3}))), 0, {0, 0, 0}},
        tail{"BytesThatAreNoBlock", "trailing bytes", 0, {0, 0, 0}},
        tail{"ShorterThanTheMagic", "QUOL", 0, {0, 0, 0}},
        tail{"BlockCountPastTheEnd",
             hand_bytes().raw("QUOL-EXT").i32(1).i32(100).raw(entry("input-sources", 0, sources({1, 1, 1}))).bytes(),
             1, {}},
        tail{"NegativeBlockCount", hand_bytes().raw("QUOL-EXT").i32(1).i32(-4).bytes(), 1, {}},
        tail{"NoVersion", "QUOL-EXT", 1, {}},
        tail{"ValueCountPastTheBlock",
             block(1, hand_bytes().str("input-sources").i32(0).i32(13).ints({1, 1, 1}).bytes()), 1, {}},
        tail{"NegativeKeyCount", block(1, hand_bytes().i32(-1).i32(0).i32(0).bytes()), 1, {}},
        tail{"EntryCutAfterItsKey", block(1, hand_bytes().str("input-sources").bytes()), 1, {}}),
    [](const ::testing::TestParamInfo<tail>& info) { return std::string(info.param.name); });

// Project 1 is created without being applied, yet its usecalc is set and written like the others.
TEST(Extension, EachProjectOfAWorkspaceGetsItsOwnSettingsBack) {
    model::workspace w;
    sample::full_project(w, 0, 2);
    model::init_project(w);  // never applied
    sample::full_project(w, 1, 2);
    w.proj[0].usecalc = {1, 1, 2};
    w.proj[1].usecalc = {0, 1, 0};
    w.proj[2].usecalc = {1, 0, 1};
    model::byte_writer out;
    ASSERT_EQ(model::write_workspace(out, w), model::kFileOk);
    model::workspace back;
    // With one project already open, the three read ones land in slots 1 to 3, so each entry's
    // project number counts within the file and not within the workspace it is read into.
    model::init_project(back);  // read after a project already open
    model::byte_reader in(out.data());
    ASSERT_EQ(model::read_workspace(in, back), model::kFileOk);
    ASSERT_EQ(back.nprojects(), 4);
    EXPECT_EQ(back.proj[0].usecalc, (std::array<int, 3>{0, 0, 0}));
    for (int p = 0; p < 3; ++p) EXPECT_EQ(back.proj[p + 1].usecalc, w.proj[p].usecalc) << p;
}

// Cutting 5 bytes off the end damages the block that ends the workspace file.
TEST(Extension, DamagedBlockOfAWorkspaceKeepsNoneOfItsProjects) {
    model::workspace w;
    sample::full_project(w, 0, 2);
    sample::full_project(w, 1, 2);
    model::byte_writer out;
    ASSERT_EQ(model::write_workspace(out, w), model::kFileOk);
    std::string cut = out.data();
    cut.resize(cut.size() - 5);
    model::workspace back;
    model::init_project(back);
    model::byte_reader in(cut);
    EXPECT_EQ(model::read_workspace(in, back), model::kFieldError);
    // Both projects already read from the file are dropped, not only the settings, and the project
    // open before the read is kept.
    EXPECT_EQ(back.nprojects(), 1) << "the project open before stays";
}

TEST(Extension, SavedProjectFileOpensWithItsSources) {
    model::workspace w;
    sample::full_project(w, 1, 2);
    w.proj[0].usecalc = {1, 1, 2};
    const std::string path = ::testing::TempDir() + "quol_extension.nqp";
    // An open_save mode of 1 saves project 0 to the path; mode 0 below opens the file into another
    // workspace.
    ASSERT_EQ(model::open_save(w, 1, 0, path), model::kFileOk);
    model::workspace back;
    ASSERT_EQ(model::open_save(back, 0, 0, path), model::kFileOk);
    EXPECT_EQ(back.proj[0].usecalc, (std::array<int, 3>{1, 1, 2}));
    std::remove(path.c_str());
}

// Where each species' f' and f'' came from survives a workspace file; a
// project with none of them known writes no entry for them, so its bytes stay
// those of a file written before the entry existed.
TEST(Extension, SpeciesSourcesComeBackWithTheirProjects) {
    model::workspace w;
    sample::full_project(w, 0, 2);
    sample::full_project(w, 1, 2);
    // Written before any source is set, this is the size a file has without the species entry.
    model::byte_writer plain;
    ASSERT_EQ(model::write_workspace(plain, w), model::kFileOk);
    model::set_species_source(w.proj[0], 0, {true, 17.4454});
    model::set_species_source(w.proj[0], 1, {false, 0.0});
    // Project 1's species 0 is never set, so it must read back as no source at all.
    model::set_species_source(w.proj[1], 1, {true, 60.0699});
    model::byte_writer out;
    ASSERT_EQ(model::write_workspace(out, w), model::kFileOk);
    EXPECT_GT(out.data().size(), plain.data().size());
    model::workspace back;
    model::byte_reader in(out.data());
    ASSERT_EQ(model::read_workspace(in, back), model::kFileOk);
    ASSERT_EQ(back.nprojects(), 2);
    const std::optional<model::anomalous_source> expected[2][2] = {
        {model::anomalous_source{true, 17.4454}, model::anomalous_source{false, 0.0}},
        {std::nullopt, model::anomalous_source{true, 60.0699}}};
    for (int p = 0; p < 2; ++p)
        for (int j = 0; j < 2; ++j) {
            const auto s = model::species_source(back.proj[p], j);
            ASSERT_EQ(s.has_value(), expected[p][j].has_value()) << p << "," << j;
            if (s) {
                EXPECT_EQ(s->from_tables, expected[p][j]->from_tables) << p << "," << j;
                EXPECT_EQ(s->energy, expected[p][j]->energy) << p << "," << j;
            }
        }

    // The older bytes read without error and leave every species without a source.
    model::workspace none;
    model::byte_reader shorter(plain.data());
    ASSERT_EQ(model::read_workspace(shorter, none), model::kFileOk);
    EXPECT_FALSE(model::species_source(none.proj[0], 0));
}

// How quol-batch made a project: kept through a save and an open (in a
// workspace too), written only when there is some (a project of the desktop
// program writes the block as before), and dropped once the project changes.
TEST(Extension, TheProvenanceOfAProjectStaysUntilItChanges) {
    model::workspace w;
    sample::full_project(w, 1, 2);
    sample::full_project(w, 1, 2);
    // Only project 1 has a provenance in the plain file; project 0 gets the same text before the
    // second write, so the two files differ by exactly one entry.
    const std::string made = "# quol-batch (QUOL 2.0)\n# input: 'Å.xy' sha256 00ff\n# options: --dr 0.01 Å.xy\n";
    w.proj[1].provenance = made;
    model::byte_writer plain, kept;
    ASSERT_EQ(model::write_workspace(plain, w), model::kFileOk);
    w.proj[0].provenance = made;
    ASSERT_EQ(model::write_workspace(kept, w), model::kFileOk);
    // Worked size: the key "provenance" (4 + 10), the project number (4), the value's byte count
    // (4), then the string inside the value as its length (4) and its bytes.
    EXPECT_EQ(kept.data().size(), plain.data().size() + 4 + 10 + 4 + 4 + 4 + made.size())
        << "one entry more: key, project, value count and the string";
    model::workspace back;
    model::byte_reader in(plain.data());
    ASSERT_EQ(model::read_workspace(in, back), model::kFileOk);
    ASSERT_EQ(back.nprojects(), 2);
    EXPECT_EQ(back.proj[0].provenance, "");
    EXPECT_EQ(back.proj[1].provenance, made);
    // Marking the project as unchanged keeps the text; marking it changed clears it.
    model::set_changed(back, 1, false);
    EXPECT_EQ(back.proj[1].provenance, made) << "saved or opened";
    model::set_changed(back, 1, true);
    EXPECT_EQ(back.proj[1].provenance, "");
}

// What each µt was computed from comes back with its project; the report
// names it only while the µt is the one computed, and a damaged record
// (a negative size) is left out.
TEST(Extension, AbsorptionInputsComeBackAndNameTheirMuT) {
    model::workspace w;
    sample::full_project(w, 0, 2);
    model::project& p = w.proj[0];
    p.exp_prop[model::kExpGeometry] = 3;
    p.exp_prop[model::kExpMuSample] = 0.826077;
    p.exp_prop[model::kExpMuCell] = 0.0173;
    // The fields are µt, size in mm, packing fraction, formula and density, as the report strings
    // below show.
    p.sample_absorption = {0.826077, 0.5, 0.6, "", 0.0};
    p.cell_absorption = {0.0173, 0.2, 1.0, "C", 1.5};
    model::byte_writer out;
    ASSERT_EQ(model::write_workspace(out, w), model::kFileOk);
    model::workspace back;
    model::byte_reader in(out.data());
    ASSERT_EQ(model::read_workspace(in, back), model::kFileOk);
    model::project& b = back.proj[0];
    EXPECT_EQ(model::sample_absorption_text(b), "from the X-ray tables: capillary radius 0.5 mm, packing fraction 0.6");
    EXPECT_EQ(model::cell_absorption_text(b), "from the X-ray tables: C, 1.5 g/cm³, 0.2 mm");
    // The sample text appears only while the stored µt equals the one in exp_prop; the cell's
    // record is left alone and still names its µt.
    b.exp_prop[model::kExpMuSample] = 0.9;  // typed since
    EXPECT_EQ(model::sample_absorption_text(b), "");
    EXPECT_EQ(model::cell_absorption_text(b), "from the X-ray tables: C, 1.5 g/cm³, 0.2 mm");

    // The writer keeps the negative size; the reader drops only that record, and the cell's record
    // still comes back.
    p.sample_absorption.size_mm = -1.0;
    model::byte_writer damaged;
    ASSERT_EQ(model::write_workspace(damaged, w), model::kFileOk);
    model::workspace left;
    model::byte_reader again(damaged.data());
    ASSERT_EQ(model::read_workspace(again, left), model::kFileOk);
    EXPECT_EQ(model::sample_absorption_text(left.proj[0]), "");
    EXPECT_EQ(model::cell_absorption_text(left.proj[0]), "from the X-ray tables: C, 1.5 g/cm³, 0.2 mm");
}
