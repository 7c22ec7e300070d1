/*
 * Builds a stage's controller from its tuned speed and multiplier and applies both to the player
 * once, after the rabbit reset, so the reset cannot overwrite them.
 */
#include "runner/player_speed_controller.h"

#include "generation/level_tuning.h"

namespace brindle {

std::unique_ptr<PlayerSpeedController> PlayerSpeedController::ForLevel(int level) {
    const SteadySpeedSetting setting = PlayerSpeedControllerFactory::Get(level);
    return std::make_unique<SteadySpeedController>(setting.Speed, setting.Multiplier);
}

void SteadySpeedController::StartControl(Player& player) {
    player.ResetRabbit();
    player.SetSpeed(_speed);
    player.SetSpeedMultiplier(_multiplier);
}

}  // namespace brindle
