// Gamepads through SDL's virtual joystick: plugged in and out while the game runs, its buttons and
// stick read through the same event translation as a real pad's.
#include "engine/platform/sdl/gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brindle::platform {
namespace {

// Gives each test a Gamepads and one virtual pad, which the test plugs in itself. A test changes
// the pad's state and then pumps, so the keys it gets back are those caused since the last pump.
class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override { pads = std::make_unique<Gamepads>(); }
    void TearDown() override {
        // The pad goes first, so it is no longer attached when Gamepads ends. The first test has
        // unplugged it already, so a second Unplug must do no harm.
        pad.Unplug();
        pads.reset();
    }

    // Pumps SDL and returns the keys the pads pressed meanwhile.
    std::vector<Key> Pump() {
        std::vector<Key> keys;
        SDL_Event event;
        InputEvent out;
        SDL_PumpEvents();
        // The same out serves the whole loop; its key counts only where Translate accepts the
        // event.
        while (SDL_PollEvent(&event) != 0)
            if (pads->Translate(event, out)) keys.push_back(out.key);
        return keys;
    }

    // The pump lets pads see the new device and open it. Its keys are dropped, so a test starts
    // with an empty queue.
    bool PlugIn() {
        if (!pad.Plug()) return false;
        (void)Pump();
        return true;
    }

    // Keys from press and release go into one list, so a release that gave a key would show: A
    // must yield {Enter}, not {Enter, Enter}.
    std::vector<Key> Tap(int button) {
        EXPECT_TRUE(pad.SetButton(button, true));
        std::vector<Key> keys = Pump();
        EXPECT_TRUE(pad.SetButton(button, false));
        for (Key key : Pump()) keys.push_back(key);
        return keys;
    }

    // The axis keeps its value until the next call, so each result depends on the calls before it.
    std::vector<Key> Stick(int axis, Sint16 value) {
        EXPECT_TRUE(pad.SetAxis(axis, value));
        return Pump();
    }

    std::unique_ptr<Gamepads> pads;
    VirtualGamepad pad;
};

TEST_F(GamepadsTest, APadPluggedInWhileRunningPressesTheGamesKeysUntilUnplugged) {
    ASSERT_TRUE(PlugIn()) << SDL_GetError();
    ASSERT_EQ(pads->OpenCount(), 1u);

    // Y comes through as Key::Other, a press without a direction or command, while the guide
    // button gives no key at all.
    const struct {
        int button;
        std::vector<Key> keys;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, {Key::Enter}},
        {SDL_CONTROLLER_BUTTON_B, {Key::Escape}},
        {SDL_CONTROLLER_BUTTON_START, {Key::Pause}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::Up}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::Down}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::Left}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::Right}},
        {SDL_CONTROLLER_BUTTON_Y, {Key::Other}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
    };
    for (const auto& b : buttons) EXPECT_EQ(Tap(b.button), b.keys) << "button " << b.button;

    // The removal reaches pads as an event too, so the count is checked only after another pump.
    pad.Unplug();
    (void)Pump();
    EXPECT_EQ(pads->OpenCount(), 0u);
}

TEST_F(GamepadsTest, HoldingTheStickIsOneStepUntilItComesBackToTheMiddle) {
    ASSERT_TRUE(PlugIn()) << SDL_GetError();
    // The moves build on each other and must keep this order. From rest 12000 is no push but 30000
    // is; 20000 and 10000 leave the step held, so the next 30000 gives nothing, and only the 0
    // readies the stick again.
    const struct {
        const char* name;
        int axis;
        Sint16 value;
        std::vector<Key> keys;
    } moves[] = {
        {"a nudge within the zone", SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},
        {"pushed right", SDL_CONTROLLER_AXIS_LEFTX, 30000, {Key::Right}},
        {"held right, wobbling", SDL_CONTROLLER_AXIS_LEFTX, 20000, {}},
        {"eased off, still out of the middle", SDL_CONTROLLER_AXIS_LEFTX, 10000, {}},
        {"pushed again after easing off only", SDL_CONTROLLER_AXIS_LEFTX, 30000, {}},
        {"back in the middle", SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
        {"flicked left", SDL_CONTROLLER_AXIS_LEFTX, -32768, {Key::Left}},
        {"released", SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
        {"pushed up (SDL's y grows down)", SDL_CONTROLLER_AXIS_LEFTY, -30000, {Key::Up}},
        {"released up", SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
        {"pushed down", SDL_CONTROLLER_AXIS_LEFTY, 30000, {Key::Down}},
        {"the right stick moves no focus", SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
    };
    for (const auto& m : moves) EXPECT_EQ(Stick(m.axis, m.value), m.keys) << m.name;
}

TEST(GamepadsEvents, PressesOfAPadNeverOpenedAreIgnored) {
    Gamepads pads;
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    // No pad with this id was opened. On an open pad the A button would give Enter, so the press
    // can only be refused for its id.
    event.cbutton.which = 4242;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    InputEvent out;
    EXPECT_FALSE(pads.Translate(event, out));
    event.type = SDL_CONTROLLERBUTTONUP;
    EXPECT_FALSE(pads.Translate(event, out));
}

}  // namespace
}  // namespace brindle::platform
