// The project file (".nqp") and the workspace file (".nqw"), which holds
// several projects in the project file's layout. Little-endian binary; see
// bytes.h for the encoding of each field.
//
// Result codes: 0 success; 1 a field cannot be read or written (end of file,
// a count larger than the bytes left, a write or open error, a path that
// names no regular file); 2 the memory ran out; 5 a curve record cannot be
// read or names a curve, or an extra set names an entry, that does not
// exist, or a flag or choice holds a value outside its table (the workspace's
// `read_problem` then says which); for a workspace file -1 when it holds no
// project.
#pragma once

#include <string>
#include <vector>

#include "model/bytes.h"
#include "model/savefile.h"
#include "model/workspace.h"

namespace model {

constexpr int kFileOk = 0;
constexpr int kFieldError = 1;
constexpr int kMemoryError = 2;
constexpr int kCurveError = 5;
constexpr int kNoProject = -1;

// The header texts (version 1), written after their byte count.
std::string project_header();
std::string workspace_header();

// An extra set read with a curve's style, placed into the curve's table once
// every project it may name has been read.
struct stored_set {
    curve_index owner;
    extraset set;  // its curve by workspace index
};

// Writes project p. nproj is 0 for a project file and the number of
// projects of a workspace file, whose curve and extra-set records carry
// project indices. The extra-set tables of the written curves are brought
// up to date first. Returns 0, or 1 when p is not a project.
int save_project(byte_writer& out, workspace& w, int p, int nproj);
int save_project_curve(byte_writer& out, workspace& w, int nproj, int p, int rid, int cid);

// Reads a project into the active project, which the caller has just made
// (init_project). `base` is the workspace index of the file's first project
// (a project file: the active project). Extra sets are collected in `sets`.
int open_project(byte_reader& in, workspace& w, int nproj, int base,
                 std::vector<stored_set>& sets);
// Reads one curve record of the active project: 1 on success, 0 on failure.
int open_project_curve(byte_reader& in, workspace& w, int nproj, int base,
                       std::vector<stored_set>& sets);
// Places each set at the entry of its project whose calculation and curve
// are the stored ones: 0, or 5 when a set matches no entry.
int place_extra_sets(workspace& w, const std::vector<stored_set>& sets);

// A whole project file: project p in the plain layout, then the extension
// block (extension.h).
int write_project_file(byte_writer& out, workspace& w, int p);
// Reads a whole project file into the project at `index`, the active one,
// which the caller has just made: the plain layout, its extra sets and the
// extension block when there is one (1 when the block is damaged).
int read_project_file(byte_reader& in, workspace& w, int index);

// The workspace file in memory, the extension block after the last project:
// every project of `w`, or the projects of the file appended to `w` (the
// last one read active). A failed read keeps the projects read before the
// failing one, which is removed; a damaged extension block removes every
// project read from the file.
int write_workspace(byte_writer& out, workspace& w);
int read_workspace(byte_reader& in, workspace& w);

// The files on disk. open_save mode 0 reads the project file `path` into a
// new project (removed again on failure), mode 1 writes project p to it
// atomically; on success the project's `path` becomes `path` and it is no
// longer changed (a project read is not changed either). Listeners
// hear `saving` before a project is written. open_save_workspace mode 0
// reads, mode 1 writes the workspace file `path` (every project of a
// written file is no longer changed). `write` replaces the
// system's write for tests.
int open_save(workspace& w, int mode, int p, const std::string& path,
              const write_fn& write = nullptr);
int open_save_workspace(workspace& w, int mode, const std::string& path,
                        const write_fn& write = nullptr);

}  // namespace model
