/*
 * Watches one folder for files that match a pattern and feeds each finished one, once, into a
 * series that grows until a signal ends the run. watch_folder checks the folders, opens the
 * inotify watch before the first scan and then loops: analyse_complete looks at each pending file
 * and hands the settled ones to GrowingSeries::add, and the loop then waits on inotify for new
 * names, scanning the whole folder again when the kernel dropped events. Watch keeps pending_, the
 * matched names not yet complete with how each looked last, and done_, the names already analysed,
 * so a name is analysed at most once per run even if it is written again. open_for_writing walks
 * /proc to hold back files that a local process still has open for writing.
 */
#include "watch.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "format.h"
#include "interrupt.h"
#include "outputfolder.h"
#include "runner.h"
#include "series.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The inotify descriptor of one folder, closed with it.
class FolderEvents {
public:
    // The descriptor is non-blocking so that the read loop in wait stops once the queue is empty;
    // after any failure fd_ is -1 and error_ keeps the errno of the call that failed.
    explicit FolderEvents(const std::string& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // When the watch cannot be added, the descriptor is closed and fd_ is reset so that the
        // destructor does not close it a second time.
        if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            // errno is read before close, which could overwrite it.
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
        } else if (fd_ < 0) {
            error_ = errno;
        }
    }
    ~FolderEvents() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    int error() const { return error_; }

    // Waits up to `ms` for events (a signal ends the wait) and returns the
    // names they are about; `overflow` when the system dropped some.
    std::set<std::string> wait(int ms, bool& overflow) {
        std::set<std::string> names;
        pollfd p = {fd_, POLLIN, 0};
        // A timeout, or a failed poll such as one cut short by a signal, returns no names; the
        // caller's loop then checks the interrupt flag.
        if (::poll(&p, 1, ms) <= 0) return names;
        // Aligned for inotify_event so that the casts below read aligned headers.
        alignas(inotify_event) char buf[16384];
        // Reads until read gives -1 (the non-blocking descriptor has nothing more) or 0, so every
        // queued event is taken in one call.
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* at = buf; at < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->mask & IN_Q_OVERFLOW) overflow = true;
                // Events with len 0 name no file, such as the overflow event itself; a name seen
                // in several events is kept once by the set.
                if (e->len > 0) names.insert(e->name);
                // Each record is a fixed header followed by len bytes of name, so the next record
                // starts right after those bytes.
                at += sizeof(inotify_event) + e->len;
            }
        return names;
    }

private:
    int fd_;
    int error_ = 0;
};

// What a file looked like when last seen, and since when.
struct Seen {
    // A size of -1 never matches a real file, so the first look at a new entry always counts as a
    // change and starts its settle time.
    off_t size = -1;
    struct timespec changed = {};
    // When the current size and time of change were first seen; the settle time is measured from
    // here.
    Clock::time_point since;
};

class Watch {
public:
    Watch(const BatchOptions& o, std::ostream& out, std::ostream& err)
        : o_(o), series_(o, out, err) {}

    // Every file of the folder that matches.
    void scan() {
        std::error_code ec;
        for (auto it = fs::directory_iterator(o_.watch, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            consider(it->path().filename().string());
    }

    void consider(const std::string& name) {
        // Names already analysed or already pending are ignored, so repeated events and rescans
        // after an overflow add nothing.
        if (done_.count(name) || pending_.count(name)) return;
        // With FNM_PERIOD a leading dot must be matched literally, so wildcards do not match
        // hidden files.
        if (::fnmatch(o_.pattern.c_str(), name.c_str(), FNM_PERIOD) != 0) return;
        pending_[name] = Seen();
    }

    // Analyses the files that are complete, in the order of their names.
    void analyse_complete() {
        const auto now = Clock::now();
        const auto settle = std::chrono::duration<double>(o_.settle);
        // pending_ is ordered by name, which gives the order of analysis; an interrupt stops the
        // loop between two files.
        for (auto it = pending_.begin(); it != pending_.end() && !interrupt_signal();) {
            const std::string path = (fs::path(o_.watch) / it->first).string();
            struct stat st;
            // The entry is dropped; the name comes back only if a later event or rescan names it
            // again.
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                it = pending_.erase(it);  // gone, or not a file
                continue;
            }
            Seen& seen = it->second;
            const bool same = st.st_size == seen.size && st.st_mtim.tv_sec == seen.changed.tv_sec &&
                              st.st_mtim.tv_nsec == seen.changed.tv_nsec;
            // Any change restarts the settle time. With --settle 2, a file first seen at t=0 and
            // unchanged at t=1 waits (1 < 2); unchanged again at t=2.1 and not open for writing,
            // it is analysed.
            if (!same) seen = {st.st_size, st.st_mtim, now};
            // open_for_writing walks /proc, so it comes last and runs only for files that have
            // already settled.
            if (!same || now - seen.since < settle || open_for_writing(path)) {
                ++it;
                continue;
            }
            // Moved to done_ before the analysis so that no later event or scan can queue the name
            // again.
            done_.insert(it->first);
            it = pending_.erase(it);
            series_.add(path);
        }
    }

    int wait_ms() const {
        // With nothing pending, the wait only has to wake up to notice signals; otherwise it is
        // half of --settle, at least 10 ms: --settle 0.5 gives 250 ms, --settle 0.01 gives 5,
        // raised to 10.
        return pending_.empty() ? 1000 : std::max(10, static_cast<int>(o_.settle * 1000.0 / 2.0));
    }

    const GrowingSeries& series() const { return series_; }

private:
    const BatchOptions& o_;
    GrowingSeries series_;
    std::set<std::string> done_;
    std::map<std::string, Seen> pending_;
};

// Returns the first problem found as a message, or an empty string.
std::string check_folders(const BatchOptions& o) {
    std::error_code ec;
    if (!fs::is_directory(o.watch, ec)) return "--watch: '" + o.watch + "' is not a folder";
    // fs::equivalent is asked only when the output folder exists; with the error-code form a
    // failure makes it return false.
    if (fs::exists(o.output_dir) && fs::equivalent(o.watch, o.output_dir, ec))
        return "--watch: the output folder must be another folder than the watched one";
    return "";
}

}  // namespace

// Resolves the path, then for each process compares the target of each of its descriptors with it;
// on a match it reads the descriptor's flags from fdinfo. A path that cannot be resolved, or
// processes whose fd folder cannot be read, count as no writer.
bool open_for_writing(const std::string& path) {
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    if (ec) return false;
    for (auto proc = fs::directory_iterator("/proc", ec); !ec && proc != fs::directory_iterator();
         proc.increment(ec)) {
        const std::string pid = proc->path().filename().string();
        // Only the numeric entries of /proc are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fd_ec;
        for (auto fd = fs::directory_iterator(proc->path() / "fd", fd_ec);
             !fd_ec && fd != fs::directory_iterator(); fd.increment(fd_ec)) {
            std::error_code link_ec;
            if (fs::read_symlink(fd->path(), link_ec) != target) continue;
            std::ifstream info(proc->path() / "fdinfo" / fd->path().filename());
            for (std::string key; info >> key;) {
                if (key != "flags:") continue;
                unsigned long flags = 0;
                // The kernel prints the flags in octal.
                info >> std::oct >> flags;
                if ((flags & O_ACCMODE) != O_RDONLY) return true;
                // Only the first flags line of the descriptor counts.
                break;
            }
        }
    }
    return false;
}

int watch_folder(const BatchOptions& o, std::ostream& out, std::ostream& err) {
    std::string problem = check_folders(o);
    const OutputFolder folder(o.output_dir);
    if (problem.empty()) problem = folder.problem();
    // A problem with either folder is reported before anything is watched.
    if (!problem.empty()) {
        err << kProgram << problem << '\n';
        return kBatchUsage;
    }
    const InterruptWatch interrupts;
    // Watched before the first look, so that no file slips between.
    FolderEvents events(o.watch);
    if (events.error()) {
        err << kProgram << "--watch: cannot watch '" << o.watch
            << "': " << std::generic_category().message(events.error()) << '\n';
        return kBatchUsage;
    }
    Watch watch(o, out, err);
    // The first scan comes after the watch, so a file created in between is seen by one or the
    // other; consider ignores the duplicate.
    watch.scan();
    err << kProgram << "watching " << o.watch << " for " << o.pattern
        << "; SIGINT (Ctrl-C) or SIGTERM ends the run\n";
    while (!interrupt_signal()) {
        watch.analyse_complete();
        bool overflow = false;
        // New names only become pending here; they are analysed at the top of the next pass of the
        // loop.
        for (const std::string& name : events.wait(watch.wait_ms(), overflow)) watch.consider(name);
        // Dropped events may have hidden new files, so the whole folder is read again.
        if (overflow) watch.scan();
    }
    const int signal = interrupt_signal();
    err << kProgram << signal_name(signal) << ": stopped after " << watch.series().size()
        << " inputs; summary.tsv holds them\n";
    // The exit status follows the signal that ended the run.
    return interrupted_status(signal);
}
