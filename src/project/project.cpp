#include "project/project.h"

std::vector<project> proj;
int activep = 0;
int inactep = 0;
int projid = -1;

void reset_projects() {
    proj.clear();
    activep = 0;
    inactep = 0;
    projid = -1;
}
