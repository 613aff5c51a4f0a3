// The output folder of a run: checked and made before any input is read,
// and locked while the run writes, so that a second run into it is refused
// instead of mixing its files with the first's. The lock is the system's
// (flock) and goes with the process, however it ends.
#pragma once

#include <string>

class OutputFolder {
public:
    // Makes `folder` when it does not exist and locks it. On failure
    // problem() says why, naming the folder and the real cause (not a
    // folder, no permission, the other run that holds it). A shared hold
    // (the shards of one series, each writing its own inputs) admits other
    // shared holds but no run that holds the folder to itself.
    explicit OutputFolder(std::string folder, bool shared = false);
    // Releases the lock; a folder that this run made and left empty is
    // removed.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::string& problem() const { return problem_; }

private:
    std::string make();
    std::string lock();

    std::string folder_;
    std::string problem_;
    bool shared_;
    int fd_ = -1;
    bool made_ = false;
};

// The process that holds the lock of a folder, as "process N (its command
// line)", or the empty string when the system does not say.
std::string lock_holder(const std::string& folder);
