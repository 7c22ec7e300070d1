/*
 * Checks what makes each kind of secret gem count as collected, by playing short scripted scenes
 * against it. A table pairs a gem factory with a script and the expected outcome; one
 * parameterised test arms the gem for a frame, switches to play, runs the script and reads
 * HasCollected. Separate tests preload the store or restart the fixture, to show which counters
 * outlive the program and how they behave at the int limit. A second table feeds touches frame by
 * frame to the swipe gem. Times are counted in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ads/ads_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/prefs/preference_store.h"
#include "flow/level_flow/game_starter.h"
#include "gems/fall_gems.h"
#include "gems/foxeyeolite.h"
#include "gems/service_gems.h"
#include "gems/stage_gems.h"
#include "gems/turtle_gems.h"
#include "player/player.h"
#include "presentation/audio/sound_manager.h"
#include "runner/tile_step_controller.h"
#include "runner/touch_input.h"
#include "services/platform/credits_button.h"
#include "state/game_speed_setting.h"
#include "state/run_speed.h"
#include "tests/gems/gem_fixture.h"

namespace brindle {
namespace {

using State = GameState::State;
using testing::RunFrames;

// A tileId of 0 means the runner dies without having stepped on a tile. The tile is a local that
// lives until after Die, so the runner's last tile is still valid when the fall is reported.
void FallAt(int tileId) {
    Player runner;
    Tile tile;
    tile.Id = tileId;
    if (tileId != 0) runner.StepOnTile(&tile);
    runner.Die();
}
void Fall() {
    // An id that none of the tile-bound gems in the table waits for, so this fall counts as a fall
    // and nothing more.
    FallAt(5123);
}
// Stars are recorded before the clear is reported, because a gem that asks for a clear without
// stars has to see them by then. The current stage then moves on by one: ClearStage(49, 1) ends on
// stage 50.
void ClearStage(int stage, int stars = 0) {
    for (int i = 0; i < stars; ++i) LevelProgressManager::CollectStar(stage, i);
    LevelProgressManager::HandleLevelClear(stage);
    Level::ClearLevel(stage);
    Level::SetCurrentLevel(stage + 1);
}
// Raises the start event alone; no level is loaded, so a script can call it many times within one
// frame.
void TurtleStart(int stage = 3) {
    GameStarter::OnStartLevelWithTurtle.Invoke(stage);
}

// Both steps are stored as functions because the table is built before any fixture exists; add
// runs once the case has its own scene and store.
struct ConditionCase {
    const char* name;
    std::function<SecretGem&(testing::GemFixture&)> add;
    std::function<void()> play;
    bool collected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}

class GemConditions : public ::testing::TestWithParam<ConditionCase> {
protected:
    testing::GemFixture gems;
};

// Returns a factory, not a gem. The gem is created when a test calls the result with its fixture,
// and it belongs to that fixture's scene.
template <typename T>
std::function<SecretGem&(testing::GemFixture&)> Add() {
    return [](testing::GemFixture& f) -> SecretGem& { return f.AddGem<T>(); };
}
std::function<SecretGem&(testing::GemFixture&)> StageClear(int level) {
    return [level](testing::GemFixture& f) -> SecretGem& {
        auto& gem = f.Root().AddChild("Gem").AddComponent<StageClearSecretGem>();
        // Set before the first frame runs, so the gem already has its stage when it arms.
        gem.levelToClear = level;
        return gem;
    };
}

// The frame before play lets the gem arm; events raised earlier could go unheard. The two frames
// after the script add to its own waiting time, which matters for the cases that test a duration.
TEST_P(GemConditions, CollectExactlyWhenTheirConditionHolds) {
    const ConditionCase& c = GetParam();
    SecretGem& gem = c.add(gems);
    (void)gems.Manager();
    RunFrames(1);
    GameState::SetState(State::Playing);
    c.play();
    RunFrames(2);
    EXPECT_EQ(gem.HasCollected().Value(), c.collected);
}

const ConditionCase Cases[] = {
    {"HeartOfGoldAt41042", Add<HeartOfGold>(), [] { FallAt(41042); }, true},
    {"HeartOfGoldNotElsewhere", Add<HeartOfGold>(),
     [] {
         // One id next to 41042 and one with the same digits in another order, to show that the
         // match is exact.
         FallAt(41043);
         FallAt(42041);
     },
     false},
    {"HeartOfGoldNotWithoutATile", Add<HeartOfGold>(), [] { FallAt(0); }, false},
    {"SevenCitrineAt76007", Add<SevenCitrine>(), [] { FallAt(76007); }, true},
    {"SevenCitrineNotWithoutATile", Add<SevenCitrine>(), [] { FallAt(0); }, false},
    {"HopeDiamondTenFallsWithRestarts", Add<HopeDiamond>(),
     [] {
         for (int i = 0; i < 10; ++i) {
             Level::SetCurrentLevel(5);  // a restart of the same stage changes nothing
             Fall();
         }
     },
     true},
    {"HopeDiamondNineFalls", Add<HopeDiamond>(),
     [] {
         for (int i = 0; i < 9; ++i) Fall();
     },
     false},
    {"HopeDiamondResetByAClear", Add<HopeDiamond>(),
     [] {
         // Nine falls, a clear and one more fall make ten in all. The gem stays hidden because the
         // clear puts the count back to zero and leaves it at 1.
         Level::SetCurrentLevel(5);
         for (int i = 0; i < 9; ++i) Fall();
         ClearStage(5, 1);
         Fall();
     },
     false},
    {"LepusLazuliRabbitWhileTurtle", Add<LepusLazuli>(), [] { Player::OnTurtleRabbit.Invoke(); }, true},
    // A slowed game earns nothing the turtle earns.
    {"LepusLazuliNotInASlowedRun", Add<LepusLazuli>(),
     [] {
         RunSpeed::Set(70);
         Player::OnTurtleRabbit.Invoke();
     },
     false},
    {"ShortCutQuartzSkipThenClear", Add<ShortCutQuartz>(),
     [] {
         TileStepController::OnSkipTile.Invoke();
         ClearStage(7, 1);
     },
     true},
    {"ShortCutQuartzSkipFallClear", Add<ShortCutQuartz>(),
     [] {
         // The fall between the skip and the clear cancels the skip, so the same clear that
         // succeeds in the case above earns nothing.
         TileStepController::OnSkipTile.Invoke();
         Fall();
         ClearStage(7, 1);
     },
     false},
    {"ShortCutQuartzClearWithoutSkip", Add<ShortCutQuartz>(), [] { ClearStage(7, 1); }, false},
    {"VoidStoneClearWithoutStars", Add<VoidStone>(), [] { ClearStage(2, 0); }, true},
    {"VoidStoneNotWithAStar", Add<VoidStone>(), [] { ClearStage(2, 1); }, false},
    {"StageClear50ByClearing49", StageClear(50), [] { ClearStage(49, 1); }, true},
    {"StageClear50NotByClearing48", StageClear(50), [] { ClearStage(48, 1); }, false},
    {"SilverOracleBoneOneSecondAfterATurtleStart", Add<SilverOracleBone>(),
     [] {
         TurtleStart();
         // With the two frames the test adds, 63 frames pass, just over a second.
         RunFrames(61);
     },
     true},
    {"SilverOracleBoneNotWithinTheSecond", Add<SilverOracleBone>(),
     [] {
         TurtleStart();
         // 55 frames plus the test's two make 57, still short of the 60 in a second.
         RunFrames(55);
     },
     false},
    {"GoldenOracleBoneTwelveStartsAndASecond", Add<GoldenOracleBone>(),
     [] {
         // All twelve starts fall in one frame: the gem counts starts and needs no time between
         // them, just the second after the last.
         for (int i = 0; i < 12; ++i) TurtleStart();
         RunFrames(61);
     },
     true},
    {"GoldenOracleBoneNotWithinTheSecond", Add<GoldenOracleBone>(),
     [] {
         for (int i = 0; i < 12; ++i) TurtleStart();
         RunFrames(50);
     },
     false},
    {"SilverOracleBoneNotAtAReducedSpeed", Add<SilverOracleBone>(),
     [] {
         // The speed is lowered before the start event, so the run is already a slowed one when it
         // begins.
         GameSpeedSetting::SetPercent(70);
         TurtleStart();
         RunFrames(61);
     },
     false},
    {"GoldenOracleBoneNotAtAReducedSpeed", Add<GoldenOracleBone>(),
     [] {
         GameSpeedSetting::SetPercent(85);
         for (int i = 0; i < 12; ++i) TurtleStart();
         RunFrames(61);
     },
     false},
    {"GoldenOracleBoneElevenStarts", Add<GoldenOracleBone>(),
     [] {
         for (int i = 0; i < 11; ++i) TurtleStart();
         // Two full seconds pass, so it is the missing twelfth start and not the time that keeps
         // the gem hidden.
         RunFrames(120);
     },
     false},
    {"BlueButton28Rewards", Add<BlueButton>(),
     [] {
         for (int i = 0; i < 28; ++i) AdsManager::OnWatchAds.Invoke();
     },
     true},
    {"MutestoneClearWithSoundOff", Add<Mutestone>(),
     [] {
         ClearStage(3, 1);  // sound on: nothing
         // The setting is static, but the fixture resets SoundManager on the way out, so the next
         // case starts with its sound unaffected.
         SoundManager::SetSound(false);
         ClearStage(4, 1);
     },
     true},
    {"MutestoneNotWithSoundOn", Add<Mutestone>(), [] { ClearStage(3, 1); }, false},
    {"PelagoCrystalAtTheCreditsClose", Add<PelagoCrystal>(), [] { CreditsButton::OnCloseCredits.Invoke(); },
     true},
    {"BlueButton27Rewards", Add<BlueButton>(),
     [] {
         for (int i = 0; i < 27; ++i) AdsManager::OnWatchAds.Invoke();
     },
     false},
};

// The case names become part of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Each, GemConditions, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ConditionCase>& p) { return p.param.name; });

// Counters and reached stages that are already stored decide on the gem's first frame.
TEST(GemStoredConditions, StoredStateCollectsOnTheFirstFrameOrAfterTheNextReward) {
    {
        // Each block has its own fixture, and the first must be gone before the second is made,
        // because both reset the same static registers.
        testing::GemFixture gems;
        // Stage 60 is beyond the 50 the gem asks for, so it is collected without any clear being
        // played. The flag's key ends in the stage number, which keeps gems for different stages
        // apart.
        prefs::Store().SetInt(Level::NextLevelKey, 60);
        auto& gem = gems.Root().AddChild("Gem").AddComponent<StageClearSecretGem>();
        gem.levelToClear = 50;
        (void)gems.Manager();
        RunFrames(1);
        EXPECT_TRUE(gem.HasCollected().Value());
        EXPECT_EQ(prefs::Store().GetInt("stage_clear_secret_gem50"), 1);
    }
    {
        testing::GemFixture gems;
        prefs::Store().SetInt("secret_gem_blue_button_counter", 27);
        auto& gem = gems.AddGem<BlueButton>();
        (void)gems.Manager();
        RunFrames(1);
        EXPECT_FALSE(gem.HasCollected().Value());
        // The 28th reward collects within the call itself, as no frame runs before the check.
        AdsManager::OnWatchAds.Invoke();
        EXPECT_TRUE(gem.HasCollected().Value());
    }
}

// Counters the gems keep: one already at INT_MAX stays there (and its gem is found, as the count passed
// the mark long ago), never wrapping to a negative count.
TEST(GemStoredConditions, CountersAtTheirLimitStayThere) {
    // Adding 1 to this value would be signed overflow, which is undefined in C++, so a counter has
    // to check before it increments.
    constexpr int Max = std::numeric_limits<int>::max();
    {
        testing::GemFixture gems;
        prefs::Store().SetInt("secret_gem_blue_button_counter", Max);
        auto& gem = gems.AddGem<BlueButton>();
        (void)gems.Manager();
        RunFrames(1);
        AdsManager::OnWatchAds.Invoke();
        EXPECT_EQ(prefs::Store().GetInt("secret_gem_blue_button_counter"), Max);
        EXPECT_TRUE(gem.HasCollected().Value());
    }
    {
        testing::GemFixture gems;
        prefs::Store().SetInt("secret_gem_golden_oracle_count", Max);
        (void)gems.AddGem<GoldenOracleBone>();
        (void)gems.Manager();
        RunFrames(1);
        TurtleStart();
        EXPECT_EQ(prefs::Store().GetInt("secret_gem_golden_oracle_count"), Max);
    }
}

// The count of 12 is stored, but the waiting time is not. After the restart the second begins
// afresh: 55 frames are too few, 65 are enough. Had the earlier 30 been kept, 55 more would have
// passed the mark.
TEST(GemStoredConditions, TheTwelfthTurtleStartCollectsAfterARestartWithinItsSecond) {
    testing::GemFixture gems;
    (void)gems.AddGem<GoldenOracleBone>();
    (void)gems.Manager();
    RunFrames(1);
    for (int i = 0; i < 12; ++i) TurtleStart();
    RunFrames(30);
    gems.Restart();  // killed half a second in

    EXPECT_EQ(prefs::Store().GetInt("secret_gem_golden_oracle_count"), 12);
    // Restart unloaded the old gem along with its scene, so a new one must be added before the
    // manager.
    auto& again = gems.AddGem<GoldenOracleBone>();
    (void)gems.Manager();
    RunFrames(55);
    EXPECT_FALSE(again.HasCollected().Value());
    RunFrames(10);
    EXPECT_TRUE(again.HasCollected().Value());
}

// Nine falls before the restart and one after would make ten if the count were stored. It lives in
// memory, so the new gem has seen a single fall.
TEST(GemStoredConditions, HopeDiamondForgetsItsFallsWithTheProgram) {
    testing::GemFixture gems;
    (void)gems.AddGem<HopeDiamond>();
    (void)gems.Manager();
    RunFrames(1);
    for (int i = 0; i < 9; ++i) Fall();
    gems.Restart();
    auto& again = gems.AddGem<HopeDiamond>();
    (void)gems.Manager();
    RunFrames(1);
    Fall();
    EXPECT_FALSE(again.HasCollected().Value());
}

// Swipes, fed as the window feeds the first touch. Positions in screen widths of a 960 px screen.
struct SwipeCase {
    const char* name;
    glm::vec2 from;
    glm::vec2 to;
    int frames;  // from the frame the touch began to the frame it ended
    bool cancelled;
    bool collected;
};

class Swipes : public ::testing::TestWithParam<SwipeCase> {
protected:
    void SetUp() override {
        // Both axes are scaled by the 960 px width, not by the height: a y of 0.3 is 288 px on
        // this 600 px high screen.
        canvas::Canvas::SetScreenSize({960.0f, 600.0f});
        TouchInput::Reset();
    }
    void TearDown() override { TouchInput::Reset(); }
    testing::GemFixture gems;
};

// One frame follows the press and one follows each of the frames - 1 moves, so the release comes
// exactly c.frames frames after the touch began; 30 of them are half a second.
TEST_P(Swipes, CountOnlyWhenQuickLongAndSideways) {
    const SwipeCase& c = GetParam();
    auto& gem = gems.AddGem<Foxeyeolite>();
    (void)gems.Manager();
    RunFrames(1);
    GameState::SetState(State::Playing);
    constexpr int Pointer = 0;
    TouchInput::Press(Pointer, c.from * 960.0f);
    RunFrames(1);
    for (int i = 1; i < c.frames; ++i) {
        // Stops short of the end point: with 10 frames t runs from 0.1 to 0.9, and the release
        // brings the last position.
        const float t = static_cast<float>(i) / static_cast<float>(c.frames);
        TouchInput::Move(Pointer, (c.from + (c.to - c.from) * t) * 960.0f);
        RunFrames(1);
    }
    if (c.cancelled) {
        // Moves the full distance first, so that the cancel is the sole difference from a swipe
        // that counts.
        TouchInput::Move(Pointer, c.to * 960.0f);
        TouchInput::Cancel(Pointer);
    } else {
        TouchInput::Release(Pointer, c.to * 960.0f);
    }
    RunFrames(2);
    EXPECT_EQ(gem.HasCollected().Value(), c.collected);
}

const SwipeCase SwipeCases[] = {
    {"RightInHalfASecond", {0.3f, 0.3f}, {0.6f, 0.3f}, 30, false, true},
    {"LeftQuick", {0.6f, 0.3f}, {0.4f, 0.32f}, 10, false, true},
    {"LongerThanHalfASecond", {0.3f, 0.3f}, {0.6f, 0.3f}, 31, false, false},
    {"TooShort", {0.3f, 0.3f}, {0.45f, 0.3f}, 10, false, false},
    {"Diagonal", {0.3f, 0.1f}, {0.5f, 0.3f}, 10, false, false},
    {"Upwards", {0.5f, 0.5f}, {0.52f, 0.2f}, 10, false, false},
    {"Cancelled", {0.3f, 0.3f}, {0.6f, 0.3f}, 10, true, false},
};

INSTANTIATE_TEST_SUITE_P(Each, Swipes, ::testing::ValuesIn(SwipeCases),
                         [](const ::testing::TestParamInfo<SwipeCase>& p) { return p.param.name; });

TEST_F(Swipes, DoNotCountOutsidePlay) {
    auto& gem = gems.AddGem<Foxeyeolite>();
    (void)gems.Manager();
    RunFrames(1);
    TouchInput::Press(0, {200.0f, 200.0f});
    RunFrames(5);
    TouchInput::Release(0, {600.0f, 200.0f});
    RunFrames(2);
    EXPECT_FALSE(gem.HasCollected().Value());
}

}  // namespace
}  // namespace brindle
