// Every function the UI description may name as a signal handler. The table
// generated from quol.gui refers to each handler it names by name, so a
// handler without a function here is a build error.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>

#include "toolbox/toolboxes.h"
#include "project/lifecycle.h"
#include "project/workspace.h"
#include "shell/about.h"
#include "curves/curvetbox.h"
#include "shell/help.h"
#include "base/messages.h"
#include "settings/settings.h"

struct HandlerEntry {
    const char* name;
    GCallback callback;
};

extern const HandlerEntry handler_table[];
extern const std::size_t handler_count;

// The function named `name` in the table, or nullptr.
GCallback find_handler(const char* name);
