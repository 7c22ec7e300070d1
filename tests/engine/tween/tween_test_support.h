/*
 * Hooks a scene manager and a tween manager to one frame loop and gives each test a scene with one
 * object to animate, which Frames then steps forward by a given number of fixed steps.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"

namespace brindle::tween::testing_support {

// Scenes and tweens on a real frame loop at a fixed 1/60 s.
class TweenFixture : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the hooks go before the
    // managers and the loop they were attached to.
    core::FrameLoop loop;
    scene::SceneManager scenes;
    TweenManager tweens{&scenes};
    rx::Lifetime sceneHooks = scenes.AttachTo(loop);
    rx::Subscription tweenHook = tweens.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    scene::Scene& scene = scenes.CreateScene("Test");
    scene::GameObject& object = scene.CreateObject("Object");
    scene::Transform& transform = object.GetTransform();

    void Frames(int n) { driver.Run(n); }
};

}  // namespace brindle::tween::testing_support
