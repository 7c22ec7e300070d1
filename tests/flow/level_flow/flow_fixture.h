#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ads/ad_network_manager.h"
#include "ads/ads_manager.h"
#include "ads/ads_overlay.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_scene_handler.h"
#include "flow/level_flow/game_starter.h"
#include "flow/turtle/turtle_item_manager.h"
#include "scenes/persistent_flow.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/ads/ads_test_support.h"
#include "tests/engine/prefs/temp_store.h"
#include "ui/transition.h"

namespace brindle::testing {

// Whether the wipe hides the screen completely right now.
inline bool WipeClosed() {
    scene::GameObject* root = scene::SceneManager::Main().Find("Transition");
    auto* transition = root ? root->GetComponent<Transition>() : nullptr;
    if (!transition || !transition->transitionObject || !transition->maskTransform) return false;
    return transition->transitionObject->ActiveInHierarchy() &&
           transition->maskTransform->LocalScale().x <= 1e-6f;
}

// What happened to the stand-in of "GamePlay": each build and each unload, with the wipe's state at
// that moment and the current stage the scene was built for.
struct GamePlayLog {
    int builds = 0;
    int unloads = 0;
    std::vector<bool> wipeClosedAtChange;
    std::vector<int> builtForStage;
};

inline GamePlayLog& PlayLog() {
    static GamePlayLog log;
    return log;
}

// The run's scene reduced to what the flow sees of it: it appears and goes.
class RunMarker : public scene::Component {
protected:
    void Awake() override {
        ++PlayLog().builds;
        PlayLog().wipeClosedAtChange.push_back(WipeClosed());
        PlayLog().builtForStage.push_back(Level::Current().Value());
    }
    void OnDestroy() override {
        ++PlayLog().unloads;
        PlayLog().wipeClosedAtChange.push_back(WipeClosed());
    }
};

// The persistent flow scene, built for real, over a fresh data directory, with a stand-in
// "GamePlay".
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegisters();
        AttachMainLoop();
        AdsConfiguration::Deployment() = AdsConfiguration{};
        AdsConfiguration::Deployment().adsAvailable = adsAvailable;
        scene::SceneManager& scenes = scene::SceneManager::Main();
        scenes.Register(GameSceneHandler::GamePlaySceneName,
                        [](scene::Scene& scene) { scene.CreateObject("Run").AddComponent<RunMarker>(); });
        RegisterPersistentFlow(scenes);
        (void)scenes.LoadAdditive(PersistentFlowSceneName);
        RunFrames(3);  // built, started, and the advertising network up
        starter = scenes.Find("GameFlow")->GetComponent<GameStarter>();
        transition = scenes.Find("Transition")->GetComponent<Transition>();
        network = scenes.Find("Ads")->GetComponent<AdNetworkManager>();
    }
    void TearDown() override {
        UnloadAllScenes();
        ResetRegisters();
        AdsConfiguration::Deployment() = AdsConfiguration{};
    }

    static void ResetRegisters() {
        GameState::Reset();
        Level::Reset();
        GameStartDataBoard::Reset();
        TurtleItemManager::Reset();
        PlayLog() = GamePlayLog{};
    }

    static bool GamePlayLoaded() {
        return scene::SceneManager::Main().IsLoaded(GameSceneHandler::GamePlaySceneName);
    }
    static GameState::State State() { return GameState::CurrentState().Value(); }

    // Leaves for the menu the way the game-over screen does.
    void ReturnToMenu() {
        _menu = transition->PlayTransitionIn().Subscribe([this](const rx::Unit&) {
            _uncover = GameSceneHandler::OnUnloadingPlayingSceneDone().First().Subscribe(
                [this](const rx::Unit&) { transition->PlayTransitionOut(); });
            GameState::SetState(GameState::State::MainMenu);
        });
    }

    bool adsAvailable = true;
    prefs::testing::TempStore store;
    GameStarter* starter = nullptr;
    Transition* transition = nullptr;
    AdNetworkManager* network = nullptr;

private:
    rx::Subscription _menu;
    rx::Subscription _uncover;
};

}  // namespace brindle::testing
