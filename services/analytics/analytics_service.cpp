/*
 * Picks the session's analytics service and implements the local one, which writes events to a
 * file. Current makes the local service on demand, while Install overrides it. In LocalAnalytics
 * the folder check runs on its own thread and reports through CheckDone, which the destructor
 * waits on for a limited time. Event lines are formatted on the caller's stack and handed to
 * EventsFile.
 */
#include "services/analytics/analytics_service.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

#include "engine/core/printable.h"
#include "engine/core/worker_threads.h"
#include "engine/platform/data_directory.h"
#include "services/analytics/event_line.h"
#include "services/analytics/events_file.h"
#include "services/analytics/pelago_std.h"
#include "state/session.h"

namespace brindle {
namespace {

struct ServiceSlot {
    std::unique_ptr<IAnalyticsService> service;
    bool installed = false;
    // The data directory the local service was made for: it follows a change of directory.
    std::filesystem::path dataDirectory;
};

ServiceSlot& Slot() {
    return GameSession::Get<ServiceSlot>();
}

}  // namespace

IAnalyticsService& IAnalyticsService::Current() {
    ServiceSlot& slot = Slot();
    // An installed service is kept whatever the directory; a local one is replaced when the
    // directory changes, the old one being destroyed before the new one is made.
    if (!slot.installed && (!slot.service || slot.dataDirectory != platform::DataDirectory())) {
        slot.service.reset();
        slot.dataDirectory = platform::DataDirectory();
        slot.service = std::make_unique<LocalAnalytics>(slot.dataDirectory / "analytics");
    }
    return *slot.service;
}

void IAnalyticsService::Install(std::unique_ptr<IAnalyticsService> service) {
    ServiceSlot& slot = Slot();
    // Read before the move below, which leaves the parameter null.
    slot.installed = service != nullptr;
    slot.service = std::move(service);
}

LocalAnalytics::LocalAnalytics(std::filesystem::path folder)
    : _folder(std::move(folder)), _file(std::make_unique<EventsFile>(_folder)) {}

// The check owns what it uses, so one stuck in the kernel (a hung network mount) can be left behind.
struct LocalAnalytics::CheckDone {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

LocalAnalytics::~LocalAnalytics() {
    if (!_check.joinable()) return;
    std::unique_lock lock(_checkDone->mutex);
    if (_checkDone->changed.wait_for(lock, EventsFile::StopWait, [this] { return _checkDone->done; })) {
        lock.unlock();
        _check.join();
    } else {
        // The thread can outlive this object because its lambda holds its own folder, callback and
        // share of CheckDone.
        _check.detach();
    }
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus, std::string)> answer) {
    // Assigning to a thread that is still joinable would end the program, so a second check waits
    // for the first.
    if (_check.joinable()) _check.join();
    _checkDone = std::make_shared<CheckDone>();
    auto check = [folder = _folder, answer = std::move(answer), done = _checkDone] {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder, ec)) {
            answer(DependencyStatus::UnavailableOther, "cannot make \"" + core::Escaped(folder.string()) +
                                                           "\"" + (ec ? ": " + ec.message() : std::string()));
        } else {
            answer(DependencyStatus::Available, {});
        }
        // Marked done only after the callback has returned, so the destructor's wait covers the
        // callback too.
        std::lock_guard lock(done->mutex);
        done->done = true;
        done->changed.notify_all();
    };
    // Without worker threads the answer arrives before this method returns, and there is no thread
    // to join later.
    if (core::WorkerThreads)
        _check = std::thread(std::move(check));
    else
        check();
}

void LocalAnalytics::LogEvent(std::string_view name, AnalyticsParameters parameters) {
    PelagoStd::DateTimeBuffer time;
    char line[EventsFile::LineCapacity];
    const std::size_t size = FormatEventLine(
        line, sizeof(line), PelagoStd::FormatDateTime(PelagoStd::Now(), time), name, parameters);
    // A size of 0 means there is no line to write; only the name is passed on.
    if (size > 0)
        _file->Append({line, size});
    else
        _file->DropOverlong(name);
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    PelagoStd::DateTimeBuffer time;
    char line[EventsFile::LineCapacity];
    const std::size_t size = FormatUserPropertyLine(
        line, sizeof(line), PelagoStd::FormatDateTime(PelagoStd::Now(), time), name, value);
    if (size > 0)
        _file->Append({line, size});
    else
        _file->DropOverlong(name);
}

void LocalAnalytics::Drain() {
    // This join has no time limit, unlike the destructor's wait.
    if (_check.joinable()) _check.join();
    _file->Drain();
}

const std::filesystem::path& LocalAnalytics::EventsPath() const {
    return _file->Path();
}

}  // namespace brindle
