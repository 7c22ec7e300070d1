#include "engine/vcam/camera_brain.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/vcam/virtual_camera.h"

namespace brindle::vcam {

float CameraBrain::BlendProgress() const {
    // Frame deltas are floats: 60 steps of 1/60 s fall just short of 1 s, and that must still end it.
    constexpr float TimeEpsilon = 1e-5f;
    if (!_blending || blendTime <= 0.0f || _blendElapsed + TimeEpsilon >= blendTime) return 1.0f;
    return std::clamp(_blendElapsed / blendTime, 0.0f, 1.0f);
}

void CameraBrain::LateUpdate() {
    const core::Clock& c = clock ? *clock : core::MainLoop().GetClock();
    UpdateBrain(c.Delta(timeDomain));
}

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    const scene::SceneManager* manager = &Manager();
    for (VirtualCamera* camera : VirtualCamera::Live()) {
        if (&camera->Manager() != manager || !camera->IsLive()) continue;
        // >= over the list in enable order: the latest enabled wins a tie.
        if (best == nullptr || camera->priority >= best->priority) best = camera;
    }
    return best;
}

bool CameraBrain::StillLive(const VirtualCamera* camera) {
    if (camera == nullptr) return false;
    const auto live = VirtualCamera::Live();
    return std::find(live.begin(), live.end(), camera) != live.end();
}

void CameraBrain::UpdateBrain(float deltaSeconds) {
    // A camera disabled since the last frame is no longer listed; never touch it again.
    if (!StillLive(_live)) _live = nullptr;
    if (!StillLive(_fromCamera)) _fromCamera = nullptr;

    VirtualCamera* next = PickLive();
    if (next == nullptr) {
        _blending = false;  // nothing to show: hold the last pose
        return;
    }
    const float delta = std::max(deltaSeconds, 0.0f);
    if (next != _live) {
        VirtualCamera* previous = _live;
        const bool wasBlending = _blending;
        _live = next;
        // The very first camera is cut to; so is every switch when blendTime is 0.
        _blending = _hasOutput && blendTime > 0.0f;
        // Mid-blend, start from what is on screen (frozen), so the view never jumps.
        _fromCamera = _blending && !wasBlending ? previous : nullptr;
        _from = _output;
        _blendElapsed = delta;
    } else if (_blending) {
        _blendElapsed += delta;
    }

    const CameraPose target = _live->State();
    if (_blending) {
        if (_fromCamera) _from = _fromCamera->State();
        const float t = BlendProgress();
        if (t >= 1.0f) {
            _blending = false;
            _fromCamera = nullptr;
            _output = target;
        } else {
            _output = Blend(_from, target, tween::Evaluate(blendEase, t));
        }
    } else {
        _output = target;
    }
    _hasOutput = true;
    Write();
}

void CameraBrain::Write() {
    scene::Transform& transform = GetTransform();
    transform.SetPosition(_output.Position);
    transform.SetRotation(_output.Rotation);
}

}  // namespace brindle::vcam
