/*
 * Holds every resource path in globals that stay empty until init_paths fills them. At start-up,
 * program_path finds the executable, installation_dir_of turns that into the installation
 * directory, and init_paths receives it. Each path is that directory joined with a fixed relative
 * name by g_build_filename.
 */
#include "base/paths.h"

#include <glib.h>

#include "model/pathnames.h"

std::string PACKAGE_LOCALE_DIR, PACKAGE_XML_FILE, PACKAGE_LOGO;
std::string PACKAGE_PNG, PACKAGE_PDF, PACKAGE_SVG, PACKAGE_VOID, PACKAGE_EDIT;
std::string PACKAGE_P, PACKAGE_M, PACKAGE_GR, PACKAGE_SQ;
std::string PACKAGE_PRO, PACKAGE_SET, PACKAGE_RUN, PACKAGE_QUOL, IMG_PIX;

const char* const dfi[2] = {"rb", "wb"};

namespace {

// Takes ownership of a GLib-allocated string and frees it; a null one becomes empty.
std::string take(gchar* s) {
    std::string r = s ? s : "";
    g_free(s);
    return r;
}

// With b null, g_build_filename stops after a, so a single component works too.
std::string below(const std::string& dir, const char* a, const char* b = nullptr) {
    return take(g_build_filename(dir.c_str(), a, b, nullptr));
}

}  // namespace

std::string program_path(const char* argv0) {
    // Where this link cannot be read, the PATH search follows.
    std::string exe = take(g_file_read_link("/proc/self/exe", nullptr));
    if (!exe.empty()) return exe;
    exe = take(g_find_program_in_path(argv0 ? argv0 : "quol"));
    return exe.empty() ? (argv0 ? argv0 : "") : exe;
}

std::string installation_dir_of(const std::string& path) {
    const std::string dir = model::folder_of(path);
    // Example: /usr/local/bin/quol gives /usr/local/bin, which is named bin, so the result is
    // /usr/local.
    if (model::base_name(dir) == "bin") return model::folder_of(dir);
    return dir;
}

void init_paths(const std::string& dir) {
    PACKAGE_LOCALE_DIR = below(dir, "locale");
    PACKAGE_XML_FILE = below(dir, "quol.gui");
    PACKAGE_LOGO = below(dir, "pixmaps", "logo.png");
    PACKAGE_PNG = below(dir, "pixmaps", "png.png");
    PACKAGE_PDF = below(dir, "pixmaps", "pdf.png");
    PACKAGE_SVG = below(dir, "pixmaps", "svg.png");
    PACKAGE_VOID = below(dir, "pixmaps", "void.png");
    PACKAGE_EDIT = below(dir, "pixmaps", "cedit.png");
    PACKAGE_P = below(dir, "pixmaps", "plus.png");
    PACKAGE_M = below(dir, "pixmaps", "times.png");
    PACKAGE_GR = below(dir, "pixmaps", "gr.png");
    PACKAGE_SQ = below(dir, "pixmaps", "sq.png");
    PACKAGE_PRO = below(dir, "pixmaps", "prop.png");
    PACKAGE_SET = below(dir, "pixmaps", "settings.png");
    PACKAGE_RUN = below(dir, "pixmaps", "run.png");
    PACKAGE_QUOL = below(dir, "pixmaps", "logo-vs.png");
    IMG_PIX = below(dir, "pixmaps", "img.png");
}
