/*
 * Holds the run's speed in memory only, at full speed until a run sets it.
 */
#include "state/run_speed.h"

#include "state/game_speed_setting.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Registers {
    rx::ReactiveProperty<int> percent{GameSpeedSetting::Full};
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

const rx::ReadOnlyReactiveProperty<int>& RunSpeed::Percent() {
    return Instance().percent.AsReadOnly();
}

bool RunSpeed::Reduced() {
    return Percent().Value() < GameSpeedSetting::Full;
}

// Going through Nearest keeps the value one of the setting's choices: 80 becomes 85.
void RunSpeed::Set(int percent) {
    Instance().percent.SetValue(GameSpeedSetting::Nearest(percent));
}

}  // namespace brindle
