#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "runner/player_object.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "track/tile.h"

namespace brindle::testing {

// A fresh data directory and registers per test, the real scenes, fixed frames.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { h.SetUp(); }
    void TearDown() override { h.TearDown(); }

    bool Dead() const { return h.GetPlayer().IsDead().Value(); }
    Tile* SteppingOn() const { return h.GetPlayer().TileSteppingOn().Value(); }

    // Until the runner has left the start tile for a tile of the code.
    void RunOntoTrack() {
        ASSERT_TRUE(h.StepPerfectUntil(
            [&] { return SteppingOn() != nullptr && SteppingOn()->Type != TileType::Start; }, 600));
    }

    // Plays perfectly until `stage` is current; fails the test if the runner falls first.
    void PlayInto(int stage, int maxFrames = 12000) {
        const bool reached =
            h.StepPerfectUntil([&] { return Level::Current().Value() == stage || Dead(); }, maxFrames);
        ASSERT_TRUE(reached) << "stage " << stage << " not reached in " << maxFrames << " frames";
        ASSERT_FALSE(Dead()) << "fell before stage " << stage;
    }

    GameHarness h;
};

}  // namespace brindle::testing
