#pragma once

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>

namespace brindle {

// The touches on the screen as game code reads them during a frame. No engine-side touch state
// exists, so this is the small one the runner needs: the app shell (mouse, fingers, keys) and the
// headless harness both feed it with Press/Release, and the main loop's input phase applies what
// was fed since the last frame. Touches are indexed in the order they began; index 0 is the oldest
// one still down. Main thread only.
class TouchInput {
public:
    static constexpr std::size_t MaxTouches = 10;
    static constexpr std::size_t MaxPendingEvents = 64;

    // `pointer` is the platform's id (0 the mouse, 1 and up fingers). Applied at the next frame.
    // Positions are screen pixels (origin top-left); only the first touch's are kept.
    static void Press(int pointer, glm::vec2 screen = {});
    static void Move(int pointer, glm::vec2 screen);
    static void Release(int pointer, glm::vec2 screen);
    static void Release(int pointer);
    // Taken away (focus lost): it ends like a release, but marked cancelled.
    static void Cancel(int pointer);

    static std::size_t TouchCount();
    // Whether the touch at `index` began in this frame; false for an index beyond TouchCount.
    static bool BeganThisFrame(std::size_t index);

    // The oldest touch as a gesture: where it is and whether it began, ended or was cancelled in
    // this frame. It stays readable for the frame it ended in (Ended or Cancelled), then goes.
    enum class Phase { None, Began, Held, Ended, Cancelled };
    struct FirstTouchState {
        Phase phase = Phase::None;
        glm::vec2 position{0.0f};
    };
    static FirstTouchState FirstTouch();

    // Applies the fed events; the main loop's input phase calls it (hooked on first use).
    static void BeginFrame();
    // No touches and nothing pending. For tests and the harness between runs.
    static void Reset();
};

}  // namespace brindle
