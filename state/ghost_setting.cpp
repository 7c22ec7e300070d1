#include "state/ghost_setting.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

// Runs before the property loads, so the property reads the clamped value: a stored 5 is on, not
// off as the bool codec would read it.
bool ClampStored() {
    prefs::PreferenceStore& store = prefs::Store();
    const int stored = store.GetInt(GhostSetting::Key, 1);
    const int valid = std::clamp(stored, 0, 1);
    if (valid != stored) {
        core::LogWarning(std::string("GhostSetting: stored \"") + GhostSetting::Key + "\" " +
                         std::to_string(stored) + " is out of range; using " + std::to_string(valid));
        store.SetInt(GhostSetting::Key, valid);
    }
    return valid == 1;
}

struct Registers {
    WritableBoolProperty on{GhostSetting::Key, ClampStored()};
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

bool GhostSetting::On() {
    return Instance().on.Value();
}

const rx::ReadOnlyReactiveProperty<bool>& GhostSetting::OnProperty() {
    return Instance().on.AsReadOnly();
}

void GhostSetting::SetOn(bool on) {
    Instance().on.SetValue(on);
}

}  // namespace brindle
