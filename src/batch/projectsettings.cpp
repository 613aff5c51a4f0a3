/*
 * Moves analysis settings between saved projects and the batch options, in both directions.
 * read_project_settings checks the path, picks a reader with is_xml and fills a ProjectSettings.
 * The binary reader copies the active project's sample, experiment, analysis and input names, and
 * the XML reader copies only the sample and experiment. store_settings writes options back into a
 * model::project, and settings_project applies it to a new project. A choice read out of range
 * comes back as 0, and storing writes kUnset for none.
 */
#include "projectsettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>

#include "model/fieldchecks.h"
#include "model/methods.h"
#include "model/species_tables.h"
#include "model/projectfile.h"
#include "model/xmlfile.h"
#include "analysis/normalisation.h"
#include "analysis/tables.h"

namespace {

namespace fs = std::filesystem;

const char* const kNoMemory = "Impossible to allocate memory";

// A choice stored as its number: 1 to `count`, anything else none (0).
int stored_choice(double value, int count) {
    // With count 3, 2.7 gives 2 by truncation, 4 or 0.5 gives 0, and a NaN fails both tests and
    // gives 0.
    return value >= 1.0 && value <= count ? static_cast<int>(value) : 0;
}

// A file name of the project, in the project file's folder.
std::string beside(const fs::path& folder, const std::optional<std::string>& name) {
    // A missing or empty name stays empty instead of becoming the folder itself.
    return name && !name->empty() ? (folder / *name).string() : std::string();
}

void read_sample(const model::project& p, BatchOptions& o) {
    // Cleared first, so the project's species replace the options' species rather than adding to
    // them.
    o.species.clear();
    for (int j = 0; j < p.nspec; ++j) {
        SpeciesOption s;
        const double z = p.spec_prop[model::kRowZ][j];
        s.z = z >= 1.0 && z <= kFormFactorElements ? static_cast<int>(z) : 0;
        s.concentration = p.spec_prop[model::kRowConcentration][j];
        s.fp = p.spec_prop[model::kRowFp][j];
        s.fpp = p.spec_prop[model::kRowFpp][j];
        o.species.push_back(s);
    }
}

void read_experiment(const model::project& p, BatchOptions& o) {
    const auto& e = p.exp_prop;
    o.wavelength = e[model::kExpWavelength];
    o.mu_sample = e[model::kExpMuSample];
    o.mu_cell = e[model::kExpMuCell];
    o.density = e[model::kExpDensity];
    o.dead_time = e[model::kExpDeadTime];
    o.geometry = stored_choice(e[model::kExpGeometry], 3);
    o.polarisation = stored_choice(e[model::kExpPolarisation], 2);
    o.compton = stored_choice(e[model::kExpCompton], 2);
}

void read_analysis(const model::project& p, const fs::path& folder, BatchOptions& o) {
    const auto& e = p.exp_prop;
    // A stored 0 or 1 becomes data type 1 or 2, and any other value gives 0. store_analysis writes
    // data_type - 1 back.
    o.data_type = p.params[model::kParamDataFormat] == 0 || p.params[model::kParamDataFormat] == 1 ? p.params[model::kParamDataFormat] + 1 : 0;
    o.needs_background = p.toggles[model::kToggleBackground] != 0;
    o.needs_cell = p.toggles[model::kToggleCell] != 0;
    // A file name is taken only when its correction is switched on, so a name left over from a
    // switched-off correction is ignored.
    if (o.needs_background) o.background = beside(folder, p.filename[1]);
    if (o.needs_cell) o.cell = beside(folder, p.filename[2]);
    o.smoothing = p.toggles[model::kToggleSmoothing] ? stored_choice(e[model::kExpSmoothing], 3) : 0;
    // Smoothing that is off gives 0. Smoothing that is on with a stored choice outside 1 to 3
    // gives -1, which tells it apart from off.
    if (p.toggles[model::kToggleSmoothing] && o.smoothing == 0) o.smoothing = -1;
    o.has_additive = p.toggles[model::kToggleAdditive] != 0;
    o.additive = o.has_additive ? e[model::kExpAdditive] : 0.0;
    o.method = model::normalisation_method(p);
    o.fit_rmin = p.fit_rmin;
    // The project counts windows from 0 and the options count from 1; store_analysis subtracts the
    // one again.
    o.window = p.window + 1;
    o.transform_qmax = p.transform_qmax;
    o.q_limit = e[model::kExpQLimit];
    o.k_user = e[model::kExpKUser];
    o.recoil = stored_choice(e[model::kExpRecoil], 3);
    // Bending is on for any stored Q other than kUnset, and q_bend is copied either way.
    o.bending = e[model::kExpQBend] != kUnset;
    o.q_bend = e[model::kExpQBend];
    o.rmax = e[model::kExpRmax];
    o.dr = e[model::kExpDr];
    o.damping = e[model::kExpDamping];
    o.slope_density = model::density_source(p) == model::kDensitySlope;
    o.shells = shell_options(p.shells);
    o.shell_form_factors = p.shell_form_factors;
    o.sigma = sigma_option(p.sigma);
}

// A problem text from the settings checks is reported before the error code is looked at. A memory
// error gets the short message without the code.
std::string open_error(const std::string& path, int code, const std::string& problem) {
    // The same checks as the desktop program's refuse a value out of its table.
    if (!problem.empty()) return path + ": damaged project: " + problem;
    if (code == model::kMemoryError) return path + ": " + kNoMemory;
    const char* why = code == model::kCurveError
                          ? "a curve record is damaged"
                          : "a field cannot be read: the file is damaged or not a project file";
    return "Impossible to open project file: \n" + path + "\nError code: " +
           std::to_string(code) + " (" + why + ")";
}

std::string read_binary(const std::string& path, ProjectSettings& s) {
    model::workspace w;
    const int code = model::open_save(w, 0, 0, path);
    if (code != model::kFileOk) return open_error(path, code, w.read_problem);
    const model::project& p = w.proj[w.activep];
    const fs::path folder = fs::path(path).parent_path();
    read_sample(p, s.options);
    read_experiment(p, s.options);
    read_analysis(p, folder, s.options);
    // Each calculation from the data correction to g(r) gets the file of its own slot, resolved in
    // the project's folder.
    for (int stage = kStageCorrection; stage <= kStageGr; ++stage)
        s.inputs[stage] = beside(folder, p.filename[input_slot(stage)]);
    return "";
}

// Sample and experiment only: the rest comes from the options.
std::string read_xml(const std::string& path, ProjectSettings& s) {
    model::workspace w;
    model::project& p = w.proj[model::init_project(w)];
    const model::xml_import result = model::check_xml(path, p);
    if (result.code != model::kXmlOk) {
        std::string text = model::xml_result_message(result.code).text;
        // A trailing newline is dropped so the message stays on one line after the path.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return path + ": " + text;
    }
    // The imported values are checked after the import, and a problem is reported as for a binary
    // project.
    const std::string damaged = model::damaged_settings(p);
    if (!damaged.empty()) return path + ": damaged project: " + damaged;
    read_sample(p, s.options);
    read_experiment(p, s.options);
    return "";
}

// An XML project file by its extension, or by its first character (after a
// byte order mark and blanks) whatever its name: a project file (".nqp")
// starts with the byte count of its header.
bool is_xml(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".qpf") return true;
    std::ifstream in(path, std::ios::binary);
    char start[64] = {};
    in.read(start, sizeof start);
    // A short or unreadable file gives fewer bytes, or none; with none, the file is not taken for
    // XML.
    std::string_view text(start, static_cast<std::size_t>(in.gcount()));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // A byte order mark and blanks before the '<' are skipped, so "  <project" counts as XML while
    // an empty file does not.
    return first != std::string_view::npos && text[first] == '<';
}

}  // namespace

std::string read_project_settings(const std::string& path, ProjectSettings& settings) {
    std::error_code ec;
    // The error_code forms keep a permission problem from throwing. A path that exists but is not
    // a regular file, such as a folder, gives "not a file".
    if (!fs::is_regular_file(path, ec))
        return path + ": " + (fs::exists(path, ec) ? "not a file" : "file does not exist");
    try {
        // Only running out of memory is turned into a message here; other exceptions pass on.
        return is_xml(path) ? read_xml(path, settings) : read_binary(path, settings);
    } catch (const std::bad_alloc&) {
        return path + ": " + kNoMemory;
    }
}

namespace {

// The project keeps a choice as its number, and kUnset when none was made.
double choice(int value) { return value > 0 ? value : kUnset; }

void store_species(const std::vector<SpeciesOption>& species, model::project& p) {
    // The species count is set before the rows are filled, which index species 0 to size - 1.
    model::set_species(p, static_cast<int>(species.size()));
    for (std::size_t j = 0; j < species.size(); ++j) {
        const SpeciesOption& s = species[j];
        const SpeciesParams values = species_params(s.z, s.concentration, s.fp, s.fpp);
        for (int row = 0; row < model::kSpeciesRows; ++row) p.spec_prop[row][j] = values[row];
        // A positive table energy marks species j's source as the tables at that energy; otherwise
        // its source is left as it is.
        if (s.table_energy > 0.0) model::set_species_source(p, static_cast<int>(j), {true, s.table_energy});
    }
    model::name_species(p);
}

// What µt was computed from, when --mu-sample-from or --mu-cell-from gave it.
void store_absorption_inputs(const BatchOptions& o, model::project& p) {
    // A record is replaced only when its option was given, so otherwise the project keeps its own.
    if (was_given(o, "--mu-sample-from"))
        p.sample_absorption = {o.mu_sample, o.mu_sample_from.size_mm, o.mu_sample_from.packing, "", 0.0};
    if (was_given(o, "--mu-cell-from")) {
        const CellAbsorptionOption& c = o.mu_cell_from;
        // The cell record carries a formula and a mass density with 1 as its third field. The
        // sample's record has an empty formula and 0 density.
        p.cell_absorption = {o.mu_cell, c.thickness_mm, 1.0, c.formula, c.mass_density};
    }
}

void store_experiment(const BatchOptions& o, model::project& p) {
    auto& e = p.exp_prop;
    e[model::kExpWavelength] = o.wavelength;
    e[model::kExpMuSample] = o.mu_sample;
    e[model::kExpMuCell] = o.mu_cell;
    e[model::kExpDensity] = o.density;
    e[model::kExpDeadTime] = o.dead_time;
    e[model::kExpGeometry] = choice(o.geometry);
    e[model::kExpPolarisation] = choice(o.polarisation);
    e[model::kExpCompton] = choice(o.compton);
}

void store_analysis(const BatchOptions& o, model::project& p) {
    auto& e = p.exp_prop;
    e[model::kExpAdditive] = o.has_additive ? o.additive : kUnset;
    e[model::kExpQLimit] = o.q_limit;
    e[model::kExpKUser] = o.k_user;
    e[model::kExpQBend] = o.bending ? o.q_bend : kUnset;
    e[model::kExpRmax] = o.rmax;
    e[model::kExpDr] = o.dr;
    e[model::kExpDamping] = o.damping;
    // Both 0 and -1 (smoothing on with no valid choice) are stored as kUnset.
    e[model::kExpSmoothing] = choice(o.smoothing);
    e[model::kExpRecoil] = choice(o.recoil);
    e[model::kExpConstant] = kUnset;
    e[model::kExpSlopeDensity] = kUnset;
    // The inverse of the reading: data type 1 or 2 is stored as 0 or 1.
    p.params[model::kParamDataFormat] = o.data_type - 1;
    p.params[model::kParamUnused] = 0;
    model::set_normalisation_method(p, o.method >= 0 && o.method <= 3 ? o.method : 0);
    // The slope density wins over a fitted density, which wins over the given one.
    model::set_density_source(p, o.slope_density          ? model::kDensitySlope
                                 : uses_fitted_density(o) ? model::kDensityLowRFit
                                                          : model::kDensityGiven);
    p.fit_rmin = o.fit_rmin;
    // Windows counted from 1 are stored counted from 0, and 0 or less means the exponential
    // window.
    p.window = o.window > 0 ? o.window - 1 : model::kWindowExponential;
    p.transform_qmax = o.transform_qmax;
    p.toggles[model::kToggleBackground] = !o.background.empty();
    p.toggles[model::kToggleCell] = !o.cell.empty();
    p.toggles[model::kToggleSmoothing] = o.smoothing > 0;
    p.toggles[model::kToggleAdditive] = o.has_additive;
}

}  // namespace

void store_settings(const BatchOptions& options, model::project& p) {
    store_species(options.species, p);
    store_experiment(options, p);
    store_analysis(options, p);
    store_absorption_inputs(options, p);
    // project_shells gets the atomic numbers in species order, as store_species stored them.
    std::vector<int> z;
    for (const SpeciesOption& s : options.species) z.push_back(s.z);
    p.shells = project_shells(options.shells, z);
    p.shell_form_factors = options.shell_form_factors;
    p.sigma = options.sigma;
}

model::project settings_project(const BatchOptions& options) {
    // A new project with id 0 and an empty name, filled only from the options.
    model::project p = model::new_project(model::project_id{0}, "");
    store_settings(options, p);
    return p;
}
