#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "runner/ghost_pose.h"

namespace brindle::scene {
class Scene;
}

namespace brindle {

// How the ghost's own simulation is built: the pools every run takes its tiles from, and the run
// alone (the runner and the track, nothing drawn, heard or kept).
struct GhostScenes {
    std::function<void(scene::Scene&)> world;
    std::function<void(scene::Scene&)> run;
    int worldFillFrames = 0;  // frames the world's pools take to fill
};

// When the stage a run starts on has a best run, its ghost runs alongside: the best run played again
// from its taps by a second runner on a copy of the track in an engine context of its own, stepped
// one frame for every frame of game time the player's run spends (so it pauses and slows with it).
// Nothing of it reaches the player's game: not the stars, gems, tiles, camera, sound, analytics nor
// records; Pose() is all it shows. It fades out when its run falls or ends, when the player's run
// ends, and at once when the player turns it off (GhostSetting). No ghost on the tutorial's stages
// (the tutorial freezes the run it teaches) nor while a replay is watched. The side context is made
// on the first ghost of a session and kept for the next; steady frames allocate nothing.
class GhostRun : public scene::Component {
public:
    static constexpr float FadeSeconds = 0.6f;

    explicit GhostRun(GhostScenes scenes) : _scenes(std::move(scenes)) {}

    const GhostPose& Pose() const { return _pose; }
    // A ghost runs in the current run: from its start to its fall or end ("ghost" for scripts).
    static bool Running();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StepGhost();
    void ReadPose(float ahead);
    void Stop();

    GhostScenes _scenes;
    GhostPose _pose;
    glm::vec3 _previous{0.0f};
    double _banked = 0.0;  // game time not yet stepped, in frames
    bool _running = false;
    bool _fading = false;
};

}  // namespace brindle
