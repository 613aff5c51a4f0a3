// The coordination shells (--shell R1:R2[:I-J]) and the source of the raw
// points' standard deviations (--sigma) of quol-batch.
#pragma once

#include <string>
#include <vector>

#include "analysis/raw_sigma.h"
#include "model/shells.h"

// A shell from r1 to r2 (Angstrom); with a pair, the coordination number of
// species j around species i. The species are named by their element symbol
// or by their place in --species (from 1). "auto" takes the limits from G(r):
// from the minimum before its first peak to the first minimum after it.
struct ShellOption {
    bool automatic = false;
    double r1 = 0.0, r2 = 0.0;
    std::string first, second;  // the pair as written; empty: the total area
    std::string text;           // the option's value as given
};

// Not given: the input's third column when it has one, else the estimate.
struct SigmaOption : model::sigma_choice {
    std::string text;
};

// Parses "R1:R2", "R1:R2:I-J", "auto" or "auto:I-J"; returns the empty string or the problem.
std::string parse_shell(const std::string& value, ShellOption& shell);
// Parses "counts", "cps:SECONDS", "column" or "estimate".
std::string parse_sigma(const std::string& value, SigmaOption& sigma);

// The index into `species_z` (the atomic numbers in --species order) of a
// species named by its symbol or its place from 1; -1 when none is.
int shell_species_index(const std::string& name, const std::vector<int>& species_z);

// The shells as a project keeps them (the pairs as species indices; a pair
// that names no species of species_z is kept as the total area), and back
// (pairs as places from 1).
std::vector<model::coordination_shell> project_shells(const std::vector<ShellOption>& shells,
                                                      const std::vector<int>& species_z);
std::vector<ShellOption> shell_options(const std::vector<model::coordination_shell>& shells);
// The sigma source as an option (text as --sigma takes it), from a project's.
SigmaOption sigma_option(const model::sigma_choice& choice);
