/*
 * Holds the one shared table of editor hooks, made on first use.
 */
#include "curves/hooks.h"

curve_hooks& editor_hooks() {
    static curve_hooks h;
    return h;
}
