#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "progress/progress_status.h"

namespace brindle {

// What one save ended with, as the main thread sees it.
struct SaveResult {
    int partition = -1;
    std::filesystem::path file;
    bool succeeded = false;
    std::string error;  // empty on success
};

// When a written save reaches the disk. The game always waits for every save (EverySave); the headless
// tools may leave it to one flush at their end (AtEnd): a crash of the tool still leaves whole files,
// only a crash of the machine can take back saves that were not flushed yet.
enum class Durability { EverySave, AtEnd };

// Temporary files are named `file` + this + "<pid>-<n>", beside the file they replace.
inline constexpr const char* TemporarySuffix = ".tmp-";

// Writes `bytes` so that `file` holds either its old content or all of the new one, whatever happens
// meanwhile: a temporary file of its own beside it (created exclusively, never through a link),
// flushed to the disk, then renamed over it. A link to a regular file is written where it points (the
// temporary file beside the target), so the link stays. Empty on success, else why not.
std::string WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                                Durability durability = Durability::EverySave);
// fsync on a directory, so a rename in it lasts; quietly nothing where that cannot be done.
void SyncDirectory(const std::filesystem::path& directory);
// The file a write of `file` replaces: `file`, or the regular file a link there leads to; empty with
// the reason when the link leads nowhere usable.
std::filesystem::path WriteTarget(const std::filesystem::path& file, std::string& error);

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

    // Applies to saves that start from now on; see Durability.
    void SetDurability(Durability durability);
    Durability GetDurability() const { return _durability.load(); }
    // Waits for the queue, then flushes every file saved under AtEnd since the last call to the disk.
    void SyncWritten();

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
    // Writes the first pending job; called with the lock held, which it releases while writing.
    void WriteNext(std::unique_lock<std::mutex>& lock);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _pending;
    std::vector<Finished> _finished;
    // Main thread only.
    std::vector<Finished> _draining;
    std::vector<SaveResult> _results;
    std::set<std::filesystem::path> _unsynced;
    std::atomic<Durability> _durability{Durability::EverySave};
    bool _busy = false;
    bool _stopping = false;
    // The writer's own (the worker thread's, or Enqueue's without one).
    std::vector<std::uint8_t> _bytes;
    bool _failing = false;
    std::thread _thread;
};

}  // namespace brindle
