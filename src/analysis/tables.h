// Read-only element tables, setting vocabularies and the numeric constants of
// the calculations. Everything here lives for the whole run; nothing is read
// from a file.
#pragma once

// Element symbols (two characters, one-letter symbols padded with a blank) and
// English names (padded with blanks to 14 characters), indexed by Z - 1.
// Entries 1..104 are hydrogen to rutherfordium, 105 "Ha", 106 deuterium "D ".
constexpr int kElementCount = 106;
extern const char* const atsym[kElementCount];
extern const char* const element[kElementCount];

// Waasmaier-Kirfel five-Gaussian coefficients, coefficient-major: rows 0-4
// a1..a5, rows 5-9 b1..b5, row 10 c; column Z-1 holds element Z (H to Cf).
constexpr int kFormFactorElements = 98;
extern const double rxparameters[11][kFormFactorElements];

// Setting vocabularies, indexed by the whole number the project stores
// (entry 0 names the unchosen state).
extern const char* const geometry[4];
extern const char* const monochr[3];
extern const char* const compt[3];
// Abscissa names indexed by the data format: 0 scattering angle, 1 Q.
extern const char* const tdata[2];

constexpr int kMaxSpecies = 10;
constexpr double kUnset = -10.0;  // a double parameter the user never gave

constexpr double pi = 3.141592653589793;
// The calculations use the single-precision values of 4*pi and pi widened to
// double, and divide degrees by this decimal (not 180/pi).
constexpr double kFourPi = static_cast<double>(static_cast<float>(4.0 * pi));
constexpr double kPiF = static_cast<double>(static_cast<float>(pi));
constexpr double kDegPerRad = 57.29578;
constexpr double opac = 0.75;  // tool box opacity while a calculation runs

// Atomic number of an element symbol ("Si", "O", case as written; a trailing
// blank is ignored), or 0 when the symbol is not in the table.
int atomic_number(const char* symbol);
