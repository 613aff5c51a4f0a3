// The process-wide state of the desktop program, resettable in one call.
#pragma once

// Destroys every window of the program and forgets the projects, the widget
// tables, the workspace and the UI description: the state before start-up.
void reset_app_state();
