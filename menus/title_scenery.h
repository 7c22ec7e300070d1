#pragma once

#include <array>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class RectTransform;
}

namespace brindle {

// The title page's little world: the runner runs along a strip of track over the meadow, the tiles
// sliding under it, and hops every gap. It moves in steps of `stepsPerSecond` (real time), so the
// menu is redrawn that often and no more, and only for `runSeconds` after the page shows or the
// player taps the background: then the runner stops on a tile and a menu left alone costs nothing.
class TitleScenery : public scene::Component {
public:
    static constexpr int RunFrames = 6;

    // Set in the scene: the tiles side by side from the left, the runner's picture and its place.
    std::vector<canvas::RectTransform*> tiles;
    canvas::Image* runner = nullptr;
    canvas::RectTransform* runnerRect = nullptr;
    std::array<canvas::Sprite, RunFrames> runFrames{};
    canvas::Sprite jumpFrame;
    float tileSpacing = 72.0f;  // canvas units, tile centre to tile centre
    float speed = 150.0f;       // canvas units a second
    float stepsPerSecond = 15.0f;
    float runFramesPerSecond = 10.0f;
    int gapEvery = 9;  // every so many tiles one is missing
    float hopHeight = 46.0f;
    float runnerBaseline = 0.0f;  // the runner's y while it runs
    float runSeconds = 30.0f;

    bool IsRunning() const { return _left > 0.0f; }

    // The story so far, in seconds of steps shown.
    float Shown() const { return _shown; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    // True while the runner is in a hop.
    bool Show(float seconds);

    float _pending = 0.0f;
    float _shown = 0.0f;
    float _runnerX = 0.0f;
    float _left = 0.0f;  // running time left
};

}  // namespace brindle
