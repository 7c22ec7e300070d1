#pragma once

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "tests/support/canvas_press.h"

namespace brindle::testing {

// The game's own loop, scene manager and tweens, stepped by fixed 1/60 s frames.
inline void AttachMainLoop() {
    (void)scene::SceneManager::Main();
    (void)tween::TweenManager::Main();
}

inline void RunFrames(int frames) {
    core::FixedStepDriver(core::MainLoop()).Run(frames);
}

// Unloads every scene the test loaded and lets the unloads land.
inline void UnloadAllScenes() {
    scene::SceneManager& scenes = scene::SceneManager::Main();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) (void)scenes.Unload(scenes.SceneAt(i));
    RunFrames(1);
}

}  // namespace brindle::testing
