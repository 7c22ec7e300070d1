/*
 * Keeps the reduced-motion flag in a session register, loaded from the preference store on first
 * use and written back on change.
 */
#include "state/motion_setting.h"

#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

struct Registers {
    // A stored 5 loads as false, so no clamping step is needed.
    WritableBoolProperty reduced{MotionSetting::Key, false};
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

bool MotionSetting::Reduced() {
    return Instance().reduced.Value();
}

rx::ReadOnlyReactiveProperty<bool> MotionSetting::ReducedProperty() {
    return Instance().reduced.AsReadOnly();
}

void MotionSetting::SetReduced(bool reduced) {
    Instance().reduced.SetValue(reduced);
}

}  // namespace brindle
