#pragma once

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"

namespace brindle::testing {

// The game's own loop, scene manager and tweens, stepped by fixed 1/60 s frames.
inline void AttachMainLoop() {
    (void)scene::SceneManager::Main();
    (void)tween::TweenManager::Main();
}

inline void RunFrames(int frames) {
    core::FixedStepDriver(core::MainLoop()).Run(frames);
}

// Presses and releases the pointer on the button's centre, as a player would.
inline void Press(const canvas::Button& button) {
    const auto* rect = button.Object().GetComponent<canvas::RectTransform>();
    const canvas::Canvas* root = nullptr;
    for (scene::GameObject* o = &button.Object(); o && !root; o = o->Parent())
        root = o->GetComponent<canvas::Canvas>();
    if (!rect || !root) return;
    const glm::vec2 screen = root->CanvasToScreen(rect->GetRect().Center());
    canvas::PointerRouter::Main().PointerDown(screen);
    canvas::PointerRouter::Main().PointerUp(screen);
}

// Unloads every scene the test loaded and lets the unloads land.
inline void UnloadAllScenes() {
    scene::SceneManager& scenes = scene::SceneManager::Main();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) (void)scenes.Unload(scenes.SceneAt(i));
    RunFrames(1);
}

}  // namespace brindle::testing
