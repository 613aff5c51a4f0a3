#include "projectsettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>

#include "model/fieldchecks.h"
#include "model/projectfile.h"
#include "model/xmlfile.h"
#include "tables.h"

namespace {

namespace fs = std::filesystem;

const char* const kNoMemory = "Impossible to allocate memory";

// A choice stored as its number: 1 to `count`, anything else none (0).
int stored_choice(double value, int count) {
    return value >= 1.0 && value <= count ? static_cast<int>(value) : 0;
}

// A file name of the project, in the project file's folder.
std::string beside(const fs::path& folder, const std::optional<std::string>& name) {
    return name && !name->empty() ? (folder / *name).string() : std::string();
}

void read_sample(const model::project& p, BatchOptions& o) {
    o.species.clear();
    for (int j = 0; j < p.nspec; ++j) {
        SpeciesOption s;
        const double z = p.spec_prop[0][j];
        s.z = z >= 1.0 && z <= kFormFactorElements ? static_cast<int>(z) : 0;
        s.concentration = p.spec_prop[1][j];
        s.fp = p.spec_prop[2][j];
        s.fpp = p.spec_prop[3][j];
        o.species.push_back(s);
    }
}

void read_experiment(const model::project& p, BatchOptions& o) {
    const auto& e = p.exp_prop;
    o.wavelength = e[0];
    o.mu_sample = e[1];
    o.mu_cell = e[2];
    o.density = e[3];
    o.dead_time = e[4];
    o.geometry = stored_choice(e[12], 3);
    o.polarisation = stored_choice(e[13], 2);
    o.compton = stored_choice(e[14], 2);
}

void read_analysis(const model::project& p, const fs::path& folder, BatchOptions& o) {
    const auto& e = p.exp_prop;
    o.data_type = p.params[0] == 0 || p.params[0] == 1 ? p.params[0] + 1 : 0;
    o.needs_background = p.toggles[0] != 0;
    o.needs_cell = p.toggles[1] != 0;
    if (o.needs_background) o.background = beside(folder, p.filename[1]);
    if (o.needs_cell) o.cell = beside(folder, p.filename[2]);
    o.smoothing = p.toggles[2] ? stored_choice(e[15], 3) : 0;
    if (p.toggles[2] && o.smoothing == 0) o.smoothing = -1;
    o.has_additive = p.toggles[3] != 0;
    o.additive = o.has_additive ? e[5] : 0.0;
    o.method = p.params[2] == 1 ? 1 : 0;
    o.q_limit = e[6];
    o.k_user = e[7];
    o.recoil = stored_choice(e[16], 3);
    o.bending = e[8] != kUnset;
    o.q_bend = e[8];
    o.rmax = e[9];
    o.dr = e[10];
    o.damping = e[11];
    o.slope_density = p.params[3] == 1;
}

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
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return path + ": " + text;
    }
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
    std::string_view text(start, static_cast<std::size_t>(in.gcount()));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

}  // namespace

std::string read_project_settings(const std::string& path, ProjectSettings& settings) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return path + ": " + (fs::exists(path, ec) ? "not a file" : "file does not exist");
    try {
        return is_xml(path) ? read_xml(path, settings) : read_binary(path, settings);
    } catch (const std::bad_alloc&) {
        return path + ": " + kNoMemory;
    }
}
