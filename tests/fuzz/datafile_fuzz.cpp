// libFuzzer harness of the data file reader: every input is read as a data
// file. What reads must be consistent: as many y as x, uncertainties for every
// point or none, the stop and first point on lines that exist, and every text
// kept for messages valid UTF-8 of bounded length.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "analysis/callbacks.h"
#include "analysis/datafile.h"

namespace {

class Quiet final : public CoreCallbacks {
public:
    bool save_curve(int, const double*, const double*, int, int) override { return true; }
    void show_error_(const std::string&, const std::string&, const std::string&) override {}
    void displaync(double) override {}
    void displaydens(double) override {}
};

void require(bool condition) {
    if (!condition) std::abort();
}

// Valid UTF-8 without control characters, as printable_text makes it.
bool printable(const std::string& s, std::size_t limit) {
    return printable_text(s, limit + 3) == s && s.size() <= 4 * limit + 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    Quiet cb;
    DataRecord r;
    const int n = parse_data_record(in, r, cb);
    const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    require(n >= 1 ? static_cast<std::size_t>(n) == r.x.size() : r.x.empty());
    require(r.x.size() == r.y.size());
    require(r.sigma.empty() || r.sigma.size() == r.x.size());
    require(r.first_line >= 0 && r.first_line <= lines && (n < 1 || r.first_line >= 1));
    require(r.stop.line >= 0 && r.stop.line <= lines && r.stop.further < lines);
    require(printable(r.stop.text, 40));
    require(printable(r.header.abscissa_text, 40) && printable(r.header.wavelength_text, 40));
    require(r.header.wavelength >= 0.0);
    return 0;
}
