/*
 * Checks the order and filtering of the events GameState emits around a state change. GameState is
 * static and shared between tests, so the fixture resets it on both sides of each one. RecordAll
 * funnels the current-state property and the per-state enter and exit streams into one list of
 * strings, so a test can compare the order of events across separate streams.
 */
#include "state/game_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

using State = GameState::State;

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override { GameState::Reset(); }
    void TearDown() override {
        // The callbacks write to _events through this, so they are dropped before Reset could set
        // them off. Members are destroyed in reverse order, _events before _subscriptions, so a
        // subscription left here would outlive the list it writes to.
        _subscriptions.clear();
        GameState::Reset();
    }

    // Records every stream in one timeline: "exit:1", "state:2", "enter:2".
    void RecordAll() {
        _subscriptions.push_back(GameState::CurrentState().Subscribe(
            [this](State s) { _events.push_back("state:" + std::to_string(int(s))); }));
        for (State s : {State::MainMenu, State::Playing, State::GameOver}) {
            _subscriptions.push_back(GameState::OnStateEnter(s).Subscribe(
                [this](State e) { _events.push_back("enter:" + std::to_string(int(e))); }));
            _subscriptions.push_back(GameState::OnStateExit(s).Subscribe(
                [this](State e) { _events.push_back("exit:" + std::to_string(int(e))); }));
        }
    }

    std::vector<rx::Subscription> _subscriptions;
    std::vector<std::string> _events;
};

TEST_F(GameStateTest, StartsInTheMainMenuWithoutAnEnterEvent) {
    RecordAll();
    EXPECT_EQ(GameState::CurrentState().Value(), State::MainMenu);
    // The property greets a new subscriber with its current value, here 0; the enter and exit
    // streams send no greeting.
    EXPECT_EQ(_events, (std::vector<std::string>{"state:0"}));
}

TEST_F(GameStateTest, SetStateEmitsExitThenChangeThenEnter) {
    struct Case {
        const char* name;
        std::vector<State> path;
        std::vector<std::string> events;  // after the greeting
    };
    const std::vector<Case> cases = {
        {"a run starts", {State::Playing}, {"exit:0", "state:1", "enter:1"}},
        {"the runner falls",
         {State::Playing, State::GameOver},
         {"exit:0", "state:1", "enter:1", "exit:1", "state:2", "enter:2"}},
        // No check for an unchanged state: only the value itself stays silent.
        {"Playing while Playing",
         {State::Playing, State::Playing},
         {"exit:0", "state:1", "enter:1", "exit:1", "enter:1"}},
        {"back to the menu",
         {State::Playing, State::GameOver, State::MainMenu},
         {"exit:0", "state:1", "enter:1", "exit:1", "state:2", "enter:2", "exit:2", "state:0", "enter:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameState::Reset();
        _subscriptions.clear();
        _events.clear();
        RecordAll();
        // Subscribing has just recorded the greeting state:0, which is not part of the path under
        // test.
        _events.clear();
        for (State s : c.path) GameState::SetState(s);
        EXPECT_EQ(_events, c.events);
        EXPECT_EQ(GameState::CurrentState().Value(), c.path.back());
    }
}

TEST_F(GameStateTest, EnterAndExitStreamsFilterByState) {
    int playingEntered = 0;
    int gameOverExited = 0;
    rx::Subscription enter =
        GameState::OnStateEnter(State::Playing).Subscribe([&](State) { ++playingEntered; });
    rx::Subscription exit =
        GameState::OnStateExit(State::GameOver).Subscribe([&](State) { ++gameOverExited; });
    // From MainMenu this call touches neither counter. The next one leaves GameOver and enters
    // Playing, giving 1 and 1; the last enters Playing again, giving 2 entries and still 1 exit.
    GameState::SetState(State::GameOver);
    GameState::SetState(State::Playing);
    GameState::SetState(State::Playing);
    EXPECT_EQ(playingEntered, 2);
    EXPECT_EQ(gameOverExited, 1);
}

}  // namespace
}  // namespace brindle
