/*
 * Holds the game speed as a stored percentage that is one of the listed choices. Both ways in, the
 * stored value on first access and SetPercent, go through Nearest, so Reduced and Scale need no
 * checks.
 */
#include "state/game_speed_setting.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

struct Registers {
    WritableIntProperty percent{GameSpeedSetting::Key, GameSpeedSetting::Full};

    Registers() {
        const int stored = percent.Value();
        const int valid = GameSpeedSetting::Nearest(stored);
        if (valid == stored) return;
        core::LogWarning(std::string("GameSpeedSetting: stored \"") + GameSpeedSetting::Key + "\" " +
                         std::to_string(stored) + " is not a game speed; using " + std::to_string(valid));
        percent.SetValue(valid);
    }
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

int GameSpeedSetting::Nearest(int percent) {
    int best = Full;
    // -1 marks that nothing is measured yet, so the first choice is always taken.
    long long bestDistance = -1;
    for (int choice : Choices) {
        // Widened first, because subtracting in int could overflow for an extreme stored number.
        const long long distance = std::llabs(static_cast<long long>(percent) - choice);
        // Strictly nearer, so on a tie the choice listed earlier stays.
        if (bestDistance < 0 || distance < bestDistance) {
            best = choice;
            bestDistance = distance;
        }
    }
    return best;
}

const rx::ReadOnlyReactiveProperty<int>& GameSpeedSetting::Percent() {
    return Instance().percent.AsReadOnly();
}

void GameSpeedSetting::SetPercent(int percent) {
    Instance().percent.SetValue(Nearest(percent));
}

bool GameSpeedSetting::Reduced() {
    return Percent().Value() < Full;
}

float GameSpeedSetting::Scale() {
    // Converted before dividing, since int division would turn every speed below Full into 0; Full
    // itself gives 1.0.
    return static_cast<float>(Percent().Value()) / static_cast<float>(Full);
}

}  // namespace brindle
