/*
 * Checks how Level keeps the next stage, which is stored and which its calls can only raise, and
 * the current stage, which is held in memory and starts from the next one. Level is static, so a
 * test plays a new session by writing next_level, calling Restart and reading the properties
 * again.
 */
#include "state/level.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

using prefs::Store;

class LevelTest : public ::testing::Test {
protected:
    // The _store member is constructed before SetUp and destroyed after TearDown, so both resets
    // run while the temporary store exists.
    void SetUp() override { Level::Reset(); }
    void TearDown() override { Level::Reset(); }

    // As if the game started again with what is on disk now.
    void Restart() {
        // Level forgets its values before the store is reopened, so the next read has to come from
        // what was saved.
        Level::Reset();
        _store.Reopen();
    }

    prefs::testing::TempStore _store;
};

TEST_F(LevelTest, AFreshInstallStartsAtStageZero) {
    EXPECT_EQ(Level::NextLevel().Value(), 0);
    EXPECT_EQ(Level::Current().Value(), 0);
    EXPECT_FALSE(Store().HasKey("next_level"));
}

TEST_F(LevelTest, StartsFromTheStoredNextLevel) {
    struct Case {
        int stored;
        int next;
        int current;
    };
    const std::vector<Case> cases = {
        {37, 37, 37},
        {499, 499, 499},
        // Every stage cleared: the current stage stays a real one.
        {500, 500, 499},
        // Hand-edited files: kept to the stages that exist.
        {-4, 0, 0},
        {100000, 500, 499},
    };
    // One expectation spans the whole loop, since only the last two rows hold a value outside 0 to
    // 500.
    test_support::ExpectLog outOfRange(core::LogLevel::Warning, "is out of range");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store().SetInt("next_level", c.stored);
        Restart();
        EXPECT_EQ(Level::NextLevel().Value(), c.next);
        EXPECT_EQ(Level::Current().Value(), c.current);
        EXPECT_EQ(Store().GetInt("next_level", -1), c.next);
    }
}

TEST_F(LevelTest, NextLevelOnlyRises) {
    struct Case {
        const char* name;
        int start;
        void (*act)();
        int next;
    };
    // A target past 500 is ignored, not clamped: UpdateNextLevel(501) leaves 20 at 20, where
    // clamping would give 500. ClearLevel(n) asks for n + 1, so clearing 9 asks for 10 and changes
    // nothing when NextLevel is already 10.
    const std::vector<Case> cases = {
        {"clearing stage 0", 0, [] { Level::ClearLevel(0); }, 1},
        {"clearing the last stage", 499, [] { Level::ClearLevel(499); }, 500},
        {"past the end", 500, [] { Level::UpdateNextLevel(501); }, 500},
        {"past the end from below", 20, [] { Level::UpdateNextLevel(501); }, 20},
        {"clearing an earlier stage", 10, [] { Level::ClearLevel(3); }, 10},
        {"clearing the stage before NextLevel", 10, [] { Level::ClearLevel(9); }, 10},
        {"skipping ahead", 10, [] { Level::UpdateNextLevel(500); }, 500},
        {"a negative stage", 0, [] { Level::UpdateNextLevel(-1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetInt("next_level", c.start);
        Restart();
        c.act();
        EXPECT_EQ(Level::NextLevel().Value(), c.next);
        // The second restart shows that the stored value matches the one in memory.
        Restart();
        EXPECT_EQ(Level::NextLevel().Value(), c.next);
    }
}

TEST_F(LevelTest, NextLevelIsStoredBeforeListenersHearOfIt) {
    std::vector<int> heard;
    int storedWhenHeard = -1;
    rx::Subscription subscription = Level::NextLevel().Subscribe([&](int next) {
        heard.push_back(next);
        storedWhenHeard = Store().GetInt("next_level", -1);
    });
    // The first call raises 0 to 1 and is heard after the greeting 0; the second asks for 1 again
    // and stays silent. The callback reads the store itself, so a 1 there means the write came
    // first.
    Level::ClearLevel(0);
    Level::ClearLevel(0);
    EXPECT_EQ(heard, (std::vector<int>{0, 1}));
    EXPECT_EQ(storedWhenHeard, 1);
}

TEST_F(LevelTest, SetCurrentLevelNotifiesOnlyChanges) {
    std::vector<int> heard;
    rx::Subscription subscription = Level::Current().Subscribe([&](int level) { heard.push_back(level); });
    Level::SetCurrentLevel(0);
    Level::SetCurrentLevel(4);
    Level::SetCurrentLevel(4);
    EXPECT_EQ(heard, (std::vector<int>{0, 4}));
    // The current stage is not persisted; a restart starts from NextLevel again.
    Restart();
    EXPECT_EQ(Level::Current().Value(), 0);
}

}  // namespace
}  // namespace brindle
