#include "runner.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <new>
#include <utility>

#include "bending.h"
#include "callbacks.h"
#include "correction.h"
#include "model/calculations.h"
#include "curvefile.h"
#include "datafile.h"
#include "normalisation.h"
#include "pdf.h"

namespace {

const char* const kProgram = "quol-batch: ";
const char* const kStageNames[] = {"correction", "sq", "bending", "gr"};

struct Curve {
    std::vector<double> x, y;
};

// "%f" without the locale.
std::string fixed6(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("(out of range)");
}

// Seven significant digits without the locale: a normalisation constant of
// intensities near 1e10 is about 1e-10, which "%f" would print as 0.
std::string significant(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}

// Keeps what the calculations of one run report.
class Capture final : public CoreCallbacks {
public:
    explicit Capture(std::ostream& err) : err_(err) {}

    bool save_curve(int n, const double* x, const double* y, int calculation,
                    int curve) override {
        curves_[{calculation, curve}] = Curve{{x, x + n}, {y, y + n}};
        return true;
    }
    void show_error_(const std::string& line1, const std::string& line2,
                     const std::string& line3) override {
        err_ << line1 << '\n' << line2 << '\n' << line3 << '\n';
    }
    void displaync(double constant) override { constant_ = constant; }
    void displaydens(double density) override { density_ = density; }

    const Curve* curve(int calculation, int curve) const {
        const auto it = curves_.find({calculation, curve});
        return it == curves_.end() ? nullptr : &it->second;
    }
    double constant() const { return constant_; }
    double density() const { return density_; }

private:
    std::ostream& err_;
    std::map<std::pair<int, int>, Curve> curves_;
    double constant_ = 0.0;
    double density_ = 0.0;
};

class BatchRun {
public:
    BatchRun(const BatchOptions& options, std::ostream& out, std::ostream& err)
        : o_(options), out_(out), err_(err), capture_(err) {}

    int run() {
        if (!prepare_output() || !load(o_.input, input_)) return kBatchFailed;
        for (int stage = o_.start; stage <= kStageGr; ++stage) {
            if (!runs(o_, stage)) continue;
            const int status = step(stage);
            if (status != kBatchOk) return status;
        }
        return kBatchOk;
    }

private:
    int step(int stage) {
        switch (stage) {
        case kStageCorrection: return correction();
        case kStageSq: return sq();
        case kStageBending: return bending();
        default: return gr();
        }
    }

    bool prepare_output() {
        std::error_code ec;
        std::filesystem::create_directories(o_.output_dir, ec);
        if (std::filesystem::is_directory(o_.output_dir)) return true;
        err_ << kProgram << "cannot create the output folder '" << o_.output_dir
             << "': " << ec.message() << '\n';
        return false;
    }

    bool load(const std::string& path, Curve& c) {
        const int n = read_data_file(path, c.x, c.y, capture_);
        if (n >= 1) return true;
        err_ << kProgram << path << ": " << data_file_error(n) << '\n';
        return false;
    }

    // Loads a background or cell file and warns when its length differs.
    bool load_subtracted(const std::string& path, std::vector<double>& y) {
        Curve c;
        if (!load(path, c)) return false;
        if (c.x.size() != input_.x.size())
            err_ << kProgram << "warning: " << path
                 << ": The number of data points changes between data sets\n"
                    "You might want to check this\n";
        y = std::move(c.y);
        return true;
    }

    int failed(int stage) {
        err_ << kProgram << "calculation \"" << model::calculations[stage].name << "\" failed\n";
        return kBatchFailed;
    }

    // Writes result (calculation, curve) to `file` in the output folder.
    bool write(const char* file, int calculation, int curve) {
        const Curve* c = capture_.curve(calculation, curve);
        if (!c) {
            err_ << kProgram << "calculation \"" << model::calculations[calculation].name
                 << "\" stored no result for " << file << '\n';
            return false;
        }
        const std::string path = (std::filesystem::path(o_.output_dir) / file).string();
        const int r = save_to_file(path, static_cast<int>(c->x.size()), c->x.data(),
                                   c->y.data(), 0, 0, 0, calculation, curve, kFormXY);
        if (r != kCurveFileOk) {
            err_ << kProgram << path << ": " << curve_file_error(r) << '\n';
            return false;
        }
        out_ << path << ": " << c->x.size() << " points\n";
        return true;
    }

    // Writes the result and makes it the input of the next calculation.
    int pass_on(const char* file, int calculation, int curve) {
        if (!write(file, calculation, curve)) return kBatchFailed;
        input_ = *capture_.curve(calculation, curve);
        return kBatchOk;
    }

    void report_constant() {
        if (o_.method == 0)
            out_ << "normalisation constant: " << significant(capture_.constant()) << '\n';
        else
            out_ << "normalisation constant: " << significant(o_.k_user) << " (given)\n";
    }

    int correction() {
        DrArgs a;
        a.lambda = o_.wavelength;
        a.mu_sample = o_.mu_sample;
        a.mu_cell = o_.mu_cell;
        a.dead_time = o_.dead_time;
        a.geometry = o_.geometry;
        a.polarisation = o_.polarisation;
        a.data_type = o_.data_type;
        a.compton = o_.compton;
        a.smoothing = o_.smoothing;
        a.x = input_.x;
        a.intensity = input_.y;
        if (!o_.background.empty()) {
            if (!load_subtracted(o_.background, a.background)) return kBatchFailed;
            a.mode |= 1;
        }
        if (!o_.cell.empty()) {
            if (!load_subtracted(o_.cell, a.cell)) return kBatchFailed;
            a.mode |= 2;
        }
        a.trace = o_.trace ? &out_ : nullptr;
        if (!dr(a, capture_)) return failed(kStageCorrection);
        return pass_on("corrected.dat", 0, 3);
    }

    std::vector<SpeciesParams> species() const {
        std::vector<SpeciesParams> all;
        for (const SpeciesOption& s : o_.species)
            all.push_back(species_params(s.z, s.concentration, s.fp, s.fpp));
        return all;
    }

    int sq() {
        const double q_max = *std::max_element(input_.x.begin(), input_.x.end());
        if (o_.method == 0 && o_.q_limit > q_max) {
            err_ << kProgram << "--high-angle: You decided to use the High angle method\n"
                 << "In that case the integration limit must be > 0.0 and < Qmax"
                 << " (Qmax = " << fixed6(q_max) << ")\n";
            return kBatchUsage;
        }
        NmArgs a;
        a.species = species();
        a.q = input_.x;
        a.intensity = input_.y;
        a.lambda = o_.wavelength;
        a.compton = o_.compton;
        a.q_limit = o_.q_limit;
        a.recoil = o_.recoil;
        a.method = o_.method;
        a.k_user = o_.k_user;
        a.additive = o_.has_additive ? o_.additive : 0.0;
        if (!nm(a, capture_)) return failed(kStageSq);
        report_constant();
        const int status = pass_on("qsq.dat", 1, 1);
        return status == kBatchOk && !write("sq.dat", 1, 2) ? kBatchFailed : status;
    }

    int bending() {
        ZdArgs a;
        a.q_bend = o_.q_bend;
        a.x = input_.x;
        a.y = input_.y;
        if (!zd(a, capture_)) return failed(kStageBending);
        return pass_on("qsq_bent.dat", 2, 1);
    }

    int gr() {
        CdArgs a;
        a.density_choice = o_.slope_density ? 1 : 0;
        a.rho_exp = o_.density;
        a.rmax = o_.rmax;
        a.damping = o_.damping;
        a.dr = o_.dr;
        a.f = input_.y;
        a.q = input_.x;
        if (!cd(a, capture_)) return failed(kStageGr);
        if (!write("Gr.dat", 3, 1) || !write("gr.dat", 3, o_.slope_density ? 3 : 2))
            return kBatchFailed;
        if (o_.slope_density) report_density();
        return kBatchOk;
    }

    void report_density() {
        const double rho = capture_.density();
        out_ << "slope density: " << significant(rho) << " atoms/\u00c5^3\n";
        if (rho <= 0.0)
            err_ << kProgram << "warning: the slope density is not positive; "
                 << "g(r) computed with it is meaningless\n";
    }

    const BatchOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    Capture capture_;
    Curve input_;
};

}  // namespace

int run_batch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    try {
        return BatchRun(options, out, err).run();
    } catch (const std::bad_alloc&) {
        // Outside the calculations, which report it themselves.
        err << kProgram << "Impossible to allocate memory\n";
        return kBatchFailed;
    }
}

int batch_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BatchOptions options;
    std::string problem = parse_batch_options(args, options);
    if (problem.empty() && options.help) {
        out << batch_help();
        return kBatchOk;
    }
    if (problem.empty()) problem = check_batch_options(options);
    if (!problem.empty()) {
        err << kProgram << problem << "\nTry 'quol-batch -h' for help.\n";
        return kBatchUsage;
    }
    for (const std::string& name : unused_options(options))
        err << kProgram << "warning: " << name << " is not used when the run starts at "
            << kStageNames[options.start] << '\n';
    return run_batch(options, out, err);
}
