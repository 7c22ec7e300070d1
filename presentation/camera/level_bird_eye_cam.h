#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/scene/component.h"

namespace brindle::scene {
class GameObject;
class Transform;
}  // namespace brindle::scene
namespace brindle::vcam {
class TargetGroup;
}

namespace brindle {

// Keeps the level target group on the two start tiles the start-tile manager names, so the
// bird's-eye camera can frame the stretch between them. While the bird's-eye view is on it frames
// the whole stage instead (every tile of it still on the track, both start tiles and the runner),
// wide enough for the window's shape, the camera straight above its middle, and a mark stands where
// the runner fell.
class LevelBirdEyeCam : public scene::Component {
public:
    // Scene values. The start tiles arrive as transforms: the scene maps StartTileManager's
    // CurrentStartTile and NextStartTile (none stays none) into these.
    rx::Observable<scene::Transform*> currentStartTile;
    rx::Observable<scene::Transform*> nextStartTile;
    vcam::TargetGroup* targetGroup = nullptr;
    float targetWeight = 1.0f;
    float targetRadius = 5.0f;
    // The stage's tiles on the track now (positions in the track plane); none leaves the two start
    // tiles as the whole stage.
    std::function<void(std::vector<glm::vec3>&)> stageTiles;
    // Width over height of the view, to fit a wide stage in a tall window too; none: 1.
    std::function<float()> viewAspect;
    scene::Transform* runner = nullptr;
    scene::Transform* birdEyeCamera = nullptr;  // moved over the stage's middle while the view is on
    scene::Transform* stageCentre = nullptr;    // the target the group frames then
    scene::GameObject* fallMark = nullptr;      // shown at the runner's place while the view is on
    float stageMargin = 2.5f;                   // around the outermost tiles, world units
    float fallMarkShare = 0.09f;                // the mark's size as a share of the framed radius
    float fitHalfAngle = 28.0f;                 // degrees: the camera rises rather than open wider

    // The radius framed while the view is on; 0 while it is off.
    float StageRadius() const { return _stageRadius; }

protected:
    void Start() override;

private:
    void FrameStartTiles();
    void FrameStage();

    std::pair<scene::Transform*, scene::Transform*> _startTiles{nullptr, nullptr};
    std::vector<glm::vec3> _points;
    float _stageRadius = 0.0f;
};

}  // namespace brindle
