/*
 * Keeps the push switch in one stored property, made on first use, and mirrors it onto the
 * service's topic. The static getter and setter need no component. A component waits for
 * analytics, then Register wires the service, and from then on a flip reaches the topic through
 * the subscription.
 */
#include "services/platform/push_messaging.h"

#include "engine/core/log.h"
#include "services/analytics/analytics_initializer.h"
#include "services/platform/push_service.h"
#include "state/session.h"

namespace brindle {

namespace {

struct PushSetting {
    std::unique_ptr<WritableBoolProperty> property;
};

}  // namespace

std::unique_ptr<WritableBoolProperty>& PushMessaging::Property() {
    std::unique_ptr<WritableBoolProperty>& property = GameSession::Get<PushSetting>().property;
    // Push counts as on until a choice has been stored.
    if (!property) property = std::make_unique<WritableBoolProperty>(Key, true);
    return property;
}

const rx::ReadOnlyReactiveProperty<bool>& PushMessaging::PushNotification() {
    return Property()->AsReadOnly();
}

void PushMessaging::SetPushNotification(bool set) {
    Property()->SetValue(set);
    core::LogInfo(std::string("Push notification set :: ") + (set ? "True" : "False"));
}

void PushMessaging::Reset() {
    // References that PushNotification() gave out earlier refer to the dropped property and must
    // be fetched again.
    Property().reset();
}

void PushMessaging::Awake() {
    (void)Property();
}

void PushMessaging::Start() {
    if (AnalyticsInitializer::IsAnalyticsInitialized()) {
        Register();
        return;
    }
    AnalyticsInitializer::OnAnalyticsInitialized.Subscribe([this] { Register(); }).AddTo(Lifetime());
}

void PushMessaging::Register() {
    // Stops a second analytics signal from adding another topic subscription.
    if (_registered) return;
    _registered = true;
    PushService& service = PushService::Current();
    // The token identifies this player to the service: it goes nowhere, the log included.
    service.SetTokenReceived([](const std::string&) {});
    service.SetMessageReceived(
        [](const std::string& from) { core::LogInfo("Received a new message from: " + from); });
    Property()
        ->Subscribe([](const bool& on) {
            if (on) {
                // Looked up at each change instead of captured, so the call reaches whichever
                // service is current then.
                PushService::Current().SubscribeToTopic(Topic);
            } else {
                PushService::Current().UnsubscribeFromTopic(Topic);
            }
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
