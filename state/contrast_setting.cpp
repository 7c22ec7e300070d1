/*
 * Holds the contrast switch as a stored number in a session register. The first access builds the
 * register and repairs the stored value, so the getters and the setter work on 0 or 1.
 */
#include "state/contrast_setting.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

struct Registers {
    WritableIntProperty high{ContrastSetting::Key, 0};

    Registers() {
        const int stored = high.Value();
        // A stored 7 becomes 1 and -3 becomes 0; a value already in range returns below without a
        // log line or a write.
        const int valid = std::clamp(stored, 0, 1);
        if (valid == stored) return;
        core::LogWarning(std::string("ContrastSetting: stored \"") + ContrastSetting::Key + "\" " +
                         std::to_string(stored) + " is out of range; using " + std::to_string(valid));
        high.SetValue(valid);
    }
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

bool ContrastSetting::High() {
    return Instance().high.Value() == 1;
}

const rx::ReadOnlyReactiveProperty<int>& ContrastSetting::Property() {
    return Instance().high.AsReadOnly();
}

void ContrastSetting::SetHigh(bool high) {
    Instance().high.SetValue(high ? 1 : 0);
}

}  // namespace brindle
