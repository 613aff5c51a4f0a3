#include "summary.h"

#include <algorithm>
#include <optional>

#include "format.h"
#include "peaks.h"

namespace {

std::string cell(const std::optional<double>& v) { return v ? significant(*v) : std::string(); }

// A field holds no tab or line break.
std::string field(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

}  // namespace

std::string summary_table(const std::vector<SummaryRow>& rows) {
    std::string t = "file\tstatus\tpoints\tnormalisation_constant\tslope_density\tsq_first_peak_q"
                    "\tgr_first_peak_r\n";
    for (const SummaryRow& row : rows) {
        const RunOutcome& o = *row.outcome;
        t += field(row.file) + '\t' + field(row.status) + '\t' +
             (o.points > 0 ? std::to_string(o.points) : std::string()) + '\t' +
             cell(o.constant) + '\t' + cell(o.density) + '\t' + cell(sq_first_peak(o.sq.x, o.sq.y)) +
             '\t' + cell(gr_first_peak(o.gr.x, o.gr.y)) + '\n';
    }
    return t;
}
