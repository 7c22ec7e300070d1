#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/frame_loop.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "presentation/player/runner_look.h"
#include "runner/player_object.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/presentation_loop.h"
#include "track/tap.h"
#include "track/tap_queue.h"

namespace brindle::testing {

// The runner with its whole look on the context's frame loop (the model's landing timer runs there)
// at 1/60 s, drawn into a null renderer through a camera that stands where the game's rig puts it.
// The store comes first, so the preference store is open before the scenes exist and outlives them.
class RunnerLookTest : public ::testing::Test,
                       protected prefs::testing::TempStore,
                       protected PresentationLoop {
protected:
    static constexpr float CameraDistance = 14.0f;

    RunnerLookTest() : PresentationLoop("GamePlay") {
        core::MainLoop().Reset();
        TapQueue::Clear();
        Level::SetCurrentLevel(40);  // every jump is 1.95 tile lengths from here on
        camera.AddComponent<render::CameraComponent>();
        runnerObject.GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
        playerObject = &runnerObject.AddComponent<PlayerObject>();
        look = BuildRunnerVisual(*playerObject, RunnerLook{}, &camera.GetTransform(), &tweens);
        SetCamera(0.0f, 0.0f);
    }
    ~RunnerLookTest() override {
        TapQueue::Clear();
        core::MainLoop().Reset();
    }

    Player& Model() { return playerObject->Player(); }

    // The rig's roll about the track's z axis, and the virtual camera's own roll inside it (a Roll
    // stage's tilt), around the runner, as the camera rig composes them.
    void SetCamera(float rigRollDegrees, float vCamRollDegrees) {
        const glm::quat rig = glm::angleAxis(glm::radians(rigRollDegrees), glm::vec3(0, 0, 1));
        const glm::quat tilt = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(vCamRollDegrees), glm::vec3(0, 0, 1));
        const glm::quat rotation = rig * tilt;
        const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
        camera.GetTransform().SetRotation(rotation);
        camera.GetTransform().SetPosition(runnerObject.GetTransform().Position() - forward * CameraDistance);
    }

    // A jump of `seconds` on the runner as a jump tap makes it.
    void Jump(float seconds) {
        Model().SetSpeedMultiplier(1.0f);
        Model().SetSpeed(1.95f / seconds);
        JumpTap tap;
        tap.TileId = 40 * 1000 + 1;
        Model().Jump(tap);
        ASSERT_NEAR(Model().JumpTime, seconds, 1e-5f);
    }

    float VisualZ() const { return look.visual->GetTransform().Position().z; }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    scene::GameObject& camera = scene.CreateObject("Camera");
    scene::GameObject& runnerObject = scene.CreateObject("Runner");
    PlayerObject* playerObject = nullptr;
    RunnerVisual look;
};

}  // namespace brindle::testing
