#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "flow/level_flow/game_starter.h"
#include "presentation/audio/sound_manager.h"
#include "presentation/background_object_dictionary.h"
#include "progress/level_progress_manager.h"
#include "scenes/gems_scene.h"
#include "scenes/menus_scene.h"
#include "scenes/persistent_services.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/support/canvas_press.h"
#include "tests/support/temp_directory.h"

namespace brindle::menus_testing {

// The game's own main loop, scene manager and tween runner at fixed 1/60 s frames, on a fresh data
// directory with the registers as in a new process. Every scene made here is unloaded afterwards.
class MenusFixture : public ::testing::Test {
protected:
    static constexpr int FramesPerSecond = 60;

    void SetUp() override {
        _dataDirectory = std::make_unique<test_support::TempDirectory>("menus");
        platform::SetDataDirectory(_dataDirectory->Path());
        prefs::ReopenStore();
        canvas::Canvas::SetScreenSize({960.0f, 600.0f});
        (void)tween::TweenManager::Main();
        (void)Scenes();
    }

    void TearDown() override {
        for (scene::Scene* s : _scenes) Scenes().Unload(*s);
        Frames(2);
        tween::TweenManager::Main().KillAll();
        LevelProgressManager::SaveFileIO::WaitForSaves();
        _dataDirectory.reset();
    }

    static scene::SceneManager& Scenes() { return scene::SceneManager::Main(); }
    static void Frames(int n) { core::FixedStepDriver(core::MainLoop()).Run(n); }
    static void Seconds(float s) { Frames(static_cast<int>(s * FramesPerSecond + 0.5f)); }

    // A new scene whose objects wake when the builder returns, as a loaded scene's do.
    scene::Scene& Build(const std::string& name, const scene::Scene::Builder& builder) {
        Scenes().LoadAdditive(name, builder);
        Frames(1);
        scene::Scene* s = Scenes().FindScene(name);
        EXPECT_NE(s, nullptr);
        _scenes.push_back(s);
        return *s;
    }

    // The menus scene after the scenes it finds its parts in, as the boot loads them: the gems (their
    // collection screen) and the services (the sign-in and leaderboard buttons).
    void BuildMenus() {
        Build(GemsSceneName, [](scene::Scene& s) { BuildGemsScene(s, {}); });
        Build("Services", [](scene::Scene& s) { BuildServices(s); });
        Build(MenusSceneName, [](scene::Scene& s) { BuildMenusScene(s, {}); });
    }

    // A persisted next level, read again the way a new process reads it.
    static void StoreNextLevel(int level) {
        prefs::Store().SetInt(Level::NextLevelKey, level);
        Level::Reset();
    }

    // A press and release where a player would put the finger, held for a frame.
    static void Click(scene::GameObject& object) {
        test_support::PressCentre(object, [] { Frames(1); });
    }

private:
    std::unique_ptr<test_support::TempDirectory> _dataDirectory;
    std::vector<scene::Scene*> _scenes;
};

// Every stage GameStarter is asked to start, while alive.
class StartRecorder {
public:
    StartRecorder()
        : _subscription(GameStarter::OnStartLevel.Subscribe([this](int s) { started.push_back(s); })) {}
    std::vector<int> started;

private:
    rx::Subscription _subscription;
};

}  // namespace brindle::menus_testing
