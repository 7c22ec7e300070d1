#pragma once

#include "engine/core/clock.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/vcam/camera_pose.h"

namespace brindle::vcam {

class VirtualCamera;

// Sits on the real camera's object. Every LateUpdate it picks the live virtual camera: the enabled
// one of its own scene manager with the highest priority, the latest enabled winning ties. When that
// changes it blends from where the real camera is to the new camera (position linearly, rotation by
// slerp, field of view linearly) over blendTime with blendEase. The result goes into this object's
// transform and Output(); a small adapter hands it to the renderer's camera.
//
// Virtual cameras moved in LateUpdate must run before the brain: create the brain after them.
class CameraBrain : public scene::Component {
public:
    // Scene values.
    float blendTime = 0.5f;
    tween::Ease blendEase = tween::Ease::InOutCubic;
    // The clock the blend follows; none: the main loop's. Game time, so a paused game holds the blend.
    const core::Clock* clock = nullptr;
    core::TimeDomain timeDomain = core::TimeDomain::Game;

    const CameraPose& Output() const { return _output; }
    float FieldOfView() const { return _output.FieldOfView; }
    // The camera blended to (or shown), none before any camera was enabled or when none is.
    VirtualCamera* LiveCamera() const { return _live; }
    bool IsBlending() const { return _blending; }
    // 0 to 1 through the running blend, 1 when not blending.
    float BlendProgress() const;

    // One step of the brain; LateUpdate calls it with the clock's delta.
    void UpdateBrain(float deltaSeconds);

protected:
    void LateUpdate() override;

private:
    VirtualCamera* PickLive() const;
    static bool StillLive(const VirtualCamera* camera);
    void Write();

    CameraPose _output;
    CameraPose _from;
    VirtualCamera* _live = nullptr;
    // The camera blended away from, followed while it stays enabled; none: _from is frozen.
    VirtualCamera* _fromCamera = nullptr;
    bool _hasOutput = false;
    bool _blending = false;
    float _blendElapsed = 0.0f;
};

}  // namespace brindle::vcam
