// The workspace: every open project, the active one, and the listeners that
// keep the views in step with the data.
//
// How the desktop program plugs in. The model holds data only: projects,
// curves (points and drawing properties), extra-set tables, the numbering of
// those tables and the files. Widgets live in view records of the desktop
// program's project and curves folders, keyed by project id and curve identity
// {project id, calculation id, curve id}: a curve's check button, its window
// and data table, a project's curve tables, species selector and report view.
// A view registers a listener on the workspace and reacts to the events below
// (a stored result destroys the curve's window and re-arms its button, a
// closed project drops its views, `saving` lets open windows write their plot
// size into `wsize`); it marks a curve `styled` when it gives it a window or
// edits its style. The model never calls a view, and ids stay valid while
// indices move.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/curveid.h"
#include "model/project.h"

namespace model {

struct event {
    enum kind {
        project_added,   // project `project` created (curve fields unused)
        project_closed,  // project `project` removed from the workspace
        curve_stored,    // a new result (or none) in curve (r, c) of the project
        curve_edited,    // the user's points in curve (r, c) of the project
        saving,          // project `project` is about to be written
        changed_state,   // project `project` became changed, or saved
    };
    kind what;
    project_id project;
    int r = 0;
    int c = 0;
    curve_id curve() const { return {project, r, c}; }
};

using listener = std::function<void(const event&)>;

struct workspace {
    std::vector<project> proj;
    int activep = -1;  // index of the active project; -1 when there is none
    int projid = -1;   // last id handed out; ids are never reused
    // Why the last project or workspace file read was refused as damaged.
    std::string read_problem;

    int nprojects() const { return static_cast<int>(proj.size()); }
    bool valid_project(int index) const { return index >= 0 && index < nprojects(); }
    bool curve_exists(int p, int r, int c) const;
    bool curve_exists(const curve_index& at) const { return curve_exists(at.project.value, at.r, at.c); }
    curve& curve_at(const curve_index& i) { return proj[i.project.value].curves[i.r][i.c]; }
    const curve& curve_at(const curve_index& i) const { return proj[i.project.value].curves[i.r][i.c]; }

    // Listeners are called in the order they were added; the number returned
    // removes one again.
    int add_listener(listener l);
    void remove_listener(int token);
    void notify(const event& e) const;

private:
    std::vector<std::pair<int, listener>> listeners_;
    int next_token_ = 0;
};

// Appends a new project, makes it active and returns its index. Its name is
// "Project N°" followed by its index printed with "%2d".
int init_project(workspace& w);
// Removes the project at `index`; the last remaining project becomes active
// (none when the workspace is empty).
void close_project(workspace& w, int index);
// Index of the last project with this id; 0 when none has it.
int proj_by_id(const workspace& w, project_id id);
// Index of the project with this id; -1 once it is closed.
int index_of(const workspace& w, project_id id);
// The curve with this identity by index (project index -1 once its project
// is closed), and the other way round (project id -1 when there is no
// project at that index). Neither asks whether the curve exists.
curve_index index_of(const workspace& w, const curve_id& id);
curve_id id_of(const workspace& w, const curve_index& at);

// Sets whether the project at `index` has changed since it was last saved or
// opened; listeners hear `changed_state` when that turns. Storing a result
// and applying a table's points mark it (save_curve, set_points), saving it
// clears it (projectfile.h); the desktop program marks its own changes:
// settings applied, an input source chosen, a curve restyled, a rename.
void set_changed(workspace& w, int index, bool changed);

// Stores a copy of the n points as curve (rid, cid) of the active project:
// for a curve of the plain layout, the calculation's x range becomes the
// range of these points (n = 0 leaves the curve without points). Listeners
// hear `curve_stored`; the project is changed. False when the copy could not
// be allocated: the curve is then left without points.
bool save_curve(workspace& w, int ndata, const double* x, const double* y, int rid, int cid);

// Gives curve `at` (index triple) the user's points in place of its own: the
// calculation's x range, the curve's axis ranges and every other property
// stay. Listeners hear `curve_edited`; the project is changed. Nothing
// happens when there is no such
// curve; the shorter of x and y sets the number of points.
void set_points(workspace& w, const curve_index& at, std::vector<double> x, std::vector<double> y);

}  // namespace model
