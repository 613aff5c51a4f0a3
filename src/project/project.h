// The program's workspace: the model's records of every open project, the
// active one and the ids. Code refers to a project by its index in `ws.proj`
// (indices stay dense and in order; records move when projects are created
// or closed), or by its `id` where the reference must survive such changes.
// Widgets of a project or curve live in their view records
// (project/projectview.h, curves/curveview.h).
#pragma once

#include "model/workspace.h"

using project = model::project;
using model::kCalculations;
using model::kExpProps;
using model::kInputFiles;
using model::kSpeciesRows;

// The one workspace of the program.
extern model::workspace ws;
extern int inactep;  // index of the project active before the last activation

inline int nprojects() { return ws.nprojects(); }
// True when `index` names an existing project.
inline bool valid_project(int index) { return ws.valid_project(index); }
// The active project; only valid when has_active_project().
inline bool has_active_project() { return valid_project(ws.activep); }
inline project& active() { return ws.proj[ws.activep]; }
// The project's name as the window title and the workspace tree show it: a
// leading "*" while it has changed since it was last saved or opened.
inline std::string shown_name(const project& p) { return (p.changed ? "*" : "") + p.name; }
// The user changed something the project file keeps in the active project.
inline void mark_active_changed() { model::set_changed(ws, ws.activep, true); }

// 1 when input `input` (0 to 5) of project `p` is available, else 0.
int test_data(int p, int input);

// Forgets every project and restores the start-up indices (no widget is
// touched; the views' listeners stay).
void reset_projects();
