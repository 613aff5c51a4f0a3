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
// content or all of the new. An existing file's permissions are kept; a file
// the user may not write (for the superuser: one without any write
// permission) is refused with EACCES. Through a symbolic link the file it
// names is replaced or created. The temporary file has no name while it is
// written where the file system allows it; temporary files left in the
// folder by processes that died are removed. Returns 0, or the errno of the
// step that failed (the temporary file is then removed and `path` left as it
// was).
int save_file_atomically(const std::string& path, std::string_view bytes,
                         const write_fn& write = nullptr);

// The same replacement without waiting for the disk, for many files written
// in a row: the caller flushes them all at once afterwards (flush_file_system).
int replace_file(const std::string& path, std::string_view bytes);
// Flushes everything written to the file system that holds `folder`; returns
// 0 or an errno.
int flush_file_system(const std::string& folder);

// The whole content of a regular file into `out`; returns 0 or an errno:
// EINVAL for anything but a regular file (a folder, a named pipe, a device,
// which are not opened for reading at all), EFBIG for a file of more than
// `limit` bytes.
int read_whole_file(const std::string& path, std::string& out,
                    std::size_t limit = static_cast<std::size_t>(-1));

}  // namespace model
