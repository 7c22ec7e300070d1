/*
 * Saves go through a queue to one writer, which turns the records into bytes and replaces the
 * target file by way of a temporary one. Enqueue adds a job or merges it into a waiting one,
 * WriteNext carries it out, and Pump later hands the results to the main thread and completes the
 * tasks. The queue, the finished list and the busy and stopping flags are shared under _mutex,
 * which is released during the slow file work. In AtEnd mode the flushing is put off until
 * SyncWritten.
 */
#include "progress/save_queue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/worker_threads.h"
#include "engine/platform/stored_data_sync.h"
#include "progress/progress_serializer.h"

namespace brindle {
namespace {

// Must directly follow the failed call, because it reads errno.
std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The process id separates processes and the counter separates calls within one: process 41
// writing a.sav first gets a.sav.tmp-41-0. Appending to the whole path keeps the temporary file in
// the same directory, and so within reach of a plain rename.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = file;
    temporary += TemporarySuffix;
    temporary += std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return temporary;
}

}  // namespace

std::filesystem::path WriteTarget(const std::filesystem::path& file, std::string& error) {
    // lstat examines the name itself, so an ordinary file, or one that does not exist yet, comes
    // back unchanged and a first save works.
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return file;
    // Follows the whole chain of links and fails on a dangling one. The buffer is allocated by
    // realpath and must be freed here once copied.
    char* resolved = ::realpath(file.c_str(), nullptr);
    if (resolved == nullptr) {
        error = SystemError("it is a link that leads nowhere usable");
        return {};
    }
    std::filesystem::path target = resolved;
    std::free(resolved);
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is a link to something other than a regular file";
        return {};
    }
    return target;
}

std::string WriteFileAtomically(const std::filesystem::path& link, const std::vector<std::uint8_t>& bytes,
                                Durability durability) {
    std::string linkError;
    const std::filesystem::path file = WriteTarget(link, linkError);
    if (file.empty()) return linkError;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create " + core::Escaped(file.parent_path().string()) + ": " + ec.message();

    // A name of our own, made here and nowhere else: never a link planted beside the file, never the
    // half-written file of another process.
    std::filesystem::path temporary;
    int fd = -1;
    // O_EXCL makes open fail if the name exists; only then is the next counter value worth trying.
    // Any other error would repeat, so it ends the loop with errno intact for the message.
    for (unsigned attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = TemporaryPathFor(file);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return SystemError("cannot create the temporary file");

    std::string error;
    std::size_t written = 0;
    // write may take fewer bytes than asked: of 100 bytes it may accept 60, and the next turn
    // offers the remaining 40. An interrupted call is simply repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("write failed");
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool durable = durability == Durability::EverySave;
    // The data is flushed before the rename; otherwise a machine crash could leave the final name
    // on incomplete content. Each step runs only if the earlier ones succeeded, except close,
    // which always runs, and the first error is the one reported.
    if (error.empty() && durable && ::fsync(fd) != 0) error = SystemError("fsync failed");
    if (::close(fd) != 0 && error.empty()) error = SystemError("close failed");
    if (error.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) error = SystemError("rename failed");
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Makes the rename itself durable; a file system that cannot sync directories still has the data.
    if (durable) {
        SyncDirectory(file.parent_path());
        platform::StoredDataChanged();
    }
    return {};
}

void SyncDirectory(const std::filesystem::path& directory) {
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Process-wide by nature: one worker writes the process's save files, and a save handed to it must
// reach the disk even when the game that asked for it has gone.
SaveQueue& SaveQueue::Instance() {
    static SaveQueue queue;
    return queue;
}

SaveQueue::SaveQueue() {
    // Started in the body, when every member the thread uses is already constructed.
    if (core::WorkerThreads) _thread = std::thread([this] { Run(); });
}

SaveQueue::~SaveQueue() {
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep. The worker drains the queue before it exits, so after the
        // join only the postponed flushes remain.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
    SyncWritten();
}

std::shared_ptr<const SaveQueue::Task> SaveQueue::Enqueue(int partition, std::filesystem::path file,
                                                          std::vector<ProgressStatusRecord> records) {
    auto task = std::make_shared<Task>();
    {
        std::lock_guard lock(_mutex);
        Job* waiting = nullptr;
        // A job being written has already left _pending, so only unstarted ones can match. The
        // match keeps its place in the queue, takes the newer records and collects both tasks: two
        // quick saves of one file may cause one write that answers both.
        for (Job& job : _pending) {
            if (job.partition == partition && job.file == file) waiting = &job;
        }
        if (waiting != nullptr) {
            waiting->records = std::move(records);
            waiting->tasks.push_back(task);
        } else {
            _pending.push_back(Job{partition, std::move(file), std::move(records), {task}});
        }
    }
    _wake.notify_one();
    // Without a worker the save is written now, before the caller goes on.
    if (!core::WorkerThreads) {
        std::unique_lock lock(_mutex);
        while (!_pending.empty()) WriteNext(lock);
    }
    return task;
}

void SaveQueue::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
        if (_pending.empty()) break;  // stopping, and everything is written
        WriteNext(lock);
    }
}

void SaveQueue::WriteNext(std::unique_lock<std::mutex>& lock) {
    // Taking the job and setting _busy happen under one lock, so WaitUntilIdle cannot see an empty
    // queue while a job is still in hand.
    Job job = std::move(_pending.front());
    _pending.pop_front();
    _busy = true;
    lock.unlock();

    const ProgressSerializer serializer;
    _bytes.clear();
    serializer.Serialize(job.records, _bytes);
    // Read once, so the write and the later decision to remember the file for flushing agree even
    // if the setting changes meanwhile.
    const Durability durability = _durability.load();
    SaveResult result{job.partition, job.file, false, WriteFileAtomically(job.file, _bytes, durability)};
    result.succeeded = result.error.empty();
    // One line when saving starts to fail (a full disk fails every stage) and one when it works again.
    if (!result.succeeded && !_failing) {
        core::LogError("SaveFileIO::Save(): progress cannot be saved: could not write " +
                       core::Escaped(job.file.string()) + " (" + result.error +
                       "); the game plays on and tries again at the next save");
    } else if (result.succeeded && _failing) {
        core::LogInfo("SaveFileIO::Save(): progress is saved again (" + core::Escaped(job.file.string()) +
                      ")");
    }
    _failing = !result.succeeded;

    // Copied here, off the main thread; the main thread reads it only after Pump marks it done.
    for (const std::shared_ptr<Task>& task : job.tasks) task->result = result;
    lock.lock();
    // Stores the path as requested, before any link is resolved; SyncWritten resolves it again.
    if (result.succeeded && durability == Durability::AtEnd) _unsynced.insert(job.file);
    _finished.push_back(Finished{std::move(job.tasks), std::move(result)});
    _busy = false;
    if (_pending.empty()) _idle.notify_all();
}

// The buffers are kept from call to call, so a pump in play does not allocate.
const std::vector<SaveResult>& SaveQueue::Pump() {
    {
        std::lock_guard lock(_mutex);
        // _draining was emptied by the previous Pump, so the swap leaves the writer an empty list
        // and holds the lock only briefly.
        _draining.swap(_finished);
    }
    _results.clear();
    for (Finished& f : _draining) {
        // Merged saves complete together here but yield a single entry in the results.
        for (const std::shared_ptr<Task>& task : f.tasks) task->completed = true;
        _results.push_back(std::move(f.result));
    }
    _draining.clear();
    return _results;
}

void SaveQueue::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _pending.empty() && !_busy; });
}

}  // namespace brindle

namespace brindle {

void SaveQueue::SetDurability(Durability durability) {
    _durability.store(durability);
}

void SaveQueue::SyncWritten() {
    WaitUntilIdle();
    std::set<std::filesystem::path> files;
    {
        std::lock_guard lock(_mutex);
        // Taking the whole set under the lock lets saves finishing later start a new one for the
        // next call.
        files.swap(_unsynced);
    }
    std::set<std::filesystem::path> directories;
    for (const std::filesystem::path& link : files) {
        std::string ignored;
        const std::filesystem::path file = WriteTarget(link, ignored);
        if (file.empty()) continue;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        directories.insert(file.parent_path());
    }
    // Directories come after the files' data, and the set syncs each one once however many files
    // it holds.
    for (const std::filesystem::path& directory : directories) SyncDirectory(directory);
    if (!directories.empty()) platform::StoredDataChanged();
}

}  // namespace brindle
