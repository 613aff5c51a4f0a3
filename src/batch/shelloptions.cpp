/*
 * Parses the --shell and --sigma values into option structs that keep the text as given. It also
 * converts shells and sigma sources between these options and the model types a project stores.
 * Going to the project, species pairs named by symbol or place become 0-based indices into
 * species_z. Going back, the values are rebuilt as option text and run through the same parsers,
 * so both directions share one grammar.
 */
#include "shelloptions.h"

#include <charconv>
#include <cmath>

#include "analysis/tables.h"

namespace {

// Requires the whole text to be read and the value to be finite, so "inf", "nan", "1.5x" and ""
// are refused.
bool number(const std::string& text, double& v) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

std::string parse_pair(const std::string& pair, ShellOption& shell) {
    // Splits at the first dash, and both sides must be non-empty: "1-2" and "Si-O" pass, "-2" and
    // "1-" fail. Whether the names match a species is decided only by shell_species_index.
    const std::size_t dash = pair.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == pair.size())
        return "'" + pair + "' is not a pair I-J";
    shell.first = pair.substr(0, dash);
    shell.second = pair.substr(dash + 1);
    return "";
}

}  // namespace

std::string parse_shell(const std::string& value, ShellOption& shell) {
    // Resetting first keeps fields of an earlier value out of this one.
    shell = ShellOption();
    shell.text = value;
    const std::size_t c1 = value.find(':');
    // With no colon, substr(0, npos) is the whole value, so plain "auto" matches here too.
    if (value.substr(0, c1) == "auto") {
        shell.automatic = true;
        return c1 == std::string::npos ? "" : parse_pair(value.substr(c1 + 1), shell);
    }
    const std::size_t c2 = c1 == std::string::npos ? c1 : value.find(':', c1 + 1);
    const std::string bad = "'" + value + "' is not R1:R2, R1:R2:I-J, auto or auto:I-J";
    if (c1 == std::string::npos) return bad;
    // For "2.0:3.5:1-2", c1 = 3 and c2 = 7, so R2 is the three characters "3.5" and the pair is
    // "1-2". Without a second colon, R2 runs to the end.
    const std::string r2 = value.substr(c1 + 1, c2 == std::string::npos ? c2 : c2 - c1 - 1);
    if (!number(value.substr(0, c1), shell.r1) || !number(r2, shell.r2)) return bad;
    // Requires 0 <= R1 < R2: "3:3", "3:2" and "-1:2" all fail.
    if (!(shell.r1 >= 0.0 && shell.r2 > shell.r1)) return "'" + value + "': R2 must exceed R1 >= 0";
    return c2 == std::string::npos ? "" : parse_pair(value.substr(c2 + 1), shell);
}

std::string parse_sigma(const std::string& value, SigmaOption& sigma) {
    sigma = SigmaOption();
    sigma.given = true;
    sigma.text = value;
    if (value == "counts") sigma.source = SigmaSource::counts;
    else if (value == "column") sigma.source = SigmaSource::file_column;
    else if (value == "estimate") sigma.source = SigmaSource::scatter_estimate;
    else if (value.rfind("cps:", 0) == 0) {
        sigma.source = SigmaSource::count_rate;
        // The text after "cps:" must be a finite number above 0: "cps:10" gives 10 seconds, while
        // "cps:0" and "cps:" fail.
        if (!number(value.substr(4), sigma.seconds) || !(sigma.seconds > 0.0))
            return "'" + value + "': the counting time must be a number of seconds above 0";
    } else {
        return "'" + value + "' is not one of counts, cps:SECONDS, column, estimate";
    }
    return "";
}

int shell_species_index(const std::string& name, const std::vector<int>& species_z) {
    double place = 0.0;
    // A name that reads as a number is a place from 1: "2" gives index 1, while "0", "2.5" or a
    // place past the species list gives -1.
    if (number(name, place)) {
        const bool valid = place >= 1.0 && place <= static_cast<double>(species_z.size()) &&
                           place == std::floor(place);
        return valid ? static_cast<int>(place) - 1 : -1;
    }
    // Otherwise the name is taken as an element symbol. A z of 0 matches no species, and the first
    // species with a matching z wins.
    const int z = atomic_number(name.c_str());
    for (std::size_t i = 0; i < species_z.size(); ++i)
        if (z != 0 && species_z[i] == z) return static_cast<int>(i);
    return -1;
}

std::vector<model::coordination_shell> project_shells(const std::vector<ShellOption>& shells,
                                                      const std::vector<int>& species_z) {
    std::vector<model::coordination_shell> kept;
    for (const ShellOption& o : shells) {
        model::coordination_shell s;
        s.automatic = o.automatic;
        s.r1 = o.r1;
        s.r2 = o.r2;
        if (!o.first.empty()) {
            s.i = shell_species_index(o.first, species_z);
            s.j = shell_species_index(o.second, species_z);
            // If either side names no species, both are cleared, so the shell falls back to the
            // total area instead of keeping half a pair.
            if (s.i < 0 || s.j < 0) s.i = s.j = -1;
        }
        kept.push_back(s);
    }
    return kept;
}

std::vector<ShellOption> shell_options(const std::vector<model::coordination_shell>& shells) {
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // a project's limits survive the trip through parse_shell.
    const auto exact = [](double v) {
        char buffer[32];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    };
    std::vector<ShellOption> options;
    for (const model::coordination_shell& s : shells) {
        std::string text = s.automatic ? "auto" : exact(s.r1) + ":" + exact(s.r2);
        // Indices are written back as places from 1: i = 0, j = 2 gives "1-3", which
        // shell_species_index maps back to the same indices.
        if (s.i >= 0 && s.j >= 0) text += ":" + std::to_string(s.i + 1) + "-" + std::to_string(s.j + 1);
        ShellOption o;
        // Parsing the built text fills first, second and text just as a command-line value would.
        parse_shell(text, o);
        options.push_back(o);
    }
    return options;
}

SigmaOption sigma_option(const model::sigma_choice& choice) {
    SigmaOption o;
    // A choice that was not given yields a default-constructed option.
    if (!choice.given) return o;
    const auto exact = [](double v) {
        char buffer[32];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    };
    switch (choice.source) {
    case SigmaSource::counts: parse_sigma("counts", o); break;
    case SigmaSource::count_rate: parse_sigma("cps:" + exact(choice.seconds), o); break;
    case SigmaSource::file_column: parse_sigma("column", o); break;
    // Any other source, the scatter estimate among them, becomes "estimate".
    default: parse_sigma("estimate", o);
    }
    return o;
}
