// quol-batch --watch FOLDER: live processing during an experiment. The
// files of FOLDER that match --pattern are analysed, those there at the
// start and then each new one once it is complete, as one series that grows
// (series.h, GrowingSeries), until SIGINT or SIGTERM.
//
// A file is complete when no process of this machine holds it open for
// writing and its size and time of change have stayed the same for
// --settle seconds. The folder is watched with inotify: a file created,
// closed after writing or moved in is noticed at once and looked at again
// every half --settle seconds until it is complete. A writer on
// another machine (a network file system) is seen only through the size and
// time of change: it should write elsewhere and move the file in whole.
#pragma once

#include <ostream>
#include <string>

#include "options.h"

// Returns the exit status: 130 or 143 after the signal, 2 when the folders
// cannot be used.
int watch_folder(const BatchOptions& options, std::ostream& out, std::ostream& err);

// Whether a process that this one may inspect (/proc) holds `path` open for
// writing.
bool open_for_writing(const std::string& path);
