// Damaged and hostile files: values outside their tables, numbers that are
// not finite, paths that name no regular file, memory that runs out while a
// file is read, and XML documents built to make the parser slow.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "../support/damaged_fields.h"
#include "model/fieldchecks.h"
#include "model/projectfile.h"
#include "model/xmlfile.h"
#include "sample_project.h"

namespace {

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quol-hostile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

    // The sample project with `damage` applied, as a project file and as a
    // workspace file.
    std::pair<std::string, std::string> write(const std::function<void(model::project&)>& damage) {
        model::workspace w;
        sample::full_project(w, 0, 4);
        damage(w.proj[0]);
        model::byte_writer project, space;
        EXPECT_EQ(model::save_project(project, w, 0, 0), model::kFileOk);
        EXPECT_EQ(model::write_workspace(space, w), model::kFileOk);
        const std::string nqp = dir_ + "/d.nqp", nqw = dir_ + "/d.nqw";
        EXPECT_EQ(model::replace_file(nqp, project.data()), 0);
        EXPECT_EQ(model::replace_file(nqw, space.data()), 0);
        return {nqp, nqw};
    }

    std::string dir_;
};

}  // namespace

TEST_F(HostileFiles, EveryFlagAndChoiceOutsideItsTableIsADamagedFile) {
    for (const damaged::field_case& c : damaged::cases()) {
        SCOPED_TRACE(c.problem());
        const auto [nqp, nqw] = write([&](model::project& p) { c.set(p, c.value); });
        model::workspace w;
        EXPECT_EQ(model::open_save(w, 0, 0, nqp), model::kCurveError);
        EXPECT_EQ(w.read_problem, c.problem());
        EXPECT_EQ(w.nprojects(), 0);
        model::workspace s;
        EXPECT_EQ(model::open_save_workspace(s, 0, nqw), model::kCurveError);
        EXPECT_EQ(s.read_problem, c.problem());
        EXPECT_EQ(s.nprojects(), 0);
    }
}

// The ends of each table are values the program writes: they read.
TEST_F(HostileFiles, TheEndsOfEveryTableRead) {
    const std::vector<damaged::field_case> cases = damaged::cases();
    // Three cases a field: one below its table, one above it, 2^28.
    for (std::size_t i = 0; i + 2 < cases.size(); i += 3) {
        const damaged::field_case& c = cases[i];
        if (c.field == "run flag") continue;  // 0 goes with curve tables of none
        for (int v : {cases[i].value + 1, cases[i + 1].value - 1}) {
            // Without a data format the sample's corrected data has no
            // abscissa in common with the S(q) curve it shows.
            if (c.field == "data format" && v == -1) continue;
            SCOPED_TRACE(c.field + " = " + std::to_string(v));
            const auto [nqp, nqw] = write([&](model::project& p) { c.set(p, v); });
            model::workspace w;
            EXPECT_EQ(model::open_save(w, 0, 0, nqp), model::kFileOk) << w.read_problem;
        }
    }
    // An experiment list with nothing chosen, as new projects and older files hold it.
    for (double none : {model::kUnsetValue, 0.0}) {
        const auto [nqp, nqw] = write([&](model::project& p) { p.exp_prop[12] = none; });
        model::workspace w;
        EXPECT_EQ(model::open_save(w, 0, 0, nqp), model::kFileOk) << w.read_problem;
    }
}

TEST_F(HostileFiles, NumbersThatAreNotFiniteAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(model::project&)> damage;
        std::string problem;
    };
    const Case cases[] = {
        {"species Z", [&](model::project& p) { p.spec_prop[0][1] = nan; },
         "a species value is not a finite number"},
        {"form factor", [&](model::project& p) { p.spec_prop[9][0] = -inf; },
         "a species value is not a finite number"},
        {"wavelength", [&](model::project& p) { p.exp_prop[0] = inf; },
         "setting 0 is not a finite number"},
        {"geometry", [&](model::project& p) { p.exp_prop[12] = 1.5; },
         "geometry holds 1.5, outside its table"},
    };
    for (const Case& c : cases) {
        const auto [nqp, nqw] = write(c.damage);
        model::workspace w;
        EXPECT_EQ(model::open_save(w, 0, 0, nqp), model::kCurveError) << c.what;
        EXPECT_EQ(w.read_problem, c.problem) << c.what;
    }
    // A project never run holds no curve tables.
    model::project fresh = model::new_project(model::project_id{0}, "P");
    EXPECT_EQ(model::damaged_settings(fresh), "");
    fresh.numc[2] = 2;
    EXPECT_EQ(model::damaged_settings(fresh), "curve count holds 2, outside its table");
}

// A named pipe would block a reader until a writer comes, a device never
// ends: only regular files are opened, and at once.
TEST_F(HostileFiles, OnlyRegularFilesAreRead) {
    const std::string fifo = dir_ + "/pipe.nqp", link = dir_ + "/zero.nqw";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
    for (const std::string& path : {fifo, link, dir_, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        std::string bytes = "left over";
        EXPECT_EQ(model::read_whole_file(path, bytes), EINVAL);
        EXPECT_EQ(bytes, "");
        model::workspace w;
        EXPECT_EQ(model::open_save(w, 0, 0, path), model::kFieldError);
        EXPECT_EQ(model::open_save_workspace(w, 0, path), model::kFieldError);
        EXPECT_EQ(w.nprojects(), 0);
        model::project p = model::new_project(model::project_id{0}, "P");
        EXPECT_EQ(model::check_xml(path, p).code, model::kXmlUnreadable);
    }
    const std::string small = dir_ + "/small";
    ASSERT_EQ(model::save_file_atomically(small, "12345"), 0);
    std::string bytes;
    EXPECT_EQ(model::read_whole_file(small, bytes, 5), 0);
    EXPECT_EQ(bytes, "12345");
    EXPECT_EQ(model::read_whole_file(small, bytes, 4), EFBIG);
    EXPECT_EQ(bytes, "");
}

#if !defined(__SANITIZE_ADDRESS__)
// A project too large for the memory left: the read fails with its own
// code, the half-read project is removed, and a small file still opens. The
// address space is limited in a child process.
TEST_F(HostileFiles, MemoryRunningOutWhileReadingIsReported) {
    const std::string large = dir_ + "/large.nqp", small = dir_ + "/small.nqp";
    const auto [nqp, nqw] = write([](model::project&) {});
    ASSERT_EQ(rename(nqp.c_str(), small.c_str()), 0);
    // Each step in a child of its own, so that this process's heap stays
    // small and the limit below is what the reader has.
    const auto in_child = [](const std::function<int()>& step) {
        const pid_t child = fork();
        if (child == 0) _exit(step());
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    };
    ASSERT_EQ(in_child([&] {
                  model::workspace big;
                  sample::full_project(big, 1, 4);
                  sample::store(big, 3, 1, 2000000);  // 32 MB of points
                  model::byte_writer out;
                  model::save_project(out, big, 0, 0);
                  return model::replace_file(large, out.data());
              }),
              0);
    EXPECT_EQ(in_child([&] {
                  long pages = 0;
                  FILE* statm = std::fopen("/proc/self/statm", "r");
                  if (!statm || std::fscanf(statm, "%ld", &pages) != 1) return 10;
                  std::fclose(statm);
                  // Room for the file's bytes, not for its points as well.
                  const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (48 << 20);
                  const rlimit r{limit, limit};
                  if (setrlimit(RLIMIT_AS, &r) != 0) return 11;
                  model::workspace w;
                  const int code = model::open_save(w, 0, 0, large);
                  if (code != model::kMemoryError) return 20 + code;
                  if (w.nprojects() != 0) return 13;
                  if (model::open_save_workspace(w, 0, large) == model::kFileOk) return 14;
                  return model::open_save(w, 0, 0, small) == model::kFileOk && w.nprojects() == 1 ? 0 : 15;
              }),
              0);
}
#endif

namespace {

std::string element_with_attributes(int n, const std::string& value = "v") {
    std::string e = "<a";
    for (int i = 0; i < n; ++i) e += " a" + std::to_string(i) + "=\"" + value + "\"";
    return e + "/>";
}

std::string elements(int n) {
    std::string doc = "<quol-xml>";
    for (int i = 1; i < n; ++i) doc += "<b/>";
    return doc + "</quol-xml>";
}

}  // namespace

// The parser checks each attribute of a tag against the others: the
// pre-pass bounds the attributes of a tag and the number of elements before
// it runs. Counted as written, whatever is inside quotes, comments, CDATA
// sections and processing instructions.
TEST(XmlBounds, AttributesAndElementsAreCountedBeforeParsing) {
    const std::string lots_of_tags(3000, '<');
    const std::string hidden = "<x " + std::string(200, '=') + ">";
    struct Case {
        std::string what, doc;
        bool within;
    };
    const Case cases[] = {
        {"64 attributes", "<r>" + element_with_attributes(64) + "</r>", true},
        {"65 attributes", "<r>" + element_with_attributes(65) + "</r>", false},
        {"25,000 attributes", element_with_attributes(25000), false},
        {"'=' and '>' inside values", element_with_attributes(60, "x=y>z=w") , true},
        {"quotes of the other kind inside values",
         "<a b='\"=\"=\"' c=\"'='='\"" + std::string(" d=\"1\"") + "/>", true},
        {"100,000 elements", elements(100000), true},
        {"100,001 elements", elements(100001), false},
        {"tags inside a comment", "<r><!--" + hidden + lots_of_tags + "--></r>", true},
        {"tags inside CDATA", "<r><![CDATA[" + hidden + "]]></r>", true},
        {"inside a processing instruction", "<?pi " + hidden + "?><r/>", true},
        {"end tags are not elements", std::string("<r>") + "</r></r></r>", true},
    };
    for (const Case& c : cases) EXPECT_EQ(model::xml_within_bounds(c.doc), c.within) << c.what;
    model::project p = model::new_project(model::project_id{0}, "P");
    EXPECT_EQ(model::read_xml("<quol-xml>" + element_with_attributes(100000) + "</quol-xml>", p).code,
              model::kXmlUnreadable);
    EXPECT_EQ(model::read_xml(elements(100001), p).code, model::kXmlUnreadable);
    EXPECT_EQ(model::read_xml(elements(100000), p).code, model::kXmlIncomplete)
        << "parsed, then found without its sections";
}

// Every document the program writes is within the bounds.
TEST(XmlBounds, WrittenDocumentsRead) {
    model::workspace w;
    sample::full_project(w, 0, 2);
    model::project& p = w.proj[0];
    model::set_species(p, 10);
    for (int j = 0; j < 10; ++j) {
        p.spec_prop[0][j] = 1 + 9 * j;
        p.spec_prop[1][j] = 0.1;
    }
    model::name_species(p);
    const std::string doc = model::xml_document(p).value();
    EXPECT_TRUE(model::xml_within_bounds(doc));
    model::project back = model::new_project(model::project_id{1}, "Back");
    EXPECT_EQ(model::read_xml(doc, back).code, model::kXmlOk);
    EXPECT_EQ(back.nspec, 10);
}
