// Whole-file reading and atomic replacement of a file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace model {

// The system's write(2), or a replacement that tests use to make it fail.
using write_fn = std::function<long(int fd, const char* data, std::size_t n)>;

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to
// the disk and renames it over `path`, so that `path` holds either its old
// content or all of the new. An existing file's permissions are kept.
// Returns 0, or the errno of the step that failed (the temporary file is
// then removed and `path` left as it was).
int save_file_atomically(const std::string& path, std::string_view bytes,
                         const write_fn& write = nullptr);

// The same replacement without waiting for the disk, for many files written
// in a row: the caller flushes them all at once afterwards (flush_file_system).
int replace_file(const std::string& path, std::string_view bytes);
// Flushes everything written to the file system that holds `folder`; returns
// 0 or an errno.
int flush_file_system(const std::string& folder);

// The whole content of a file into `out`; returns 0 or an errno.
int read_whole_file(const std::string& path, std::string& out);

}  // namespace model
