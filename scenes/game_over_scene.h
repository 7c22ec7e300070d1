#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

inline constexpr const char* GameOverSceneName = "GameOver";

struct GameOverSettings {
    // The uploaded pictures; none (headless) leaves plain coloured rectangles.
    const art::ArtLibrary* art = nullptr;
};

// The persistent game-over screen on its own canvas (960 x 600 reference) over the run: a dim
// backdrop, the title, the stage reached and the buttons, all in one element group, with the
// bird's-eye switch outside it so it stays while the group is off. Needs "GameFlow", "Transition"
// and "MainMenuView" loaded first.
//
// Object names the scripts and tests press: RestartButton, TurtleRestartButton, SkipButton,
// MainButton, GameOverGemsButton, BirdEyeButton.
void BuildGameOverScene(scene::Scene& scene, const GameOverSettings& settings);
void RegisterGameOverScene(scene::SceneManager& scenes, const GameOverSettings& settings);

}  // namespace brindle
