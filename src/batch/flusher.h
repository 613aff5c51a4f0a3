// Getting a run's files to the disk while the run goes on.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Flushes the file system of a folder in a thread of its own: each finished
// input asks for a flush, the thread carries them out one after another, and
// the end of the run waits only for what was written since the last began.
class Flusher {
public:
    explicit Flusher(std::string folder);
    ~Flusher();
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;

    // Asks for a flush of everything written so far; returns at once.
    void request();
    // Flushes everything written so far and ends the thread. Returns 0, or
    // the errno of the first flush that failed. A folder that does not exist
    // holds nothing to flush.
    int finish();

private:
    void loop();

    const std::string folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool done_ = false;
    int error_ = 0;
    std::thread thread_;
};
