// The command line: `quol [OPTION] [FILE]`, and the help and version texts.
#pragma once

#include <string>

enum class StartAction { help, version, interface };
enum class FileKind { none, xml, project, workspace };

struct CommandLine {
    StartAction action = StartAction::interface;
    FileKind kind = FileKind::none;  // the file to open once the interface runs
    std::string file;
};

CommandLine classify_command_line(int argc, const char* const* argv);

// 1 when the last three characters of `name` are "qpf", "nqp" or "nqw" in
// either case (no dot needed), else 0.
int test_xml(const char* name);
int test_nqp(const char* name);
int test_nqw(const char* name);

// Write the help and version texts to standard output.
void printhelp();
void printversion();
