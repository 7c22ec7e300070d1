/*
 * Carries the analytics service's answer from its thread to the main thread. Start hands the
 * service a callback that fills a mailbox; Update empties it, and a good answer sets the session's
 * ready flag and raises the event. The callback holds the mailbox weakly, so an answer after the
 * component's end is dropped.
 */
#include "services/analytics/analytics_initializer.h"

#include "engine/core/log.h"
#include "state/session.h"

namespace brindle {
namespace {

// The service's readiness for this session.
struct Readiness {
    bool initialized = false;
    std::chrono::milliseconds firstFrameWait = AnalyticsInitializer::DefaultFirstFrameWait;
};

Readiness& State() {
    return GameSession::Get<Readiness>();
}

}  // namespace

bool AnalyticsInitializer::IsAnalyticsInitialized() {
    return State().initialized;
}

void AnalyticsInitializer::Reset() {
    // Drops the frame wait along with the flag, so a test sets its wait after this.
    GameSession::Drop<Readiness>();
}

void AnalyticsInitializer::SetFirstFrameWait(std::chrono::milliseconds wait) {
    State().firstFrameWait = wait;
}

void AnalyticsInitializer::Start() {
    std::weak_ptr<Mailbox> mailbox = _mailbox;
    IAnalyticsService::Current().CheckAndFixDependenciesAsync(
        [mailbox](IAnalyticsService::DependencyStatus status, std::string detail) {
            if (std::shared_ptr<Mailbox> box = mailbox.lock()) {
                {
                    std::lock_guard lock(box->mutex);
                    box->answer = Answer{status, std::move(detail)};
                }
                box->arrived.notify_all();
            }
        });
}

void AnalyticsInitializer::Update() {
    if (_answered) return;
    std::optional<Answer> answer;
    {
        std::unique_lock lock(_mailbox->mutex);
        if (!_waited) {
            _waited = true;
            // The predicate is tested before sleeping, so an answer already given inside Start
            // costs no wait.
            _mailbox->arrived.wait_for(lock, State().firstFrameWait,
                                       [this] { return _mailbox->answer.has_value(); });
        }
        answer.swap(_mailbox->answer);
    }
    if (!answer) return;
    _answered = true;
    if (answer->status != IAnalyticsService::DependencyStatus::Available) {
        core::LogError("Could not resolve all analytics dependencies: UnavailableOther" +
                       (answer->detail.empty() ? std::string() : " (" + answer->detail + ")"));
        return;
    }
    if (State().initialized) return;
    // Set before the event, so handlers that ask already see true.
    State().initialized = true;
    OnAnalyticsInitialized.Invoke();
}

}  // namespace brindle
