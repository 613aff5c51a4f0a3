// The values quol-batch takes from the X-ray tables: f' and f'' of the
// species given without them, and mu*t from --mu-sample-from and
// --mu-cell-from, computed as the settings dialog computes them.
#pragma once

#include <ostream>
#include <string>

#include "options.h"

// Fills the options' table values where the run needs them, saying on `err`
// once what was taken from the tables. Returns the empty string or the
// problem as "OPTION: message". A wavelength not given leaves f' and f''
// alone: the checks then name the wavelength.
std::string values_from_tables(BatchOptions& options, std::ostream& err);
