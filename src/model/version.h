// The version of the programs and how they were built, as `quol -v` and
// `quol-batch --version` print it.
#pragma once

#include <string>

namespace model {

std::string version_text();

}  // namespace model
