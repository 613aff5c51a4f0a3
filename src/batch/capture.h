// What the calculations of one run report: every curve they store, the
// normalisation constant, the slope density, the first error and every
// warning. Each run has its own.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/callbacks.h"

struct Curve {
    std::vector<double> x, y;
    std::vector<double> sigma;  // standard uncertainty of y from an input file, else empty
};

class Capture final : public CoreCallbacks {
public:
    explicit Capture(std::ostream& err) : err_(err) {}

    bool save_curve(int n, const double* x, const double* y, int calculation,
                    int curve) override {
        curves_[{calculation, curve}] = Curve{{x, x + n}, {y, y + n}, {}};
        return true;
    }
    void show_error_(const std::string& line1, const std::string& line2,
                     const std::string& line3) override {
        err_ << line1 << '\n' << line2 << '\n' << line3 << '\n';
        note_error(line1);
    }
    // Keeps the first error of the run, whole.
    void note_error(const std::string& message) {
        if (first_error_.empty()) first_error_ = message;
    }
    const std::string& first_error() const { return first_error_; }
    // A warning about the run: written to standard error and kept for the
    // summary of a series.
    void warn(const std::string& message) {
        err_ << "quol-batch: warning: " << message << '\n';
        warnings_.push_back(message);
    }
    // A warning said once for the whole series, kept for this run's summary.
    void keep_warning(const std::string& message) { warnings_.push_back(message); }
    const std::vector<std::string>& warnings() const { return warnings_; }
    void displaync(double constant) override { constant_ = constant; }
    void displaydens(double density) override { density_ = density; }

    void keep(const Curve& c, int calculation, int curve) { curves_[{calculation, curve}] = c; }
    void drop(int calculation, int curve) { curves_.erase({calculation, curve}); }
    // The propagated sigma of a stored result, one per point, kept with it
    // for the project file.
    void set_sigma(int calculation, int curve, const std::vector<double>& sigma) {
        const auto it = curves_.find({calculation, curve});
        if (it != curves_.end() && sigma.size() == it->second.x.size()) it->second.sigma = sigma;
    }
    const Curve* curve(int calculation, int curve) const {
        const auto it = curves_.find({calculation, curve});
        return it == curves_.end() ? nullptr : &it->second;
    }
    // Every stored curve by (calculation, curve), in chain order.
    const std::map<std::pair<int, int>, Curve>& curves() const { return curves_; }
    std::optional<double> constant() const { return constant_; }
    std::optional<double> density() const { return density_; }

private:
    std::ostream& err_;
    std::map<std::pair<int, int>, Curve> curves_;
    std::optional<double> constant_;
    std::optional<double> density_;
    std::string first_error_;
    std::vector<std::string> warnings_;
};
