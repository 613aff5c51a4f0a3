// How a project and a curve are named. A project has two names that must not
// be mixed up: its index in the workspace's project array, which moves when
// an earlier project closes, and its id, handed out once and never reused.
// Each is a type of its own, made from an int only by saying which it is, so
// that passing one where the other is meant does not compile.
//
// A curve is named by its project, its calculation id and its curve id. The
// model's records and the file formats hold the index form; the views hold
// the id form, which stays valid while indices move. The workspace turns one
// into the other (workspace.h).
#pragma once

#include <tuple>

namespace model {

// Position of a project in the workspace's project array.
struct project_index {
    int value = 0;
    constexpr project_index() = default;
    constexpr explicit project_index(int v) : value(v) {}
};

// A project's id: unique for the life of the workspace.
struct project_id {
    int value = 0;
    constexpr project_id() = default;
    constexpr explicit project_id(int v) : value(v) {}
};

constexpr bool operator==(project_index a, project_index b) { return a.value == b.value; }
constexpr bool operator!=(project_index a, project_index b) { return a.value != b.value; }
constexpr bool operator<(project_index a, project_index b) { return a.value < b.value; }
constexpr bool operator==(project_id a, project_id b) { return a.value == b.value; }
constexpr bool operator!=(project_id a, project_id b) { return a.value != b.value; }
constexpr bool operator<(project_id a, project_id b) { return a.value < b.value; }

// A curve: curve `c` of calculation `r` of a project, named by index or id.
template <class Project>
struct curve_key {
    Project project;
    int r = 0;  // calculation id
    int c = 0;  // curve id
};

template <class Project>
constexpr bool operator==(const curve_key<Project>& a, const curve_key<Project>& b) {
    return a.project == b.project && a.r == b.r && a.c == b.c;
}
template <class Project>
constexpr bool operator!=(const curve_key<Project>& a, const curve_key<Project>& b) {
    return !(a == b);
}
template <class Project>
bool operator<(const curve_key<Project>& a, const curve_key<Project>& b) {
    return std::make_tuple(a.project.value, a.r, a.c) < std::make_tuple(b.project.value, b.r, b.c);
}

// A curve by its project's index: what the records and files hold.
using curve_index = curve_key<project_index>;
// A curve by its project's id: what the views keep.
using curve_id = curve_key<project_id>;

}  // namespace model
