// The values a project or workspace file may hold in its flags and choices:
// a value outside its table, or a number that is not finite where the
// program only ever stores finite ones, marks a damaged file. The readers
// refuse such a file (code 5) so that no view indexes a table with it and
// both programs see the same projects.
#pragma once

#include <string>

#include "model/project.h"

namespace model {

// The settings after a project's name and its species: the flags of the
// project and of its calculations, the data format, the method and density
// choices, the switches, the experiment's lists and every experiment and
// species value. The empty string, or the first damaged field.
std::string damaged_settings(const project& p);

// A curve's drawing properties (flags, line and glyph styles, frame type,
// tick and label positions) and the styles of its stored extra sets.
std::string damaged_style(const curve& c);
std::string damaged_extra(const extra_style& s);

}  // namespace model
