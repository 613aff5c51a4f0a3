/*
 * Builds the text reports of a workspace as a list of tagged runs. workinfo picks one section by
 * kind, and each section function writes headings, labels and values through a writer that merges
 * neighbouring runs carrying the same tag. The sections read the project's settings, curves and
 * fit results and call the readiness checks, so the Settings and Calculations tables say yes
 * exactly when the matching warning lists are empty. Values equal to kUnsetValue print as "not set
 * !", and choice codes outside their name tables print as "Parameter unknown !".
 */
#include "model/report.h"

#include "model/methods.h"
#include "model/species_tables.h"

#include <algorithm>
#include <optional>

#include "model/errorchain.h"
#include "model/readiness.h"
#include "model/species_tables.h"
#include "model/textnumber.h"
#include "model/uncertain.h"
#include "analysis/peaks.h"
#include "analysis/tables.h"

namespace model {

// Section labels in kind order, padded to one width. report_kind maps a label back to its index,
// so a label must match its entry exactly, padding included.
const std::array<const char*, kReportKinds> items = {
    "Workspace                ", "Settings                 ", "Sample description       ",
    "Experiment description   ", "Calculations             ", "Data correction          ",
    "S(q)                     ", "S(q) - bending correction", "g(r)/G(r)                "};

// Returns -1 for any label that is not in the list.
int report_kind(const std::string& label) {
    const auto it = std::find(items.begin(), items.end(), label);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Species colours by index. Indices past the sixth, and negative ones, fall back to red, so
// species index 6 shares index 0's colour.
std::string textcolor(int index) {
    static const char* const colors[] = {"red", "blue", "green", "orange", "cyan", "pink"};
    return index >= 0 && index < 6 ? colors[index] : "red";
}

namespace {

// Appends runs; a run with the tag of the one before joins it.
class writer {
public:
    // Empty text is dropped, so it never splits a run. Text whose tag equals the last run's tag is
    // appended to that run. For example, "a" bold, "b" bold and "c" untagged give two runs: "ab"
    // bold and "c" untagged.
    void operator()(const std::string& text, const std::string& tag = "") {
        if (text.empty()) return;
        if (!out_.empty() && out_.back().tag == tag) out_.back().text += text;
        else out_.push_back({text, tag});
    }
    // Moves the collected runs out; workinfo calls this once, after the section is written.
    report take() { return std::move(out_); }

private:
    report out_;
};

// Exact comparison with the sentinel; any other value, 0 included, counts as set.
bool unset(double v) { return v == kUnsetValue; }
std::string lf(double v) { return format_fixed(v); }

void print_id(writer& out, bool yes) {
    if (yes) out("\tyes", "bold_green");
    else out("\tno", "bold_red");
}

void heading(writer& out, const char* title) { out(std::string("\n\n") + title + "\n\n\n", "heading"); }

// An invalid index returns a reference to a static empty name, so the reference the caller gets
// stays valid.
const std::string& name_of(const workspace& w, int p) {
    static const std::string none;
    return w.valid_project(p) ? w.proj[p].name : none;
}

void workspace_info(writer& out, const workspace& w) {
    heading(out, "Workspace information");
    out("\t" + std::to_string(w.nprojects()), "bold_blue");
    out(" project(s) in workspace: ");
    for (const project& p : w.proj) {
        out("\n\n\t\t- ");
        out(p.name, "italic");
    }
    out("\n\n\tActive project: ");
    out(name_of(w, w.activep), "bold_green");
}

// Applied means trun equals 0. Used also requires at least one calculation whose calcok is 1. Full
// reruns the sample and experiment checks, so it reads yes only when every check passes.
void setinfo(writer& out, const project& p) {
    heading(out, "Settings information");
    out("Description             \tFull    \tApplied \tUsed\n");
    const bool applied = p.trun == 0;
    const bool used = applied && std::count(p.calcok.begin(), p.calcok.end(), 1) > 0;
    const bool full[] = {sample_warnings(p).empty(), experiment_warnings(p).empty()};
    const char* const rows[] = {"\nSample                  ", "\nExperiment              "};
    for (int i = 0; i < 2; ++i) {
        out(rows[i], "italic");
        print_id(out, full[i]);
        out("\t");
        print_id(out, applied);
        out("\t");
        print_id(out, used);
    }
    // The quol-batch provenance block appears only when that text is non-empty.
    if (!p.provenance.empty()) {
        out("\n\n\nMade by quol-batch:\n\n", "italic");
        out(p.provenance);
    }
}

// Rows [first, end) of the per-species table: f', f'', a1 ... c.
void display_spec_info(writer& out, const project& p, int first, int end) {
    // Row i of the table is spec_prop row kRowFp + i, and first and end index the names too: 0 to
    // 2 gives f' and f'', while 2 to 13 gives the eleven Gaussian parameters. Each value is
    // printed with 6 decimals in an 11-wide field, in its species' colour.
    static const char* const names[] = {"f' ", "f''", "a1 ", "a2 ", "a3 ", "a4 ", "a5 ",
                                        "b1 ", "b2 ", "b3 ", "b4 ", "b5 ", "c  "};
    for (int j = 0; j < p.nspec; ++j) {
        out("\t\t   ");
        out(p.spec_symbol[j], textcolor(j));
    }
    out("\n\n");
    for (int i = first; i < end; ++i) {
        out("\t");
        out(names[i], "bold");
        for (int j = 0; j < p.nspec; ++j) out("\t" + format_fixed(p.spec_prop[kRowFp + i][j], 6, 11), textcolor(j));
        out("\n");
    }
}

// Where each species' f' and f'' came from, when the settings know it for
// any species.
void display_spec_sources(writer& out, const project& p) {
    // A first pass decides whether any species has a known source. If none does, the block is left
    // out entirely; otherwise every species gets a line, and those without a source read "not
    // given".
    bool known = false;
    for (int j = 0; j < p.nspec; ++j) known = known || species_source(p, j);
    if (!known) return;
    out("\n\tf′, f″ from:\n");
    for (int j = 0; j < p.nspec; ++j) {
        const std::optional<anomalous_source> s = species_source(p, j);
        out("\t\t" + p.spec_symbol[j] + " ", textcolor(j));
        out((s ? source_text(*s) : "not given") + "\n", textcolor(j));
    }
}

// Left-pads to the given width; a longer string stays whole. A one-letter symbol "O" padded to 2
// gives " O".
std::string padded(const std::string& s, int width) {
    return s.size() < static_cast<std::size_t>(width) ? std::string(width - s.size(), ' ') + s : s;
}

void cheminfo(writer& out, const project& p) {
    heading(out, "Sample description");
    out("Number of species = ");
    // A species count below 1 is printed in red.
    out(std::to_string(p.nspec) + "\n\n", p.nspec < 1 ? "bold_red" : "bold");
    out("\n\tElement\t\tSymbol\t Z\t Concentration\n", "italic");
    for (int j = 0; j < p.nspec; ++j)
        out("\n\t" + p.spec_name[j] + "\t" + padded(p.spec_symbol[j], 2) + "\t" +
                format_fixed(p.spec_prop[kRowZ][j], 0, 3) + "\t" + format_fixed(p.spec_prop[kRowConcentration][j], 6, 11),
            textcolor(j));
    // Warns with the same test and tolerance as concentrations_off but leaves the values
    // unchanged.
    if (concentrations_off(p))
        out("\n\n\tThe concentrations sum to " + format_fixed(concentration_sum(p)) +
                ", not 1: they enter the sums as they are\n",
            "bold_red");
    out("\n\n\nDispertion correction(s):\n\n");
    display_spec_info(out, p, 0, 2);
    display_spec_sources(out, p);
    out("\n\nParameters of the 5 Gaussian fit to the X-ray atomic scattering factors:\n\n");
    display_spec_info(out, p, 2, 13);
}

void expinfo(writer& out, const project& p) {
    heading(out, "Experiment details");
    static const char* const labels[] = {
        "X-ray wavelength:                ", "Sample linear absorption:        ",
        "Substrate/cell linear absorption:", "Sample's denisty:                ",
        "Detector's dead time:            ", "Experimental geometry:           ",
        "Polarization type:               ", "Compton scattering:              "};
    // The first five labels pair with these units and with exp_prop entries kExpWavelength to
    // kExpWavelength + 4, so those indices must stay consecutive in this order. The last three
    // labels belong to the choices.
    static const char* const units[] = {"Å ", "µt", "µt", "Atoms / Å", "s "};
    for (int i = 0; i < 5; ++i) {
        out("\t");
        out(labels[i], "italic");
        // A negative value prints as unknown, while 0 is printed as a value.
        if (p.exp_prop[kExpWavelength + i] < 0) {
            out("\tParameter unknown !\n", "bold_red");
            continue;
        }
        out("\t" + lf(p.exp_prop[kExpWavelength + i]) + "\t", "bold_blue");
        out(units[i]);
        // Index 3, the density, gets a superscript 3 so that the unit reads Å^3.
        if (i == 3) out("3", "sup");
        // Only the two absorptions carry a note on where their value came from, and only when that
        // note is non-empty.
        const std::string from = i == 1 ? sample_absorption_text(p) : i == 2 ? cell_absorption_text(p) : "";
        if (!from.empty()) out("\t" + from, "italic");
        out("\n");
    }
    struct choice {
        const char* const* names;
        int size;
    };
    // Each entry gives a name table and its size. Code 0 is treated as unchosen, so with size 4
    // the geometry codes 1 to 3 print, and 0 or 4 read as unknown.
    const choice choices[] = {{geometry, 4}, {monochr, 3}, {compt, 3}};
    for (int i = 0; i < 3; ++i) {
        out("\t");
        out(labels[5 + i], "italic");
        // The three choices are read from kExpGeometry onward, in the same order as the tables.
        const int v = truncated(p.exp_prop[kExpGeometry + i]);
        if (v >= 1 && v < choices[i].size) out("\t" + std::string(choices[i].names[v]) + "\n", "bold_blue");
        else out("\tParameter unknown !\n", "bold_red");
    }
}

void calcinfo(writer& out, const project& p) {
    heading(out, "Calculation information");
    out("Calculation             \tReady\t\tCompleted\n");
    static const char* const rows[] = {"\nRaw data correction     ", "\nS(Q) calculation        ",
                                       "\nS(Q) bending corrections", "\ng(r)/G(r) calculation   "};
    for (int c = 0; c < kCalculations; ++c) {
        out(rows[c], "italic");
        // Ready is recomputed from calculation_warnings rather than stored, while Completed is
        // calcok equal to 1.
        print_id(out, calculation_warnings(p, c).empty());
        out("\t");
        print_id(out, p.calcok[c] == 1);
    }
}

// Counts UTF-8 code points by skipping continuation bytes (top bits 10), so "δr" counts as 2
// although it is 3 bytes.
std::size_t characters(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// An input row: the file name (or the result it comes from), then the point
// count and the last abscissa of its curve (a curve without points shows 0
// and no abscissa).
void input_row(writer& out, const project& p, const std::string& name, int calc, int cid) {
    // Names shorter than 8 characters get an extra tab so that the point counts line up. The last
    // abscissa is data[0][n - 1], the final x of the curve, and a curve index past the list prints
    // 0 like an empty curve.
    out(name, "bold");
    out(characters(name) < 8 ? "\t\t\t" : "\t\t");
    const bool exists = cid < static_cast<int>(p.curves[calc].size());
    const int n = exists ? p.curves[calc][cid].ndata : 0;
    out(std::to_string(n) + "\t\t", "bold_blue");
    if (n > 0) out(lf(p.curves[calc][cid].data[0][n - 1]) + "\n", "bold_blue");
    else out("\n");
}

// The same name test that test_data applies: an absent name and an empty name both count as none.
bool has_name(const project& p, int input) { return p.filename[input] && !p.filename[input]->empty(); }

void rainfo(writer& out, const project& p) {
    heading(out, "Data correction details");
    out("Raw data format:\t", "italic");
    const int format = p.params[kParamDataFormat];
    // Only formats 0 and 1 index tdata; any other value ends the section right after the red
    // marker.
    if (format != 0 && format != 1) return out("not set !", "bold_red");
    out(tdata[format], "bold_blue");
    out("\n\n\n                          \t");
    out(std::string("File name\tNumber of points\t") + tdata[format]);
    out("max", "sub");
    out("\n\n\n");
    static const char* const labels[] = {"Sample scattering        \t", "Background scattering    \t",
                                         "Substrate/cell scattering\t"};
    for (int i = 0; i < 3; ++i) {
        out(labels[i], "italic");
        if (has_name(p, i)) input_row(out, p, *p.filename[i], 0, i);
        else out("not used / set\n", "bold_red");
    }
    out("\nData smoothing:\t", "italic");
    static const char* const levels[] = {"Slight  ", "Moderate", "Heavy   "};
    // Smoothing shows one of three states: off, on with a level from 1 to 3 (indexing levels at
    // level - 1), or on without a valid level.
    const int level = truncated(p.exp_prop[kExpSmoothing]);
    if (p.toggles[kToggleSmoothing] == 0) out("not used !", "bold_red");
    else if (level >= 1 && level <= 3) out(levels[level - 1], "bold_blue");
    else out("not set !", "bold_red");
}

// k is calculation 1 to 3. The titles and the source selector use k - 1, and a file name is looked
// up as input k + 2, matching test_data's numbering. A result source takes precedence over a
// recorded file name.
void input_block(writer& out, const project& p, int k) {
    static const char* const titles[] = {"S(q) calculation details", "S(q) bending correction details",
                                         "g(r)/G(r) calculation details"};
    heading(out, titles[k - 1]);
    out("                          \tFile name\tNumber of points\tQ");
    out("max", "sub");
    out("\n\n\n");
    out(k == 1 ? "Corrected data           \t" : "q[S(q)] data           \t", "italic");
    const std::string result = source_name(k - 1, p.usecalc[k - 1]);
    // For a result source, the row shows curve 0 of calculation k, the copied input, under the
    // result's name.
    if (!result.empty()) input_row(out, p, result, k, 0);
    else if (has_name(p, k + 2)) input_row(out, p, *p.filename[k + 2], k, 0);
    else out("\tnot set !", "bold_red");
}

// A parameter: "\tnot set !" when unset, else its value.
void value_or_not_set(writer& out, double v, const std::string& before, const std::string& after) {
    if (unset(v)) out("\tnot set !", "bold_red");
    else out(before + lf(v) + after, "bold_blue");
}

void inverse_angstrom(writer& out) {
    out("Å");
    out("-1", "sup");
}

// The first peak of result curve (calc, cid), found as the summary of a
// series finds it (peaks.h); nothing when the curve is empty or has none.
std::optional<double> first_peak(const project& p, int calc, int cid) {
    // Guards against both a curve index past the list and an empty curve before reading data.
    // Calculation 1 uses the S(q) peak finder, and every other calculation uses the g(r) one.
    if (cid >= static_cast<int>(p.curves[calc].size())) return std::nullopt;
    const curve& c = p.curves[calc][cid];
    if (c.ndata <= 0) return std::nullopt;
    return calc == 1 ? sq_first_peak(c.data[0], c.data[1]) : gr_first_peak(c.data[0], c.data[1]);
}

// A value and its standard error from the fit.
std::string with_error(double v, double error) { return format_result(v) + " ± " + format_result(error); }

// The standard deviation from the counting statistics that the errors
// propagated through the project's chain give a value, after its fit error:
// " (fit) ± 0.00044 (counting)"; nothing when they do not know it.
std::string and_counting(const project& p, double (ErrorChain::*sigma)() const) {
    // Calls the given ErrorChain member through the project's chain. A missing chain or a
    // non-positive sigma drops the counting part entirely.
    const double s = p.errors ? ((*p.errors).*sigma)() : 0.0;
    return s > 0.0 ? " (fit) ± " + format_result(s) + " (counting)" : "";
}

// The constant of the sum rule or of the low-r fit, and what the fit found.
void fitted_constant(writer& out, const project& p) {
    const density_fit_result& f = p.fit;
    // Any method other than kMethodLowRFit is printed as the sum rule.
    const bool fit = normalisation_method(p) == kMethodLowRFit;
    out(fit ? "low-r fit of density and constant\n\n" : "Krogh-Moe/Norman sum rule\n\n", "bold");
    if (fit) {
        out("\t fitted over r = ");
        // A positive k shows the range the fit used; before a fit, the range 0.1 to fit_rmin is
        // shown instead.
        out(f.k > 0.0 ? lf(f.r0) + " to " + lf(f.r_min) : "0.1 to " + lf(p.fit_rmin), "bold_blue");
        out(" Å");
    } else {
        out("\t with the density given");
    }
    if (p.transform_qmax > 0.0) {
        out(", Q up to " + lf(p.transform_qmax) + " ");
        inverse_angstrom(out);
    }
    // Results appear only when visok[1] is 1 and k is positive; the negated comparison also
    // excludes a NaN k.
    if (p.visok[1] != 1 || !(f.k > 0.0)) return;
    out("\n\n\t Normalization constant K: ", "italic");
    out((fit ? with_error(f.k, f.k_error) + and_counting(p, &ErrorChain::constant_sigma) : format_result(f.k)) +
            "\t",
        "bold_blue");
    // The sum rule shows only K, while the low-r fit adds the density and the rms residual.
    if (!fit) return;
    out("\n\n\t Fitted number density: ", "italic");
    out(with_error(f.rho, f.rho_error) + and_counting(p, &ErrorChain::fitted_density_sigma) + "\t", "bold_blue");
    out("Atoms / Å");
    out("3", "sup");
    out("\n\n\t rms residual of G(r): ", "italic");
    out(format_result(f.rms_residual), "bold_blue");
}

void sqinfo(writer& out, const project& p) {
    input_block(out, p, 1);
    const auto& e = p.exp_prop;
    out("\n\n\nAdditive corrections:\t", "italic");
    // Additive corrections switched off are printed in blue, unlike other unused settings.
    if (p.toggles[kToggleAdditive] == 0) out("not used !", "bold_blue");
    else value_or_not_set(out, e[kExpAdditive], "", "");
    out("\n\n\nBreit-Dirac recoil factor:\t", "italic");
    if (unset(e[kExpRecoil])) out("\tnot set !", "bold_red");
    else out(std::to_string(truncated(e[kExpRecoil])), "bold_blue");
    out("\n\n\nUsing the\t", "italic");
    // Methods from kMethodKroghMoe upward use the fitted-constant block. Below that,
    // params[kParamMethod] 0 is the high angle method, and any other value is trial and error.
    if (normalisation_method(p) >= kMethodKroghMoe) {
        fitted_constant(out, p);
    } else if (p.params[kParamMethod] == 0) {
        out("high angle method\n\n", "bold");
        out("\t with an integration limit = ");
        value_or_not_set(out, e[kExpQLimit], "", "\t");
        if (!unset(e[kExpQLimit])) inverse_angstrom(out);
        // The estimated constant appears only once visok[1] is 1 and a constant is stored.
        if (p.visok[1] == 1 && !unset(e[kExpConstant])) {
            out("\n\n\t Estimated normalization constant: ", "italic");
            out(format_result(e[kExpConstant]) + "\t", "bold_blue");
        }
    } else {
        out("trial and error method\n\n", "bold");
        out("\t with a damping factor = ");
        value_or_not_set(out, e[kExpKUser], "", "");
    }
    // Curve 2 of calculation 1 is searched for the first S(q) peak; the line is left out when no
    // peak is found.
    if (const std::optional<double> q = first_peak(p, 1, 2)) {
        out("\n\n\nFirst peak of S(q):\t", "italic");
        out(lf(*q) + "\t", "bold_blue");
        inverse_angstrom(out);
    }
}

void bqinfo(writer& out, const project& p) {
    input_block(out, p, 2);
    out("\n\n\nBending point position:\t", "italic");
    value_or_not_set(out, p.exp_prop[kExpQBend], "", "");
    if (!unset(p.exp_prop[kExpQBend])) inverse_angstrom(out);
}

// A symbol without the blank that pads one letter to two.
std::string trimmed(std::string symbol) {
    while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
    // Only trailing blanks are removed, so "O " becomes "O".
    return symbol;
}

// The coordination shells: limits, pair, value and the pair's X-ray weight.
void shells_info(writer& out, const project& p) {
    for (std::size_t k = 0; k < p.shells.size(); ++k) {
        const coordination_shell& s = p.shells[k];
        out("\n\nCoordination shell " + std::to_string(k + 1), "italic");
        // The pair label appears only when both indices fall within the species count.
        if (s.i >= 0 && s.j >= 0 && s.i < p.nspec && s.j < p.nspec)
            out(" (" + trimmed(p.spec_symbol[s.i]) + "–" + trimmed(p.spec_symbol[s.j]) + ")", "italic");
        out(":\t", "italic");
        const std::optional<shell_value> v = evaluate_shell(p, s);
        if (!v) {
            // Without a value, automatic shells report that no suitable peak was found, and the
            // others report that they were not computed.
            out(s.automatic ? "\tno first peak with a minimum on either side" : "\tnot computed");
            continue;
        }
        out(lf(v->r1) + " – " + lf(v->r2) + " Å\tN = ");
        // An error is printed only when has_error is set; estimated marks an error taken from the
        // scatter.
        out(v->has_error ? value_with_error(v->n, v->error) : lf(v->n), "bold_blue");
        if (v->has_error && v->estimated) out(" (σ estimated from the scatter)");
        if (s.i >= 0) out("\t(X-ray weight " + lf(v->weight) + ")");
    }
}

void grinfo(writer& out, const project& p) {
    input_block(out, p, 3);
    const auto& e = p.exp_prop;
    out("\n\n\nR", "italic");
    out("max", "sub_italic");
    out(":           \t", "italic");
    value_or_not_set(out, e[kExpRmax], "\t", "\t");
    if (!unset(e[kExpRmax])) out("Å");
    out("\n\nδ", "italic");
    out("r", "sub_italic");
    out(" step:       \t", "italic");
    value_or_not_set(out, e[kExpDr], "\t", "\t");
    if (!unset(e[kExpDr])) out("Å");
    out("\n\nDamping factor:\t", "italic");
    value_or_not_set(out, e[kExpDamping], "\t", "\t");
    if (!unset(e[kExpDamping])) inverse_angstrom(out);
    // The line appears for any non-exponential window, or whenever a Q limit is set; an
    // exponential window with no limit prints nothing here.
    if (p.window != kWindowExponential || p.transform_qmax > 0.0) {
        out("\n\nModification function:\t", "italic");
        // Any window other than Lorch and none prints as exponential damping.
        out(p.window == kWindowLorch ? "Lorch" : p.window == kWindowNone ? "none" : "exponential damping",
            "bold_blue");
        if (p.transform_qmax > 0.0) {
            out(", Q up to " + lf(p.transform_qmax) + " ");
            inverse_angstrom(out);
        }
    }
    if (density_source(p) == kDensityLowRFit) {
        out("\n\nNumber density of the low-r fit:\t", "italic");
        // A non-positive fitted rho reads as not fitted yet, in red.
        out(p.fit.rho > 0.0
                ? "\t" + with_error(p.fit.rho, p.fit.rho_error) + and_counting(p, &ErrorChain::fitted_density_sigma) + "\t"
                : "\tnot fitted yet !",
            p.fit.rho > 0.0 ? "bold_blue" : "bold_red");
    }
    if (!unset(e[kExpSlopeDensity])) {
        out("\n\nEstimated number density after G(r) slope:\t", "italic");
        out("\t" + lf(e[kExpSlopeDensity]) + "\t", "bold_blue");
        out("Atoms / Å");
        out("3", "sup");
    }
    // Curve 1 of calculation 3 is searched for the first G(r) peak.
    if (const std::optional<double> r = first_peak(p, 3, 1)) {
        out("\n\nFirst peak of G(r):\t", "italic");
        out("\t" + lf(*r) + "\t", "bold_blue");
        out("Å");
    }
    shells_info(out, p);
}

}  // namespace

// Kind 0 writes the workspace section and then returns. Kinds 1 to 8 need a valid project index,
// otherwise the report comes back empty, as it does for an out-of-range kind.
report workinfo(const workspace& w, int p, int kind) {
    writer out;
    if (kind == 0) workspace_info(out, w);
    if (kind < 1 || kind >= kReportKinds || !w.valid_project(p)) return out.take();
    const project& pr = w.proj[p];
    switch (kind) {
        case 1: setinfo(out, pr); break;
        case 2: cheminfo(out, pr); break;
        case 3: expinfo(out, pr); break;
        case 4: calcinfo(out, pr); break;
        case 5: rainfo(out, pr); break;
        case 6: sqinfo(out, pr); break;
        case 7: bqinfo(out, pr); break;
        case 8: grinfo(out, pr); break;
    }
    return out.take();
}

}  // namespace model
