#pragma once

#include <cstddef>
#include <vector>

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle {

class PlayerObject;

// Removes every tile 4 s (game time) after the runner stepped on it, so the track vanishes behind
// the runner; the track of a runner that fell or finished stays for the game-over screen.
class TileRemover : public scene::Component {
public:
    static constexpr float RemoveDelay = 4.0f;

    // The runner it serves: required, so a scene cannot leave it out.
    explicit TileRemover(PlayerObject& player) : playerObject(&player) {}

    PlayerObject* const playerObject;

    // Removals still waiting.
    std::size_t PendingCount() const;
    bool IsScheduled(int tileId) const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Schedule(int tileId);
    void CancelAll();

    struct Removal {
        int tileId;
        rx::Subscription timer;
    };

    // Fired timers are pruned before each new one, so the list stays as long as the runner's
    // last four seconds of tiles and a warm list never allocates.
    std::vector<Removal> _tileRemoveTimers;
    bool _stopped = false;
};

}  // namespace brindle
