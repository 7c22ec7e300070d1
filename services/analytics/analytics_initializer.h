#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/rx/static_event.h"
#include "engine/scene/component.h"
#include "services/analytics/analytics_service.h"

namespace brindle {

// Starts the analytics service: asks it to check its dependencies on the first frame and, when the
// answer (from the service's thread) has been taken over by the main thread on a later frame, either
// marks analytics ready for the rest of the run or logs why it never will be.
class AnalyticsInitializer : public scene::Component {
public:
    static bool IsAnalyticsInitialized();
    // Raised once, on the main thread, when the service becomes ready.
    static inline rx::StaticEvent<> OnAnalyticsInitialized;

    // As in a new session: not ready. Tests only.
    static void Reset();
    // How long the first frame after the request waits for the answer. The local service answers in
    // well under that, so start-up is the same frame in every run; a slower answer is taken later.
    // Tests that hold the answer back set 0.
    static constexpr std::chrono::milliseconds DefaultFirstFrameWait{2000};
    static void SetFirstFrameWait(std::chrono::milliseconds wait);

protected:
    void Start() override;
    void Update() override;

private:
    struct Answer {
        IAnalyticsService::DependencyStatus status;
        std::string detail;
    };

    // Shared with the service's thread, which may answer after this component is gone.
    struct Mailbox {
        std::mutex mutex;
        std::condition_variable arrived;
        std::optional<Answer> answer;
    };
    std::shared_ptr<Mailbox> _mailbox = std::make_shared<Mailbox>();
    bool _answered = false;
    bool _waited = false;
};

}  // namespace brindle
