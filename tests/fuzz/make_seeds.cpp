// Writes the fuzzer's seeds into the folder given: project and workspace
// files as the writer makes them, and an XML project file.
#include <cstdio>
#include <string>

#include "../model/sample_project.h"
#include "../support/damaged_fields.h"
#include "model/projectfile.h"
#include "model/xmlfile.h"

namespace {

void write(const std::string& path, const std::string& bytes) {
    if (model::save_file_atomically(path, bytes) != 0) std::perror(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quol_model_seeds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    model::workspace w;
    model::init_project(w);  // before the first Apply
    sample::full_project(w, 0, 3);
    sample::full_project(w, 1, 2);
    for (int p = 0; p < w.nprojects(); ++p) {
        model::byte_writer out;
        w.proj[p].usecalc = {p % 2, 1, p};
        model::write_project_file(out, w, p);
        write(dir + "/project" + std::to_string(p) + ".nqp", out.data());
    }
    model::byte_writer out;
    model::write_workspace(out, w);
    write(dir + "/workspace.nqw", out.data());
    write(dir + "/project.qpf", model::xml_document(w.proj[1]).value());
    // Files the readers refuse: each flag and choice just past its table, and
    // documents at the parser's bounds.
    const std::vector<damaged::field_case> cases = damaged::cases();
    for (std::size_t i = 1; i < cases.size(); i += 3) {
        model::workspace d;
        sample::full_project(d, 0, 2);
        cases[i].set(d.proj[0], cases[i].value);
        model::byte_writer bytes;
        model::save_project(bytes, d, 0, 0);
        write(dir + "/damaged" + std::to_string(i / 3) + ".nqp", bytes.data());
    }
    for (int n : {model::kXmlMaxAttributes, model::kXmlMaxAttributes + 1}) {
        std::string doc = "<quol-xml><chemistry><species";
        for (int a = 0; a < n; ++a) doc += " n" + std::to_string(a) + "='1>=2'";
        write(dir + "/attributes" + std::to_string(n) + ".qpf", doc + "/></chemistry></quol-xml>");
    }
    return 0;
}
