// Captures what a numerical routine reports through the core callbacks, for
// the tests to inspect. A memory limit (bytes) can be set for the
// calculations; by default they get the machine's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/callbacks.h"

struct RecordedCurve {
    std::vector<double> x, y;
};

class RecordingCallbacks final : public CoreCallbacks {
public:
    RecordingCallbacks() = default;
    RecordingCallbacks(const RecordingCallbacks&) = delete;
    RecordingCallbacks& operator=(const RecordingCallbacks&) = delete;

    bool save_curve(int n, const double* x, const double* y, int calculation, int curve) override {
        curves[{calculation, curve}] = {std::vector<double>(x, x + n), std::vector<double>(y, y + n)};
        ++saves;
        return true;
    }
    std::size_t memory_limit() const override { return limit ? *limit : CoreCallbacks::memory_limit(); }
    void show_error_(const std::string& l1, const std::string& l2, const std::string& l3) override {
        errors.push_back({l1, l2, l3});
    }
    void displaync(double k) override { constants.push_back(k); }
    void displaydens(double rho) override { densities.push_back(rho); }

    const RecordedCurve& curve(int calculation, int id) const { return curves.at({calculation, id}); }
    bool has(int calculation, int id) const { return curves.count({calculation, id}) != 0; }

    void clear() {
        curves.clear();
        errors.clear();
        constants.clear();
        densities.clear();
        saves = 0;
    }

    std::map<std::pair<int, int>, RecordedCurve> curves;
    int saves = 0;  // calls of save_curve, a curve stored twice counting twice
    std::vector<std::vector<std::string>> errors;
    std::vector<double> constants, densities;
    std::optional<std::size_t> limit;
};
