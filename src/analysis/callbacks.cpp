#include "callbacks.h"

namespace {

class SilentCallbacks final : public CoreCallbacks {
public:
    void save_curve(int, const double*, const double*, int, int) override {}
    void show_error_(const std::string&, const std::string&, const std::string&) override {}
    void displaync(double) override {}
    void displaydens(double) override {}
};

SilentCallbacks silent;
CoreCallbacks* current = &silent;

}  // namespace

CoreCallbacks& core_callbacks() { return *current; }

void set_core_callbacks(CoreCallbacks* cb) { current = cb ? cb : &silent; }
