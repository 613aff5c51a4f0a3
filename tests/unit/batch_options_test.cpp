/*
 * Tests the two passes that turn quol-batch arguments into settings. parse_batch_options fills a
 * BatchOptions and returns an error text, empty when every argument was read. check_batch_options
 * then returns the first problem with the filled settings, or empty. Most cases start from
 * kFullRun, a complete run from raw data to g(r), and derive variants with with() and without().
 * Which checks apply depends on the --start stage, and unused_options and runs report what a given
 * start leaves out.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"

namespace {

using Args = std::vector<std::string>;

// Everything a run from the raw data to g(r) needs.
const Args kFullRun = {
    "--species", "Si:0.3333,O:0.6667:0.008:0.006", "--wavelength", "0.7107",
    "--mu-sample", "1.8", "--density", "0.0662", "--geometry", "reflection",
    "--polarisation", "circular", "--compton", "in", "--format", "2theta",
    "--high-angle", "10", "--recoil", "1", "--rmax", "10", "--dr", "0.01", "raw.dat"};

// Puts `more` in front of `args`, so the input file name stays last. Adding an option that
// kFullRun already holds would make the parse fail with "given twice", which is why cases that
// change such a value first drop it with without().
Args with(Args args, const Args& more) {
    args.insert(args.begin(), more.begin(), more.end());
    return args;
}

// kFullRun without the option `name` (and its value).
Args without(const std::string& name) {
    Args args;
    // A match is dropped together with the element after it, its value: without("--rmax") drops
    // "--rmax" and "10". For "raw.dat", which is last and has no value, the extra step runs past
    // the end and the loop just stops.
    for (size_t i = 0; i < kFullRun.size(); ++i) {
        if (kFullRun[i] == name) ++i;
        else args.push_back(kFullRun[i]);
    }
    return args;
}

// Only the parse's error text matters here; the filled settings are thrown away.
std::string parse_error(const Args& args) {
    BatchOptions o;
    return parse_batch_options(args, o);
}

std::string check(const Args& args) {
    BatchOptions o;
    const std::string e = parse_batch_options(args, o);
    // A non-fatal check, so a failed parse is reported and the check pass still runs on whatever
    // was read.
    EXPECT_EQ(e, "") << "the arguments should parse";
    return check_batch_options(o);
}

// Also covers the --name=value form (--mu-cell=0.5) and flags that take no value, such as
// --slope-density and --trace.
TEST(BatchOptions, AFullCommandLineFillsEverySetting) {
    BatchOptions o;
    const Args args = with(kFullRun, {"--mu-cell=0.5", "--dead-time", "1e-6", "--background",
                                      "b.dat", "--cell", "c.dat", "--smoothing", "heavy",
                                      "--additive", "-2.5", "--bending", "12", "--damping",
                                      "0.01", "--slope-density", "--trace", "-o", "out"});
    ASSERT_EQ(parse_batch_options(args, o), "");
    ASSERT_EQ(o.species.size(), 2u);
    EXPECT_EQ(o.species[0].z, 14);
    // Doubles are compared exactly, so the parser must give the same double the compiler gives for
    // the same decimal text.
    EXPECT_EQ(o.species[0].concentration, 0.3333);
    // A species given as SYMBOL:CONCENTRATION leaves f' and f'' at 0; Si maps to Z 14 and O to 8.
    EXPECT_EQ(o.species[0].fp, 0.0);
    EXPECT_EQ(o.species[1].z, 8);
    EXPECT_EQ(o.species[1].fp, 0.008);
    EXPECT_EQ(o.species[1].fpp, 0.006);
    EXPECT_EQ(o.wavelength, 0.7107);
    EXPECT_EQ(o.mu_sample, 1.8);
    EXPECT_EQ(o.mu_cell, 0.5);
    EXPECT_EQ(o.density, 0.0662);
    EXPECT_EQ(o.dead_time, 1e-6);
    // The first choice of each option (reflection, circular, in, 2theta) is stored as 1;
    // ChoicesMapToTheStoredNumbers covers the others.
    EXPECT_EQ(o.geometry, 1);
    EXPECT_EQ(o.polarisation, 1);
    EXPECT_EQ(o.compton, 1);
    EXPECT_EQ(o.data_type, 1);
    EXPECT_EQ(o.background, "b.dat");
    EXPECT_EQ(o.cell, "c.dat");
    EXPECT_EQ(o.smoothing, 3);
    EXPECT_TRUE(o.has_additive);
    EXPECT_EQ(o.additive, -2.5);
    // --high-angle selects method 0 and stores its value as q_limit; --constant selects method 1.
    EXPECT_EQ(o.method, 0);
    EXPECT_EQ(o.q_limit, 10.0);
    EXPECT_EQ(o.recoil, 1);
    EXPECT_TRUE(o.bending);
    EXPECT_EQ(o.q_bend, 12.0);
    EXPECT_EQ(o.rmax, 10.0);
    EXPECT_EQ(o.dr, 0.01);
    EXPECT_EQ(o.damping, 0.01);
    EXPECT_TRUE(o.slope_density);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.output_dir, "out");
    EXPECT_EQ(o.inputs, Args{"raw.dat"});
    // With no --start given, the run begins at the correction stage.
    EXPECT_EQ(o.start, kStageCorrection);
    EXPECT_EQ(check_batch_options(o), "");
}

TEST(BatchOptions, ChoicesMapToTheStoredNumbers) {
    // A pointer to an int member lets one table cover fields of different names; o.*c.field reads
    // the chosen one.
    struct Case { const char* option; const char* value; int BatchOptions::*field; int expected; };
    const Case cases[] = {
        {"--geometry", "transmission", &BatchOptions::geometry, 2},
        {"--geometry", "capillary", &BatchOptions::geometry, 3},
        {"--polarisation", "linear", &BatchOptions::polarisation, 2},
        {"--compton", "out", &BatchOptions::compton, 2},
        {"--format", "q", &BatchOptions::data_type, 2},
        {"--smoothing", "slight", &BatchOptions::smoothing, 1},
        {"--smoothing", "moderate", &BatchOptions::smoothing, 2},
        {"--recoil", "3", &BatchOptions::recoil, 3},
        {"--start", "correction", &BatchOptions::start, kStageCorrection},
        {"--start", "sq", &BatchOptions::start, kStageSq},
        {"--start", "bending", &BatchOptions::start, kStageBending},
        {"--start", "gr", &BatchOptions::start, kStageGr},
    };
    for (const Case& c : cases) {
        BatchOptions o;
        // Each case parses a lone option and its value with no input file: parsing alone does not
        // ask for one, that is left to check_batch_options.
        ASSERT_EQ(parse_batch_options({c.option, c.value}, o), "") << c.option << c.value;
        EXPECT_EQ(o.*c.field, c.expected) << c.option << " " << c.value;
    }
}

TEST(BatchOptions, TrialAndErrorAndHelp) {
    BatchOptions o;
    // --help and -h do not end the parse; the other options are still stored.
    ASSERT_EQ(parse_batch_options({"--constant=0.02", "--help"}, o), "");
    EXPECT_EQ(o.method, 1);
    EXPECT_EQ(o.k_user, 0.02);
    EXPECT_TRUE(o.help);
    BatchOptions h;
    ASSERT_EQ(parse_batch_options({"-h"}, h), "");
    EXPECT_TRUE(h.help);
    EXPECT_NE(std::string(batch_help()).find("--slope-density"), std::string::npos);
}

// A number must be the whole argument as written, so a trailing letter, a comma, a leading space,
// an empty string, nan, inf, an overflowing 1e999 and two signs are all refused. Choices are case
// sensitive. A repeat is found whatever the spelling: --rmax followed by --rmax=2, or -h with
// --help, which count as one option; here the message names -h.
TEST(BatchOptions, BadArgumentsAreNamed) {
    struct Case { Args args; const char* error; };
    const Case cases[] = {
        {{"--wavelenght", "1"}, "unknown option '--wavelenght'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--wavelength"}, "option --wavelength needs a value"},
        {{"--wavelength", "1.5x"}, "--wavelength: '1.5x' is not a number"},
        {{"--wavelength", "1,5"}, "--wavelength: '1,5' is not a number"},
        {{"--wavelength", ""}, "--wavelength: '' is not a number"},
        {{"--wavelength", " 1.5"}, "--wavelength: ' 1.5' is not a number"},
        {{"--wavelength", "nan"}, "--wavelength: 'nan' is not a number"},
        {{"--rmax", "inf"}, "--rmax: 'inf' is not a number"},
        {{"--dr", "1e999"}, "--dr: '1e999' is not a number"},
        {{"--dr", "+-1"}, "--dr: '+-1' is not a number"},
        {{"--trace=yes"}, "option --trace takes no value"},
        {{"--rmax", "1", "--rmax=2"}, "option --rmax given twice"},
        {{"-h", "--help"}, "option -h given twice"},
        {{"--jobs", "0"}, "--jobs: '0' is not a whole number from 1 to 1024"},
        {{"--jobs", "1.5"}, "--jobs: '1.5' is not a whole number from 1 to 1024"},
        {{"--project", ""}, "--project: the project file name is empty"},
        {{"--geometry", "Reflection"},
         "--geometry: 'Reflection' is not one of reflection, transmission, capillary"},
        {{"--recoil", "4"}, "--recoil: '4' is not one of 1, 2, 3"},
        {{"--start", "sofq"}, "--start: 'sofq' is not one of correction, sq, bending, gr"},
        {{"--species", "Si"},
         "--species: 'Si' is not SYMBOL:CONCENTRATION or SYMBOL:CONCENTRATION:F1:F2"},
        {{"--species", "Si:0.5:0.1"},
         "--species: 'Si:0.5:0.1' is not SYMBOL:CONCENTRATION or SYMBOL:CONCENTRATION:F1:F2"},
        {{"--species", "Si:0.5,"},
         "--species: '' is not SYMBOL:CONCENTRATION or SYMBOL:CONCENTRATION:F1:F2"},
        {{"--species", ""},
         "--species: '' is not SYMBOL:CONCENTRATION or SYMBOL:CONCENTRATION:F1:F2"},
        {{"--species", "Xx:0.5"}, "--species: 'Xx' is not an element symbol"},
        {{"--species", "si:0.5"}, "--species: 'si' is not an element symbol"},
        {{"--species", "Si:half"}, "--species: 'half' is not a number"},
        {{"--species", "Si:0.5:0.1:x"}, "--species: 'x' is not a number"},
        {{"-o", ""}, "-o: the output folder name is empty"},
    };
    // Each case parses into a fresh BatchOptions, so one wrong message does not hide the rest.
    // Species items need exactly two or four fields, and an empty item, as after a trailing comma,
    // is reported as ''.
    for (const Case& c : cases) EXPECT_EQ(parse_error(c.args), c.error);
}

// Number reading must not follow the C locale: under a decimal-comma locale "0.7107" still parses
// and "0,5" is still refused. Where that locale is not installed, setlocale fails, leaves the
// locale as it was, and the test is skipped.
TEST(BatchOptions, NumbersReadTheSameUnderADecimalCommaLocale) {
    // Copied into a string because the text setlocale returns can be overwritten by the next
    // setlocale call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8")) GTEST_SKIP() << "fr_FR.UTF-8 not installed";
    BatchOptions o;
    const std::string ok = parse_batch_options({"--wavelength", "0.7107"}, o);
    const std::string comma = parse_error({"--rmax", "0,5"});
    // The locale is put back before any expectation, so later tests run under the saved one.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(ok, "");
    EXPECT_EQ(o.wavelength, 0.7107);
    EXPECT_EQ(comma, "--rmax: '0,5' is not a number");
}

TEST(BatchOptions, NegativeValuesAndFileNamesAfterDoubleDash) {
    BatchOptions o;
    // A value starting with '-' is taken as the value of the option before it. After '--' every
    // argument is an input, so "-raw.dat" is a file name.
    ASSERT_EQ(parse_batch_options({"--additive", "-3", "--", "-raw.dat"}, o), "");
    EXPECT_EQ(o.additive, -3.0);
    EXPECT_EQ(o.inputs, Args{"-raw.dat"});
    BatchOptions p;
    // A lone "-" is an input, and a '+' sign is accepted in the =value form.
    ASSERT_EQ(parse_batch_options({"--additive=+3", "-"}, p), "");
    EXPECT_EQ(p.additive, 3.0);
    EXPECT_EQ(p.inputs, Args{"-"});
}

// The messages must match character for character, including the "please" suffix. The input
// message changes with the start stage. Exactly one of --high-angle and --constant must be given,
// and its value must be above 0. The bending point is refused at 9.99 and 50.01, while
// BoundsThatTheChecksAdmit accepts 10 and 50. Z 99 (Es) is refused and an eleventh species is too
// many. A negative damping is refused with no --window and with exp.
TEST(BatchOptions, ChecksFollowTheCalculationsThatRun) {
    const std::string please = "\nPlease check this parameter";
    struct Case { const char* what; Args args; std::string error; };
    const Case cases[] = {
        {"no input", without("raw.dat"),
         "input file: A file containing the raw experimental data is required"},
        {"no input for S(Q)", with(without("raw.dat"), {"--start", "sq"}),
         "input file: Providing corrected experimental data is required"},
        {"no input for bending", with(without("raw.dat"), {"--start", "bending", "--bending", "20"}),
         "input file: Providing experimental q[S(q)-1] data is required"},
        {"no input for g(r)", with(without("raw.dat"), {"--start", "gr"}),
         "input file: Providing reciprocal space data\nin the format Q[S(Q)-1] is required"},
        {"bending start without point", with(kFullRun, {"--start", "bending"}),
         "--start bending: the bending point --bending QB is required"},
        {"bending and no bending", with(kFullRun, {"--bending", "20", "--no-bending"}),
         "--no-bending: the bending point --bending QB is given too"},
        {"no species", without("--species"),
         "--species: The number of chemcial species must be > 0" + please},
        {"eleven species",
         with(without("--species"), {"--species", "H:1,He:1,Li:1,Be:1,B:1,C:1,N:1,O:1,F:1,Ne:1,Na:1"}),
         "--species: Number of species must be between 1 and 10"},
        {"Z above 98", with(without("--species"), {"--species", "Si:0.5,Es:0.5"}),
         "--species: species 2: Atomic number must be between 1 and 98"},
        {"zero concentration", with(without("--species"), {"--species", "Si:0"}),
         "--species: species 1: Species concentration must be > 0.0"},
        {"f' too large", with(without("--species"), {"--species", "Si:1:-150:0"}),
         "--species: species 1: Abs(f') must be =< 100.0"},
        {"f'' too large", with(without("--species"), {"--species", "Si:1:0:100.5"}),
         "--species: species 1: Abs(f'') must be =< 100.0"},
        {"no wavelength", without("--wavelength"),
         "--wavelength: The wavelenght must be > 0.0 \u00c5" + please},
        {"no sample absorption", without("--mu-sample"),
         "--mu-sample: The linear absorption (sample) must be >= 0.0 \u03bct" + please},
        {"negative cell absorption", with(kFullRun, {"--mu-cell", "-0.1"}),
         "--mu-cell: The linear absorption (substrate/cell) must be >= 0.0 \u03bct" + please},
        {"no density", without("--density"),
         "--density: The sample density must be >= 0.0 atoms/\u00c5^3" + please},
        {"negative dead time", with(kFullRun, {"--dead-time", "-1e-6"}),
         "--dead-time: The detector time must be >= 0.0 s" + please},
        {"no geometry", without("--geometry"),
         "--geometry: Please select the experimental geometry"},
        {"no polarisation", without("--polarisation"),
         "--polarisation: Please select the polarizartion type"},
        {"no Compton choice", without("--compton"),
         "--compton: Please select the compton scattering"},
        {"no format", without("--format"), "--format: Please select a data format"},
        {"no recoil", without("--recoil"), "--recoil: You must choose a Breit-Dirac factor"},
        {"no method", without("--high-angle"), "--high-angle QLIM or --constant K is required"},
        {"two methods", with(kFullRun, {"--constant", "1"}),
         "--high-angle and --constant exclude each other"},
        {"zero limit", with(without("--high-angle"), {"--high-angle", "0"}),
         "--high-angle: You decided to use the High angle method\n"
         "In that case the integration limit must be > 0.0 and < Qmax"},
        {"zero constant", with(without("--high-angle"), {"--constant", "0"}),
         "--constant: You decided to use the trial and error method\n"
         "In that case the damping factor must be > 0.0"},
        {"bending below 10", with(kFullRun, {"--bending", "9.99"}),
         "--bending: Bending point must be > 10.0 and < 50.0"},
        {"bending above 50", with(kFullRun, {"--bending", "50.01"}),
         "--bending: Bending point must be > 10.0 and < 50.0"},
        {"no Rmax", without("--rmax"), "--rmax: Rmax must be > 0.0"},
        {"zero step", with(without("--dr"), {"--dr", "0"}), "--dr: \u03b4r must be > 0.0"},
        {"negative damping", with(kFullRun, {"--damping", "-0.1"}),
         "--damping: The damping factor must be >= 0.0"},
        {"negative damping, exp window", with(kFullRun, {"--window", "exp", "--damping", "-0.1"}),
         "--damping: The damping factor must be >= 0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(check(c.args), c.error) << c.what;
}

// Each argument list here must pass every check. The lists cover boundary values, ten species, Cf
// (Z 98) with f' -100 and f'' 100, --slope-density in place of --density, zero damping, dead time
// and cell absorption, and negative damping under the lorch and none windows.
TEST(BatchOptions, BoundsThatTheChecksAdmit) {
    const Args accepted[] = {
        with(kFullRun, {"--bending", "10"}),
        with(kFullRun, {"--bending", "50"}),
        with(without("--species"), {"--species", "Cf:1:-100:100"}),
        with(without("--species"), {"--species", "H:1,He:1,Li:1,Be:1,B:1,C:1,N:1,O:1,F:1,Ne:1"}),
        with(without("--density"), {"--slope-density"}),
        with(kFullRun, {"--damping", "0", "--dead-time", "0", "--mu-cell", "0"}),
        // Only the exponential window damps; a project's unset damping does not count.
        with(kFullRun, {"--window", "lorch", "--damping", "-0.1"}),
        with(kFullRun, {"--window", "none", "--damping", "-0.1"}),
    };
    // a[0] and a[1] begin with what with() put in front, so a failure names its case.
    for (const Args& a : accepted) EXPECT_EQ(check(a), "") << a[0] << " " << a[1];
}

// A later start needs only the settings of the stages it runs. gr needs --rmax, --dr,
// --slope-density or a density, and an input. The bending case adds --bending and here gives
// --density. sq adds species, wavelength, Compton choice, recoil and a method, and passes with no
// geometry, polarisation, format or sample absorption.
TEST(BatchOptions, LaterStartsNeedOnlyWhatTheirCalculationsUse) {
    EXPECT_EQ(check({"--start", "gr", "--rmax", "10", "--dr", "0.01", "--slope-density", "in.dat"}),
              "");
    EXPECT_EQ(check({"--start", "bending", "--bending", "12", "--rmax", "10", "--dr", "0.01",
                     "--density", "0.07", "in.dat"}),
              "");
    EXPECT_EQ(check({"--start", "sq", "--species", "Ga:1", "--wavelength", "0.3", "--compton",
                     "out", "--recoil", "1", "--constant", "1", "--rmax", "10", "--dr", "0.01",
                     "--density", "0.05", "in.dat"}),
              "");
}

// unused_options reports options that only stages before the start would use, here in the order
// they were given, and --trace is among them for a gr start. runs() tells whether a stage takes
// part: a gr start skips bending even though --bending was given, and kFullRun, which has no
// --bending, skips bending but runs S(Q).
TEST(BatchOptions, OptionsOfCalculationsBeforeTheStartAreReportedUnused) {
    BatchOptions o;
    ASSERT_EQ(parse_batch_options({"--start", "gr", "--species", "Si:1", "--geometry",
                                   "reflection", "--bending", "12", "--rmax", "5", "--dr",
                                   "0.01", "--trace", "in.dat"},
                                  o),
              "");
    EXPECT_EQ(unused_options(o),
              (std::vector<std::string>{"--species", "--geometry", "--bending", "--trace"}));
    EXPECT_FALSE(runs(o, kStageBending));
    EXPECT_TRUE(runs(o, kStageGr));
    BatchOptions full;
    ASSERT_EQ(parse_batch_options(kFullRun, full), "");
    EXPECT_TRUE(unused_options(full).empty());
    EXPECT_FALSE(runs(full, kStageBending));
    EXPECT_TRUE(runs(full, kStageSq));
}

}  // namespace
