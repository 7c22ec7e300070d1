#include "presentation/camera/level_bird_eye_cam.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/vcam/target_group.h"
#include "presentation/camera/bird_eye_cam.h"

namespace brindle {

void LevelBirdEyeCam::Start() {
    using Pair = std::pair<scene::Transform*, scene::Transform*>;
    rx::CombineLatest(currentStartTile, nextStartTile,
                      [](scene::Transform* current, scene::Transform* next) { return Pair(current, next); })
        .Subscribe([this](const Pair& tiles) {
            _startTiles = tiles;
            if (!BirdEyeCam::BirdEyeOn().Value()) FrameStartTiles();
        })
        .AddTo(Lifetime());
    if (fallMark) fallMark->SetActive(false);
    BirdEyeCam::BirdEyeOn()
        .Subscribe([this](bool on) {
            if (on) {
                FrameStage();
                return;
            }
            _stageRadius = 0.0f;
            if (fallMark) fallMark->SetActive(false);
            FrameStartTiles();
        })
        .AddTo(Lifetime());
}

void LevelBirdEyeCam::FrameStartTiles() {
    // While either tile is missing the group keeps what it framed last.
    if (targetGroup == nullptr || _startTiles.first == nullptr || _startTiles.second == nullptr) return;
    const vcam::TargetGroup::Target targets[] = {{_startTiles.first, targetWeight, targetRadius},
                                                 {_startTiles.second, targetWeight, targetRadius}};
    targetGroup->SetTargets(targets);
}

void LevelBirdEyeCam::FrameStage() {
    _points.clear();
    if (stageTiles) stageTiles(_points);
    for (scene::Transform* t : {_startTiles.first, _startTiles.second, runner})
        if (t != nullptr) _points.push_back(t->Position());
    if (_points.empty() || targetGroup == nullptr || stageCentre == nullptr) return;
    glm::vec2 low(_points.front()), high(_points.front());
    for (const glm::vec3& p : _points) {
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }
    const glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec2 half = (high - low) * 0.5f + stageMargin;
    // The camera fits the group's sphere to its height; a window narrower than it is tall needs the
    // sphere that much larger for the width to hold it too.
    const float aspect = viewAspect ? std::max(0.1f, viewAspect()) : 1.0f;
    _stageRadius = std::max(half.y, half.x / std::min(1.0f, aspect));
    stageCentre->SetPosition({middle.x, middle.y, 0.0f});
    const vcam::TargetGroup::Target target[] = {{stageCentre, targetWeight, _stageRadius}};
    targetGroup->SetTargets(target);
    if (birdEyeCamera) {
        // High enough that a long stage fits without the lens opening wider than `fitHalfAngle`.
        const glm::vec3 at = birdEyeCamera->Position();
        const float needed = _stageRadius / std::tan(glm::radians(fitHalfAngle));
        birdEyeCamera->SetPosition({middle.x, middle.y, std::min(at.z, -needed)});
    }
    if (fallMark && runner) {
        // A little towards the camera, so the track never covers it.
        const glm::vec3 fell = runner->Position();
        fallMark->GetTransform().SetPosition({fell.x, fell.y, -0.6f});
        fallMark->GetTransform().SetLocalScale(glm::vec3(std::max(1.0f, _stageRadius * fallMarkShare)));
        fallMark->SetActive(true);
    }
}

}  // namespace brindle
