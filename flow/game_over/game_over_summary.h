#pragma once

#include <string>

#include "engine/scene/component.h"
#include "runner/run_progress.h"
#include "runner/tap_feedback.h"

namespace brindle::canvas {
class Text;
}

namespace brindle {

// The game-over screen's account of the try: what went wrong ("Too late"), the attempt on the stage,
// how far this try got and the best so far, or "New best!" when this one beat it. Filled at the fall.
class GameOverSummary : public scene::Component {
public:
    // Set in the scene; any may be left out.
    canvas::Text* reasonText = nullptr;
    canvas::Text* attemptText = nullptr;
    canvas::Text* progressText = nullptr;
    canvas::Text* bestText = nullptr;

    static std::string AttemptLine(const RunProgressReport& report);
    static std::string ProgressLine(const RunProgressReport& report);
    static std::string BestLine(const RunProgressReport& report);

protected:
    void Start() override;

private:
    void Refresh();
};

}  // namespace brindle
