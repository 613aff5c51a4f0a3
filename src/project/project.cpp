/*
 * Defines the single workspace, starting with index 0 active, the previously-active index, and
 * their reset.
 */
#include "project/project.h"

#include "model/readiness.h"

model::workspace ws = [] {
    model::workspace w;
    w.activep = 0;
    return w;
}();
int inactep = 0;

int test_data(int p, int input) { return valid_project(p) ? model::test_data(ws.proj[p], input) : 0; }

void reset_projects() {
    ws.proj.clear();
    ws.activep = 0;
    ws.projid = -1;
    inactep = 0;
}
