#include "scenes/gameplay_feedback.h"

#include "engine/scene/game_object.h"
#include "runner/player_object.h"
#include "runner/run_progress.h"
#include "runner/tap_timing_judge.h"
#include "runner/tile_step_controller.h"

namespace brindle {

void AddRunFeedback(scene::Scene&, PlayerObject& runner, scene::GameObject&, const art::ArtLibrary*) {
    auto& judge = runner.Object().AddComponent<TapTimingJudge>();
    judge.playerObject = &runner;
    judge.stepping = runner.Object().GetComponent<TileStepController>();
    runner.Object().AddComponent<RunProgressTracker>().playerObject = &runner;
}

}  // namespace brindle
