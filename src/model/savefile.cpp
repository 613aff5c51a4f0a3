#include "model/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace model {

namespace {

std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a symbolic link names, so that a save through the link replaces
// that file and the link stays; any other path (a file that does not exist
// yet included) as it is.
std::string file_named(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* target = ::realpath(path.c_str(), nullptr);
    if (!target) return path;
    std::string named(target);
    std::free(target);
    return named;
}

// Writes the temporary file and renames it over `given` (or the file it
// links to); `durable` waits for the disk before the rename and for the
// folder entry after it.
int replace(const std::string& given, std::string_view bytes, const write_fn& write,
            bool durable) {
    const std::string path = file_named(given);
    const std::string folder = folder_of(path);
    std::string temp = folder + "/.quol-save-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    int error = write_all(fd, bytes, write);
    if (!error && ::fchmod(fd, mode_for(path)) != 0) error = errno;
    if (!error && durable && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errno;
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int read_whole_file(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return errno;
    struct stat st;
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One byte more than the file's size, so that one read meets its end.
    out.resize(sized ? static_cast<std::size_t>(st.st_size) + 1 : 1 << 16);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(2 * out.size());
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
    out.resize(have);
    return 0;
}

}  // namespace model
