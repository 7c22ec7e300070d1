#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/sound_manager.h"
#include "state/game_state.h"
#include "tests/runner/runner_fixture.h"
#include "world/item_interactor.h"

namespace brindle::testing {
namespace {

// The real game-play scene with its sound components, heard through the audio system's listener.
class RunSoundsTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        audio::AudioSystem::Main().SetPlayListener([this](const audio::PlayEvent& e) {
            heard.push_back(e.clip.Name());
            if (e.muted) mutedCount++;
        });
    }
    void TearDown() override {
        audio::AudioSystem::Main().SetPlayListener(nullptr);
        RunnerTest::TearDown();
    }

    // The sounds heard so far, the music and clicks left out.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const std::string& name : heard)
            if (name.rfind("music", 0) != 0 && name != "click") out.push_back(name);
        return out;
    }
    std::vector<std::string> Only(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const std::string& name : heard)
            if (std::find(names.begin(), names.end(), name) != names.end()) out.push_back(name);
        return out;
    }
    std::size_t CountOf(const char* name) const {
        return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), name));
    }

    std::vector<std::string> heard;
    int mutedCount = 0;
};

TEST_F(RunSoundsTest, ACompleteRunPlaysTheStarsInOrderAndThenThePerfectChime) {
    h.LoadRun(0);
    PlayInto(1);
    EXPECT_EQ(Only({"star1", "star2", "star3", "clear", "clear_perfect"}),
              (std::vector<std::string>{"star1", "star2", "star3", "clear_perfect"}));
    // The next stage counts its stars from the first again.
    heard.clear();
    PlayInto(2);
    const auto stars = Only({"star1", "star2", "star3", "clear", "clear_perfect"});
    ASSERT_FALSE(stars.empty());
    EXPECT_EQ(stars.front(), "star1");
}

TEST_F(RunSoundsTest, AClearWithoutEveryStarPlaysThePlainChime) {
    h.LoadRun(0);
    // No pickups at all this stage: the runner's item contacts are off.
    h.Runner().Object().GetComponent<ItemInteractor>()->SetEnabled(false);
    PlayInto(1);
    EXPECT_EQ(Only({"star1", "star2", "star3", "clear", "clear_perfect", "gem"}),
              std::vector<std::string>{"clear"});
}

TEST_F(RunSoundsTest, LandingsFollowJumpsButTheStartIsNoLanding) {
    h.LoadRun(2);  // the first stage with gaps to jump
    h.Step(30);
    EXPECT_EQ(CountOf("land"), 0u) << "the runner standing at the start is not a landing";
    PlayInto(3);
    const auto moves = Only({"jump", "land"});
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves.front(), "jump");
    // Every jump lands before the next one starts.
    for (std::size_t i = 0; i + 1 < moves.size(); i += 2) {
        EXPECT_EQ(moves[i], "jump") << i;
        EXPECT_EQ(moves[i + 1], "land") << i;
    }
    EXPECT_GT(CountOf("turn"), 0u);
}

TEST_F(RunSoundsTest, AFallPlaysOnceAndTheNextRunsStarsStartAgain) {
    h.LoadRun(4);  // past the tutorial stages, which wait for every tap
    ASSERT_TRUE(h.StepPerfectUntil([&] { return CountOf("star1") == 1; }, 3000));
    // Off the track sideways: the death rules make it fall.
    h.NudgeRunner({3.0f, 0.0f});
    ASSERT_TRUE(h.StepUntil([&] { return Dead(); }, 120));
    h.Step(60);
    EXPECT_EQ(CountOf("fall"), 1u);
    EXPECT_EQ(GameState::CurrentState().Value(), GameState::State::GameOver);

    heard.clear();
    h.LoadRun(4);
    ASSERT_TRUE(h.StepPerfectUntil([&] { return !Only({"star1", "star2", "star3"}).empty(); }, 3000));
    EXPECT_EQ(Only({"star1", "star2", "star3"}).front(), "star1");
}

TEST_F(RunSoundsTest, WithSoundOffEverythingStillStartsButMuted) {
    SoundManager::SetSound(false);
    h.LoadRun(0);
    PlayInto(1);
    ASSERT_FALSE(Effects().empty());
    EXPECT_EQ(mutedCount, static_cast<int>(heard.size()));
    SoundManager::SetSound(true);
}

}  // namespace
}  // namespace brindle::testing
