#pragma once

#include "engine/core/frame_loop.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"

namespace brindle::testing {

// What a headless presentation test runs on: scenes, tweens and the render system hooked into the
// process's frame loop at fixed 1/60 s frames, drawing into a null renderer. Fixtures derive from it,
// so its members exist before theirs.
struct PresentationLoop {
    explicit PresentationLoop(const char* sceneName) : scene(scenes.CreateScene(sceneName)) {}

    void Frames(int n) { driver.Run(n); }

    render::NullRenderer renderer;
    scene::SceneManager scenes;
    tween::TweenManager tweens{&scenes};
    render::RenderSystem renderSystem{scenes, &renderer};
    rx::Lifetime sceneHooks = scenes.AttachTo(core::MainLoop());
    rx::Subscription tweenHook = tweens.AttachTo(core::MainLoop());
    rx::Lifetime renderHooks = renderSystem.AttachTo(core::MainLoop());
    core::FixedStepDriver driver{core::MainLoop()};
    scene::Scene& scene;
};

}  // namespace brindle::testing
