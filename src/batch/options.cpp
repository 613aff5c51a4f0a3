/*
 * Turns the command line into BatchOptions and checks the result. parse_batch_options walks the
 * arguments from left to right. Arguments not starting with '-', single characters and everything
 * after "--" become inputs. All other arguments are looked up in the kOptions table, whose entry
 * records the option in given and whose setter parses the value into the options.
 * check_batch_options then runs the input, species, experiment, calculation, output and shell
 * checks in that order and returns the first message, or an empty one when all pass. Each entry's
 * last_stage, compared with start, tells which options a later start leaves unused; runs decides
 * which stages a run carries out.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "model/readiness.h"
#include "seriesvalue.h"
#include "shard.h"

namespace {

// A number in the C notation, the whole text and nothing else, finite.
bool parse_number(const std::string& text, double& value) {
    // std::from_chars accepts no leading '+', so one '+' is skipped here, and "+-1" is refused
    // rather than read as -1. from_chars also ignores the locale and fails on leading spaces.
    const char* first = text.data();
    const char* last = first + text.size();
    const bool plus = first != last && *first == '+';
    if (plus) ++first;
    if (plus && first != last && *first == '-') return false;
    // The whole text must be used and the result finite. "1.5x" stops early, "1e999" is out of
    // range, "inf" and "nan" parse but fail isfinite, and "" or "+" leave first equal to last.
    // After a partial match, value may already hold the prefix's number.
    const auto r = std::from_chars(first, last, value);
    return first != last && r.ec == std::errc() && r.ptr == last && std::isfinite(value);
}

// The position (from 1) of `text` among `names`, or 0.
int choice(const std::string& text, std::initializer_list<const char*> names) {
    // Comparison is exact and case-sensitive: "linear" among {"circular", "linear"} gives 2, while
    // "Linear" gives 0.
    int i = 1;
    for (const char* n : names) {
        if (text == n) return i;
        ++i;
    }
    return 0;
}

std::vector<std::string> split(const std::string& text, char sep) {
    // Starts with one empty part, so the count is always separators plus one. "" gives {""},
    // "a,,b" gives {"a", "", "b"}, and "a," ends with an empty part.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// The empty string means success, here and in every setter and check below; any other text is the
// message.
std::string number_into(const std::string& value, double& target) {
    return parse_number(value, target) ? "" : "'" + value + "' is not a number";
}

std::string choice_into(const std::string& value, int& target,
                        std::initializer_list<const char*> names) {
    // The target is written even on failure and then holds 0. The message lists the accepted names
    // in their order.
    target = choice(value, names);
    if (target) return "";
    std::string list;
    for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
    return "'" + value + "' is not one of " + list;
}

// Two fields take f' and f'' from the tables; four fields give them. Any other count, e.g.
// "Si:0.5:1", is refused before the symbol is looked up. An atomic_number of 0 marks an unknown
// symbol. Numbers are read in order and the first failure is returned.
std::string species_item(const std::string& item, SpeciesOption& s) {
    const std::vector<std::string> f = split(item, ':');
    if (f.size() != 2 && f.size() != 4)
        return "'" + item + "' is not SYMBOL:CONCENTRATION or SYMBOL:CONCENTRATION:F1:F2";
    s.z = atomic_number(f[0].c_str());
    if (s.z == 0) return "'" + f[0] + "' is not an element symbol";
    std::string e = number_into(f[1], s.concentration);
    if (e.empty() && f.size() == 4) e = number_into(f[2], s.fp);
    if (e.empty() && f.size() == 4) e = number_into(f[3], s.fpp);
    // from_tables is set whether or not the numbers parsed; species_into drops the item whenever a
    // message comes back.
    s.from_tables = f.size() == 2;
    return e;
}

std::string mu_sample_from_into(const std::string& value, BatchOptions& o) {
    const std::vector<std::string> f = split(value, ':');
    // One field is the thickness; a second adds the packing. "0.5:0.6" sets size_mm 0.5 and
    // packing 0.6, while "0.5" keeps SampleAbsorptionOption's own packing. The options change only
    // when every number parsed.
    if (f.size() > 2) return "'" + value + "' is not THICKNESS_MM or THICKNESS_MM:PACKING";
    SampleAbsorptionOption a;
    std::string e = number_into(f[0], a.size_mm);
    if (e.empty() && f.size() == 2) e = number_into(f[1], a.packing);
    if (e.empty()) o.mu_sample_from = a;
    return e;
}

std::string mu_cell_from_into(const std::string& value, BatchOptions& o) {
    const std::vector<std::string> f = split(value, ':');
    // Needs exactly three fields with a non-empty formula, e.g. "SiO2:2.2:1.0". The formula text
    // is stored as given, and mu_cell_from is replaced only when both numbers parse.
    if (f.size() != 3 || f[0].empty()) return "'" + value + "' is not FORMULA:DENSITY_G_CM3:THICKNESS_MM";
    CellAbsorptionOption a;
    a.formula = f[0];
    std::string e = number_into(f[1], a.mass_density);
    if (e.empty()) e = number_into(f[2], a.thickness_mm);
    if (e.empty()) o.mu_cell_from = a;
    return e;
}

std::string species_into(const std::string& value, BatchOptions& o) {
    o.species.clear();  // the project's species, if any, are replaced
    // Items are comma-separated. On a bad item the loop stops with the earlier items already in
    // species, and the message ends the parse.
    for (const std::string& item : split(value, ',')) {
        SpeciesOption s;
        const std::string e = species_item(item, s);
        if (!e.empty()) return e;
        o.species.push_back(s);
    }
    return "";
}

std::string outputs_into(const std::string& value, BatchOptions& o) {
    // Names are checked against kOutputNames and kept once, in the order first given: "sq,gr,sq"
    // keeps sq, gr. An empty value splits into one empty name and is refused.
    o.outputs.clear();
    for (const std::string& name : split(value, ',')) {
        const bool known = std::any_of(std::begin(kOutputNames), std::end(kOutputNames),
                                       [&](const OutputName& n) { return name == n.name; });
        if (!known) {
            std::string list;
            for (const OutputName& n : kOutputNames) list += std::string(list.empty() ? "" : ", ") + n.name;
            return "'" + name + "' is not one of " + list;
        }
        if (std::find(o.outputs.begin(), o.outputs.end(), name) == o.outputs.end())
            o.outputs.push_back(name);
    }
    return "";
}

// --normalisation decides over --high-angle and --constant, which then give
// only their values.
bool named_method(const BatchOptions& o) { return was_given(o, "--normalisation"); }

using Setter = std::string (*)(const std::string&, BatchOptions&);

// One row of the option table. The setter receives the value text, empty for options without one,
// and returns a message or "". last_stage is compared with the run's start. repeatable lets
// apply_option accept the option again.
struct OptionEntry {
    const char* name;
    bool takes_value;
    int last_stage;  // the last calculation that uses the option
    Setter set;
    bool repeatable = false;  // may be given more than once
};

// find_option scans this table in order and takes the first row whose name matches; "--help" is
// turned into "-h" before the lookup.
const OptionEntry kOptions[] = {
    {"--species", true, kStageSq, species_into},
    {"--wavelength", true, kStageSq,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.wavelength); }},
    {"--mu-sample", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.mu_sample); }},
    {"--mu-cell", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.mu_cell); }},
    {"--mu-sample-from", true, kStageCorrection, mu_sample_from_into},
    {"--mu-cell-from", true, kStageCorrection, mu_cell_from_into},
    {"--density", true, kStageGr,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.density); }},
    {"--dead-time", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.dead_time); }},
    {"--geometry", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) {
         // Choice setters store the place from 1: reflection 1, transmission 2, capillary 3, or 0
         // together with a message.
         return choice_into(v, o.geometry, {"reflection", "transmission", "capillary"});
     }},
    {"--polarisation", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) {
         return choice_into(v, o.polarisation, {"circular", "linear"});
     }},
    {"--compton", true, kStageSq,
     [](const std::string& v, BatchOptions& o) { return choice_into(v, o.compton, {"in", "out"}); }},
    {"--format", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) {
         // data_type 1 is 2theta and 2 is q; check_calculations passes it on less one.
         return choice_into(v, o.data_type, {"2theta", "q"});
     }},
    {"--background", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) {
         // The file name is stored as given; whether one is needed is decided in
         // check_calculations through needs_background, and likewise for the cell.
         o.background = v;
         return std::string();
     }},
    {"--cell", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) {
         o.cell = v;
         return std::string();
     }},
    {"--smoothing", true, kStageCorrection,
     [](const std::string& v, BatchOptions& o) {
         return choice_into(v, o.smoothing, {"slight", "moderate", "heavy"});
     }},
    {"--additive", true, kStageSq,
     [](const std::string& v, BatchOptions& o) {
         // has_additive is set before the number is read; a bad number still ends the parse
         // through its message.
         o.has_additive = true;
         return number_into(v, o.additive);
     }},
    {"--normalisation", true, kStageSq,
     [](const std::string& v, BatchOptions& o) {
         // method is stored from 0: high-angle 0, trial 1, krogh-moe 2, fit 3. An unknown name
         // leaves 0 - 1 = -1, which check_calculations reads as no method chosen.
         const std::string e = choice_into(v, o.method, {"high-angle", "trial", "krogh-moe", "fit"});
         o.method -= 1;
         return e;
     }},
    {"--fit-rmin", true, kStageSq,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.fit_rmin); }},
    {"--high-angle", true, kStageSq,
     [](const std::string& v, BatchOptions& o) {
         // --normalisation wins in either order. If it came first, it is already in given and this
         // line leaves method alone; if it comes later, its setter overwrites method.
         if (!named_method(o)) o.method = 0;
         return number_into(v, o.q_limit);
     }},
    {"--constant", true, kStageSq,
     [](const std::string& v, BatchOptions& o) {
         // As with --high-angle, method 1 (trial) is set only without --normalisation; giving both
         // --high-angle and --constant is refused in check_calculations.
         if (!named_method(o)) o.method = 1;
         return number_into(v, o.k_user);
     }},
    {"--recoil", true, kStageSq,
     [](const std::string& v, BatchOptions& o) { return choice_into(v, o.recoil, {"1", "2", "3"}); }},
    {"--bending", true, kStageBending,
     [](const std::string& v, BatchOptions& o) {
         // --bending and --no-bending set bending in the order given; check_input refuses the two
         // together.
         o.bending = true;
         return number_into(v, o.q_bend);
     }},
    {"--no-bending", false, kStageBending,
     [](const std::string&, BatchOptions& o) {
         o.bending = false;
         // no_bending stays true even if a later --bending sets bending, so check_input still sees
         // both.
         o.no_bending = true;
         return std::string();
     }},
    {"--rmax", true, kStageGr,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.rmax); }},
    {"--dr", true, kStageGr,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.dr); }},
    {"--damping", true, kStageGr,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.damping); }},
    {"--window", true, kStageGr,
     [](const std::string& v, BatchOptions& o) { return choice_into(v, o.window, {"exp", "lorch", "none"}); }},
    {"--qmax", true, kStageGr,
     [](const std::string& v, BatchOptions& o) { return number_into(v, o.transform_qmax); }},
    {"--slope-density", false, kStageGr,
     [](const std::string&, BatchOptions& o) {
         o.slope_density = true;
         return std::string();
     }},
    {"--shell", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         // The shell is added even when parse_shell returns a message, which ends the parse. Each
         // --shell adds one entry, in the order given.
         ShellOption shell;
         const std::string e = parse_shell(v, shell);
         o.shells.push_back(shell);
         return e;
     },
     true},
    {"--shell-form-factors", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         int chosen = 0;
         const std::string e = choice_into(v, chosen, {"zero", "measured"});
         // Only chosen 2, measured, gives measured_range; "zero" and an unknown word (chosen 0)
         // both give zero_q.
         o.shell_form_factors = chosen == 2 ? WeightFormFactors::measured_range : WeightFormFactors::zero_q;
         return e;
     }},
    {"--sigma", true, kStageGr,
     [](const std::string& v, BatchOptions& o) { return parse_sigma(v, o.sigma); }},
    {"--start", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         // start is stored from 0 in the order correction, sq, bending, gr; an unknown word leaves
         // -1 together with the message.
         int stage = 0;
         const std::string e = choice_into(v, stage, {"correction", "sq", "bending", "gr"});
         o.start = stage - 1;
         return e;
     }},
    {"--trace", false, kStageCorrection,
     [](const std::string&, BatchOptions& o) {
         o.trace = true;
         return std::string();
     }},
    {"--project", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         // Empty names are refused for this and the other file and folder options, but the value
         // is stored before the test.
         o.project = v;
         return v.empty() ? std::string("the project file name is empty") : std::string();
     }},
    {"--jobs", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         double n = 0.0;
         // The count is read as a number, so "4" and "4.0" give 4, while "4.5", "0" and "2000" are
         // refused.
         if (!parse_number(v, n) || n != std::trunc(n) || n < 1.0 || n > 1024.0)
             return "'" + v + "' is not a whole number from 1 to 1024";
         o.jobs = static_cast<int>(n);
         return std::string();
     }},
    {"--series-value", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         o.series_value = v;
         // The pattern is stored even when check_series_pattern returns a message.
         return check_series_pattern(v);
     }},
    {"--outputs", true, kStageGr, outputs_into},
    {"--shard", true, kStageGr, shard_into},
    {"--watch", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         o.watch = v;
         return v.empty() ? std::string("the folder name is empty") : std::string();
     }},
    {"--pattern", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         o.pattern = v;
         return v.empty() ? std::string("the pattern is empty") : std::string();
     }},
    {"--settle", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         const std::string e = number_into(v, o.settle);
         // Both bounds are included. A number outside 0 to 3600, e.g. "-1", gets the range
         // message; a text that is no number keeps the message of number_into.
         return e.empty() && !(o.settle >= 0.0 && o.settle <= 3600.0)
                    ? "'" + v + "' is not a number of seconds from 0 to 3600"
                    : e;
     }},
    {"--resume", false, kStageGr,
     [](const std::string&, BatchOptions& o) {
         o.resume = true;
         return std::string();
     }},
    {"--merge", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         o.merge_dir = v;
         return v.empty() ? std::string("the folder name is empty") : std::string();
     }},
    {"--no-project", false, kStageGr,
     [](const std::string&, BatchOptions& o) {
         o.no_project = true;
         return std::string();
     }},
    {"--settings", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         o.settings_file = v;
         return v.empty() ? std::string("the settings file name is empty") : std::string();
     }},
    {"--print-settings", false, kStageGr,
     [](const std::string&, BatchOptions& o) {
         o.print_settings = true;
         return std::string();
     }},
    {"-o", true, kStageGr,
     [](const std::string& v, BatchOptions& o) {
         o.output_dir = v;
         return v.empty() ? std::string("the output folder name is empty") : std::string();
     }},
    {"-h", false, kStageGr,
     [](const std::string&, BatchOptions& o) {
         o.help = true;
         return std::string();
     }},
    {"--version", false, kStageGr,
     [](const std::string&, BatchOptions& o) {
         o.version = true;
         return std::string();
     }},
};

const OptionEntry* find_option(const std::string& name) {
    // Both spellings of help reach the "-h" row, and given then records "-h".
    const std::string n = name == "--help" ? "-h" : name;
    for (const OptionEntry& s : kOptions)
        if (n == s.name) return &s;
    return nullptr;
}

}  // namespace

bool was_given(const BatchOptions& o, const std::string& name) {
    // given holds table names as apply_option records them, so "--help" must be asked for as "-h".
    return std::find(o.given.begin(), o.given.end(), name) != o.given.end();
}

namespace {

// Applies one option; `next` is the index of the following argument, advanced
// when the option takes its value from there.
std::string apply_option(const std::vector<std::string>& args, size_t& next, BatchOptions& o) {
    // next already points past the option. A value taken from the following argument advances it
    // once more, and that argument may start with '-', as in "--additive -5".
    const std::string& arg = args[next - 1];
    // Only long options split at '='. "--rmax=20" gives name "--rmax" and value "20", while
    // "-o=dir" is looked up whole and is unknown.
    const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, eq);
    const OptionEntry* entry = find_option(name);
    if (!entry) return "unknown option '" + name + "'";
    // A second use of a non-repeatable option is refused before its value is read.
    if (was_given(o, entry->name) && !entry->repeatable)
        return std::string("option ") + entry->name + " given twice";
    // given is filled before the setter runs, so an option whose value then fails is still listed;
    // a repeatable option is listed once.
    if (!was_given(o, entry->name)) o.given.emplace_back(entry->name);
    std::string value;
    if (eq != std::string::npos) {
        // A no-value option written with '=', even "--trace=" with nothing after it, is refused.
        if (!entry->takes_value) return "option " + name + " takes no value";
        value = arg.substr(eq + 1);
    } else if (entry->takes_value) {
        if (next >= args.size()) return "option " + name + " needs a value";
        value = args[next++];
    }
    const std::string e = entry->set(value, o);
    // The message starts with the option as typed, e.g. "--rmax: 'x' is not a number".
    return e.empty() ? e : name + ": " + e;
}

std::string add_input(const std::string& arg, BatchOptions& o) {
    o.inputs.push_back(arg);
    return "";
}

// Called only when S(Q) runs. An empty list takes its message from model::check_species_count(0).
std::string check_species(const BatchOptions& o) {
    const char* kOpt = "--species: ";
    if (o.species.empty()) return kOpt + model::check_species_count(0);
    if (o.species.size() > static_cast<size_t>(kMaxSpecies))
        return std::string(kOpt) + "Number of species must be between 1 and 10";
    for (size_t j = 0; j < o.species.size(); ++j) {
        const SpeciesOption& s = o.species[j];
        const char* problem = nullptr;
        // Items are checked in order; the first failing one is reported with its place from 1. The
        // tests run in turn: atomic number, concentration above 0, then |f'| and |f''| at most
        // 100.
        if (s.z < 1 || s.z > kFormFactorElements)
            problem = "Atomic number must be between 1 and 98";
        else if (s.concentration <= 0.0)
            problem = "Species concentration must be > 0.0";
        else if (std::fabs(s.fp) > 100.0)
            problem = "Abs(f') must be =< 100.0";
        else if (std::fabs(s.fpp) > 100.0)
            problem = "Abs(f'') must be =< 100.0";
        if (problem)
            return kOpt + std::string("species ") + std::to_string(j + 1) + ": " + problem;
    }
    return "";
}

// A check of the model where it concerns the run.
struct Check {
    bool applies;
    const char* option;
    std::string warning;  // empty when the check passes
};

// Returns the first check, in list order, that applies and carries a warning. Every warning is
// computed while the list is built, whether its check applies or not.
std::string first_failure(std::initializer_list<Check> checks) {
    for (const Check& c : checks)
        if (c.applies && !c.warning.empty()) return std::string(c.option) + ": " + c.warning;
    return "";
}

std::string check_input(const BatchOptions& o) {
    // The order of these tests fixes which message a command line with several problems gets.
    if (was_given(o, "--bending") && o.no_bending)
        return "--no-bending: the bending point --bending QB is given too";
    if (o.start == kStageBending && !o.bending)
        return "--start bending: the bending point --bending QB is required";
    if (!o.watch.empty() && !o.inputs.empty())
        return "--watch: the files of the folder are the inputs; no input file is given";
    // A watched folder excludes both a numbered shard and the slurm form.
    if (!o.watch.empty() && (o.shard_count > 0 || o.shard_slurm))
        return "--watch: a watched folder is not split into shards (--shard)";
    // A watched folder counts as an input for model::check_input.
    const std::string missing = model::check_input(o.start, !o.inputs.empty() || !o.watch.empty());
    return missing.empty() ? missing : "input file: " + missing;
}

// The sample and experiment settings the run uses, in the order the settings
// dialog checks them.
std::string check_experiment(const BatchOptions& o) {
    // The density is checked when neither the slope of G(r) nor the low-r fit supplies it, and
    // also when the sum rule (method 2, krogh-moe) runs, since that uses the density given.
    const bool corr = runs(o, kStageCorrection);
    const bool sq = runs(o, kStageSq);
    return first_failure({
        {sq, "--wavelength", model::check_wavelength(o.wavelength)},
        {corr, "--mu-sample", model::check_mu_sample(o.mu_sample)},
        {corr, "--mu-cell", model::check_mu_cell(o.mu_cell)},
        {(!o.slope_density && !uses_fitted_density(o)) || (sq && o.method == 2), "--density",
         model::check_density(o.density)},
        {corr, "--dead-time", model::check_dead_time(o.dead_time)},
        {corr, "--geometry", model::check_geometry(o.geometry)},
        {corr, "--polarisation", model::check_polarisation(o.polarisation)},
        {sq, "--compton", model::check_compton(o.compton)},
    });
}

// The checks of the calculations' own parameters.
std::string check_calculations(const BatchOptions& o) {
    // A method of -1 means no normalisation was chosen; one is required only when S(Q) runs.
    if (runs(o, kStageSq) && o.method == -1) return "--high-angle QLIM or --constant K is required";
    // Refused even when --normalisation names the method.
    if (was_given(o, "--high-angle") && was_given(o, "--constant"))
        return "--high-angle and --constant exclude each other";
    const bool corr = runs(o, kStageCorrection);
    const bool sq = runs(o, kStageSq);
    // Qmax is known once the input is read: the run checks the limit against it.
    const double no_qmax = std::numeric_limits<double>::infinity();
    // data_type less one gives 0 for 2theta and 1 for q. The damping check applies while window is
    // 1 (exp) or 0 (none set). The rmax, dr and qmax checks apply to every run.
    return first_failure({
        {corr, "--format", model::check_data_format(o.data_type - 1)},
        {corr, "--background", model::check_background(o.needs_background, !o.background.empty())},
        {corr, "--cell", model::check_cell(o.needs_cell, !o.cell.empty())},
        {corr, "--smoothing", model::check_smoothing(o.smoothing != 0, o.smoothing)},
        {sq, "--recoil", model::check_recoil(o.recoil)},
        {sq, "--high-angle", model::check_high_angle(o.method, o.q_limit, no_qmax)},
        {sq, "--constant", model::check_trial_constant(o.method, o.k_user)},
        {runs(o, kStageBending), "--bending", model::check_bending_point(o.q_bend)},
        {true, "--rmax", model::check_rmax(o.rmax)},
        {true, "--dr", model::check_dr(o.dr)},
        {o.window <= 1, "--damping", model::check_damping(o.damping)},  // only exp damps
        {sq, "--fit-rmin", model::check_fit_rmin(o.fit_rmin)},
        {true, "--qmax", model::check_transform_qmax(o.transform_qmax)},
    });
}

std::string unrun_reason(const BatchOptions& o, int stage) {
    // A stage that does not run is either the bending correction switched off while the run starts
    // at or before it, or a stage the start has passed. For example, with --start gr, asking for
    // sq gives "it starts later".
    return stage == kStageBending && o.start <= kStageBending ? "no bending correction" : "it starts later";
}

std::string check_outputs(const BatchOptions& o) {
    // An output is refused when its stage does not run or, for the fit-only output, when the
    // method is not the low-r fit.
    for (const std::string& name : o.outputs)
        for (const OutputName& n : kOutputNames)
            if (name == n.name && !computes_output(o, n))
                return "--outputs: " + name + " is not computed by this run (" +
                       (!runs(o, n.stage) ? unrun_reason(o, n.stage) : "no --normalisation fit") + ")";
    return "";
}

// A shell's pair names two species of --species, which the S(Q) calculation uses.
std::string check_shells(const BatchOptions& o) {
    std::vector<int> z;
    for (const SpeciesOption& s : o.species) z.push_back(s.z);
    for (const ShellOption& shell : o.shells) {
        // A shell without a pair counts around an average atom and needs no species.
        if (shell.first.empty()) continue;
        if (!runs(o, kStageSq))
            return "--shell " + shell.text + ": a pair needs the species of a run that computes S(Q)";
        // Each side of the pair must be found by shell_species_index among the atomic numbers of
        // --species, in their order; a negative index means it is not there.
        for (const std::string& name : {shell.first, shell.second})
            if (shell_species_index(name, z) < 0)
                return "--shell " + shell.text + ": '" + name + "' is not a species of --species";
    }
    return "";
}

}  // namespace

// Each output's stage. Only "fit" carries fit_only, so it also needs the low-r fit method.
const OutputName kOutputNames[8] = {{"corrected", kStageCorrection}, {"qsq", kStageSq},
                                    {"sq", kStageSq},               {"fit", kStageSq, true},
                                    {"qsq_bent", kStageBending},    {"Gr", kStageGr},
                                    {"gr", kStageGr},               {"nr", kStageGr}};

bool computes_output(const BatchOptions& options, const OutputName& n) {
    // For example, "fit" with the high-angle method gives false even when S(Q) runs.
    return runs(options, n.stage) && (!n.fit_only || options.method == model::kMethodLowRFit);
}

bool writes_output(const BatchOptions& options, const std::string& name) {
    // An empty list means every output is written.
    return options.outputs.empty() ||
           std::find(options.outputs.begin(), options.outputs.end(), name) != options.outputs.end();
}

bool option_takes_value(const std::string& name) {
    // Unknown names give false.
    const OptionEntry* entry = find_option(name);
    return entry && entry->takes_value;
}

bool option_used(const BatchOptions& options, const std::string& name) {
    const OptionEntry* entry = find_option(name);
    // True when the option's last stage is not before the start. For example, --wavelength, last
    // used by S(Q), is unused by a run starting at gr. Unknown names give false.
    return entry && entry->last_stage >= options.start;
}

bool uses_fitted_density(const BatchOptions& o) {
    // Only the fit method (3), with S(Q) run and no --slope-density, takes the fitted density.
    return o.method == 3 && runs(o, kStageSq) && !o.slope_density;
}

bool runs(const BatchOptions& options, int stage) {
    // The bending correction runs only when switched on. Every stage from start on runs, so
    // starting at sq skips the correction.
    if (stage == kStageBending && !options.bending) return false;
    return stage >= options.start;
}

std::string parse_batch_options(const std::vector<std::string>& args, BatchOptions& options) {
    // Options and inputs may be mixed. "--" makes all later arguments inputs, and arguments
    // shorter than two characters, such as "-", are inputs too.
    bool only_files = false;
    for (size_t i = 0; i < args.size();) {
        const std::string& arg = args[i++];
        std::string e;
        if (only_files || arg.size() < 2 || arg[0] != '-') e = add_input(arg, options);
        else if (arg == "--") only_files = true;
        else e = apply_option(args, i, options);
        // The first message ends the parse; options applied before it stay set.
        if (!e.empty()) return e;
    }
    return "";
}

std::string check_batch_options(const BatchOptions& o) {
    std::string e = check_input(o);
    // Species are checked only when S(Q) runs, and each later check runs only while the earlier
    // ones pass.
    if (e.empty() && runs(o, kStageSq)) e = check_species(o);
    if (e.empty()) e = check_experiment(o);
    if (e.empty()) e = check_calculations(o);
    if (e.empty()) e = check_outputs(o);
    if (e.empty()) e = check_shells(o);
    return e;
}

std::vector<std::string> unused_options(const BatchOptions& options) {
    std::vector<std::string> unused;
    // Every name in given must be a table name, as apply_option records it, because entry is used
    // without a null test.
    for (const std::string& name : options.given) {
        const OptionEntry* entry = find_option(name);
        if (entry->last_stage < options.start) unused.push_back(name);
    }
    return unused;
}

const char* batch_help() {
    // The text is a raw string literal with static storage, so the returned pointer stays valid
    // and nothing is formatted at run time.
    return R"(Usage: quol-batch [OPTION]... [FILE]...
Runs the analysis chain of X-ray diffraction patterns of amorphous samples
without display: data correction, S(Q), bending correction (optional) and
g(r)/G(r). Each FILE feeds the first calculation run (see --start). Each result
is written as a two-column file: corrected.dat, qsq.dat (Q[S(Q)-1]), sq.dat
(S(Q)), fit.dat (G(r) over the range of the low-r fit, with --normalisation
fit; its line -4 pi rho r is named in the file), qsq_bent.dat
(bending-corrected Q[S(Q)-1]), Gr.dat (G(r)) and gr.dat (g(r)), nr.dat (the
running coordination number N(r), see --shell), only those computed, and
STEM.nqp (STEM: the file name without its extension) is a project file with
the settings and every curve, for the desktop program. The normalisation
constant and the slope density are printed.

One FILE: the results go into the output folder. Several FILEs (a series):
each FILE's results go into the folder STEM inside the output folder, its
project file beside that folder, and pictures of the series are drawn:
  overview.png      the S(Q) and g(r) of every file that succeeded, stacked
                    and labelled (series of up to 20 FILEs)
  trends.png        one panel per value of the summary below against the
                    series value (the FILE's place in the series, from 1,
                    or the number --series-value finds in its name)
  heatmap_sq.png    S(Q) of every file that succeeded, Q across and the
  heatmap_gr.png    series value upwards, colored by the viridis map whose
                    scale stands at the right (and g(r) likewise)
summary.tsv has one tab-separated row per FILE, in command-line order, with
the columns
  file                    the FILE as given
  status                  ok; warning (results written, see warnings); or
                          "error: " and the whole first error (no results)
  points                  points read from the FILE
  normalisation_constant  found by the high angle method, or the one given
  slope_density           number density from the slope of G(r), atoms/A^3
  fitted_density          number density of the low-r fit, atoms/A^3
  fitted_density_error    its standard error from the fit
  fit_residual            rms residual of G(r) over the fit range
  sq_first_peak_q         Q of the first maximum of S(Q) that rises above
                          1 + (max S - 1)/2, 1/Angstrom
  gr_first_peak_r         r of the first maximum of G(r) above half its
                          largest maximum, r > 0.5 Angstrom
  warnings                every warning about the FILE, joined by " | "
  sigma_source            where the raw points' standard deviations came
                          from: counts, cps, column or estimate (--sigma)
  sq_first_peak_q_error   the standard deviation of sq_first_peak_q
  gr_first_peak_r_error   that of gr_first_peak_r
  normalisation_constant_error  that of a constant found (the high angle
                          method, the sum rule or the low-r fit)
  fitted_density_counting_error  that of fitted_density (fitted_density_error
                          is the fit's own, from its residuals)
  shellK_n                for the K-th --shell: its coordination number
  shellK_n_error          and its standard deviation (both empty when
                          'auto' finds no shell)
Each peak position is the vertex of the parabola fitted by least squares to
the points above half the peak's height. A file that fails does not stop the
others.

Input files hold one point per line (x y, an optional third column is the
uncertainty of y). Lines starting with '#' or '!' are comments; a header before
the data (column names, the four text lines of a .chi file, a byte-order mark)
is skipped. A unit or wavelength in the header is checked against the
settings: a 2theta file in a Q run is refused, Q in 1/nm is divided by 10.
Every .dat file and summary.tsv written begins with '#' lines naming the
program, each input with its SHA-256, and the options that repeat the run.

Saved project:
  --project FILE        take the settings from a project file (.nqp: every
                        setting of the analysis; .qpf: sample and experiment);
                        the options below override them. Background and cell
                        files are looked up in FILE's folder; without a FILE
                        to analyse, the project's own sample file is used
  --no-bending          skip the bending correction of the project

Sample and experiment:
  --species LIST        e.g. Si:0.3333,O:0.6667; each item SYMBOL:CONCENTRATION
                        or SYMBOL:CONCENTRATION:F1:F2 with f' and f'' (1 to 10
                        species, elements H to Cf); without F1:F2, f' and |f''|
                        come from the X-ray tables (xraylib) at the wavelength
  --wavelength L        X-ray wavelength, Angstrom
  --mu-sample M         sample absorption mu*t (mu times the diameter for a
                        capillary)
  --mu-sample-from T[:P]
                        mu*t of the sample from the X-ray tables: the
                        species, --density, --wavelength and --geometry, with
                        the thickness T in mm (the capillary radius for a
                        capillary) and the packing fraction P (default 1, a
                        solid); replaces --mu-sample
  --mu-cell M           substrate/cell absorption (default 0)
  --mu-cell-from F:D:T  mu*t of the substrate/cell from the X-ray tables: its
                        formula F ("SiO2", "C"), mass density D in g/cm^3 and
                        the thickness T in mm the beam crosses; replaces
                        --mu-cell
  --density RHO         sample number density, atoms/Angstrom^3 (used for
                        g(r) unless --slope-density)
  --dead-time T         detector dead time, s (default 0)
  --geometry G          reflection, transmission or capillary
  --polarisation P      circular (in-house) or linear (synchrotron)
  --compton C           in (the data contain Compton scattering) or out

Data correction:
  --format F            abscissa of the raw files: 2theta (degrees) or q
  --background FILE     subtract this background
  --cell FILE           subtract this substrate/cell scattering
  --smoothing S         slight, moderate or heavy (default none)
  --trace               print the diagnostic trace of the correction

S(Q):
  --additive A          add A to every corrected intensity
  --high-angle QLIM     normalise by the high angle method above QLIM, or
  --constant K          use the normalisation constant K, or
  --normalisation M     high-angle (with --high-angle), trial (with --constant),
                        krogh-moe (the sum rule at the --density given) or fit
                        (constant and density fitted to G(r) = -4 pi rho r at
                        low r; g(r) then takes the fitted density)
  --fit-rmin R          end of the low-r fit, Angstrom (default 1.0; 0: read
                        off the first peak of G(r))
  --recoil R            Breit-Dirac recoil factor exponent: 1 (1.0), 2 (4.0)
                        or 3 (0.5)

Bending correction:
  --bending QB          subtract a cubic fitted above QB (10 to 50 1/Angstrom);
                        without it g(r) takes Q[S(Q)-1] directly

g(r)/G(r):
  --rmax R              largest distance, Angstrom
  --dr D                distance step, Angstrom
  --damping B           damping factor, Angstrom^2 (default 0)
  --window W            modification function: exp (the damping, default),
                        lorch or none; the low-r fit uses it too
  --qmax Q              transform Q[S(Q)-1] up to Q only (default: all of it);
                        the sum rule and the low-r fit use it too
  --slope-density       compute g(r) with the density from the slope of G(r)

Coordination numbers and uncertainties:
  --shell R1:R2[:I-J]   a coordination shell from R1 to R2 Angstrom (may be
                        repeated): the number of atoms in it around an
                        average atom, int (4 pi rho r^2 + r G(r)) dr with the
                        density g(r) used; with a pair I-J (element symbols
                        of --species, e.g. Si-O, or their places in it from
                        1, e.g. 1-2) the number of J atoms around an I atom,
                        the area divided by the X-ray weight
                        (2 - delta_IJ) c_I f_I f_J / <f>^2 (the form factors
                        f as --shell-form-factors takes them).
                        R1:R2 may be 'auto': from the minimum of G(r) before
                        its first peak to the first minimum after it
  --shell-form-factors F
                        the form factors of the pairs' X-ray weights: zero
                        (f at Q = 0, the default) or measured (the weight
                        averaged over the Q values of g(r)'s input)
  --sigma S             standard deviations of the input's points (and of the
                        background and cell): counts (Poisson, the values are
                        counts), cps:SECONDS (counts per second counted for
                        SECONDS per point), column (the file's third column),
                        or estimate (from the point-to-point scatter). Default:
                        the third column when the file has one, else the
                        estimate. They are propagated to first order through
                        every calculation to the summary's error columns.
                        Unless they are estimated (or --sigma estimate is
                        given), sq.dat, Gr.dat and gr.dat get a third column:
                        the standard deviation of each value

Run:
  --start S             first calculation: correction (default), sq, bending
                        or gr
  -o DIR                output folder (default: the current folder), created
                        when missing; a run holds it to itself while it writes
                        (a second run into it is refused) and replaces each
                        file whole
  --jobs N              analyse N files at a time (default: one per core)
  --series-value REGEX  place each FILE of a series at the number that the
                        first capture group of REGEX (ECMAScript) finds in
                        its name without folders, e.g. '_([0-9.]+)K' for
                        scan_295K.dat; a FILE whose name gives no number stops
                        the series before it starts (exit status 2)
  --outputs LIST        write only these results, e.g. corrected,sq,gr (names:
                        corrected, qsq, sq, fit, qsq_bent, Gr, gr, nr;
                        default all)
  --no-project          do not write STEM.nqp
  --settings FILE       read options from FILE: one or more per line, '#'
                        starts a comment, file names are relative to FILE's
                        folder; options given here override those of FILE
  --shard K/N           analyse only the inputs K, K+N, K+2N... of those given
                        (K from 0 to N-1), as one of N machines sharing the
                        output folder: the results of each input are those of
                        a run of the whole series, the rows go to
                        summary.K-of-N.tsv, no overview is drawn
  --shard slurm         K and N from the job array's environment, for
                        sbatch --array=0-(N-1)
  --merge DIR           join the shard summaries of DIR into summary.tsv, in
                        the order of the inputs, and draw the pictures from
                        the rows and results (sq.dat, Gr.dat, gr.dat): the
                        files equal those of the whole series run on one
                        machine (with --series-value, give the run's)
  --resume              keep each input of a series whose results in the
                        output folder are complete and were made from the
                        same bytes (SHA-256) with the same settings, and its
                        row of summary.tsv; run the others. Without it, a run
                        into a folder whose summary lists other inputs warns
                        and names them
  --watch FOLDER        analyse the files of FOLDER, those there and each new
                        one once it is complete, as a series that grows: the
                        summary and pictures are rewritten after each, until
                        SIGINT or SIGTERM (exit 130 or 143). A file is
                        complete when no process holds it open for writing
                        and its size and time of change stayed the same for
                        --settle seconds; a new file is noticed at once.
                        Results go to -o DIR, which must be another
                        folder; --resume keeps the files already analysed
  --pattern GLOB        with --watch, only the files whose names match GLOB
                        (e.g. '*.xy'; default every file whose name does not
                        start with '.')
  --settle S            with --watch, seconds a file must stay unchanged
                        (default 1)
  --print-settings      print the run's settings (those of --project and
                        --settings with the options given) as a settings
                        file, and run nothing
  -h, --help            print this help
  --version             print the version and how the program was built

Options take their value as the next argument or after '='. Numbers use the
decimal point. Progress of a series goes to standard error, one line per
finished file. On SIGINT (Ctrl-C) or SIGTERM a run starts no further file,
finishes those in progress, writes summary.tsv and the pictures for the
files done and exits with 130 or 143; --resume runs the rest. Exit status:
0 success, 1 a file or calculation failed, 2 invalid options or an
unreadable project, 130/143 interrupted.
)";
}
