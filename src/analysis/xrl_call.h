// Calls into xraylib 4 (Schoonjans et al., Spectrochim. Acta B 66 (2011)
// 776-784). Every call hands the library an error slot: the library then
// reports a failure (unknown element, energy outside the tables, bad formula)
// there and prints nothing, and the failure becomes a message. Included by the
// sources of the table lookups only.
#pragma once

#include <xraylib.h>

#include <string>

#include "analysis/table_value.h"

// The error slot of one call, freed with the call's end.
class XrlError {
public:
    XrlError() = default;
    XrlError(const XrlError&) = delete;
    XrlError& operator=(const XrlError&) = delete;
    ~XrlError() {
        if (error_) xrl_error_free(error_);
    }
    xrl_error** slot() { return &error_; }
    bool failed() const { return error_ != nullptr; }
    std::string message() const {
        return error_ && error_->message ? error_->message : "unknown error in the X-ray tables";
    }

private:
    xrl_error* error_ = nullptr;
};

// The value of `call(slot)`, or "`what` (the library's message)" when the
// library reports a failure.
template <class Call>
TableValue xrl_value(const std::string& what, Call call) {
    XrlError e;
    const double v = call(e.slot());
    if (e.failed()) return table_error(what + " (" + e.message() + ")");
    return {v, ""};
}
