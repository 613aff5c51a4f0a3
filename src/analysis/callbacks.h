// The numerical routines report back to whoever runs them through these four
// calls only: storing a result curve, a three-line error, and the two result
// displays (normalisation constant, slope density); they also ask it how much
// memory a calculation may take. Each run hands its own
// implementation to the routine, so that runs in different threads do not
// meet: the desktop program passes its interface, the batch command and the
// tests an object that keeps what a run reports.
#pragma once

#include <cstddef>
#include <string>

class CoreCallbacks {
public:
    virtual ~CoreCallbacks() = default;
    // Stores a copy of the n points as curve `curve` of calculation
    // `calculation`. Returns false when the curve could not be stored, after
    // reporting why; the routine then fails.
    virtual bool save_curve(int n, const double* x, const double* y, int calculation,
                            int curve) = 0;
    virtual void show_error_(const std::string& line1, const std::string& line2,
                             const std::string& line3) = 0;
    virtual void displaync(double constant) = 0;
    virtual void displaydens(double density) = 0;
    // Bytes that the arrays of one calculation may take; a calculation that
    // would need more is refused before it starts. By default the memory
    // available to the process (available_memory).
    virtual std::size_t memory_limit() const;
};

// The memory the process can count on: what the system reports as available
// for new allocations without swapping (the physical memory where that is not
// known), never more than the process's address-space and data-size limits.
std::size_t available_memory();
