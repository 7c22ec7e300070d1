#include "flow/level_flow/game_starter.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "flow/level_flow/game_scene_handler.h"
#include "flow/turtle/turtle_item_manager.h"
#include "state/game_speed_setting.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/level.h"
#include "ui/transition.h"

namespace brindle {

void GameStarter::StartGame(int level) {
    const int stage = std::clamp(level, 0, Level::LevelMax);
    if (stage != level) {
        core::LogWarning("GameStarter::StartGame(): stage " + std::to_string(level) +
                         " does not exist; starting " + std::to_string(stage));
    }
    GameStartDataBoard::Level = stage;
    // A second start while the view is still closing replaces the first: one state change per wipe.
    // Let go of the first before the new wipe finishes the running one.
    _covered.Dispose();
    if (transition) {
        _covered = transition->PlayTransitionIn().Subscribe([this](const rx::Unit&) { OnCovered(); });
    }
    OnStartLevel.Invoke(stage);
    if (!transition) OnCovered();
}

void GameStarter::OnCovered() {
    // Subscribed before SetState, which is what sets the load going, so its completion cannot slip
    // past.
    _loaded = GameSceneHandler::OnLoadingPlayingSceneDone().First().Subscribe([this](const rx::Unit&) {
        if (transition) transition->PlayTransitionOut();
    });
    GameState::SetState(GameState::State::Playing);
}

void GameStarter::StartNextLevel() {
    // With every stage cleared the next one is past the last: the last is played again.
    StartGame(std::min(Level::NextLevel().Value(), Level::LevelMax));
}

void GameStarter::StartGameWithTurtle(int level) {
    if (!TurtleItemManager::HasItem()) return;
    // The run about to start plays at the setting's speed; slowed, the item still slows it further
    // but earns no skip progress.
    TurtleItemManager::Use(!GameSpeedSetting::Reduced());
    GameStartDataBoard::IsTurtle = true;
    StartGame(level);
    OnStartLevelWithTurtle.Invoke(level);
}

void GameStarter::SkipLevel() {
    const int next = Level::NextLevel().Value();
    // With both at 12, the skip clears 12 and starts 13. Replaying 5 with the frontier at 12 goes
    // to 12 and spends nothing. Once all is cleared, next is 500 and StartGame clamps it to 499.
    if (next == Level::Current().Value()) {
        if (!TurtleItemManager::CanSkip()) return;
        TurtleItemManager::Skip();
        OnSkipLevel.Invoke(next);
        Level::ClearLevel(next);
    }
    StartNextLevel();
}

}  // namespace brindle
