// The desktop program's project Save, again and again, for the kill-and-check
// loop: quol-save-loop PROJECT TARGET
// Builds the interface and opens PROJECT as the program does, saves it
// through the project menu's Save under two names into TARGET.a and TARGET.b
// (the two contents TARGET may hold), prints "ready", then saves it to
// TARGET under the two names in turn until it is killed.
#include <cstdio>
#include <string>

#include "project/files.h"
#include "project/project.h"
#include "base/paths.h"
#include "shell/startup.h"

namespace {

const char* const kNames[2] = {"Version A", "Version B, a little longer"};

void save_as(const std::string& path, int version) {
    active().name = kNames[version];
    active().path = path;
    active().newproj = 0;
    on_open_save_activate(nullptr, GINT_TO_POINTER(kSaveProject));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quol-save-loop PROJECT TARGET\n");
        return 2;
    }
    const std::string project = argv[1], target = argv[2];
    init_paths(QUOL_BINARY_DIR);
    start_toolkit(&argc, &argv);
    if (!start_interface() || open_project_file(project) != 0) return 3;
    save_as(target + ".a", 0);
    save_as(target + ".b", 1);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int version = 0;; version = 1 - version) save_as(target, version);
}
