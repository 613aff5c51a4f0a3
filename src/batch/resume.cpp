/*
 * Decides which inputs of a series can keep an earlier run's results, and rebuilds their outcomes
 * from the files that run left. EarlierSummary loads the earlier summary as (file field, row)
 * pairs. row_of finds an input's row, and results_complete checks it against the status, the
 * project file and the provenance that heads each result file. recorded_outcome then turns the
 * same row and the result files into a RunOutcome, and others lists the rows that no current
 * target names.
 */
#include "resume.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "resultcurve.h"

namespace {

namespace fs = std::filesystem;

// Splits at every tab and keeps empty fields, so a row with n tabs gives n+1 fields and an empty
// row gives one empty field; index 0 therefore always exists.
std::vector<std::string> tab_fields(const std::string& row) {
    std::vector<std::string> all(1);
    for (char c : row) {
        if (c == '\t') all.emplace_back();
        else all.back() += c;
    }
    return all;
}

// The file field of a summary row: the input as given, a tab or line
// break made a blank.
std::string file_field(std::string input) {
    for (char& c : input)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return input;
}

// Accepts only text that is a number in full: empty text or "1.5x" gives no value, so a blank
// summary cell reads back as absent.
std::optional<double> number(const std::string& text) {
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// False when the file is missing or shorter than `head`, because the read of head.size() bytes
// then fails.
bool begins_with(const std::string& path, const std::string& head) {
    std::ifstream in(path, std::ios::binary);
    std::string start(head.size(), '\0');
    return in.read(&start[0], static_cast<std::streamsize>(head.size())) && start == head;
}

}  // namespace

EarlierSummary::EarlierSummary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The first line not starting with '#' is the column header and is dropped; each later line is
    // kept whole, keyed by its first field, and with duplicate keys row_of finds the first.
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind('#', 0) == 0) continue;
        if (header) {
            header = false;
            continue;
        }
        rows_.emplace_back(tab_fields(line)[0], line);
    }
}

const std::string* EarlierSummary::row_of(const std::string& input) const {
    const std::string file = file_field(input);
    for (const auto& [name, row] : rows_)
        if (name == file) return &row;
    return nullptr;
}

std::vector<std::string> EarlierSummary::others(const std::vector<RunTarget>& targets) const {
    std::vector<std::string> names;
    for (const auto& [name, row] : rows_) {
        bool named = false;
        for (const RunTarget& t : targets) named = named || file_field(t.input) == name;
        if (!named) names.push_back(name);
    }
    return names;
}

bool results_complete(const BatchOptions& o, const RunTarget& target, const std::string& row) {
    const std::string status = tab_fields(row).size() > 1 ? tab_fields(row)[1] : "";
    if (status != "ok" && status != "warning") return false;
    if (!o.no_project && !fs::is_regular_file(target.project_file)) return false;
    const std::string provenance = run_provenance(o, target);
    for (const OutputName& n : kOutputNames) {
        if (!computes_output(o, n) || !writes_output(o, n.name)) continue;
        const std::string path = (fs::path(target.results_dir) / (std::string(n.name) + ".dat")).string();
        // gr.dat may be absent only with a slope density or a fitted density; when it is present
        // it must still begin with the provenance.
        const bool may_lack = std::string(n.name) == "gr" && (o.slope_density || uses_fitted_density(o));
        if (may_lack && !fs::exists(path)) continue;
        if (!begins_with(path, provenance)) return false;
    }
    return true;
}

RunOutcome recorded_outcome(const std::string& results_dir, const std::string& row) {
    const std::vector<std::string> f = tab_fields(row);
    RunOutcome r;
    const auto at = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    // Drops the first seven characters of the status, so "error: disk full" leaves "disk full"; a
    // failed row gives no values and no curves.
    if (at(1).rfind("error", 0) == 0) {
        r.status = kBatchFailed;
        r.error = at(1).substr(std::min<std::size_t>(at(1).size(), 7));
        return r;
    }
    r.points = static_cast<int>(number(at(2)).value_or(0.0));
    r.constant = number(at(3));
    r.density = number(at(4));
    r.fitted_density = number(at(5));
    r.fitted_density_error = number(at(6));
    r.fit_residual = number(at(7));
    // The errors and the shells, which follow the values (summary.cpp).
    r.sq_peak_error = number(at(12));
    r.gr_peak_error = number(at(13));
    r.constant_error = number(at(14));
    r.fitted_density_counting_error = number(at(15));
    // From column 16 on, each pair is a shell's value and error; a shell without a value is kept
    // as an empty entry, so shells keep their positions.
    for (std::size_t column = 16; column < f.size(); column += 2) {
        const std::optional<double> n = number(at(column)), error = number(at(column + 1));
        std::optional<model::shell_value> shell;
        if (n) {
            shell.emplace();
            shell->n = *n;
            shell->has_error = error.has_value();
            shell->error = error.value_or(0.0);
        }
        r.shells.push_back(shell);
    }
    const std::string warnings = at(10);
    // Splits at each " | ": "a | b" gives "a" (end 1, next begin 4), then "b" (end 5, begin 8,
    // past the size, so the loop stops); an empty field gives no warning.
    for (std::size_t begin = 0, end; !warnings.empty() && begin <= warnings.size(); begin = end + 3) {
        end = std::min(warnings.find(" | ", begin), warnings.size());
        r.warnings.push_back(warnings.substr(begin, end - begin));
    }
    const fs::path dir = results_dir;
    read_result_curve((dir / "sq.dat").string(), r.sq);
    read_result_curve((dir / "gr.dat").string(), r.gr);
    read_result_curve((dir / "Gr.dat").string(), r.reduced_gr);
    return r;
}
