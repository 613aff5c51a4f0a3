// The project reports in the main view: the model's report of a kind written
// into a fresh text buffer of the project's report view.
#pragma once

// Shows report `kind` (0 to 8, the position of a workspace tree label) about
// project `index` in the main view; another kind, or no such project, shows
// the logo. The active project does not change.
void workinfo(int index, int kind);
