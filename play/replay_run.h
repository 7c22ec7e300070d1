#pragma once

#include <cstdint>
#include <optional>

#include "play/autoplay_run.h"
#include "play/headless_game.h"
#include "replay/replay_file.h"

namespace brindle {

// A replay played on a harness that is set up, the way an autoplay run of it was played: from its
// stage's start until the game is over, or until its run frames are used up when it was left alive.
// The report is an autoplay run's; `outcome` is what the replay achieved, to hold against the
// recorded one.
struct ReplayReport {
    AutoplayReport run;
    std::optional<RunOutcome> outcome;
};

ReplayReport PlayReplay(HeadlessGame& harness, const Replay& replay);

// The first difference of two outcomes, for a line that says how a replay went astray; empty when equal.
std::string OutcomeDifference(const RunOutcome& recorded, const RunOutcome& played);

}  // namespace brindle
