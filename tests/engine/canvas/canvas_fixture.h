#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace brindle::canvas::testing {

// A scene with one 800 x 600 canvas at constant pixel size, so canvas units are screen pixels, and
// a router of its own. Frames run at a fixed 1/60 s.
class CanvasFixture : public ::testing::Test {
protected:
    CanvasFixture() { Canvas::SetScreenSize({800.0f, 600.0f}); }

    core::FrameLoop loop;
    scene::SceneManager manager;
    rx::Lifetime hooks = manager.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    PointerRouter router;
    scene::Scene& scene = manager.CreateScene("UI");
    scene::GameObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = MakeCanvas(root);

    static Canvas& MakeCanvas(scene::GameObject& object) {
        Canvas& c = object.AddComponent<Canvas>();
        c.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        return c;
    }

    // A child rect placed by its lower-left corner in the parent (anchors and pivot at lower-left).
    static RectTransform& Place(scene::GameObject& object, glm::vec2 min, glm::vec2 size) {
        auto* rt = object.GetComponent<RectTransform>();
        if (!rt) rt = &object.AddComponent<RectTransform>();
        rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rt->SetPivot(glm::vec2(0.0f));
        rt->SetAnchoredPosition(min);
        rt->SetSizeDelta(size);
        return *rt;
    }

    static scene::GameObject& Child(scene::GameObject& parent, std::string name, glm::vec2 min,
                                    glm::vec2 size) {
        scene::GameObject& child = parent.AddChild(std::move(name));
        Place(child, min, size);
        return child;
    }

    static Image& AddImage(scene::GameObject& parent, std::string name, glm::vec2 min, glm::vec2 size) {
        return Child(parent, std::move(name), min, size).AddComponent<Image>();
    }

    // A screen wipe as the game builds it: a full-screen overlay, an inverted circle iris centred
    // on it whose own scale closes the hole, and a dark cover inside the iris. Returns the iris.
    static scene::GameObject& AddWipe(scene::GameObject& parent, float irisSize, glm::vec4 coverColor) {
        scene::GameObject& overlay = parent.AddChild("Overlay");
        overlay.AddComponent<RectTransform>().Stretch();
        scene::GameObject& iris = overlay.AddChild("Iris");
        iris.AddComponent<RectTransform>().SetSizeDelta({irisSize, irisSize});
        Mask& mask = iris.AddComponent<Mask>();
        mask.shape = Mask::Shape::Circle;
        mask.invert = true;
        mask.showMaskGraphic = false;
        mask.scaleChildren = false;
        scene::GameObject& cover = iris.AddChild("Cover");
        cover.AddComponent<RectTransform>().Stretch();
        cover.AddComponent<Image>().color = coverColor;
        return iris;
    }

    // Screen pixels are y down; with constant pixel size a canvas point (x, y) is (x, 600 - y).
    static glm::vec2 Screen(float x, float y) { return {x, 600.0f - y}; }

    void Frames(int n) { driver.Run(n); }
};

}  // namespace brindle::canvas::testing
