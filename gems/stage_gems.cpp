/*
 * Arms the gems earned through stage play, each collecting from a progress event.
 */
#include "gems/stage_gems.h"

#include "player/player.h"
#include "progress/level_progress_manager.h"
#include "runner/tile_step_controller.h"
#include "state/game_start_data_board.h"
#include "state/level.h"

namespace brindle {

void ShortCutQuartz::SetCollectingCondition() {
    TileStepController::OnSkipTile.Subscribe([this] { _buffered = true; }).AddTo(Lifetime());
    // A death cancels the skip, so another skip is needed before the clear.
    Player::OnPlayerDead().Subscribe([this](int) { _buffered = false; }).AddTo(Lifetime());
    LevelProgressManager::OnLevelClear
        .Subscribe([this](int, int) {
            if (_buffered) Collect();
        })
        .AddTo(Lifetime());
}

void StageClearSecretGem::SetCollectingCondition() {
    // The level is copied on arming. With levelToClear 5, a next stage of 4 waits, while 5 or 7
    // collects.
    Level::NextLevel()
        .AsObservable()
        .Where([level = levelToClear](int next) { return next >= level; })
        .First()
        .Subscribe([this](int) { Collect(); })
        .AddTo(Lifetime());
}

void VoidStone::SetCollectingCondition() {
    // The filter stands before First(), so a replay or a starred clear does not use up the one
    // chance.
    LevelProgressManager::OnStarSaved()
        .Where([](int stars) { return stars == 0 && !GameStartDataBoard::IsReplay; })
        .First()
        .Subscribe([this](int) { Collect(); })
        .AddTo(Lifetime());
}

}  // namespace brindle
