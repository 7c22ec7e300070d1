/*
 * Writes save files on one worker thread, so that queueing a save does not wait for the disk.
 * Enqueue adds a job to _pending or merges it into one still waiting there; Run takes the jobs in
 * order, serializes and writes them, and leaves the results in _finished. Pump collects these,
 * marks the tasks completed on the calling thread and returns the results. _mutex guards the queue
 * state, while serializing and disk work happen outside it.
 */
#include "flow/progress/save_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "flow/progress/progress_serializer.h"

namespace brindle {
namespace {

// Reads errno, so it has to be called directly after the failing system call.
std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

// Returns an empty string on success, otherwise the reason. The bytes go to a temporary file that
// is then renamed over the target, so a failure before the rename leaves the previous save as it
// was.
std::string WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();

    // One fixed name per file: saves of a file never overlap, and a crash's leftover is simply reused.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return SystemError("cannot create the temporary file");

    std::string error;
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked for, so the loop continues from what was
        // accepted.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("write failed");
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete contents. Each later step is skipped once an error is set, except close, which
    // must run regardless.
    if (error.empty() && ::fsync(fd) != 0) error = SystemError("fsync failed");
    if (::close(fd) != 0 && error.empty()) error = SystemError("close failed");
    if (error.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) error = SystemError("rename failed");
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Makes the rename itself durable; a file system that cannot sync directories still has the data.
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

SaveQueue& SaveQueue::Instance() {
    static SaveQueue queue;
    return queue;
}

SaveQueue::SaveQueue() : _thread([this] { Run(); }) {}

// Blocks until the jobs still waiting are written, because Run leaves its loop only when _pending
// is empty.
SaveQueue::~SaveQueue() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

std::shared_ptr<const SaveQueue::Task> SaveQueue::Enqueue(int partition, std::filesystem::path file,
                                                          std::vector<ProgressStatusRecord> records) {
    auto task = std::make_shared<Task>();
    {
        std::lock_guard lock(_mutex);
        Job* waiting = nullptr;
        for (Job& job : _pending) {
            if (job.partition == partition && job.file == file) waiting = &job;
        }
        if (waiting != nullptr) {
            // The newer records replace the waiting ones, so several quick saves of a partition
            // cost one write, and their tasks share its result. A job already being written has
            // left _pending and is not affected; the new save then follows it.
            waiting->records = std::move(records);
            waiting->tasks.push_back(task);
        } else {
            _pending.push_back(Job{partition, std::move(file), std::move(records), {task}});
        }
    }
    _wake.notify_one();
    return task;
}

void SaveQueue::Run() {
    const ProgressSerializer serializer;
    std::vector<std::uint8_t> bytes;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
        if (_pending.empty()) break;  // stopping, and everything is written
        Job job = std::move(_pending.front());
        _pending.pop_front();
        // Set under the same lock as the pop, so WaitUntilIdle cannot take an emptied queue for
        // finished work.
        _busy = true;
        lock.unlock();

        // Needed because Serialize appends; clearing keeps the capacity for the next job.
        bytes.clear();
        serializer.Serialize(job.records, bytes);
        SaveResult result{job.partition, job.file, false, WriteFileAtomically(job.file, bytes)};
        result.succeeded = result.error.empty();
        if (!result.succeeded) {
            core::LogError("SaveFileIO::Save(): could not write " + job.file.string() + " (" + result.error +
                           "); partition " + std::to_string(job.partition) +
                           " is written again at its next save");
        }

        // Copied here, off the main thread; the main thread reads it only after Pump marks it done.
        for (const std::shared_ptr<Task>& task : job.tasks) task->result = result;
        lock.lock();
        _finished.push_back(Finished{std::move(job.tasks), std::move(result)});
        _busy = false;
        if (_pending.empty()) _idle.notify_all();
    }
}

// The buffers are kept from call to call, so a pump in play does not allocate.
const std::vector<SaveResult>& SaveQueue::Pump() {
    {
        std::lock_guard lock(_mutex);
        // The swap keeps the lock short; the results are then handled without holding up the
        // worker.
        _draining.swap(_finished);
    }
    _results.clear();
    for (Finished& f : _draining) {
        for (const std::shared_ptr<Task>& task : f.tasks) task->completed = true;
        _results.push_back(std::move(f.result));
    }
    _draining.clear();
    return _results;
}

// Idle means written, not reported: the results stay in _finished until Pump is called.
void SaveQueue::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _pending.empty() && !_busy; });
}

}  // namespace brindle
