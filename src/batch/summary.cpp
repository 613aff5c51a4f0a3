#include "summary.h"

#include <algorithm>
#include <optional>

#include "format.h"
#include "analysis/peaks.h"

namespace {

std::string cell(const std::optional<double>& v) { return v ? significant(*v) : std::string(); }

// A field holds no tab or line break.
std::string field(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string joined(const std::vector<std::string>& warnings) {
    std::string text;
    for (const std::string& w : warnings) text += (text.empty() ? "" : " | ") + w;
    return text;
}

}  // namespace

std::string summary_status(const RunOutcome& o) {
    if (o.status != kBatchOk) return "error: " + (o.error.empty() ? std::string("failed") : o.error);
    return o.warnings.empty() ? "ok" : "warning";
}

std::string summary_table(const std::vector<SummaryRow>& rows) {
    std::string t = "file\tstatus\tpoints\tnormalisation_constant\tslope_density\tsq_first_peak_q"
                    "\tgr_first_peak_r\twarnings\n";
    for (const SummaryRow& row : rows) {
        if (!row.kept.empty()) {
            t += row.kept + '\n';
            continue;
        }
        const RunOutcome& o = *row.outcome;
        t += field(row.file) + '\t' + field(summary_status(o)) + '\t' +
             (o.points > 0 ? std::to_string(o.points) : std::string()) + '\t' +
             cell(o.constant) + '\t' + cell(o.density) + '\t' + cell(sq_first_peak(o.sq.x, o.sq.y)) +
             '\t' + cell(gr_first_peak(o.reduced_gr.x, o.reduced_gr.y)) + '\t' +
             field(joined(o.warnings)) + '\n';
    }
    return t;
}
