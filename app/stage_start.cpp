/*
 * Starts a stage through the GameStarter on the "GameFlow" object once three scenes are loaded;
 * WindowGame retries it each frame until it returns true.
 */
#include "app/stage_start.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_starter.h"
#include "scenes/game_over_scene.h"
#include "scenes/menus_scene.h"
#include "scenes/persistent_flow.h"
#include "ui/transition.h"

namespace brindle {

bool RunScreensStand(const scene::SceneManager& scenes) {
    return scenes.IsLoaded(PersistentFlowSceneName) && scenes.IsLoaded(MenusSceneName) &&
           scenes.IsLoaded(GameOverSceneName);
}

bool StartStageNow(scene::SceneManager& scenes, int stage) {
    if (!RunScreensStand(scenes)) return false;
    scene::GameObject* flow = scenes.Find("GameFlow");
    GameStarter* starter = flow != nullptr ? flow->GetComponent<GameStarter>() : nullptr;
    // Nothing has been started yet, so the caller can safely ask again.
    if (starter == nullptr) return false;
    starter->StartGame(stage);
    // The transition is optional: without one the run still counts as started.
    if (starter->transition != nullptr) starter->transition->Finish();
    return true;
}

}  // namespace brindle
