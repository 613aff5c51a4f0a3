/*
 * One table of hooks, made on first call and shared by every caller.
 */
#include "project/hooks.h"

project_hooks& hooks() {
    static project_hooks h;
    return h;
}
