// The normalisation method and g(r)'s density source of a project, whichever
// field keeps them (project.h: the plain field for the first two of each, the
// extension block's for the others).
#pragma once

#include "model/project.h"

namespace model {

// Names of the methods, sources and windows in files and options.
inline const char* const kMethodNames[] = {"high-angle", "trial", "krogh-moe", "fit"};
inline const char* const kDensitySourceNames[] = {"given", "slope", "fit"};
inline const char* const kWindowNames[] = {"exp", "lorch", "none"};

int normalisation_method(const project& p);
void set_normalisation_method(project& p, int method);
int density_source(const project& p);
void set_density_source(project& p, int source);

}  // namespace model
