/*
 * Creates or checks a run's output folder and holds a flock on it for the object's lifetime. The
 * constructor first runs make, which creates the folder or checks that it can be written into, and
 * then lock; the first problem found is kept in problem_. The destructor releases the lock and
 * removes the folder only if this object created it. When another run holds the lock, lock_holder
 * reads /proc/locks to name that process in the message.
 */
#include "outputfolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

std::string reason(int error) { return std::generic_category().message(error); }

// The command line of a process, its arguments separated by blanks.
std::string command_of(long pid) {
    // In /proc/PID/cmdline the arguments are separated by NUL bytes. Trailing NULs are dropped so
    // the result does not end in a blank. A process that has already exited gives an empty string.
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!line.empty() && line.back() == '\0') line.pop_back();
    for (char& c : line)
        if (c == '\0') c = ' ';
    return line;
}

}  // namespace

std::string lock_holder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return "";
    // Lines as "1: FLOCK  ADVISORY  WRITE 1234 fd:01:56789 0 EOF"; a waiting
    // request has "->" after its number.
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        long pid = 0;
        // A waiting request reads "->" into kind, so it is skipped along with every lock that is
        // not FLOCK.
        if (!(fields >> number >> kind) || kind != "FLOCK" || !(fields >> mode >> access >> pid >> file))
            continue;
        unsigned major_id = 0, minor_id = 0;
        unsigned long inode = 0;
        // Major and minor are hex: "fd:01:56789" gives major 253, minor 1, inode 56789, compared
        // with the folder's device and inode.
        if (std::sscanf(file.c_str(), "%x:%x:%lu", &major_id, &minor_id, &inode) != 3) continue;
        if (inode == st.st_ino && major_id == major(st.st_dev) && minor_id == minor(st.st_dev))
            return "process " + std::to_string(pid) + " (" + command_of(pid) + ")";
    }
    return "";
}

OutputFolder::OutputFolder(std::string folder, bool shared)
    : folder_(std::move(folder)), shared_(shared) {
    problem_ = make();
    // Locking is tried only after the folder exists and is writable.
    if (problem_.empty()) problem_ = lock();
}

OutputFolder::~OutputFolder() {
    if (fd_ >= 0) ::close(fd_);
    // rmdir fails on a non-empty folder, so any results written are kept.
    if (made_) ::rmdir(folder_.c_str());  // only when empty
}

std::string OutputFolder::make() {
    const std::string named = "the output folder '" + folder_ + "'";
    std::error_code ec;
    const fs::file_status status = fs::status(folder_, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return named + " is not a folder";
    } else {
        // create_directories returns true only when it actually created the folder.
        made_ = fs::create_directories(folder_, ec);
        if (ec) return "cannot create " + named + ": " + ec.message();
    }
    if (::access(folder_.c_str(), W_OK | X_OK) != 0)
        return "cannot write into " + named + ": " + reason(errno);
    return "";
}

std::string OutputFolder::lock() {
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return "cannot open the output folder '" + folder_ + "': " + reason(errno);
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd_, (shared_ ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) return "";
    const int error = errno;
    if (error != EWOULDBLOCK) return "cannot lock the output folder '" + folder_ + "': " + reason(error);
    const std::string holder = lock_holder(folder_);
    return "the output folder '" + folder_ + "' is in use by another run" +
           (holder.empty() ? std::string() : ": " + holder) + "; wait for it to end or choose another folder";
}
