/*
 * Turns BatchOptions into settings (an argument list or a commented settings file) and reads
 * settings files back into arguments. settings_of is the single list of options in use, each with
 * its help group; settings_arguments and settings_text both build on it. read_settings_file splits
 * every line into words, drops '#' comments, then rewrites file names relative to the settings
 * file's folder. shell_line quotes a finished argument list for a POSIX shell.
 */
#include "settingsfile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/tables.h"

namespace {

namespace fs = std::filesystem;

// The shortest decimal that reads back as the same double.
std::string exact(double v) {
    // std::to_chars without a format gives the shortest round-trip form; the longest double, such
    // as -2.2250738585072014e-308, takes 24 characters and fits the buffer.
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// Trailing blanks of the atsym entry are trimmed; z outside 1..kElementCount gives "?".
std::string symbol(int z) {
    if (z < 1 || z > kElementCount) return "?";
    std::string s = atsym[z - 1];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Entries are symbol:concentration, with :fp:fpp added only when either is nonzero, joined by
// commas.
std::string species_list(const std::vector<SpeciesOption>& species) {
    std::string list;
    for (const SpeciesOption& s : species) {
        if (!list.empty()) list += ',';
        list += symbol(s.z) + ':' + exact(s.concentration);
        if (s.fp != 0.0 || s.fpp != 0.0) list += ':' + exact(s.fp) + ':' + exact(s.fpp);
    }
    return list;
}

// The value is a 1-based index into `names`: geometry 2 gives "transmission"; out of range gives
// nullptr, and add_choice then writes nothing.
const char* choice_name(int value, std::initializer_list<const char*> names) {
    return value >= 1 && value <= static_cast<int>(names.size()) ? names.begin()[value - 1] : nullptr;
}

struct Setting {
    const char* group;
    std::string name;
    std::string value;  // empty for a switch
};

// Every option the settings give, with its group in the help text.
std::vector<Setting> settings_of(const BatchOptions& o) {
    std::vector<Setting> all;
    // Every setting goes through option_used, so one is listed only when that check passes,
    // whatever its value.
    const auto add = [&](const char* group, const char* name, const std::string& value) {
        if (option_used(o, name)) all.push_back({group, name, value});
    };
    const auto add_number = [&](const char* group, const char* name, double v, bool given) {
        if (given) add(group, name, exact(v));
    };
    const auto add_choice = [&](const char* group, const char* name, int v,
                                std::initializer_list<const char*> names) {
        if (const char* n = choice_name(v, names)) add(group, name, n);
    };
    const char* sample = "Sample and experiment";
    if (!o.species.empty()) add(sample, "--species", species_list(o.species));
    add_number(sample, "--wavelength", o.wavelength, o.wavelength != kUnset);
    add_number(sample, "--mu-sample", o.mu_sample, o.mu_sample != kUnset);
    add_number(sample, "--mu-cell", o.mu_cell, o.mu_cell != 0.0);
    add_number(sample, "--density", o.density, o.density != kUnset);
    add_number(sample, "--dead-time", o.dead_time, o.dead_time != 0.0);
    add_choice(sample, "--geometry", o.geometry, {"reflection", "transmission", "capillary"});
    add_choice(sample, "--polarisation", o.polarisation, {"circular", "linear"});
    add_choice(sample, "--compton", o.compton, {"in", "out"});
    const char* correction = "Data correction";
    add_choice(correction, "--format", o.data_type, {"2theta", "q"});
    if (!o.background.empty()) add(correction, "--background", o.background);
    if (!o.cell.empty()) add(correction, "--cell", o.cell);
    add_choice(correction, "--smoothing", o.smoothing, {"slight", "moderate", "heavy"});
    const char* sq = "S(Q)";
    add_number(sq, "--additive", o.additive, o.has_additive);
    // method 0 writes --high-angle and method 1 --constant; methods 2 and 3 are written as
    // --normalisation with method + 1, so 2 gives "krogh-moe" and 3 "fit".
    add_number(sq, "--high-angle", o.q_limit, o.method == 0);
    add_number(sq, "--constant", o.k_user, o.method == 1);
    if (o.method >= 2) add_choice(sq, "--normalisation", o.method + 1, {"high-angle", "trial", "krogh-moe", "fit"});
    add_number(sq, "--fit-rmin", o.fit_rmin, o.method == 3 && o.fit_rmin != 1.0);
    add_choice(sq, "--recoil", o.recoil, {"1", "2", "3"});
    const char* bending = "Bending correction";
    add_number(bending, "--bending", o.q_bend, o.bending);
    if (o.no_bending) add(bending, "--no-bending", "");
    const char* gr = "g(r)/G(r)";
    add_number(gr, "--rmax", o.rmax, o.rmax != kUnset);
    add_number(gr, "--dr", o.dr, o.dr != kUnset);
    add_number(gr, "--damping", o.damping, o.damping != 0.0);
    // Only window values above 1 are written: 2 gives "lorch", 3 gives "none".
    if (o.window > 1) add_choice(gr, "--window", o.window, {"exp", "lorch", "none"});
    add_number(gr, "--qmax", o.transform_qmax, o.transform_qmax != 0.0);
    if (o.slope_density) add(gr, "--slope-density", "");
    const char* shells = "Coordination numbers and uncertainties";
    for (const ShellOption& shell : o.shells) add(shells, "--shell", shell.text);
    if (o.shell_form_factors == WeightFormFactors::measured_range)
        add(shells, "--shell-form-factors", "measured");
    if (o.sigma.given) add(shells, "--sigma", o.sigma.text);
    const char* run = "Run";
    // The stored stage is shifted by one into the four names; the correction stage is never
    // written.
    if (o.start != kStageCorrection)
        add_choice(run, "--start", o.start + 1, {"correction", "sq", "bending", "gr"});
    if (!o.outputs.empty()) {
        std::string list;
        for (const std::string& n : o.outputs) list += (list.empty() ? "" : ",") + n;
        add(run, "--outputs", list);
    }
    if (o.no_project) add(run, "--no-project", "");
    if (o.trace) add(run, "--trace", "");
    return all;
}

// The words of a settings file's line up to a comment.
std::string split_line(const std::string& line, std::vector<std::string>& words) {
    // Quotes may start anywhere and join the text around them: a"b c"d is the single word `ab cd`,
    // and "" is an empty word. '#' starts a comment only outside a word, so a#b stays one word.
    // Words are appended to `words`, so the caller gathers a whole file. The result is an error
    // message, empty on success.
    std::string word;
    bool in_word = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            quoted = in_word = true;
        } else if (c == '#' && !in_word) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    // A quote cannot run on to the next line.
    if (quoted) return "a double quote is not closed";
    if (in_word) words.push_back(word);
    return "";
}

bool names_file(const std::string& option) {
    return option == "--background" || option == "--cell" || option == "--project" || option == "-o";
}

// Empty and absolute names are kept; with folder "conf", "../data/bg.xy" becomes "data/bg.xy".
std::string beside(const fs::path& folder, const std::string& name) {
    if (name.empty() || fs::path(name).is_absolute()) return name;
    return (folder / name).lexically_normal().string();
}

// File names relative to the settings file's folder.
std::string resolve_files(const fs::path& folder, std::vector<std::string>& words) {
    // Words not starting with '-', and a lone "-", are inputs and are resolved beside the file.
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string& w = words[i];
        if (w == "--settings" || w.rfind("--settings=", 0) == 0)
            return "a settings file cannot name another (--settings)";
        if (w == "--") return "'--' is not allowed in a settings file";
        if (w.size() < 2 || w[0] != '-') {
            w = beside(folder, w);
            continue;
        }
        const std::size_t eq = w.rfind("--", 0) == 0 ? w.find('=') : std::string::npos;
        const std::string name = w.substr(0, eq);
        if (eq != std::string::npos) {
            if (names_file(name)) w = name + "=" + beside(folder, w.substr(eq + 1));
        } else if (option_takes_value(name) && i + 1 < words.size()) {
            ++i;
            if (names_file(name)) words[i] = beside(folder, words[i]);
        }
    }
    return "";
}

// A word of a settings file: in double quotes when it holds blanks or "#".
std::string settings_word(const std::string& w) {
    // Empty words and words holding blanks or '#' are quoted so that split_line reads them back as
    // one word.
    return w.empty() || w.find_first_of(" \t#") != std::string::npos ? '"' + w + '"' : w;
}

}  // namespace

std::string read_settings_file(const std::string& path, std::vector<std::string>& args) {
    std::error_code ec;
    // The error_code overloads turn a missing or unreachable path into a message instead of an
    // exception.
    if (!fs::is_regular_file(path, ec))
        return path + ": " + (fs::exists(path, ec) ? "not a file" : "file does not exist");
    // Binary mode keeps '\r', which split_line treats as a blank, so CRLF files read the same.
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    std::vector<std::string> words;
    std::string line;
    // Line numbers count from 1 in the error messages.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string e = split_line(line, words);
        if (!e.empty()) return path + ": line " + std::to_string(number) + ": " + e;
    }
    // getline also ends normally at end of file; only bad() marks a read error.
    if (in.bad()) return path + ": cannot be read";
    // Files are resolved only after every line is split, so an option and its value may sit on
    // different lines.
    const std::string e = resolve_files(fs::path(path).parent_path(), words);
    if (!e.empty()) return path + ": " + e;
    args.insert(args.end(), words.begin(), words.end());
    return "";
}

// Switches carry an empty value, so only their name is added.
std::vector<std::string> settings_arguments(const BatchOptions& options) {
    std::vector<std::string> args;
    for (const Setting& s : settings_of(options)) {
        args.push_back(s.name);
        if (!s.value.empty()) args.push_back(s.value);
    }
    return args;
}

std::string settings_text(const BatchOptions& options) {
    std::string text = "# quol-batch settings (quol-batch --settings FILE)\n";
    const char* group = nullptr;
    for (const Setting& s : settings_of(options)) {
        // settings_of lists each group's options together, so every group heading is written once,
        // before its first option.
        if (!group || std::string(group) != s.group) text += std::string("# ") + s.group + '\n';
        group = s.group;
        text += s.name + (s.value.empty() ? "" : " " + settings_word(s.value)) + '\n';
    }
    // With the default folder and no inputs, the last section is left out.
    if (options.output_dir == "." && options.inputs.empty()) return text;
    text += "# Output folder and input files\n";
    // The default output folder, the current one, is left to the run.
    if (options.output_dir != ".") text += "-o " + settings_word(options.output_dir) + '\n';
    for (const std::string& input : options.inputs) text += settings_word(input) + '\n';
    return text;
}

// Words made only of the listed characters stay bare; others are single-quoted, with each '
// written as '\'' (it's becomes 'it'\''s'), and an empty word becomes ''.
std::string shell_line(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty()) line += ' ';
        const bool plain = !a.empty() && a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789_-+=.,:/@%^") == std::string::npos;
        if (plain) {
            line += a;
            continue;
        }
        line += '\'';
        for (char c : a) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}
