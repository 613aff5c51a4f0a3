/*
 * Decides from the arguments whether to print help, print the version, or start the interface,
 * possibly with a file of a known kind to open. One argument is a help or version switch, or a
 * file classified by its last three letters. Two arguments are an option naming the kind, followed
 * by the file. Any other count starts the interface with no file.
 */
#include "shell/cli.h"

#include <glib.h>

#include <cstdio>
#include <cstring>

#include "model/version.h"

namespace {

int ends_with_letters(const char* name, const char* letters) {
    if (!name) return 0;
    const std::size_t n = std::strlen(name);
    // Names shorter than three characters never match; e.g. "run.QPF" matches "qpf", and so does
    // "xqpf".
    return n >= 3 && g_ascii_strcasecmp(name + n - 3, letters) == 0 ? 1 : 0;
}

FileKind kind_of_name(const char* name) {
    if (test_xml(name)) return FileKind::xml;
    if (test_nqp(name)) return FileKind::project;
    if (test_nqw(name)) return FileKind::workspace;
    return FileKind::none;
}

FileKind kind_of_option(const std::string& option) {
    // Only all-lowercase or all-uppercase options are accepted; "-Qpf" gives none.
    if (option == "-qpf" || option == "-QPF") return FileKind::xml;
    if (option == "-nqp" || option == "-NQP") return FileKind::project;
    if (option == "-nqw" || option == "-NQW") return FileKind::workspace;
    return FileKind::none;
}

const char* const kUsage =
    "Usage: QUOL [OPTION]\n"
    "       QUOL [FILE]\n"
    "       QUOL [OPTION] [FILE]\n"
    "\n";

void print_rule(int width) {
    std::printf("%s\n", std::string(width, '-').c_str());
}

void print_bug_report() { std::printf("\nReport a bug to <%s>\n\n", QUOL_BUG_ADDRESS); }

}  // namespace

int test_xml(const char* name) { return ends_with_letters(name, "qpf"); }
int test_nqp(const char* name) { return ends_with_letters(name, "nqp"); }
int test_nqw(const char* name) { return ends_with_letters(name, "nqw"); }

CommandLine classify_command_line(int argc, const char* const* argv) {
    CommandLine cl;
    if (argc == 2) {
        const std::string arg = argv[1];
        if (arg == "-h" || arg == "--help") {
            cl.action = StartAction::help;
        } else if (arg == "-v" || arg == "--version") {
            cl.action = StartAction::version;
        } else {
            cl.kind = kind_of_name(argv[1]);
        }
    } else if (argc == 3) {
        cl.kind = kind_of_option(argv[1]);
    }
    // A file is kept only with a recognised kind; with two arguments the file's own name is not
    // checked against the option.
    if (cl.kind != FileKind::none) cl.file = argv[argc - 1];
    return cl;
}

void printhelp() {
    std::printf("%s", kUsage);
    print_rule(80);
    std::printf("\n"
                "QUOL analyses X-ray diffraction data from amorphous materials: it computes\n"
                "the structure factor S(Q), the pair distribution functions G(r) and g(r).\n"
                "\n");
    std::printf("options:\n"
                "  -v, --version             version informations\n"
                "  -h, --help                display this help message\n"
                "  -qpf [QUOL XML FILE]\n"
                "  -nqp [QUOL PROJECT FILE]\n"
                "  -nqw [QUOL WORKSPACE FILE]\n"
                "\n");
    std::printf("  QUOL-GTK+ project file see README.md in the QUOL sources\n");
    print_bug_report();
}

void printversion() {
    std::printf("%s", kUsage);
    std::fputs(model::version_text().c_str(), stdout);
}
