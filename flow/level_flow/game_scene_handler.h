#pragma once

#include "engine/rx/observable.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_operation.h"

namespace brindle::scene {
class SceneManager;
}

namespace brindle {

// Loads "GamePlay" when the game enters Playing (reloading it on a restart) and unloads it when the
// game returns to MainMenu. The static operations act on the scene manager of the live handler.
class GameSceneHandler : public scene::Component {
public:
    static constexpr const char* GamePlaySceneName = "GamePlay";

    // Emitted once "GamePlay" has been built, in the frame it appears.
    static rx::Observable<rx::Unit> OnLoadingPlayingSceneDone();
    // Emitted once "GamePlay" is gone after a return to the menu.
    static rx::Observable<rx::Unit> OnUnloadingPlayingSceneDone();

    static void LoadGamePlayScene();
    static scene::SceneOperation UnloadGamePlayScene();
    static bool CheckGamePlaySceneLoaded();
    // A load was asked for and the scene is not built yet.
    static bool IsGamePlaySceneLoading();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnterPlaying();
    void OnEnterMainMenu();
    void UnloadAndReport();

    rx::Subscription _pending;
};

}  // namespace brindle
