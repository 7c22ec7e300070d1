#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/target_group.h"
#include "engine/vcam/virtual_camera.h"
#include "generation/level_gimmick.h"
#include "presentation/camera/background_camera.h"
#include "presentation/camera/bird_eye_cam.h"
#include "presentation/camera/camera_rig.h"
#include "presentation/camera/in_game_camera.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/stand_in_runner.h"
#include "track/tap_controller.h"
#include "track/tap_queue.h"

namespace brindle::testing {

enum class TapKind { Jump, Left, Right };

// The whole camera rig in a game-play scene on a real frame loop at 1/60 s; taps go through the
// tap queue and TapController::Tap, as a screen tap would.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        TapQueue::Clear();
        BirdEyeCam::TurnOffBirdEye();
    }
    void TearDown() override {
        TapQueue::Clear();
        BirdEyeCam::TurnOffBirdEye();
    }

    // Builds the rig on `level`; its first frame runs here.
    void Build(int level) {
        // The level is set before the rig is built, so the rig starts on this stage and does not
        // see a stage change in its first frame.
        Level::SetCurrentLevel(level);
        CameraRigLinks links;
        links.playerObject = &runnerObject;
        links.player = &runner;
        links.currentStartTile = currentStartTile.AsObservable();
        links.nextStartTile = nextStartTile.AsObservable();
        links.tweens = &tweens;
        links.clock = &loop.GetClock();
        rig = BuildCameraRig(scene, links, settings);
        Frames(1);
    }

    void Tap(TapKind kind) {
        // The tap counter goes on across stages and rebuilds, so ids stay distinct: the first tap
        // on stage 12 gets 12001, the next 12002.
        const int id = Level::Current().Value() * 1000 + ++_tileOrder;
        // The type needs its namespace here because inside the class the plain name means this
        // method.
        brindle::Tap& tap = kind == TapKind::Left    ? TapQueue::LeftTap(id)
                            : kind == TapKind::Right ? TapQueue::RightTap(id)
                                                     : TapQueue::JumpTap(id);
        // The tap has to be queued first, since the controller's Tap() is not told which kind it
        // is.
        TapQueue::Enqueue(tap);
        _tapController.Tap();
    }

    void Frames(int n) { driver.Run(n); }

    // The first stage from `from` on with the gimmick.
    static int StageWith(LevelGimmick::Gimmick gimmick, int from = 12) {
        for (int level = from; level <= Level::LevelMax; ++level)
            if (LevelGimmick::Get(level) == gimmick) return level;
        // The failure is recorded without stopping the test, which then goes on with stage 0.
        ADD_FAILURE() << "no stage with gimmick " << static_cast<int>(gimmick);
        return 0;
    }

    // Tilt of a Roll stage, in degrees.
    static float Tilt(int level) {
        // The tilt grows in a straight line and stops at stage 500: stage 250 gives 20 + 40 * 0.5
        // = 40, and stage 500 or later gives 60.
        return 20.0f + 40.0f * std::min(static_cast<float>(level) / 500.0f, 1.0f);
    }

    // An Euler angle from the transform layer ([0, 360)) as a signed angle.
    static float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

    float RigRoll() const { return Signed(rig.inGameCamera->GetTransform().EulerAngles().z); }
    float VCamTiltZ() const { return Signed(rig.gameplayVCam->GetTransform().LocalEulerAngles().z); }

    // Members are built in this order and destroyed in reverse. The hooks below refer to the loop,
    // the scenes and the tweens, so they must stay after them to be released first.
    prefs::testing::TempStore store;
    core::FrameLoop loop;
    scene::SceneManager scenes;
    tween::TweenManager tweens{&scenes};
    rx::Lifetime sceneHooks = scenes.AttachTo(loop);
    rx::Subscription tweenHook = tweens.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    scene::Scene& scene = scenes.CreateScene("GamePlay");
    scene::GameObject& runnerObject = scene.CreateObject("Player");
    StandInRunner runner;
    rx::ReactiveProperty<scene::Transform*> currentStartTile{nullptr};
    rx::ReactiveProperty<scene::Transform*> nextStartTile{nullptr};
    CameraRigSettings settings;
    CameraRig rig;

private:
    TapController _tapController{runner};
    int _tileOrder = 0;
};

}  // namespace brindle::testing
