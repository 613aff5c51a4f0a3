// The workspace file: a header, the project count, every project's data
// format, then every project in the project file's layout with project
// indices in its curve and extra-set records, then the extension block.
#include "model/extension.h"
#include "model/projectfile.h"

#include <new>

namespace model {

int write_workspace(byte_writer& out, workspace& w) {
    const int count = w.nprojects();
    if (count < 1) return kNoProject;
    const std::string header = workspace_header();
    out.i32(static_cast<int>(header.size()));
    out.bytes(header);
    out.i32(count);
    for (const project& p : w.proj) out.i32(p.params[kParamDataFormat]);
    for (int p = 0; p < count; ++p)
        if (save_project(out, w, p, count) != kFileOk) return kFieldError;
    write_extension(out, w, 0, count);
    return kFileOk;
}

int read_workspace(byte_reader& in, workspace& w) {
    int header, count;
    if (!in.i32(header) || !in.skip(header) || !in.i32(count)) return kFieldError;
    if (count < 1) return kNoProject;
    // Each project takes at least its data format, its header and name
    // counts, the fixed block and six file name counts.
    if (!in.room_for(count, 4 + 4 + 4 + 392 + 6 * 4) || !in.skip(4 * count)) return kFieldError;
    const int base = w.nprojects();
    std::vector<stored_set> sets;
    int code = kFileOk;
    for (int i = 0; i < count && code == kFileOk; ++i) {
        const int index = init_project(w);
        code = open_project(in, w, count, base, sets);
        if (code != kFileOk) close_project(w, index);
    }
    // After a failure the sets that name a project not read are dropped. A
    // set that matches no entry fails its project: it and the projects after
    // it are removed.
    for (const stored_set& s : sets) {
        const int owner = s.owner.project.value;
        if (!w.valid_project(owner) || !w.valid_project(s.set.at.project.value)) continue;
        if (place_extra_sets(w, {s}) != kFileOk) {
            while (w.nprojects() > owner) close_project(w, w.nprojects() - 1);
            return code != kFileOk ? code : kCurveError;
        }
    }
    if (code == kFileOk && !read_extension(in, w, base, count)) {
        while (w.nprojects() > base) close_project(w, w.nprojects() - 1);
        return kFieldError;
    }
    for (int p = base; code == kFileOk && p < w.nprojects(); ++p) derive_running_coordination(w.proj[p]);
    return code;
}

namespace {

int save_workspace_file(workspace& w, const std::string& path, const write_fn& write) {
    byte_writer out;
    const int code = write_workspace(out, w);
    if (code != kFileOk) return code;
    if (save_file_atomically(path, out.data(), write) != 0) return kFieldError;
    for (int p = 0; p < w.nprojects(); ++p) set_changed(w, p, false);
    return kFileOk;
}

int read_workspace_file(workspace& w, const std::string& path) {
    std::string bytes;
    if (read_whole_file(path, bytes) != 0) return kFieldError;
    byte_reader in(bytes);
    return read_workspace(in, w);
}

}  // namespace

int open_save_workspace(workspace& w, int mode, const std::string& path, const write_fn& write) {
    w.read_problem.clear();
    try {
        return mode == 1 ? save_workspace_file(w, path, write) : read_workspace_file(w, path);
    } catch (const std::bad_alloc&) {
        return kMemoryError;
    }
}

}  // namespace model
