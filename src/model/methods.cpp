/*
 * The getters read the method and the density source from whichever of the two fields holds them.
 * The setters store Krogh-Moe, the fit or the fit source in the extension field, set the plain
 * entry to high-angle or given, and otherwise reset the extension to 0.
 */
#include "model/methods.h"

namespace model {

int normalisation_method(const project& p) {
    return p.method_ext == kMethodKroghMoe || p.method_ext == kMethodLowRFit ? p.method_ext
                                                                            : p.params[kParamMethod];
}

void set_normalisation_method(project& p, int method) {
    const bool extended = method == kMethodKroghMoe || method == kMethodLowRFit;
    p.params[kParamMethod] = extended ? kMethodHighAngle : method;
    p.method_ext = extended ? method : 0;
}

int density_source(const project& p) {
    return p.density_ext == kDensityLowRFit ? p.density_ext : p.params[kParamDensityChoice];
}

void set_density_source(project& p, int source) {
    const bool extended = source == kDensityLowRFit;
    p.params[kParamDensityChoice] = extended ? kDensityGiven : source;
    p.density_ext = extended ? source : 0;
}

}  // namespace model
