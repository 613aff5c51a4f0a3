#include "curves/writecurve.h"

#include <string>
#include <vector>

#include "analysis/curvefile.h"
#include "curves/curvewin.h"
#include "curves/registry.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/seam.h"

namespace {

// The filters of the save dialog, in the order of the forms they choose.
const char* const kDataFilters[3] = {"(x,y) ASCII file (*.dat)",
                                     "(x,y,0.,1.) ASCII file (*.dat)", "Xmgrace file (*.agr)"};

FileRequest save_request(const curve& c) {
    FileRequest r;
    r.title = "Save data to disk";
    r.save = true;
    if (c.cfile.empty())
        r.proposed_name = c.name;
    else
        r.file = c.cfile;
    r.filters = {{kDataFilters[kFormXY], "*.*", ".dat"},
                 {kDataFilters[kFormXY01], "*.*", ".dat"},
                 {kDataFilters[kFormGrace], "*.agr", ".agr"}};
    return r;
}

int form_of(int filter) { return filter == 0 ? kFormXY : filter == 1 ? kFormXY01 : kFormGrace; }

// The standard deviations of a curve's points, when it has one for each.
const double* sigma_of(const curve& c) {
    return c.ndata > 0 && c.sigma.size() == static_cast<size_t>(c.ndata) ? c.sigma.data() : nullptr;
}

// The curve (calculation r, curve id) and the curves of its shown extra
// sets, one set each, with a column of standard deviations when they have them.
int write_sets(const std::string& path, const curve& c, int r, int cid, int form) {
    std::vector<size_t> shown;
    for (size_t e = 0; e < c.extrasets.size(); ++e)
        if (c.extrasets[e].shown && ws.curve_exists(c.extrasets[e].at))
            shown.push_back(e);
    if (shown.empty())
        return save_to_file(path, c.ndata, c.data[0].data(), c.data[1].data(), c.scale[0],
                            c.scale[1], c.aspect, r, cid, form, sigma_of(c));
    const int sets = static_cast<int>(shown.size()) + 1;
    CurveFile file = prep_file(path, form, c.scale[0], c.scale[1], r, cid);
    int result = append_to_file(file, c.ndata, c.data[0].data(), c.data[1].data(), c.aspect, r,
                                cid, 0, sets, sigma_of(c));
    for (int k = 1; k < sets; ++k) {
        const extraset& e = c.extrasets[shown[k - 1]];
        const curve& s = ws.curve_at(e.at);
        result = append_to_file(file, s.ndata, s.data[0].data(), s.data[1].data(),
                                e.style.aspect, e.at.r, e.at.c, k, sets, sigma_of(s));
    }
    return result;
}

}  // namespace

void write_curve(GtkWidget*, gpointer triple) {
    const auto* id = static_cast<const model::curve_id*>(triple);
    curve* c = curve_of(id);
    if (!c) return;
    make_active(id);  // the extra sets as the plot shows them now
    const std::optional<FileChoice> chosen = choose_file_and_filter(save_request(*c));
    if (!chosen) return;
    const int result = write_sets(chosen->path, *c, id->r, id->c, form_of(chosen->filter));
    if (result != kCurveFileOk) {
        show_file_error(std::string(curve_file_error(result)) + "\n" + chosen->path);
        return;
    }
    c->cfile = chosen->path;
}
