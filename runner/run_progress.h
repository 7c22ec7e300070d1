#pragma once

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"

namespace brindle {

class PlayerObject;
class Tile;

// How far the try on the current stage has got. `progress` is the percent of the stage's tiles behind
// the runner (0 on its start tile, 100 on its end tile).
struct RunProgressReport {
    int stage = -1;
    int attempt = 0;
    int progress = 0;
    int best = 0;          // the best try on the stage, this one counted
    bool newBest = false;  // this try went further than every earlier one

    friend bool operator==(const RunProgressReport&, const RunProgressReport&) = default;
};

// The register behind the in-run progress bar and the game-over lines; the runner's
// RunProgressTracker writes it.
class RunProgress {
public:
    // Live during the run; at the fall it holds the fall's figures until the next run.
    static rx::ReadOnlyReactiveProperty<RunProgressReport> Current();
    // The fall's figures, from the moment the runner falls until the next run begins.
    static rx::ReadOnlyReactiveProperty<bool> Fallen();

    static void Set(const RunProgressReport& report);
    static void SetFallen(bool fallen);

    // The percent of `level`'s track behind a runner on the tile of order `order`.
    static int PercentAt(int level, int order);
};

// On the runner: counts an attempt each time a stage becomes the current one in a run, follows the
// tile under the runner through the stage, and at the fall keeps the try's figures and its best.
class RunProgressTracker : public scene::Component {
public:
    // Set in the scene.
    PlayerObject* playerObject = nullptr;

protected:
    void Start() override;

private:
    void BeginStage(int stage);
    void OnTile(const Tile* tile);
    void OnDeath();

    RunProgressReport _report;
};

}  // namespace brindle
