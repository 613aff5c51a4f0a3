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
#include "model/savefile.h"
#include "outputfolder.h"
#include "overview.h"
#include "provenance.h"
#include "settingsfile.h"
#include "summary.h"

namespace {

namespace fs = std::filesystem;

struct Item {
    RunTarget target;
    std::ostringstream out, err;
    RunOutcome outcome;
    bool done = false;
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
    Reporter(std::vector<Item>& items, std::ostream& out, std::ostream& err)
        : items_(items), out_(out), err_(err) {}

    void finished(Item& item) {
        const std::lock_guard<std::mutex> lock(mutex_);
        item.done = true;
        ++finished_;
        const std::string messages = item.err.str();
        if (items_.size() == 1) {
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

private:
    std::vector<Item>& items_;
    std::ostream& out_;
    std::ostream& err_;
    std::mutex mutex_;
    std::size_t finished_ = 0;
    std::size_t printed_ = 0;
};

// The files of each input that succeeded go to the disk while the next run.
void run_all(const BatchOptions& o, std::vector<Item>& items, Reporter& reporter,
             Flusher& flusher) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < items.size(); i = next++) {
            Item& item = items[i];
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

// The provenance lines of the summary: every input, and the options that
// repeat the whole series.
std::string series_provenance(const BatchOptions& o) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& input : o.inputs) files.emplace_back("input", input);
    if (runs(o, kStageCorrection)) {
        if (!o.background.empty()) files.emplace_back("background", o.background);
        if (!o.cell.empty()) files.emplace_back("cell", o.cell);
    }
    std::vector<std::string> args = settings_arguments(o);
    args.insert(args.end(), o.inputs.begin(), o.inputs.end());
    return provenance_lines(files, args);
}

bool write_summary(const BatchOptions& o, const std::vector<Item>& items,
                   const std::string& provenance, std::ostream& out, std::ostream& err) {
    std::vector<SummaryRow> rows;
    for (const Item& item : items) rows.push_back({item.target.input, &item.outcome});
    const std::string path = (fs::path(o.output_dir) / "summary.tsv").string();
    const int e = model::replace_file(path, provenance + summary_table(rows));
    if (e == 0) {
        out << path << ": " << rows.size() << " inputs\n";
        return true;
    }
    err << kProgram << path << ": " << std::generic_category().message(e) << '\n';
    return false;
}

bool write_overview_of(const BatchOptions& o, const std::vector<Item>& items,
                       const std::string& provenance, std::ostream& out, std::ostream& err) {
    std::vector<OverviewSet> sets;
    for (const Item& item : items)
        if (item.outcome.status == kBatchOk && !item.outcome.sq.x.empty() &&
            !item.outcome.gr.x.empty())
            sets.push_back({item.target.name, &item.outcome.sq, &item.outcome.gr});
    if (sets.empty()) return true;
    const std::string path = (fs::path(o.output_dir) / "overview.png").string();
    const int e = write_overview(path, sets, provenance);
    if (e == 0) {
        out << path << ": " << sets.size() << " inputs drawn\n";
        return true;
    }
    err << kProgram << path << ": " << std::generic_category().message(e) << '\n';
    return false;
}

}  // namespace

std::vector<RunTarget> run_targets(const BatchOptions& o, std::string& problem) {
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
        const bool series = o.inputs.size() > 1;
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
    const OutputFolder folder(o.output_dir);
    if (!folder.problem().empty()) {
        err << kProgram << folder.problem() << '\n';
        return kBatchUsage;
    }
    std::vector<Item> items(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) items[i].target = targets[i];
    Reporter reporter(items, out, err);
    // The files are flushed together, not each as it is written.
    Flusher flusher(o.output_dir);
    run_all(o, items, reporter, flusher);
    bool ok = true;
    if (items.size() > 1) {
        const std::string provenance = series_provenance(o);
        ok = write_summary(o, items, provenance, out, err) &
             write_overview_of(o, items, provenance, out, err);
    }
    if (const int e = flusher.finish()) {
        err << kProgram << o.output_dir << ": " << std::generic_category().message(e) << '\n';
        ok = false;
    }
    if (items.size() == 1) return ok ? items[0].outcome.status : kBatchFailed;
    for (const Item& item : items) ok = ok && item.outcome.status == kBatchOk;
    return ok ? kBatchOk : kBatchFailed;
}
