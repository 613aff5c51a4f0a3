/*
 * Joins the shard summaries of one folder into one summary.tsv. find_shards collects the
 * summary.K-of-N.tsv files by K, and read_shard cuts each one into its first comment line, input
 * lines, other comments, header and rows. check_shards requires the same settings and each shard's
 * full share of inputs. interleave rebuilds the order of the whole series by taking the shards in
 * turn. merge_series then reads the series values, writes the file and draws the pictures from the
 * result folders.
 */
#include "merge.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <system_error>
#include <vector>

#include "format.h"
#include "model/savefile.h"
#include "outputfolder.h"
#include "resume.h"
#include "runner.h"
#include "series.h"
#include "seriesvalue.h"
#include "shard.h"

namespace {

namespace fs = std::filesystem;

// A shard's summary, cut into the parts the merge interleaves or checks.
struct ShardSummary {
    std::string name;
    std::string program;              // the first provenance line
    std::vector<std::string> inputs;  // its "# input:" lines
    std::string rest;                 // the other provenance lines
    std::size_t series = 0;           // the number of inputs of the whole series
    std::string header;               // the table's header
    std::vector<std::string> rows;    // one per input, in order
};

// Sorts each line by its place. The first '#' line is the program line, whatever it says. Later '#
// input: ' lines are inputs. Comments for which read_shard_line, called with s.series, returns
// true are left out. Other comments go to rest. Of the plain lines, the first is the header and
// the others are rows.
ShardSummary read_shard(const fs::path& path) {
    ShardSummary s;
    s.name = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const bool comment = line.rfind('#', 0) == 0;
        if (comment && s.program.empty()) s.program = line;
        else if (comment && line.rfind("# input: ", 0) == 0) s.inputs.push_back(line);
        else if (comment && read_shard_line(line, s.series)) continue;
        else if (comment) s.rest += line + '\n';
        else if (s.header.empty()) s.header = line;
        else s.rows.push_back(line);
    }
    return s;
}

// The shard summaries of `dir` by their index; the empty map and a message
// in `problem` unless they are the N shards of one split.
std::map<int, ShardSummary> find_shards(const fs::path& dir, std::string& problem) {
    // Only names matching the whole pattern count: summary.2-of-5.tsv gives K 2 and N 5, while
    // summary.tsv and other files are passed over.
    static const std::regex kName(R"(summary\.([0-9]+)-of-([0-9]+)\.tsv)");
    std::map<int, ShardSummary> shards;
    int count = 0;
    std::string first;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, kName)) continue;
        const int n = std::stoi(m[2]);
        // The first matching file fixes N. A later one with another N ends the search with an
        // empty map.
        if (count != 0 && n != count) {
            problem = "'" + first + "' and '" + name + "' are shards of different splits";
            return {};
        }
        count = n;
        // first is overwritten at each match, so the message names the shard read just before the
        // one that differs.
        first = name;
        shards[std::stoi(m[1])] = read_shard(e.path());
    }
    if (shards.empty()) problem = "no shard summary (summary.K-of-N.tsv) in it";
    std::string missing;
    // Runs only when the number found is not N. For example, N 3 with shards 0 and 2 lists the
    // name of shard 1. With no shard at all, N stays 0 and the loop does not run.
    for (int k = 0; k < count && shards.size() != static_cast<std::size_t>(count); ++k)
        if (!shards.count(k)) missing += (missing.empty() ? "" : ", ") + shard_summary_name(k, count);
    if (!missing.empty()) problem = "the shards " + missing + " are missing";
    // Any problem, including the one set for an empty folder, yields an empty map.
    return problem.empty() ? shards : std::map<int, ShardSummary>();
}

// Checks that the shards are parts of one series, run with the same settings.
std::string check_shards(const std::map<int, ShardSummary>& shards) {
    // The shard with the lowest index is the reference for all others; the map must not be empty,
    // which find_shards ensures when it reports no problem.
    const ShardSummary& zero = shards.begin()->second;
    for (const auto& [k, s] : shards) {
        if (s.rows.size() != s.inputs.size())
            return "'" + s.name + "' holds " + std::to_string(s.rows.size()) + " rows for " +
                   std::to_string(s.inputs.size()) + " inputs";
        if (s.program != zero.program || s.rest != zero.rest || s.header != zero.header ||
            s.series != zero.series)
            return "'" + s.name + "' and '" + zero.name +
                   "' were run with other settings or other inputs";
        // A shard's share is the number of positions shard_positions gives for its index among
        // shards.size() shards of the series; fewer inputs mean the shard stopped early.
        const std::size_t share = shard_positions(s.series, k, static_cast<int>(shards.size())).size();
        if (s.inputs.size() != share)
            return "'" + s.name + "' holds " + std::to_string(s.inputs.size()) + " of its " +
                   std::to_string(share) + " inputs: the shard did not finish (run it again with --resume)";
    }
    return "";
}

// Returns field n, counted from 0, of a tab-separated row, or "" when the row has fewer fields.
// For "a.dat\tok\t5" with n 1: the first tab is at 5, so begin is 6; the next tab is at 8, giving
// "ok". The last field runs to the end of the row.
std::string field_of(const std::string& row, int n) {
    std::size_t begin = 0;
    for (int i = 0; i < n && begin != std::string::npos; ++i) {
        begin = row.find('\t', begin);
        if (begin != std::string::npos) ++begin;
    }
    if (begin == std::string::npos) return "";
    return row.substr(begin, row.find('\t', begin) - begin);
}

struct Merged {
    std::string summary;
    std::vector<std::string> rows;  // in the order of the inputs
};

// Input i sits at slot i / n of shard i % n. With 3 shards and 7 inputs, i 0, 1 and 2 take the
// first rows of shards 0, 1 and 2, i 3 the second row of shard 0, and i 6 its third. The slots
// stay in range only because check_shards confirmed each full share.
Merged interleave(const std::map<int, ShardSummary>& shards) {
    const ShardSummary& zero = shards.begin()->second;
    const std::size_t n = shards.size();
    std::size_t total = 0;
    for (const auto& [k, s] : shards) total += s.inputs.size();
    Merged m;
    std::string inputs;
    for (std::size_t i = 0; i < total; ++i) {
        const ShardSummary& s = shards.at(static_cast<int>(i % n));
        inputs += s.inputs[i / n] + '\n';
        m.rows.push_back(s.rows[i / n]);
    }
    // The merged file takes the reference shard's program line, other comments and header, with
    // every input line placed in series order right after the program line.
    m.summary = zero.program + '\n' + inputs + zero.rest + zero.header + '\n';
    for (const std::string& row : m.rows) m.summary += row + '\n';
    return m;
}

// The pictures of the series, from each input's row and result files.
bool draw_merged(const BatchOptions& o, const std::vector<std::string>& rows,
                 const std::vector<double>& values, std::ostream& out, std::ostream& err) {
    std::vector<RunOutcome> outcomes;
    std::vector<std::string> names;
    for (const std::string& row : rows) {
        names.push_back(fs::path(field_of(row, 0)).stem().string());
        // Each input's results are looked for in the folder named after the stem of its file
        // field, inside the output folder.
        outcomes.push_back(recorded_outcome((fs::path(o.output_dir) / names.back()).string(), row));
    }
    std::vector<DrawnInput> inputs;
    // Pointers into outcomes are taken only after it is filled, so no push_back can move the
    // elements they point at.
    for (std::size_t i = 0; i < rows.size(); ++i) inputs.push_back({names[i], values[i], &outcomes[i]});
    return draw_series(o, inputs, out, err);
}

}  // namespace

int merge_series(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& dir = options.merge_dir;
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable folder from throwing; both end with
    // the usage status.
    if (!fs::is_directory(dir, ec)) {
        err << kProgram << "--merge: '" << dir << "' is not a folder\n";
        return kBatchUsage;
    }
    // folder lives until the merge returns; a problem it reports stops the merge just like a shard
    // problem.
    const OutputFolder folder(dir);
    std::string problem = folder.problem();
    std::map<int, ShardSummary> shards;
    // Each step runs only while no earlier one found a problem, so check_shards never gets an
    // empty map.
    if (problem.empty()) shards = find_shards(dir, problem);
    if (problem.empty()) problem = check_shards(shards);
    if (!problem.empty()) {
        err << kProgram << "--merge: " << dir << ": " << problem << '\n';
        return kBatchUsage;
    }
    const Merged merged = interleave(shards);
    std::vector<std::string> inputs;
    for (const std::string& row : merged.rows) inputs.push_back(field_of(row, 0));
    // The values follow the file fields in merged order, the order the pictures use; when
    // series_values reports a problem, the merge stops with the usage status.
    const std::vector<double> values = series_values(options.series_value, inputs, problem);
    if (!problem.empty()) {
        err << kProgram << "--merge: " << problem << '\n';
        return kBatchUsage;
    }
    const std::string path = (fs::path(dir) / "summary.tsv").string();
    // replace_file returns an error number, nonzero on failure; it is printed through the generic
    // category and ends the merge as failed.
    if (const int e = model::replace_file(path, merged.summary)) {
        err << kProgram << path << ": " << std::generic_category().message(e) << '\n';
        return kBatchFailed;
    }
    out << path << ": " << merged.rows.size() << " inputs\n";
    // A copy with output_dir set to the merge folder makes draw_merged look for results there and
    // hands that folder to draw_series.
    BatchOptions pictures = options;
    pictures.output_dir = dir;
    bool ok = draw_merged(pictures, merged.rows, values, out, err);
    // Pictures are drawn even when an input failed; the status is failed when drawing failed or
    // any row's status field starts with "error".
    for (const std::string& row : merged.rows) ok = ok && field_of(row, 1).rfind("error", 0) != 0;
    return ok ? kBatchOk : kBatchFailed;
}
