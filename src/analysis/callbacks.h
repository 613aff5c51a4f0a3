// The numerical routines report back to whoever runs them through these four
// calls only: storing a result curve, a three-line error, and the two result
// displays (normalisation constant, slope density). The desktop program plugs
// in its own implementation; tests and the batch command capture them.
#pragma once

#include <string>

class CoreCallbacks {
public:
    virtual ~CoreCallbacks() = default;
    // Stores a copy of the n points as curve `curve` of calculation `calculation`.
    virtual void save_curve(int n, const double* x, const double* y, int calculation,
                            int curve) = 0;
    virtual void show_error_(const std::string& line1, const std::string& line2,
                             const std::string& line3) = 0;
    virtual void displaync(double constant) = 0;
    virtual void displaydens(double density) = 0;
};

// The implementation in force. Until one is set, a silent one that drops
// everything is used.
CoreCallbacks& core_callbacks();
// Installs `cb` (not owned); nullptr restores the silent default.
void set_core_callbacks(CoreCallbacks* cb);
