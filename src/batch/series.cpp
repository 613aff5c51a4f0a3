#include "series.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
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
#include "settingsfile.h"
#include "shard.h"
#include "summary.h"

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
    const int e = model::replace_file(path, series_provenance(o, items) + shard + summary_table(rows));
    if (e == 0) {
        out << path << ": " << rows.size() << " inputs\n";
        return true;
    }
    err << kProgram << path << ": " << std::generic_category().message(e) << '\n';
    return false;
}

bool write_overview_of(const BatchOptions& o, const std::vector<Item>& items, std::ostream& out,
                       std::ostream& err) {
    std::vector<DrawnInput> done;
    for (const Item& item : items)
        if (item.done) done.push_back({item.target.name, &item.outcome});
    return draw_series(o.output_dir, done, out, err);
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

bool draw_series(const std::string& dir, const std::vector<DrawnInput>& inputs, std::ostream& out,
                 std::ostream& err) {
    std::vector<OverviewSet> sets;
    for (const DrawnInput& input : inputs) {
        const RunOutcome& o = *input.outcome;
        if (o.status == kBatchOk && !o.sq.x.empty() && !o.gr.x.empty())
            sets.push_back({input.name, &o.sq, &o.gr});
    }
    if (sets.empty()) return true;
    const std::string path = (fs::path(dir) / "overview.png").string();
    const int e = write_overview(path, sets);
    if (e == 0) {
        out << path << ": " << sets.size() << " inputs drawn\n";
        return true;
    }
    err << kProgram << path << ": " << std::generic_category().message(e) << '\n';
    return false;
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
    // Checked, made and locked before any input is read.
    const OutputFolder folder(o.output_dir, o.shard_count > 0);
    if (!folder.problem().empty()) {
        err << kProgram << folder.problem() << '\n';
        return kBatchUsage;
    }
    const std::vector<std::size_t> shard =
        shard_positions(targets.size(), o.shard_index, o.shard_count);
    std::vector<Item> items(shard.size());
    for (std::size_t i = 0; i < shard.size(); ++i) items[i].target = targets[shard[i]];
    const bool series = targets.size() > 1;
    if (series) take_earlier_run(o, targets, items, err);
    const InterruptWatch interrupts;
    Reporter reporter(items, series, out, err);
    // The files are flushed together, not each as it is written.
    Flusher flusher(o.output_dir);
    run_all(o, items, reporter, flusher);
    const int signal = interrupt_signal();
    if (signal) reporter.rest();
    // The overview of a sharded series is drawn by the merge.
    bool ok = !series || (write_summary(o, items, out, err) &
                          (o.shard_count > 0 || write_overview_of(o, items, out, err)));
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
    if (!(write_summary(o, s.items, s.out, s.err) & write_overview_of(o, s.items, s.out, s.err)))
        s.status = kBatchFailed;
    return true;
}
