#include "provenance.h"

#include "model/sha256.h"
#include "settingsfile.h"

std::string provenance_lines(const std::vector<std::pair<std::string, std::string>>& files,
                             const std::vector<std::string>& args) {
    // The version that "quol -v" prints.
    std::string lines = "# quol-batch (QUOL 2.0)\n";
    for (const auto& [role, path] : files) {
        std::string hex;
        lines += "# " + role + ": " + shell_line({path}) + " sha256 " +
                 (model::file_sha256(path, hex) ? hex : std::string("(unreadable)")) + '\n';
    }
    return lines + "# options: " + shell_line(args) + '\n';
}
