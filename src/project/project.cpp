#include "project/project.h"

model::workspace ws = [] {
    model::workspace w;
    w.activep = 0;
    return w;
}();
int inactep = 0;

void reset_projects() {
    ws.proj.clear();
    ws.activep = 0;
    ws.projid = -1;
    inactep = 0;
}
