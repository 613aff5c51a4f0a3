#include "series.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "flusher.h"
#include "format.h"
#include "interrupt.h"
#include "model/savefile.h"
#include "model/sha256.h"
#include "outputfolder.h"
#include "overview.h"
#include "provenance.h"
#include "resume.h"
#include "seriesvalue.h"
#include "settingsfile.h"
#include "shard.h"
#include "summary.h"
#include "trends.h"

namespace {

namespace fs = std::filesystem;

struct Item {
    RunTarget target;
    std::ostringstream out, err;
    RunOutcome outcome;
    bool done = false;
    bool kept = false;  // kept from an earlier run (--resume), with its row
    std::string row;
    std::string sha256;  // of the input, once the summary has named it
};

// The progress line's word on an input: "ok", "ok (2 warnings)", or the
// first line of its first error.
std::string progress_of(const Item& item) {
    const RunOutcome& o = item.outcome;
    if (o.status != kBatchOk) return o.error.empty() ? "failed" : o.error.substr(0, o.error.find('\n'));
    const std::size_t n = o.warnings.size();
    if (n == 0) return "ok";
    return "ok (" + std::to_string(n) + (n == 1 ? " warning)" : " warnings)");
}

// Reports finished inputs: a series tells which input each message is about
// and how far it has got; results go out in the order of the inputs.
class Reporter {
public:
    Reporter(std::vector<Item>& items, bool series, std::ostream& out, std::ostream& err)
        : items_(items), series_(series), out_(out), err_(err) {
        for (const Item& item : items) finished_ += item.kept;
    }

    void finished(Item& item) {
        const std::lock_guard<std::mutex> lock(mutex_);
        item.done = true;
        ++finished_;
        const std::string messages = item.err.str();
        if (!series_) {
            err_ << messages;
        } else {
            // Messages that do not start with the input's name get it above them.
            const std::string named = kProgram + item.target.input + ":";
            if (!messages.empty() && messages.compare(0, named.size(), named) != 0)
                err_ << named << '\n';
            err_ << messages;
            err_ << '[' << finished_ << '/' << items_.size() << "] " << item.target.name << ": "
                 << progress_of(item) << '\n';
        }
        err_.flush();
        while (printed_ < items_.size() && items_[printed_].done)
            out_ << items_[printed_++].out.str();
        out_.flush();
    }

    // After an interruption: the results of the inputs done past one that
    // was not started.
    void rest() {
        for (; printed_ < items_.size(); ++printed_) out_ << items_[printed_].out.str();
        out_.flush();
    }

private:
    std::vector<Item>& items_;
    const bool series_;
    std::ostream& out_;
    std::ostream& err_;
    std::mutex mutex_;
    std::size_t finished_ = 0;
    std::size_t printed_ = 0;
};

// The files of each input that succeeded go to the disk while the next run.
// After SIGINT or SIGTERM no input starts.
void run_all(const BatchOptions& o, std::vector<Item>& items, Reporter& reporter,
             Flusher& flusher) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < items.size() && !interrupt_signal(); i = next++) {
            Item& item = items[i];
            if (item.kept) continue;
            test_stop_point(i);
            item.outcome = run_input(o, item.target, item.out, item.err);
            reporter.finished(item);
            if (item.outcome.status == kBatchOk) flusher.request();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t jobs = std::min<std::size_t>(o.jobs > 0 ? o.jobs : cores, items.size());
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < jobs; ++k) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

// The provenance lines of the summary: every input of its rows, and the
// options that repeat the whole series.
// Each input is hashed once: a series that grows (--watch) writes its
// summary again after each new input.
std::string series_provenance(const BatchOptions& o, std::vector<Item>& items) {
    std::vector<std::pair<std::string, std::string>> files;
    std::map<std::string, std::string> known;
    for (Item& item : items) {
        if (!item.done) continue;
        files.emplace_back("input", item.target.input);
        // Hashed as it was read, or else once here.
        if (item.sha256.empty()) item.sha256 = item.outcome.input_sha256;
        if (item.sha256.empty() && !model::file_sha256(item.target.input, item.sha256))
            item.sha256 = "(unreadable)";
        known.emplace(item.target.input, item.sha256);
    }
    if (runs(o, kStageCorrection)) {
        if (!o.background.empty()) files.emplace_back("background", o.background);
        if (!o.cell.empty()) files.emplace_back("cell", o.cell);
    }
    std::vector<std::string> args = settings_arguments(o);
    args.insert(args.end(), o.inputs.begin(), o.inputs.end());
    return provenance_lines(files, args, known);
}

// A shard's rows go to a file of their own, for the merge.
std::string summary_path(const BatchOptions& o) {
    const std::string name =
        o.shard_count > 0 ? shard_summary_name(o.shard_index, o.shard_count) : "summary.tsv";
    return (fs::path(o.output_dir) / name).string();
}

bool write_summary(const BatchOptions& o, std::vector<Item>& items, std::ostream& out,
                   std::ostream& err) {
    std::vector<SummaryRow> rows;
    for (const Item& item : items)
        if (item.done) rows.push_back({item.target.input, &item.outcome, item.row});
    const std::string path = summary_path(o);
    // A shard says how many inputs the whole series has, for the merge.
    const std::string shard =
        o.shard_count > 0 ? shard_line(o.shard_index, o.shard_count, o.inputs.size()) : std::string();
    const int e = model::replace_file(path, series_provenance(o, items) + shard + summary_table(rows, o.shells.size()));
    if (e == 0) {
        out << path << ": " << rows.size() << " inputs\n";
        return true;
    }
    err << kProgram << path << ": " << std::generic_category().message(e) << '\n';
    return false;
}

// The stacked overview of a series short enough to read.
int write_overview_of(const std::vector<DrawnInput>& inputs, const std::string& path,
                      std::size_t& drawn) {
    if (inputs.size() > kOverviewMost) return 0;
    std::vector<OverviewSet> sets;
    for (const DrawnInput& input : inputs) {
        const RunOutcome& o = *input.outcome;
        if (o.status == kBatchOk && !o.sq.x.empty() && !o.gr.x.empty())
            sets.push_back({input.name, &o.sq, &o.gr});
    }
    drawn = sets.size();
    return write_overview(path, sets);
}

using SeriesTask = std::function<bool(std::ostream&, std::ostream&)>;

// The message on a picture written (`error` 0) with `drawn` inputs; none
// when there was nothing to draw.
bool report_picture(const std::string& path, int error, std::size_t drawn, std::ostream& out,
                    std::ostream& err) {
    if (error) {
        err << kProgram << path << ": " << std::generic_category().message(error) << '\n';
        return false;
    }
    if (drawn > 0) out << path << ": " << drawn << " inputs drawn\n";
    return true;
}

// Runs the tasks on the run's jobs; their messages go out in the tasks'
// order whatever the jobs.
bool run_tasks(const std::vector<SeriesTask>& tasks, int jobs_given, std::ostream& out,
               std::ostream& err) {
    std::vector<std::ostringstream> outs(tasks.size()), errs(tasks.size());
    std::vector<char> ok(tasks.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < tasks.size(); i = next++)
            ok[i] = tasks[i](outs[i], errs[i]);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t jobs =
        std::min<std::size_t>(jobs_given > 0 ? jobs_given : cores, tasks.size());
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < jobs; ++k) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        out << outs[i].str();
        err << errs[i].str();
    }
    return std::all_of(ok.begin(), ok.end(), [](char v) { return v != 0; });
}

// The pictures of a series, and the summary when given, written side by
// side.
bool write_series_files(const BatchOptions& o, const std::vector<DrawnInput>& inputs,
                        const SeriesTask& summary, std::ostream& out, std::ostream& err) {
    std::vector<SeriesEntry> entries;
    for (const DrawnInput& input : inputs) entries.push_back({input.value, input.outcome});
    const std::string axis = o.series_value.empty() ? "input" : "value from the file name";
    using Draw = std::function<int(const std::string&, std::size_t&)>;
    const auto picture = [&](const char* name, Draw draw) -> SeriesTask {
        return [&o, name, draw](std::ostream& to, std::ostream& e) {
            const std::string path = (fs::path(o.output_dir) / name).string();
            std::size_t drawn = 0;
            const int error = draw(path, drawn);
            return report_picture(path, error, drawn, to, e);
        };
    };
    std::vector<SeriesTask> tasks = {
        picture("overview.png", [&](const std::string& path, std::size_t& drawn) {
            return write_overview_of(inputs, path, drawn);
        }),
        picture("trends.png", [&](const std::string& path, std::size_t& drawn) {
            return write_trends(path, entries, axis, drawn);
        }),
        picture("heatmap_sq.png", [&](const std::string& path, std::size_t& drawn) {
            return write_heat_map(path, entries, true, axis, drawn);
        }),
        picture("heatmap_gr.png", [&](const std::string& path, std::size_t& drawn) {
            return write_heat_map(path, entries, false, axis, drawn);
        }),
    };
    if (summary) tasks.insert(tasks.begin(), summary);
    return run_tasks(tasks, o.jobs, out, err);
}

// The summary and pictures of the inputs done; `values` holds the series
// value of every input.
bool write_series_files(const BatchOptions& o, std::vector<Item>& items,
                        const std::vector<double>& values, std::ostream& out, std::ostream& err) {
    std::vector<DrawnInput> done;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].done) done.push_back({items[k].target.name, values[k], &items[k].outcome});
    return write_series_files(
        o, done, [&](std::ostream& to, std::ostream& e) { return write_summary(o, items, to, e); }, out,
        err);
}

// Compares the run with the summary an earlier run left: the rows of other
// inputs are named, as the new summary leaves them out; with --resume the
// inputs whose results are complete are kept. Returns how many are kept.
std::size_t take_earlier_run(const BatchOptions& o, const std::vector<RunTarget>& targets,
                             std::vector<Item>& items, std::ostream& err) {
    const EarlierSummary earlier(summary_path(o));
    const std::vector<std::string> others = earlier.others(targets);
    if (!others.empty()) {
        err << kProgram << "warning: " << summary_path(o) << " lists " << others.size()
            << " inputs that this run does not name; the new summary leaves them out, their "
               "results stay in the folder:";
        for (const std::string& name : others) err << ' ' << name;
        err << '\n';
    }
    std::size_t kept = 0;
    for (Item& item : items) {
        const std::string* row = o.resume ? earlier.row_of(item.target.input) : nullptr;
        if (!row || !results_complete(o, item.target, *row)) continue;
        item.outcome = recorded_outcome(item.target.results_dir, *row);
        item.row = *row;
        item.kept = item.done = true;
        ++kept;
    }
    if (o.resume)
        err << kProgram << "--resume: " << kept << " of " << items.size()
            << " inputs have complete results and are kept\n";
    return kept;
}

}  // namespace

bool draw_series(const BatchOptions& o, const std::vector<DrawnInput>& inputs, std::ostream& out,
                 std::ostream& err) {
    return write_series_files(o, inputs, SeriesTask(), out, err);
}

std::vector<RunTarget> run_targets(const BatchOptions& o, std::string& problem, bool series) {
    std::vector<RunTarget> targets;
    std::map<std::string, std::string> by_name;
    const fs::path dir = o.output_dir;
    for (const std::string& input : o.inputs) {
        const std::string name = fs::path(input).stem().string();
        if (name.empty()) {
            problem = "'" + input + "' names no file";
            return {};
        }
        const auto [at, fresh] = by_name.emplace(name, input);
        if (!fresh) {
            problem = "the inputs '" + at->second + "' and '" + input +
                      "' have the same name: their results would overwrite each other";
            return {};
        }
        series = series || o.inputs.size() > 1;
        targets.push_back({input, (series ? dir / name : dir).string(),
                           (dir / (name + ".nqp")).string(), name});
    }
    return targets;
}

int run_series(const BatchOptions& o, std::ostream& out, std::ostream& err) {
    std::string problem;
    const std::vector<RunTarget> targets = run_targets(o, problem);
    if (!problem.empty()) {
        err << kProgram << problem << '\n';
        return kBatchUsage;
    }
    const std::vector<double> values =
        o.inputs.size() > 1 ? series_values(o.series_value, o.inputs, problem) : std::vector<double>();
    if (!problem.empty()) {
        err << kProgram << problem << '\n';
        return kBatchUsage;
    }
    // Checked, made and locked before any input is read.
    const OutputFolder folder(o.output_dir, o.shard_count > 0);
    if (!folder.problem().empty()) {
        err << kProgram << folder.problem() << '\n';
        return kBatchUsage;
    }
    const std::vector<std::size_t> shard =
        shard_positions(targets.size(), o.shard_index, o.shard_count);
    std::vector<Item> items(shard.size());
    std::vector<double> shard_values(shard.size());
    for (std::size_t i = 0; i < shard.size(); ++i) {
        items[i].target = targets[shard[i]];
        if (!values.empty()) shard_values[i] = values[shard[i]];
    }
    const bool series = targets.size() > 1;
    if (series) take_earlier_run(o, targets, items, err);
    const InterruptWatch interrupts;
    Reporter reporter(items, series, out, err);
    // The files are flushed together, not each as it is written.
    Flusher flusher(o.output_dir);
    run_all(o, items, reporter, flusher);
    const int signal = interrupt_signal();
    if (signal) reporter.rest();
    // The pictures of a sharded series are drawn by the merge.
    bool ok = !series || (o.shard_count > 0 ? write_summary(o, items, out, err)
                                            : write_series_files(o, items, shard_values, out, err));
    if (const int e = flusher.finish()) {
        err << kProgram << o.output_dir << ": " << std::generic_category().message(e) << '\n';
        ok = false;
    }
    if (signal) {
        std::size_t done = 0;
        for (const Item& item : items) done += item.done;
        err << kProgram << signal_name(signal) << ": stopped after " << done << " of "
            << items.size() << " inputs" << (series ? "; --resume runs the rest" : "") << '\n';
        return interrupted_status(signal);
    }
    if (!series) return ok ? (items.empty() ? kBatchOk : items[0].outcome.status) : kBatchFailed;
    for (const Item& item : items) ok = ok && item.outcome.status == kBatchOk;
    return ok ? kBatchOk : kBatchFailed;
}

struct GrowingSeries::State {
    State(const BatchOptions& options, std::ostream& o, std::ostream& e)
        : options(options), earlier(summary_path(options)), out(o), err(e),
          reporter(items, true, o, e) {}

    BatchOptions options;  // its inputs: those added
    std::vector<double> values;
    const EarlierSummary earlier;
    std::ostream& out;
    std::ostream& err;
    std::vector<Item> items;
    Reporter reporter;
    int status = kBatchOk;
};

GrowingSeries::GrowingSeries(const BatchOptions& options, std::ostream& out, std::ostream& err)
    : state_(std::make_unique<State>(options, out, err)) {
    state_->options.inputs.clear();
}

GrowingSeries::~GrowingSeries() = default;

std::size_t GrowingSeries::size() const { return state_->items.size(); }

int GrowingSeries::status() const { return state_->status; }

bool GrowingSeries::add(const std::string& input) {
    State& s = *state_;
    BatchOptions& o = s.options;
    o.inputs.push_back(input);
    std::string problem;
    const std::vector<RunTarget> targets = run_targets(o, problem, true);
    if (problem.empty()) s.values = series_values(o.series_value, o.inputs, problem);
    if (!problem.empty()) {
        o.inputs.pop_back();
        s.err << kProgram << "warning: " << problem << "; '" << input << "' is left out\n";
        return false;
    }
    s.items.emplace_back();
    Item& item = s.items.back();
    item.target = targets.back();
    const std::string* row = o.resume ? s.earlier.row_of(input) : nullptr;
    if (row && results_complete(o, item.target, *row)) {
        item.outcome = recorded_outcome(item.target.results_dir, *row);
        item.row = *row;
        item.kept = true;
        item.err << kProgram << item.target.name << ": complete results kept (--resume)\n";
    } else {
        item.outcome = run_input(o, item.target, item.out, item.err);
    }
    s.reporter.finished(item);
    if (item.outcome.status != kBatchOk) s.status = kBatchFailed;
    if (!write_series_files(o, s.items, s.values, s.out, s.err)) s.status = kBatchFailed;
    return true;
}
