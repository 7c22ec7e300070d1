#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle::ui_testing {

// A scene under an 800 x 600 canvas at constant pixel size, with its own frame loop, scene manager
// and tween runner; frames run at a fixed 1/60 s.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        canvas::Canvas::SetScreenSize({800.0f, 600.0f});
        root.AddComponent<canvas::Canvas>().scaleMode = canvas::Canvas::ScaleMode::ConstantPixelSize;
    }

    core::FrameLoop loop;
    scene::SceneManager manager;
    rx::Lifetime hooks = manager.AttachTo(loop);
    tween::TweenManager tweens{&manager};
    rx::Subscription tweenHook = tweens.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    scene::Scene& scene = manager.CreateScene("Menus");
    scene::GameObject& root = scene.CreateObject("Canvas");

    // A full-screen group; scene fields are set before it wakes, as a scene builder does.
    pelago::ui::UIElementGroup& MakeGroup(bool turnedOnOnStart = false) {
        scene::GameObject& object = root.AddChild("Group");
        object.SetActive(false);
        object.AddComponent<canvas::RectTransform>().Stretch();
        auto& group = object.AddComponent<pelago::ui::UIElementGroup>(loop);
        group.turnedOnOnStart = turnedOnOnStart;
        object.SetActive(true);
        return group;
    }

    // Every progress value the group reports from now on goes to `recorded`.
    void Record(pelago::ui::UIElementGroup& group) {
        subscriptions.Add(group.Subscribe([this](float p) { recorded.push_back(p); }));
    }

    void Frames(int n) { driver.Run(n); }

    std::vector<float> recorded;
    rx::Lifetime subscriptions;
};

}  // namespace brindle::ui_testing
