// The extension block: settings for which the plain layout of the project
// file (".nqp") and of the workspace file (".nqw") has no field, written
// after the last byte of that layout. A reader of the plain layout stops
// before it, so a file with the block still opens there with its plain
// fields; this program reads the block when it is there, and a file without
// it reads as before (every setting of the block keeps its default).
//
// Layout, in the encoding of bytes.h:
//   8 bytes   "QUOL-EXT"
//   int32     version of the block (1)
//   int32     L: number of bytes of the block after this count
//   L bytes   version 1: entries, one after another until L is used up:
//               string   key (int32 count, then ASCII bytes)
//               int32    project: its index among the projects of the file
//                        (0 in a project file; in a workspace file, the
//                        order in which the projects are written)
//               int32    n: number of bytes of the value
//               n bytes  the value: the setting's fields
// Blocks may follow one another up to the end of the file; a workspace file
// has one block after its last project, holding the entries of every
// project. A reader skips a block of a version it does not know (by L), and
// an entry whose key it does not know or whose project the file does not
// hold (by n). A value may grow at its end: a reader takes the fields it
// knows and ignores the bytes after them; a field missing from a shorter
// value, or out of its range, keeps its default. Bytes after the plain
// layout that do not start with "QUOL-EXT" are ignored, as they always were.
//
// The settings kept in the block, with their keys and the layout of their
// values, are listed in extension.cpp.
#pragma once

#include "model/bytes.h"
#include "model/workspace.h"

namespace model {

// Appends one block with the entries of the `count` projects of `w` from
// index `first` on, numbered from 0 in the file.
void write_extension(byte_writer& out, const workspace& w, int first, int count);

// Reads the blocks from the reader's position to its end into the `count`
// projects from index `base` on. False when a count runs past the end of the
// bytes (the file is damaged); the settings read before stay.
bool read_extension(byte_reader& in, workspace& w, int base, int count);

}  // namespace model
