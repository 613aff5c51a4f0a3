/*
 * Builds the header of a written file: one line per input with its SHA-256, then the run's
 * options. shell_line quotes each path and option.
 */
#include "provenance.h"

#include "model/sha256.h"
#include "settingsfile.h"

std::string provenance_lines(const std::vector<std::pair<std::string, std::string>>& files,
                             const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& known) {
    // The version that "quol -v" prints.
    std::string lines = "# quol-batch (QUOL 2.0)\n";
    for (const auto& [role, path] : files) {
        const auto found = known.find(path);
        std::string hex = found == known.end() ? std::string() : found->second;
        // An empty hash in known counts as not yet hashed. A file that cannot be hashed is marked
        // rather than failing the header.
        if (hex.empty() && !model::file_sha256(path, hex)) hex = "(unreadable)";
        lines += "# " + role + ": " + shell_line({path}) + " sha256 " + hex + '\n';
    }
    return lines + "# options: " + shell_line(args) + '\n';
}
