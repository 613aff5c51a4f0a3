// Every result code of the readers, provoked by damaged files; no count or
// length is trusted before the bytes are there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "model/projectfile.h"
#include "sample_project.h"

namespace {

// Offsets in a file of the sample project (2θ data, 3 points per curve).
constexpr size_t kName = 29;                // name count
struct layout {
    std::string bytes;
    size_t fixed;      // first byte of the fixed block
    size_t files;      // first file name count
    size_t curves;     // curve count
};

layout sample_file() {
    model::workspace w;
    sample::full_project(w, 0, 3);
    w.proj[0].name = "P";
    model::byte_writer out;
    model::save_project(out, w, 0, 0);
    layout l{out.data(), kName + 4 + 1, 0, 0};
    l.files = l.fixed + 392;
    // silica.dat (4 + 10), absent, absent, "" (4), absent, absent
    l.curves = l.files + 14 + 4 + 4 + 4 + 4 + 4 + 15 * 2 * 8;
    return l;
}

void put_i32(std::string& s, size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

int read_project(const std::string& bytes) {
    model::workspace w;
    const int p = model::init_project(w);
    model::byte_reader in(bytes);
    std::vector<model::stored_set> sets;
    int code = model::open_project(in, w, 0, p, sets);
    if (code == model::kFileOk) code = model::place_extra_sets(w, sets);
    return code;
}

struct damage {
    const char* name;
    std::function<void(std::string&, const layout&)> apply;
    int code;
};

class ProjectCodes : public ::testing::TestWithParam<damage> {};

// Offset of the first curve record: after the curve count.
size_t first_curve(const layout& l) { return l.curves + 4; }

}  // namespace

TEST(ProjectFileCodes, SampleLayoutIsWhereTheTableSaysItIs) {
    const layout l = sample_file();
    std::int32_t count;
    std::memcpy(&count, l.bytes.data() + l.curves, 4);
    EXPECT_EQ(count, 13);
    EXPECT_EQ(read_project(l.bytes), model::kFileOk);
}

TEST_P(ProjectCodes, DamagedFileGivesItsCode) {
    const layout l = sample_file();
    std::string bytes = l.bytes;
    GetParam().apply(bytes, l);
    EXPECT_EQ(read_project(bytes), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, ProjectCodes,
    ::testing::Values(
        damage{"Empty", [](std::string& s, const layout&) { s.clear(); }, 1},
        damage{"HeaderCountPastTheEnd", [](std::string& s, const layout&) { put_i32(s, 0, 0x7FFFFFFF); }, 1},
        damage{"NegativeHeaderCount", [](std::string& s, const layout&) { put_i32(s, 0, -1); }, 1},
        damage{"NegativeNameLength", [](std::string& s, const layout&) { put_i32(s, kName, -5); }, 1},
        damage{"NameLongerThanTheFile",
               [](std::string& s, const layout&) { put_i32(s, kName, 0x7FFFFFF0); }, 1},
        damage{"TruncatedFixedBlock", [](std::string& s, const layout& l) { s.resize(l.fixed + 100); }, 1},
        damage{"ElevenSpecies", [](std::string& s, const layout& l) { put_i32(s, l.fixed + 12, 11); }, 1},
        damage{"NegativeSpeciesCount", [](std::string& s, const layout& l) { put_i32(s, l.fixed + 12, -2); }, 1},
        damage{"FileNameLongerThanTheFile",
               [](std::string& s, const layout& l) { put_i32(s, l.files, 1 << 30); }, 1},
        damage{"TruncatedSpecies", [](std::string& s, const layout& l) { s.resize(l.curves - 8); }, 1},
        damage{"NoCurveCount", [](std::string& s, const layout& l) { s.resize(l.curves); }, 1},
        damage{"CurveCountOfTwoToThe31",
               [](std::string& s, const layout& l) { put_i32(s, l.curves, INT32_MIN); }, 5},
        damage{"MoreCurvesThanACalculationHas",
               [](std::string& s, const layout& l) { put_i32(s, l.curves, 14); }, 5},
        damage{"CurveCountBeyondTheBytes",
               [](std::string& s, const layout& l) { s.resize(first_curve(l) + 40); }, 5},
        damage{"CalculationFour", [](std::string& s, const layout& l) { put_i32(s, first_curve(l), 4); }, 5},
        damage{"CurveIdPastItsCalculation",
               [](std::string& s, const layout& l) { put_i32(s, first_curve(l) + 4, 4); }, 5},
        damage{"NegativePointCount",
               [](std::string& s, const layout& l) { put_i32(s, first_curve(l) + 12, -3); }, 5},
        damage{"NoPoints", [](std::string& s, const layout& l) { put_i32(s, first_curve(l) + 12, 0); }, 5},
        damage{"PointCountOfTwoToThe31Minus1",
               [](std::string& s, const layout& l) { put_i32(s, first_curve(l) + 12, 0x7FFFFFFF); }, 5},
        damage{"TruncatedCurve", [](std::string& s, const layout&) { s.resize(s.size() - 3); }, 5}),
    [](const ::testing::TestParamInfo<damage>& info) { return std::string(info.param.name); });

// Damage inside a style block, found by the bytes the styled curve writes.
TEST(ProjectFileCodes, ExtraSetsThatMatchNoEntryOrCannotBeThere) {
    model::workspace w;
    const int p = model::init_project(w);
    sample::apply_settings(w.proj[p], 0);
    // Only G(r), styled, showing g(r) (3, 2) of its own project.
    sample::store(w, 3, 1, 1);
    sample::style(w, sample::at(p, 3, 1), {sample::at(p, 3, 2)});
    model::byte_writer out;
    model::save_project(out, w, p, 0);
    const std::string good = out.data();
    ASSERT_EQ(read_project(good), model::kFileOk);
    // The extra set: count, curve id, calculation id, 44 bytes of style,
    // then the saved-file flag and the file name.
    const size_t tail = 4 + 4 + 4 + 44 + 4 + 4 + std::string("/tmp/out.dat").size();
    const size_t count = good.size() - tail;
    std::int32_t n;
    std::memcpy(&n, good.data() + count, 4);
    ASSERT_EQ(n, 1);

    std::string q_curve = good;
    put_i32(q_curve, count + 4, 0);  // curve 0 of g(r) is in q: not in an r-space plot
    EXPECT_EQ(read_project(q_curve), 5);
    std::string past = good;
    put_i32(past, count + 4, 4);
    EXPECT_EQ(read_project(past), 5);
    std::string huge = good;
    put_i32(huge, count, 0x40000000);
    EXPECT_EQ(read_project(huge), 5);
    std::string negative = good;
    put_i32(negative, count, -1);
    EXPECT_EQ(read_project(negative), 5);
    std::string cfile = good;
    put_i32(cfile, good.size() - 16, -7);
    EXPECT_EQ(read_project(cfile), 5) << "a negative length of the saved-file name";
}

TEST(WorkspaceCodes, CountsAndProjects) {
    model::workspace w;
    sample::full_project(w, 0, 2);
    sample::full_project(w, 1, 2);
    sample::style(w, sample::at(0, 1, 0), {sample::at(1, 1, 1)});
    model::byte_writer out;
    model::write_workspace(out, w);
    const std::string good = out.data();
    const auto read = [](const std::string& bytes, int expected_projects) {
        model::workspace back;
        model::byte_reader in(bytes);
        const int code = model::read_workspace(in, back);
        EXPECT_EQ(back.nprojects(), expected_projects);
        return code;
    };
    EXPECT_EQ(read(good, 2), 0);
    std::string none = good;
    put_i32(none, 31, 0);
    EXPECT_EQ(read(none, 0), -1);
    std::string negative = good;
    put_i32(negative, 31, -4);
    EXPECT_EQ(read(negative, 0), -1);
    std::string huge = good;
    put_i32(huge, 31, INT32_MIN + 1);
    EXPECT_EQ(read(huge, 0), -1);
    std::string many = good;
    put_i32(many, 31, 0x7FFFFFFF);
    EXPECT_EQ(read(many, 0), 1);
    EXPECT_EQ(read(good.substr(0, 20), 0), 1);
    // The second project cut short: the first stays, without the set that
    // names the second.
    model::workspace back;
    model::byte_reader in(std::string_view(good).substr(0, good.size() - 100));
    EXPECT_EQ(model::read_workspace(in, back), 5);
    ASSERT_EQ(back.nprojects(), 1);
    EXPECT_EQ(back.proj[0].curves[1][0].extras_shown, 0);
    // A curve record of the first project that claims to be of the second.
    std::string other = good;
    // Header 31, count 4, formats 8; the first project's header 29, name 17
    // ("Project N° 0"), fixed block 392, file names 34, species 240, count 4.
    const size_t first_curve = 43 + 29 + 17 + 392 + 34 + 240 + 4;
    ASSERT_EQ(other.substr(first_curve, 12), std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12));
    put_i32(other, first_curve, 1);
    EXPECT_EQ(read(other, 0), 5);
}

TEST(FileCodes, MissingFilesAndFolders) {
    model::workspace w;
    EXPECT_EQ(model::open_save(w, 0, 0, "/nonexistent/x.nqp"), 1);
    EXPECT_EQ(w.nprojects(), 0) << "the half-read project is removed";
    EXPECT_EQ(model::open_save_workspace(w, 0, "/nonexistent/x.nqw"), 1);
    EXPECT_EQ(model::open_save_workspace(w, 1, "/tmp/x.nqw"), -1) << "an empty workspace";
    model::init_project(w);
    EXPECT_EQ(model::open_save(w, 1, 0, "/nonexistent/x.nqp"), 1);
    EXPECT_EQ(model::open_save(w, 1, 3, "/tmp/x.nqp"), 1) << "no such project";
    EXPECT_EQ(model::open_save_workspace(w, 1, "/nonexistent/x.nqw"), 1);
}
