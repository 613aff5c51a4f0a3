#include "provenance.h"

#include "model/sha256.h"
#include "settingsfile.h"

std::string provenance_file_line(const std::string& role, const std::string& path) {
    std::string hex;
    return "# " + role + ": " + shell_line({path}) + " sha256 " +
           (model::file_sha256(path, hex) ? hex : std::string("(unreadable)")) + '\n';
}

std::string provenance_around(const std::string& file_lines, const std::vector<std::string>& args) {
    // The version that "quol -v" prints.
    return "# quol-batch (QUOL 2.0)\n" + file_lines + "# options: " + shell_line(args) + '\n';
}

std::string provenance_lines(const std::vector<std::pair<std::string, std::string>>& files,
                             const std::vector<std::string>& args) {
    std::string lines;
    for (const auto& [role, path] : files) lines += provenance_file_line(role, path);
    return provenance_around(lines, args);
}
