/*
 * Ties two parts of the HUD to game state: one component turns a UIElementGroup off and on with
 * the player's death flag, the other writes the stage label.
 */
#include "ui/hud/in_game_ui_element_group.h"

#include <algorithm>
#include <string>

#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"
#include "player/player.h"
#include "runner/player_object.h"
#include "state/level.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {

void InGameUIElementGroup::Start() {
    if (!uiElementGroup || !player) return;
    player->Player()
        .IsDead()
        .Subscribe([this](const bool& dead) {
            // A turn starts from the group's present progress: a return at 0.4 takes 0.6 * 0.5 =
            // 0.3 s.
            if (dead) {
                uiElementGroup->TurnOff(TurnSeconds);
            } else {
                uiElementGroup->TurnOn(TurnSeconds);
            }
        })
        .AddTo(Lifetime());
}

void StageText::Start() {
    auto* label = Object().GetComponent<canvas::Text>();
    if (!label) return;
    Level::NextLevel()
        // Once every stage is cleared the frontier is past the last one: the label stays on it.
        .Subscribe([label](const int& level) {
            // Levels count from 0, so level 0 reads "STAGE 1".
            label->text = "STAGE " + std::to_string(std::min(level, Level::LevelMax) + 1);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
