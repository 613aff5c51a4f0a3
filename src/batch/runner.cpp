/*
 * Runs the chain of calculations for one input and writes its result files, project file and
 * outcome. BatchRun loads the input, hashes it, builds the provenance lines and creates the output
 * folder, then runs each selected stage from o.start to g(r). Each stage writes its result, and
 * that result becomes the next stage's input. A Capture collects the stored curves, warnings and
 * errors, and an ErrorChain carries the standard deviations from stage to stage. run() then writes
 * the project file and fills the outcome with values and curves rounded as the summary and result
 * files hold them.
 */
#include "runner.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "analysis/bending.h"
#include "analysis/coordination.h"
#include "analysis/peaks.h"
#include "analysis/callbacks.h"
#include "analysis/correction.h"
#include "analysis/curvefile.h"
#include "analysis/datafile.h"
#include "format.h"
#include "model/calcargs.h"
#include "model/calculations.h"
#include "model/firstpeaks.h"
#include "model/measurement.h"
#include "model/methods.h"
#include "model/normalise.h"
#include "model/readiness.h"
#include "model/savefile.h"
#include "model/sha256.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"
#include "projectsettings.h"
#include "provenance.h"
#include "settingsfile.h"
#include "resultcurve.h"
#include "resultproject.h"

namespace {

// One run of one input; it keeps references to the options, target and streams, so these must
// outlive it, and run() is meant to be called once.
class BatchRun {
public:
    BatchRun(const BatchOptions& options, const RunTarget& target, std::ostream& out,
             std::ostream& err)
        : o_(options), settings_(settings_project(options)), t_(target), out_(out), err_(err),
          capture_(err) {}

    // The outcome always carries the point count, hash and warnings, even on failure; values and
    // curves are added only when the chain and the project file both succeeded.
    RunOutcome run() {
        RunOutcome r;
        r.status = chain();
        r.points = points_;
        r.input_sha256 = input_sha256_;
        r.warnings = capture_.warnings();
        // The project file is written only after every stage succeeded and without --no-project;
        // its failure is noted in the capture so that the summary has a reason.
        if (r.status == kBatchOk && !o_.no_project &&
            !write_result_project(o_, t_, capture_, preamble_, settings_.fit, out_, err_)) {
            r.status = kBatchFailed;
            capture_.note_error("Impossible to save project file: " + t_.project_file);
        }
        if (r.status != kBatchOk) {
            // A folder made for this input and left empty goes again.
            if (made_dir_) ::rmdir(t_.results_dir.c_str());
            r.error = capture_.first_error();
            return r;
        }
        // Values and curves as the summary and the result files hold them,
        // so that a series resumed or merged from its files draws the same
        // pictures (resultcurve.h).
        if (runs(o_, kStageSq))
            r.constant = as_summarised(o_.method == 0   ? capture_.constant()
                                       : o_.method == 1 ? std::optional<double>(o_.k_user)
                                                        : std::optional<double>(settings_.fit.k));
        if (runs(o_, kStageSq) && o_.method == model::kMethodLowRFit) {
            r.fitted_density = as_summarised(settings_.fit.rho);
            r.fitted_density_error = as_summarised(settings_.fit.rho_error);
            r.fit_residual = as_summarised(settings_.fit.rms_residual);
        }
        if (o_.slope_density) r.density = as_summarised(capture_.density());
        // Curve ids as the stages write them: (1,2) is S(Q) from sq.dat, (3,1) is G(r) from
        // Gr.dat, and g(r) is (3,3) with a slope density or (3,2) otherwise.
        if (const Curve* sq = capture_.curve(1, 2)) r.sq = as_written(*sq);
        if (const Curve* gr = capture_.curve(3, o_.slope_density ? 3 : 2)) r.gr = as_written(*gr);
        if (const Curve* g = capture_.curve(3, 1)) r.reduced_gr = as_written(*g);
        errors_into(r);
        return r;
    }

private:
    // The propagated errors of the summary's values: the peak positions and
    // the shells, as the summary holds them (like the values).
    void errors_into(RunOutcome& r) const {
        // errors_ is set whenever this is reached, since run() calls this only after chain()
        // succeeded, which needs the input loaded.
        r.sigma_source = model::sigma_source_name(errors_->source(), errors_->estimated());
        if (runs(o_, kStageSq) && errors_->constant_sigma() > 0.0)
            r.constant_error = as_summarised(errors_->constant_sigma());
        if (runs(o_, kStageSq) && errors_->fitted_density_sigma() > 0.0)
            r.fitted_density_counting_error = as_summarised(errors_->fitted_density_sigma());
        if (const Curve* s = capture_.curve(1, 2))
            if (const auto peak = model::sq_peak_on(s->x, s->y, &*errors_))
                r.sq_peak_error = as_summarised(peak->error);
        // Shells are copied only when G(r) exists and has propagated sigma; each kept shell's
        // value and error are rounded to the summary's form.
        if (const Curve* g = capture_.curve(3, 1); g && !errors_->big_g_sigma().empty()) {
            if (const auto peak = model::gr_peak_on(g->x, g->y, &*errors_))
                r.gr_peak_error = as_summarised(peak->error);
            r.shells = shells_;
            for (std::optional<model::shell_value>& shell : r.shells) {
                if (!shell) continue;
                shell->n = *as_summarised(shell->n);
                shell->error = *as_summarised(shell->error);
            }
        }
    }

    int chain() {
        if (!o_.species_warning.empty()) capture_.keep_warning(o_.species_warning);
        // An unreadable input leaves no empty result folder behind.
        if (!load(t_.input, input_)) return kBatchFailed;
        // Built from the input's y and any sigma it read, before any stage, so that every stage
        // can propagate from it.
        errors_.emplace(o_.sigma, input_.y, input_.sigma);
        points_ = static_cast<int>(input_.x.size());
        // Hashed once: the summary of a series takes the hash from the outcome.
        if (!model::file_sha256(t_.input, input_sha256_)) input_sha256_.clear();
        preamble_ = run_provenance(o_, t_, input_sha256_);
        if (!prepare_output()) return kBatchFailed;
        // The input is stored as curve 0 of the first calculation, and each later calculation gets
        // the previous result as its curve 0.
        capture_.keep(input_, o_.start, 0);
        for (int stage = o_.start; stage <= kStageGr; ++stage) {
            if (!runs(o_, stage)) continue;
            // Each calculation's input is its curve 0, as in the desktop program.
            if (stage > o_.start) capture_.keep(input_, stage, 0);
            const int status = step(stage);
            // The first stage that does not succeed ends the chain, and its status (failed or
            // usage) is the run's.
            if (status != kBatchOk) return status;
        }
        return kBatchOk;
    }

    int step(int stage) {
        // Any stage other than the first three goes to gr().
        switch (stage) {
        case kStageCorrection: return correction();
        case kStageSq: return sq();
        case kStageBending: return bending();
        default: return gr();
        }
    }

    // Writes an error; the first one a run meets is its status in a summary.
    void report(const std::string& message) {
        // Goes both to the error stream and into the capture, whose first error becomes the
        // outcome's error.
        err_ << kProgram << message << '\n';
        capture_.note_error(message);
    }

    bool prepare_output() {
        std::error_code ec;
        // create_directories returns true only when it made a directory, and an existing folder
        // gives false without error; so success is judged by is_directory, and ec's message is
        // used only when that fails.
        made_dir_ = std::filesystem::create_directories(t_.results_dir, ec);
        if (std::filesystem::is_directory(t_.results_dir)) return true;
        report("cannot create the output folder '" + t_.results_dir + "': " + ec.message());
        return false;
    }

    // The abscissa of the run's input files.
    model::InputAbscissa abscissa() const {
        // The 2θ abscissa applies only when the run starts at the correction with data type 1;
        // every other run reads Q.
        return o_.start == kStageCorrection && o_.data_type == 1 ? model::InputAbscissa::kTwoTheta
                                                                  : model::InputAbscissa::kQ;
    }

    bool load(const std::string& path, Curve& c) {
        // A non-positive wavelength is passed as 0.
        const double wavelength = o_.wavelength > 0.0 ? o_.wavelength : 0.0;
        model::Measurement m =
            model::read_measurement({path, path, abscissa(), wavelength}, capture_);
        // A result below 1 is a failed read, reported with the measurement's own error line.
        if (m.result < 1) {
            report(path + ": " + model::error_line(m));
            return false;
        }
        // Notes go only to the error stream, but warnings go through the capture, so the summary
        // holds them too.
        for (const std::string& note : m.notes) err_ << kProgram << note << '\n';
        for (const std::string& warning : m.warnings) capture_.warn(warning);  // in the summary too
        c.x = std::move(m.x);
        c.y = std::move(m.y);
        c.sigma = std::move(m.sigma);
        return true;
    }

    // Loads a background (curve 1) or cell file (curve 2) and warns when its
    // length or its abscissae differ from the input's.
    bool load_subtracted(const std::string& path, int curve, std::vector<double>& x,
                         std::vector<double>& y) {
        Curve c;
        if (!load(path, c)) return false;
        // Stored as curve 1 or 2 of calculation 0 before the checks, which only warn; e.g. a
        // 498-point background against a 500-point input warns and the run goes on.
        capture_.keep(c, 0, curve);
        if (c.x.size() != input_.x.size())
            capture_.warn(path + ": The number of data points changes between data sets\n"
                                 "You might want to check this");
        if (!same_abscissae(input_.x, c.x, input_.x.size() - 1))
            capture_.warn(path + ": interpolated onto the abscissae of " + t_.input + " (they differ)");
        x = std::move(c.x);
        y = std::move(c.y);
        return true;
    }

    int failed(int stage) {
        report(std::string("calculation \"") + model::calculations[stage].name + "\" failed");
        return kBatchFailed;
    }

    // Writes result (calculation, curve) to `file` in the output folder, with
    // the standard deviations `sigma` as a third column when they are shown
    // and the lines `note` (write_curve).
    bool write(const char* file, int calculation, int curve, const std::vector<double>& sigma = {},
               const std::string& note = {}) {
        // The sigma is recorded in the capture before the file check, so the project and outcome
        // keep it even when this file is not asked for.
        capture_.set_sigma(calculation, curve, sigma);
        // The file is chosen by its stem, so "sq.dat" is asked for as "sq"; a file not asked for
        // counts as written.
        if (!writes_output(o_, std::filesystem::path(file).stem().string())) return true;
        const Curve* c = capture_.curve(calculation, curve);
        if (!c) {
            report(std::string("calculation \"") + model::calculations[calculation].name +
                   "\" stored no result for " + file);
            return false;
        }
        return write_curve(file, *c, sigma, note);
    }

    // The third column is written for known sigma, and for the estimate only
    // when it is asked for (--sigma estimate).
    bool shows_sigma() const {
        // Known sigma is always shown; an estimate is shown only when the estimate was explicitly
        // asked for.
        return !errors_->estimated() ||
               (o_.sigma.given && o_.sigma.source == SigmaSource::scatter_estimate);
    }

    // `note`: "#" lines that say what the file holds, after the provenance.
    bool write_curve(const char* file, const Curve& c, const std::vector<double>& sigma,
                     const std::string& note = {}) {
        if (!writes_output(o_, std::filesystem::path(file).stem().string())) return true;
        // The third column needs one sigma per point; otherwise the file has two columns even when
        // sigma would be shown.
        const bool third = shows_sigma() && sigma.size() == c.x.size();
        const std::string column =
            note + (third ? "# third column: standard deviation of y, " + model::sigma_source_text(errors_->source(), errors_->estimated()) + "\n"
                          : std::string());
        // Replaced whole, as the project files: an earlier run's file stays
        // as it was until the new one is complete.
        const std::string path = (std::filesystem::path(t_.results_dir) / file).string();
        // The provenance comes first in every file, which is what a resumed run compares with
        // begins_with.
        const int e = model::replace_file(path, preamble_ + column +
                                                    result_lines(c, third ? sigma : std::vector<double>()));
        if (e != 0) {
            report(path + ": Error saving data: " + std::generic_category().message(e));
            return false;
        }
        out_ << path << ": " << c.x.size() << " points\n";
        return true;
    }

    // Writes the result and makes it the input of the next calculation.
    int pass_on(const char* file, int calculation, int curve) {
        if (!write(file, calculation, curve)) return kBatchFailed;
        const Curve* result = capture_.curve(calculation, curve);
        if (!result) {
            report(std::string("calculation \"") + model::calculations[calculation].name +
                   "\" stored no result for " + file);
            return kBatchFailed;
        }
        // The stored result is copied into input_, which the next stage reads and also stores as
        // its own curve 0.
        input_ = *result;
        return kBatchOk;
    }

    void report_constant() {
        const model::density_fit_result& f = settings_.fit;
        // Krogh-Moe and the low-r fit report what the fit found, method 0 the constant the run
        // found, and any other method the given k.
        if (o_.method == model::kMethodKroghMoe)
            out_ << "normalisation constant: " << significant(f.k) << " (Krogh-Moe/Norman)\n";
        else if (o_.method == model::kMethodLowRFit)
            out_ << "normalisation constant: " << significant(f.k) << " +- " << significant(f.k_error)
                 << " (low-r fit, " << fixed6(f.r0) << " to " << fixed6(f.r_min) << " \u00c5)\n"
                 << "fitted density: " << significant(f.rho) << " +- " << significant(f.rho_error)
                 << " atoms/\u00c5^3, rms residual " << significant(f.rms_residual) << '\n';
        else if (o_.method == 0)
            out_ << "normalisation constant: " << significant(capture_.constant().value_or(0.0)) << '\n';
        else
            out_ << "normalisation constant: " << significant(o_.k_user) << " (given)\n";
    }

    int correction() {
        DrArgs a = model::dr_args(settings_);
        a.x = input_.x;
        a.intensity = input_.y;
        // Bit 1 of the mode loads the background and bit 2 the cell; mode 3 loads both, background
        // first, and either failing to load ends the run.
        if ((a.mode & 1) && !load_subtracted(o_.background, 1, a.background_x, a.background))
            return kBatchFailed;
        if ((a.mode & 2) && !load_subtracted(o_.cell, 2, a.cell_x, a.cell)) return kBatchFailed;
        a.trace = o_.trace ? &out_ : nullptr;
        if (!dr(a, capture_)) return failed(kStageCorrection);
        const std::vector<double> none;
        const Curve* background = (a.mode & 1) ? capture_.curve(0, 1) : nullptr;
        const Curve* cell = (a.mode & 2) ? capture_.curve(0, 2) : nullptr;
        // Uses the stored sigma of the background and cell, or none when a file is not used, and
        // the abscissae of the corrected curve (0,3), which dr stored on success.
        errors_->corrected(a, background ? background->sigma : none, cell ? cell->sigma : none,
                           capture_.curve(0, 3)->x);
        return pass_on("corrected.dat", 0, 3);
    }

    int sq() {
        const double q_max = *std::max_element(input_.x.begin(), input_.x.end());
        // A high-angle limit that does not fit the data's largest Q is a usage error, not a failed
        // calculation.
        const std::string limit = model::check_high_angle(o_.method, o_.q_limit, q_max);
        if (!limit.empty()) {
            report("--high-angle: " + limit + " (Qmax = " + fixed6(q_max) + ")");
            return kBatchUsage;
        }
        NmArgs a = model::nm_args(settings_);
        a.q = input_.x;
        a.intensity = input_.y;
        // The constant is found before nm runs, and the fit result lands in settings_.fit, which
        // run(), report_constant and the project file read.
        if (!model::find_constant(settings_, a, capture_, settings_.fit)) return failed(kStageSq);
        if (!nm(a, capture_)) return failed(kStageSq);
        report_constant();
        // Only method 0 takes the constant from the capture; every other method uses a.k_user.
        const double k = o_.method == 0 ? capture_.constant().value_or(0.0) : a.k_user;
        const std::vector<double> s_sigma =
            errors_->normalised(a, k, model::constant_derivatives(settings_, a, k, stored_fit()));
        // The Q·S(Q) curve (1,1) is passed on as the next input, while S(Q) (1,2) is only written,
        // with its sigma.
        const int status = pass_on("qsq.dat", 1, 1);
        if (status != kBatchOk || !write("sq.dat", 1, 2, s_sigma)) return kBatchFailed;
        return o_.method != model::kMethodLowRFit || fit_curve() ? kBatchOk : kBatchFailed;
    }

    // The low-r fit's curves as this run stored them (empty without them).
    model::stored_fit stored_fit() const {
        // Both fit curves are needed; otherwise three empty vectors are returned, static so the
        // references stay valid.
        static const std::vector<double> none;
        const Curve* g = capture_.curve(1, model::kFitCurve);
        const Curve* line = capture_.curve(1, model::kFitLine);
        return g && line ? model::stored_fit{g->x, g->y, line->y} : model::stored_fit{none, none, none};
    }

    // G(r) of the low-r fit over its range to fit.dat, its line named.
    bool fit_curve() {
        return write("fit.dat", 1, model::kFitCurve, {},
                     "# G(r) of the low-r fit; its line: -4 pi rho r, rho = " +
                         significant(settings_.fit.rho) + " atoms/\u00c5^3\n");
    }

    int bending() {
        ZdArgs a = model::zd_args(settings_);
        a.x = input_.x;
        a.y = input_.y;
        if (!zd(a, capture_)) return failed(kStageBending);
        errors_->bent(a);
        // The bent curve (2,1) becomes the input of g(r).
        return pass_on("qsq_bent.dat", 2, 1);
    }

    int gr() {
        CdArgs a = model::cd_args(settings_);
        a.f = input_.y;
        a.q = input_.x;
        if (!cd(a, capture_)) return failed(kStageGr);
        // Stored by cd on success, so dereferencing is reached only after cd succeeded.
        const Curve& big_g = *capture_.curve(3, 1);
        // The slope density found by cd, or 0 when none was found, replaces the experimental
        // density with --slope-density.
        const double rho = o_.slope_density ? capture_.density().value_or(0.0) : a.rho_exp;
        errors_->transformed(a, big_g.x, big_g.y, rho,
                             !o_.slope_density && model::density_source(settings_) == model::kDensityLowRFit);
        if (!write("Gr.dat", 3, 1, errors_->big_g_sigma())) return kBatchFailed;
        // N(r) and the shells need a positive density; with rho at 0 they are skipped without
        // error.
        if (rho > 0.0 && !coordination(big_g, rho, a.q)) return kBatchFailed;
        if (o_.slope_density) {
            out_ << "slope density: " << significant(rho) << " atoms/\u00c5^3\n";
            // As the desktop program: g(r) computed with it is not kept.
            if (!(rho > 0.0)) {
                // The unkept g(r) is dropped from the capture, so neither gr.dat nor the project
                // or outcome holds it, and the run still succeeds.
                capture_.drop(3, 3);
                capture_.warn("the slope density (" + significant(rho) +
                              " atoms/\u00c5^3) is not positive; g(r) computed with it is "
                              "meaningless: only G(r) is kept, no gr.dat");
                return kBatchOk;
            }
        }
        return write("gr.dat", 3, o_.slope_density ? 3 : 2, errors_->g_sigma()) ? kBatchOk
                                                                                  : kBatchFailed;
    }

    // N(r) to nr.dat and the shells' coordination numbers; q: the Q values
    // of g(r)'s input, for the form factors averaged over them.
    bool coordination(const Curve& big_g, double rho, const std::vector<double>& q) {
        Curve n;
        n.x = big_g.x;
        // N(r) is computed on G(r)'s abscissae and written without sigma.
        n.y = running_coordination(big_g.x, big_g.y, rho);
        if (!write_curve("nr.dat", n, {})) return false;
        const std::vector<SpeciesParams> species = model::nm_args(settings_).species;
        // Cleared so that the shells are those of this G(r) only, one per shell in the settings,
        // each empty when shell_on finds no first peak.
        shells_.clear();
        for (const model::coordination_shell& s : settings_.shells)
            shells_.push_back(model::shell_on(s, big_g.x, big_g.y, rho, species,
                                              settings_.shell_form_factors, q, &*errors_));
        for (std::size_t k = 0; k < shells_.size(); ++k) print_shell(k);
        return true;
    }

    // "shell 1 Si-O 1.3-2.07 A: 3.99 +- 0.01 (X-ray weight 0.48)", the error
    // marked when it is the scatter estimate.
    void print_shell(std::size_t k) const {
        const ShellOption& option = o_.shells[k];
        // The species pair is printed only when the option names one.
        out_ << "shell " << k + 1 << (option.first.empty() ? "" : " " + option.first + "-" + option.second);
        if (!shells_[k]) {
            out_ << ": no first peak with a minimum on either side in G(r)\n";
            return;
        }
        const model::shell_value& v = *shells_[k];
        out_ << " " << significant(v.r1) << "-" << significant(v.r2) << " \u00c5: " << significant(v.n)
             << " \u00b1 " << significant(v.error) << (errors_->estimated() ? " (estimated sigma)" : "");
        if (!option.first.empty()) out_ << " (X-ray weight " << significant(v.weight) << ")";
        out_ << '\n';
    }

    const BatchOptions& o_;
    // The options as a project: the calculations' arguments, and what the
    // low-r fit found for g(r), as in the desktop program.
    model::project settings_;
    const RunTarget& t_;
    std::ostream& out_;
    std::ostream& err_;
    Capture capture_;
    // The current stage's input: the loaded input at first, then each passed-on result.
    Curve input_;
    // The point count of the input as loaded, before any stage.
    int points_ = 0;
    std::string preamble_;  // the provenance lines of every result file
    std::string input_sha256_;
    bool made_dir_ = false;
    // Empty until the input is loaded, since it is built from the input's values.
    std::optional<model::ErrorChain> errors_;
    // Filled by coordination(), one entry per shell in the settings; empty when no coordination
    // was computed.
    std::vector<std::optional<model::shell_value>> shells_;
};

}  // namespace

std::string run_provenance(const BatchOptions& o, const RunTarget& t,
                           const std::string& input_sha256) {
    std::vector<std::pair<std::string, std::string>> files = {{"input", t.input}};
    // Background and cell files enter the provenance only when the correction stage runs, so a run
    // starting later does not depend on them.
    if (runs(o, kStageCorrection)) {
        if (!o.background.empty()) files.emplace_back("background", o.background);
        if (!o.cell.empty()) files.emplace_back("cell", o.cell);
    }
    std::vector<std::string> args = settings_arguments(o);
    // The input path is added after the settings arguments, and only the input's hash is listed.
    args.push_back(t.input);
    return provenance_lines(files, args, {{t.input, input_sha256}});
}

RunOutcome run_input(const BatchOptions& options, const RunTarget& target, std::ostream& out,
                     std::ostream& err) {
    // Only a failed allocation is caught here; any other exception propagates to the caller.
    try {
        return BatchRun(options, target, out, err).run();
    } catch (const std::bad_alloc&) {
        // Outside the calculations, which report it themselves.
        err << kProgram << "Impossible to allocate memory\n";
        RunOutcome failed;
        failed.status = kBatchFailed;
        failed.error = "Impossible to allocate memory";
        return failed;
    }
}
