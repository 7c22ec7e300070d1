#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "services/analytics/analytics_parameter.h"

namespace brindle {

class EventsFile;

// What the game asks of an analytics service. The dependency check answers on a thread of the
// service's choosing; the rest is called on the main thread and must return at once.
class IAnalyticsService {
public:
    enum class DependencyStatus { Available, UnavailableOther };

    virtual ~IAnalyticsService() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus, std::string)> answer) = 0;
    virtual void LogEvent(std::string_view name, AnalyticsParameters parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    // The service in use: the local one on the data directory unless a test put another in place.
    static IAnalyticsService& Current();
    // Replaces the current service (nullptr: a fresh local one on next use).
    static void Install(std::unique_ptr<IAnalyticsService> service);
};

// The desktop's analytics: every event and user property becomes a line of
// <data directory>/analytics/events.jsonl. The dependency check, on a worker, answers Available once
// the folder exists or could be made, and UnavailableOther with the reason otherwise.
class LocalAnalytics final : public IAnalyticsService {
public:
    explicit LocalAnalytics(std::filesystem::path folder);
    ~LocalAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus, std::string)> answer) override;
    void LogEvent(std::string_view name, AnalyticsParameters parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    // Blocks until the check has answered and every line given so far is on disk. Tests only.
    void Drain();
    const std::filesystem::path& EventsPath() const;

private:
    std::filesystem::path _folder;
    std::unique_ptr<EventsFile> _file;
    // The dependency check; the destructor waits for it no longer than the events file's writer.
    struct CheckDone;
    std::shared_ptr<CheckDone> _checkDone;
    std::thread _check;
};

}  // namespace brindle
