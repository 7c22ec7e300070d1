#pragma once

namespace brindle::core {

// Holds a loop without vsync to a frame rate. Frames are due on a fixed grid of deadlines rather
// than "one period after this frame ended", so sleeps that wake late (or a sleep that can only
// count whole milliseconds) do not add up to a faster or slower rate: a late frame makes the next
// wait shorter. A loop that falls more than a frame behind starts a new grid instead of racing to
// catch up.
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond);

    // Seconds to wait, at time now (seconds on any steady clock), before the next frame starts;
    // 0 when it is already due. Call once a frame, after the frame's work.
    double WaitBefore(double now);

    double Period() const { return _period; }

private:
    double _period;
    double _deadline = -1.0;
};

// Sleeps until the next frame of pacer is due on the steady clock.
void WaitForNextFrame(FramePacer& pacer);

}  // namespace brindle::core
