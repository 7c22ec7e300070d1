/*
 * Checks that a Spinner turns its object about z while the game is playing, holds its angle during
 * game over and resumes from that angle, in frames of 1/60 s.
 */
#include "presentation/world/spinner.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "state/game_state.h"
#include "tests/presentation/presentation_loop.h"

namespace brindle {
namespace {

class SpinnerTest : public ::testing::Test, protected testing::PresentationLoop {
protected:
    SpinnerTest() : testing::PresentationLoop("World") {
        core::MainLoop().Reset();
        GameState::Reset();
        scene::GameObject& star = scene.CreateObject("Star");
        // Kept inactive until tweens and secondsPerTurn are set, so the spin starts with them.
        star.SetActive(false);
        spinner = &star.AddComponent<Spinner>();
        spinner->tweens = &tweens;
        spinner->secondsPerTurn = 4.0f;
        star.SetActive(true);
    }
    ~SpinnerTest() override {
        GameState::Reset();
        core::MainLoop().Reset();
    }

    float Angle() const { return spinner->GetTransform().LocalEulerAngles().z; }

    Spinner* spinner = nullptr;
};

TEST_F(SpinnerTest, StandsStillWhileTheGameIsOverAndTurnsOnFromThereAfter) {
    GameState::SetState(GameState::State::Playing);
    Frames(30);  // half a second: an eighth of a turn
    EXPECT_NEAR(Angle(), 45.0f, 1.0f);

    GameState::SetState(GameState::State::GameOver);
    const float atFall = Angle();
    Frames(60);
    EXPECT_FLOAT_EQ(Angle(), atFall);

    GameState::SetState(GameState::State::Playing);
    Frames(30);
    // Another half second at 4 s a turn adds 45 degrees; a spin restarted from zero would stand
    // near 45, not 90.
    EXPECT_NEAR(Angle(), atFall + 45.0f, 1.0f);
}

}  // namespace
}  // namespace brindle
