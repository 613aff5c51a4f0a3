/*
 * Builds summary.tsv as text: a fixed header plus two columns per coordination shell, then one row
 * per input. Each row is either kept verbatim from an earlier run or built from the input's
 * RunOutcome. Free text goes through field, so tabs and line breaks cannot shift the columns, and
 * an absent value becomes an empty cell.
 */
#include "summary.h"

#include <algorithm>
#include <optional>

#include "format.h"
#include "analysis/peaks.h"

namespace {

// An absent value is an empty cell; a present one is written through significant.
std::string cell(const std::optional<double>& v) { return v ? significant(*v) : std::string(); }

// A field holds no tab or line break.
std::string field(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string joined(const std::vector<std::string>& warnings) {
    std::string text;
    // Warnings are joined with " | ": warnings a and b give "a | b", and no warnings give an empty
    // cell.
    for (const std::string& w : warnings) text += (text.empty() ? "" : " | ") + w;
    return text;
}

}  // namespace

std::string summary_status(const RunOutcome& o) {
    // Any status other than kBatchOk is an error, shown as "failed" when no message was recorded.
    if (o.status != kBatchOk) return "error: " + (o.error.empty() ? std::string("failed") : o.error);
    return o.warnings.empty() ? "ok" : "warning";
}

std::string summary_table(const std::vector<SummaryRow>& rows, std::size_t shells) {
    // The columns of the errors and shells follow those of the values, so
    // that each column keeps its place.
    std::string t = "file\tstatus\tpoints\tnormalisation_constant\tslope_density\tfitted_density"
                    "\tfitted_density_error\tfit_residual\tsq_first_peak_q"
                    "\tgr_first_peak_r\twarnings\tsigma_source\tsq_first_peak_q_error"
                    "\tgr_first_peak_r_error\tnormalisation_constant_error"
                    "\tfitted_density_counting_error";
    // With 2 shells the header gains shell1_n, shell1_n_error, shell2_n and shell2_n_error, so
    // each built row has 16 + 2*shells cells.
    for (std::size_t k = 1; k <= shells; ++k)
        t += "\tshell" + std::to_string(k) + "_n\tshell" + std::to_string(k) + "_n_error";
    t += '\n';
    for (const SummaryRow& row : rows) {
        // A kept row stands for the whole line; its outcome is not read.
        if (!row.kept.empty()) {
            t += row.kept + '\n';
            continue;
        }
        const RunOutcome& o = *row.outcome;
        // A points value of 0 leaves that cell empty. The sigma source is written only for inputs
        // that succeeded.
        t += field(row.file) + '\t' + field(summary_status(o)) + '\t' +
             (o.points > 0 ? std::to_string(o.points) : std::string()) + '\t' +
             cell(o.constant) + '\t' + cell(o.density) + '\t' + cell(o.fitted_density) + '\t' +
             cell(o.fitted_density_error) + '\t' + cell(o.fit_residual) + '\t' + cell(sq_first_peak(o.sq.x, o.sq.y)) +
             '\t' + cell(gr_first_peak(o.reduced_gr.x, o.reduced_gr.y)) + '\t' +
             field(joined(o.warnings)) + '\t' + (o.status == kBatchOk ? o.sigma_source : std::string()) +
             '\t' + cell(o.sq_peak_error) + '\t' + cell(o.gr_peak_error) + '\t' + cell(o.constant_error) +
             '\t' + cell(o.fitted_density_counting_error);
        for (std::size_t k = 0; k < shells; ++k) {
            // A shell index past the input's list, or a shell without a value, leaves both cells
            // empty. The error cell also stays empty when has_error is false.
            const bool known = k < o.shells.size() && o.shells[k];
            t += '\t' + (known ? significant(o.shells[k]->n) : std::string()) + '\t' +
                 (known && o.shells[k]->has_error ? significant(o.shells[k]->error) : std::string());
        }
        t += '\n';
    }
    return t;
}
