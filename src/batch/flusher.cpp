/*
 * Flushes a folder's file system on a worker thread. request raises wanted_ and wakes the thread;
 * finish also raises done_ and then joins it. error_ keeps the first nonzero result.
 */
#include "flusher.h"

#include <filesystem>
#include <utility>

#include "model/savefile.h"

// thread_ starts loop at once. The mutex, condition variable, flags and error that loop touches
// are declared before thread_, so they are initialised before it starts.
Flusher::Flusher(std::string folder) : folder_(std::move(folder)), thread_([this] { loop(); }) {}

Flusher::~Flusher() {
    if (thread_.joinable()) finish();
}

void Flusher::request() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

int Flusher::finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = true;
        done_ = true;
    }
    wake_.notify_one();
    thread_.join();
    return error_;
}

void Flusher::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || done_; });
        // If finish arrives during a flush, wanted_ is set again, so one last flush runs before
        // the thread returns.
        if (!wanted_) return;
        wanted_ = false;
        lock.unlock();
        std::error_code ec;
        const int e = std::filesystem::is_directory(folder_, ec)
                          ? model::flush_file_system(folder_)
                          : 0;
        lock.lock();
        if (!error_) error_ = e;
    }
}
