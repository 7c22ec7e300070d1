#pragma once

#include <memory>

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "state/writable_property.h"

namespace brindle {

// The player's push setting and the subscription to the game's topic that follows it, once the
// messaging service has started (with analytics).
class PushMessaging : public scene::Component {
public:
    static constexpr const char* Key = "push_notification_set";
    static constexpr const char* Topic = "brindle";

    static const rx::ReadOnlyReactiveProperty<bool>& PushNotification();
    // Stores the setting; a registered service follows it at once, a later one when it registers.
    static void SetPushNotification(bool set);
    // Forgets the stored setting read so far. Tests only.
    static void Reset();

    bool IsRegistered() const { return _registered; }

protected:
    void Awake() override;
    void Start() override;

private:
    static std::unique_ptr<WritableBoolProperty>& Property();
    void Register();

    bool _registered = false;
};

}  // namespace brindle
