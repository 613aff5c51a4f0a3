#include "model/savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "model/pathnames.h"

namespace model {

namespace {

// Temporary files carry the number of the process that writes them: a later
// save in the folder removes those of a process that no longer runs (killed
// in the middle of a save) and leaves those of saves going on.
constexpr char kTempPrefix[] = ".quol-save-";
constexpr int kMaxLinkHops = 40;

// Permissions of the file being replaced, else those a new file gets. The
// mask can only be read by setting it, so saves in parallel threads take
// turns: otherwise one could read the 0 set by another and leave it behind.
mode_t mode_for(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    static std::mutex umask_lock;
    const std::lock_guard<std::mutex> lock(umask_lock);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A file that exists and that the user may not write is not replaced. The
// superuser may write anything, so for it a file without any write
// permission counts as protected.
int check_writable(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::access(path.c_str(), W_OK) != 0) return errno == ENOENT ? 0 : errno;
    if (::geteuid() == 0 && (st.st_mode & 0222) == 0) return EACCES;
    return 0;
}

int write_all(int fd, std::string_view bytes, const write_fn& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = write ? write(fd, bytes.data() + done, bytes.size() - done)
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 && errno ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The folder's entry of the renamed file reaches the disk too.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a symbolic link names (following links to links), so that a save
// through the link replaces that file, or creates it when it does not exist
// yet, and the link stays; any other path as it is. Nothing for a loop.
std::optional<std::string> file_named(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) return at;
        const std::string named(target, static_cast<std::size_t>(n));
        at = named[0] == '/' ? named : folder_of(at) + "/" + named;
    }
    return std::nullopt;
}

// The process number in a temporary file's name, or 0 for another name.
pid_t writer_of(const char* name) {
    const std::size_t prefix = sizeof kTempPrefix - 1;
    if (std::strncmp(name, kTempPrefix, prefix) != 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(name + prefix, &end, 10);
    return pid > 0 && end && *end == '-' ? static_cast<pid_t>(pid) : 0;
}

void remove_stale_temporaries(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const pid_t pid = writer_of(e->d_name);
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// A name for a temporary file of this process that is free for the moment.
std::string temp_name(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char tail[32];
    std::snprintf(tail, sizeof tail, "%ld-%x%x", static_cast<long>(::getpid()),
                  static_cast<unsigned>(ticks & 0xFFFFF), counter++);
    return folder + "/" + kTempPrefix + tail;
}

// The file's content in the open file `fd`, with its permissions and, for a
// durable save, on the disk.
int fill(int fd, const std::string& path, std::string_view bytes, const write_fn& write,
         bool durable) {
    int error = write_all(fd, bytes, write);
    if (!error && ::fchmod(fd, mode_for(path)) != 0) error = errno;
    if (!error && durable && ::fsync(fd) != 0) error = errno;
    return error;
}

// Gives the unnamed file `fd` a temporary name; false when the system cannot.
bool link_unnamed(int fd, const std::string& name) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// The content written into an unnamed file of the folder, which gets a name
// only once it is complete, for the instant before it is renamed over `path`:
// a process killed while it writes leaves nothing behind. Nothing when the
// file system has no unnamed files (the caller then uses a named one).
std::optional<int> replace_unnamed(const std::string& folder, const std::string& path,
                                   std::string_view bytes, const write_fn& write, bool durable) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        return errno;
    }
    int error = fill(fd, path, bytes, write, durable);
    std::string name;
    if (!error) {
        name = temp_name(folder);
        if (!link_unnamed(fd, name)) {
            ::close(fd);
            return std::nullopt;
        }
    }
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(name.c_str(), path.c_str()) != 0) error = errno;
    if (error && !name.empty()) ::unlink(name.c_str());
    return error;
}

int replace_named(const std::string& folder, const std::string& path, std::string_view bytes,
                  const write_fn& write, bool durable) {
    std::string temp = temp_name(folder) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    int error = fill(fd, path, bytes, write, durable);
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) ::unlink(temp.c_str());
    return error;
}

// Replaces `given` (or the file it links to) with `bytes`; `durable` waits
// for the disk before the rename and for the folder entry after it.
int replace(const std::string& given, std::string_view bytes, const write_fn& write,
            bool durable) {
    const std::optional<std::string> named = file_named(given);
    if (!named) return ELOOP;
    const std::string& path = *named;
    if (const int error = check_writable(path)) return error;
    const std::string folder = folder_of(path);
    remove_stale_temporaries(folder);
    std::optional<int> error = replace_unnamed(folder, path, bytes, write, durable);
    if (!error) error = replace_named(folder, path, bytes, write, durable);
    if (*error) return *error;
    if (durable) sync_folder(folder);
    return 0;
}

}  // namespace

int save_file_atomically(const std::string& path, std::string_view bytes, const write_fn& write) {
    return replace(path, bytes, write, true);
}

int replace_file(const std::string& path, std::string_view bytes) {
    return replace(path, bytes, nullptr, false);
}

int flush_file_system(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int read_whole_file(const std::string& path, std::string& out, std::size_t limit) {
    out.clear();
    // Opened without waiting: a named pipe would otherwise block until a
    // writer comes. Only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return error;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return EFBIG;
    }
    // One byte more than the file's size, so that one read meets its end.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have > limit) break;  // the file grew past the limit
            out.resize(2 * out.size());
        }
        const ssize_t n = ::read(fd, &out[have], out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            out.clear();
            return error;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > limit) {
        out.clear();
        return EFBIG;
    }
    out.resize(have);
    return 0;
}

}  // namespace model
