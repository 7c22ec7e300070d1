#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "flow/progress/progress_status.h"

namespace brindle {

// What one save ended with, as the main thread sees it.
struct SaveResult {
    int partition = -1;
    std::filesystem::path file;
    bool succeeded = false;
    std::string error;  // empty on success
};

// Writes `bytes` so that `file` holds either its old content or all of the new one, whatever happens
// meanwhile: a temporary file beside it, flushed to the disk, then renamed over it. Empty on success,
// else why not.
std::string WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// The one worker thread that serialises and writes save files. Saves run one at a time in the order
// they were asked for, so two saves of a partition never overlap; a save that has not started yet is
// replaced by a newer one of the same partition (each holds the whole partition, so nothing is lost).
class SaveQueue {
public:
    struct Task {
        bool completed = false;  // set on the main thread, by Pump
        SaveResult result;
    };

    static SaveQueue& Instance();

    SaveQueue();
    ~SaveQueue();  // writes what is still queued before the process ends
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    std::shared_ptr<const Task> Enqueue(int partition, std::filesystem::path file,
                                        std::vector<ProgressStatusRecord> records);

    // Main thread: completes the tasks of finished saves and returns their results in save order,
    // valid until the next Pump.
    const std::vector<SaveResult>& Pump();

    // Blocks until nothing is queued or being written.
    void WaitUntilIdle();

private:
    struct Job {
        int partition;
        std::filesystem::path file;
        std::vector<ProgressStatusRecord> records;
        std::vector<std::shared_ptr<Task>> tasks;
    };
    struct Finished {
        std::vector<std::shared_ptr<Task>> tasks;
        SaveResult result;
    };

    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _pending;
    std::vector<Finished> _finished;
    // Main thread only.
    std::vector<Finished> _draining;
    std::vector<SaveResult> _results;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace brindle
