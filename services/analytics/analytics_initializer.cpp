#include "services/analytics/analytics_initializer.h"

#include "engine/core/log.h"

namespace brindle {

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
            _mailbox->arrived.wait_for(lock, _firstFrameWait,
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
    if (_isAnalyticsInitialized) return;
    _isAnalyticsInitialized = true;
    OnAnalyticsInitialized.Invoke();
}

}  // namespace brindle
