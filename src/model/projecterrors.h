// The standard deviations of a project's results, propagated from its raw
// points along the calculations that fed its g(r) (model/errorchain.h): the
// chain starts at the first calculation whose input is a file and goes on
// through every result that became the next calculation's input.
#pragma once

#include <memory>

#include "model/errorchain.h"
#include "model/project.h"

namespace model {

// The chain after g(r), from the project's curves and settings as the tool
// boxes ran them; none when g(r) has no result or a curve of the chain lost
// its points.
std::shared_ptr<const ErrorChain> propagate_errors(const project& p);

// A project read from a file that was saved with the errors of its last g(r)
// run (its G(r) carries their sigma) gets them again, propagated anew from
// its curves and settings, while every calculation of the chain is still up
// to date (calcok): its shells and first peaks have their deviations, the
// curves their sigma, as before it was saved.
void restore_errors(project& p);

// Puts the standard deviations of `errors` into the curves that have them:
// S(Q) (when the chain went through S(q)), G(r), g(r) and N(r) (once it has
// its points); clears them in the other results of those calculations.
void store_sigma(project& p, const ErrorChain& errors);

}  // namespace model
