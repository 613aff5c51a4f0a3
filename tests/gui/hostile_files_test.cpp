// Damaged and hostile files opened by the desktop program, from the command
// line and the menus: an error dialog each time, and the program goes on.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>

#include "../model/sample_project.h"
#include "../support/damaged_fields.h"
#include "../support/file_contents.h"
#include "analysis_fixture.h"
#include "model/projectfile.h"
#include "model/savefile.h"
#include "project/files.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/workspace.h"
#include "shell/cli.h"
#include "shell/startup.h"
#include "base/widgets.h"

namespace {

void open_from_command_line(const std::string& path) {
    const char* argv[] = {"quol", path.c_str()};
    open_command_line_file(classify_command_line(2, argv));
}

}  // namespace

class HostileFilesTest : public AnalysisTest {
protected:
    // The sample project with `damage` applied, as a project file and as a
    // workspace file in the test's folder.
    std::pair<std::string, std::string> write(const std::function<void(model::project&)>& damage) {
        model::workspace w;
        sample::full_project(w, 0, 3);
        damage(w.proj[0]);
        model::byte_writer project, space;
        EXPECT_EQ(model::save_project(project, w, 0, 0), model::kFileOk);
        EXPECT_EQ(model::write_workspace(space, w), model::kFileOk);
        const std::string nqp = folder_ + "/d.nqp", nqw = folder_ + "/d.nqw";
        EXPECT_EQ(model::replace_file(nqp, project.data()), 0);
        EXPECT_EQ(model::replace_file(nqw, space.data()), 0);
        return {nqp, nqw};
    }

    // After a refused file: one error, no project, and the program in use.
    void expect_refused_and_alive(const std::string& message) {
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].type, MessageType::error);
        EXPECT_EQ(seam_.messages[0].text.rfind(message, 0), 0u) << seam_.messages[0].text;
        EXPECT_EQ(nprojects(), 0);
        new_project();
        EXPECT_EQ(nprojects(), 1);
        on_close_workspace(nullptr, GINT_TO_POINTER(0));
        seam_.messages.clear();
    }
};

// Every flag and choice outside its table (a run flag of 2 made curve tables
// the reader had not made; a data format of 2 made the format list's
// handler call itself), as a project and as a workspace.
TEST_F(HostileFilesTest, DamagedFieldsShowAnErrorAndTheProgramGoesOn) {
    for (const damaged::field_case& c : damaged::cases()) {
        SCOPED_TRACE(c.problem());
        const auto [nqp, nqw] = write([&](model::project& p) { c.set(p, c.value); });
        open_from_command_line(nqp);
        expect_refused_and_alive("Impossible to open project file: \n" + nqp + "\nError code: 5\n" +
                                 c.problem() + "\n");
        open_from_command_line(nqw);
        expect_refused_and_alive("Error while reading workspace file\n" + nqw + "\nError code: 5\n" +
                                 c.problem() + "\n");
    }
    const auto [nqp, nqw] = write([](model::project& p) {
        p.spec_prop[0][0] = std::numeric_limits<double>::quiet_NaN();
    });
    open_from_command_line(nqp);
    expect_refused_and_alive("Impossible to open project file: \n" + nqp +
                             "\nError code: 5\na species value is not a finite number\n");
}

// The format list shows no choice for a format it does not hold, without its
// handler calling itself.
TEST_F(HostileFilesTest, AFormatOutsideTheListSelectsNothing) {
    new_project();
    for (int format : {2, -7, 1 << 28}) {
        active().params[0] = format;
        active_project_changed(ws.activep);
        EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("formatbox"))), -1);
        EXPECT_EQ(active().params[0], format) << "nothing is chosen for the user";
    }
    user_choose("formatbox", 1);
    EXPECT_EQ(active().params[0], 1);
}

// A named pipe, a link to a device and a folder are not opened, whatever
// their name says: neither from the command line nor from the menu.
TEST_F(HostileFilesTest, OnlyRegularFilesAreOpened) {
    for (const char* name : {"pipe.nqp", "pipe.nqw", "pipe.qpf"})
        ASSERT_EQ(mkfifo((folder_ + "/" + name).c_str(), 0600), 0);
    for (const char* name : {"zero.nqp", "zero.nqw", "zero.qpf"})
        ASSERT_EQ(symlink("/dev/zero", (folder_ + "/" + name).c_str()), 0);
    ASSERT_EQ(mkdir((folder_ + "/folder.nqp").c_str(), 0700), 0);
    for (const char* name : {"pipe", "zero"}) {
        const std::string base = folder_ + "/" + name;
        open_from_command_line(base + ".nqp");
        expect_refused_and_alive("Impossible to open project file: \n" + base + ".nqp\nError code: 1\n");
        open_from_command_line(base + ".nqw");
        expect_refused_and_alive("Error while reading workspace file\n" + base + ".nqw\nError code: 1\n");
        open_from_command_line(base + ".qpf");
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].type, MessageType::error);
        seam_.messages.clear();
        on_close_workspace(nullptr, GINT_TO_POINTER(0));
    }
    for (const char* name : {"pipe.nqp", "zero.nqp", "folder.nqp"}) {
        seam_.files.push_back(FileChoice{folder_ + "/" + name, 0});
        on_open_save_activate(nullptr, GINT_TO_POINTER(kOpenProject));
        expect_refused_and_alive("Impossible to open project file: \n" + folder_ + "/" + name +
                                 "\nError code: 1\n");
    }
}

// Saves refuse a file the user protected against writing, with the file
// error; through a link whose file does not exist yet, that file is made.
TEST_F(HostileFilesTest, SavesRefuseProtectedFilesAndFollowDanglingLinks) {
    new_project();
    const std::string kept = folder_ + "/kept.nqp";
    ASSERT_EQ(model::replace_file(kept, "protected"), 0);
    ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
    seam_.files.push_back(FileChoice{kept, 0});
    on_save_as_activate(nullptr, GINT_TO_POINTER(kSaveProject));
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].text.rfind("Impossible to save project file:\n" + kept + "\nError code: 1\n", 0), 0u);
    EXPECT_EQ(file_contents(kept), "protected");
    seam_.messages.clear();

    const std::string link = folder_ + "/current.nqp";
    ASSERT_EQ(symlink("archive.nqp", link.c_str()), 0);
    seam_.files.push_back(FileChoice{link, 0});
    on_save_as_activate(nullptr, GINT_TO_POINTER(kSaveProject));
    EXPECT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    model::workspace back;
    EXPECT_EQ(model::open_save(back, 0, 0, folder_ + "/archive.nqp"), model::kFileOk);
}

#if !defined(__SANITIZE_ADDRESS__)
// A project larger than the memory left: the three-line error, and the
// program goes on. The address space is limited in a child process that
// does not draw.
TEST_F(HostileFilesTest, MemoryRunningOutWhileOpeningIsReported) {
    const std::string large = folder_ + "/large.nqp";
    const auto [small, nqw] = write([](model::project&) {});
    const pid_t writer = fork();
    if (writer == 0) {
        model::workspace big;
        sample::full_project(big, 1, 4);
        sample::store(big, 3, 1, 2000000);  // 32 MB of points
        model::byte_writer out;
        model::save_project(out, big, 0, 0);
        _exit(model::replace_file(large, out.data()));
    }
    int status = -1;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const pid_t child = fork();
    if (child == 0) {
        long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1) _exit(10);
        std::fclose(statm);
        const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (48 << 20);
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_AS, &r) != 0) _exit(11);
        if (open_project_file(large) != model::kMemoryError || nprojects() != 0) _exit(12);
        if (seam_.messages.size() != 1 ||
            seam_.messages[0].text.find("Impossible to allocate memory") != 0 ||
            seam_.messages[0].text.find("Subroutine: open_save") == std::string::npos)
            _exit(13);
        _exit(open_project_file(small) == model::kFileOk && nprojects() == 1 ? 0 : 14);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif
