/*
 * Common ground for the camera tests: one scene on one frame loop, helpers that put cameras and a
 * brain into it, and a measure for comparing rotations. Tests change the returned objects directly
 * and call Frames to let the brain react.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/virtual_camera.h"

namespace brindle::vcam::testing {

// A scene on a real frame loop at 1/60 s, with the real camera's brain created last.
class VcamFixture : public ::testing::Test {
protected:
    // The order matters: the loop and the scene manager must exist before the hooks, the driver
    // and the scene that are made from them.
    core::FrameLoop loop;
    scene::SceneManager scenes;
    rx::Lifetime hooks = scenes.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    scene::Scene& scene = scenes.CreateScene("Cameras");

    VirtualCamera& AddCamera(const std::string& name, int priority, const glm::vec3& position,
                             const glm::vec3& euler = glm::vec3(0.0f), float fov = 60.0f) {
        scene::GameObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.priority = priority;
        camera.fieldOfView = fov;
        return camera;
    }

    CameraBrain& AddBrain(float blendTime, tween::Ease ease = tween::Ease::Linear) {
        auto& brain = scene.CreateObject("Main Camera").AddComponent<CameraBrain>();
        brain.blendTime = blendTime;
        brain.blendEase = ease;
        // Blends then advance by the same fixed steps that Frames runs.
        brain.clock = &loop.GetClock();
        return brain;
    }

    void Frames(int n) { driver.Run(n); }
};

// The angle in degrees between two orientations.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // lift the dot product just above 1, where acos would give NaN, hence the limit. A dot of
    // 0.7071 gives 2 * 45 = 90 degrees.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace brindle::vcam::testing
