#pragma once

#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle {

class TileMeshEntityGenerator;
class TileObject;

// The answer to an accepted tap on the tile it was for: the tile swells a little and settles back,
// on game time (so a pause holds it). Only the drawn entity changes; the tile and its collider stay.
class TileTapCue : public scene::Component {
public:
    static constexpr float Seconds = 0.3f;
    static constexpr float PeakGrowth = 0.25f;

    explicit TileTapCue(core::FrameLoop& loop = core::MainLoop()) : _loop(loop) {}

    // Set in the scene; the object's own components when none.
    TileObject* tileObject = nullptr;
    TileMeshEntityGenerator* generator = nullptr;

    // How much bigger the tile is drawn `elapsed` seconds into the cue: 0 at its start and end.
    static float Growth(float elapsed);
    bool IsCueing() const { return _elapsed >= 0.0f; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Begin();
    void Apply(float growth);
    void End();

    core::FrameLoop& _loop;
    // Negative: no cue running.
    float _elapsed = -1.0f;
    rx::Subscription _taps;
};

}  // namespace brindle
