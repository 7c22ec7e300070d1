#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace brindle {

// Appends lines to `folder`/events.jsonl on a worker thread. The caller's side copies a line into a
// slot of a fixed ring and returns: it never waits for the disk and never allocates. Each line is
// written with one write(2) (so a crash loses at most the lines still queued), and when the file
// would pass `maxBytes` it becomes events.1.jsonl (replacing the older one) and a new file starts.
// A failure to write is logged once; the lines that fail are dropped and the game goes on.
class EventsFile {
public:
    static constexpr std::size_t LineCapacity = 1024;
    static constexpr std::size_t QueueCapacity = 256;
    static constexpr std::uint64_t DefaultMaxBytes = 4u * 1024u * 1024u;
    static constexpr const char* FileName = "events.jsonl";
    static constexpr const char* OldFileName = "events.1.jsonl";

    explicit EventsFile(std::filesystem::path folder, std::uint64_t maxBytes = DefaultMaxBytes);
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;
    // Writes what is queued, then stops the worker.
    ~EventsFile();

    // False (and the line is dropped) when the queue is full or the line longer than LineCapacity.
    bool Append(std::string_view line);
    // Blocks until every line appended so far has been written or dropped. Tests and shutdown only.
    void Drain();

    std::uint64_t DroppedLines() const;
    std::uint64_t FailedLines() const;
    const std::filesystem::path& Path() const { return _path; }

private:
    struct Slot {
        std::array<char, LineCapacity> text;
        std::size_t size = 0;
    };

    void Run();
    void Write(const Slot& slot);
    bool Open();
    void Close();
    void Fail(const std::string& what);

    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::filesystem::path _oldPath;
    std::uint64_t _maxBytes;

    // Worker side only.
    int _fd = -1;
    std::uint64_t _fileBytes = 0;
    bool _failureLogged = false;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _drained;
    std::vector<Slot> _ring;
    std::size_t _head = 0;   // next slot to write
    std::size_t _count = 0;  // queued slots
    bool _writing = false;   // the worker holds a slot outside the lock
    bool _stop = false;
    std::uint64_t _dropped = 0;
    std::uint64_t _failed = 0;
    std::thread _worker;
};

}  // namespace brindle
