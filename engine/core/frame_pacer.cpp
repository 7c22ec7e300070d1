/*
 * Paces a loop by moving a deadline one period per call and sleeping for whatever is left until
 * it.
 */
#include "engine/core/frame_pacer.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace brindle::core {

FramePacer::FramePacer(double framesPerSecond)
    : _period(std::isfinite(framesPerSecond) && framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 1.0 / 60.0) {}

double FramePacer::WaitBefore(double now) {
    // A negative deadline means no grid yet; the first call starts one at now and so waits a full
    // period.
    if (_deadline < 0.0) _deadline = now;
    _deadline += _period;
    const double left = _deadline - now;
    // With a period of 0.1 and a deadline of 1.0, a call at 1.15 returns 0 but keeps the grid
    // (next 1.2); one at 1.25 restarts it there.
    if (left < -_period) {
        // Far behind (a stall, a debugger, a slow frame): drop the missed frames.
        _deadline = now;
        return 0.0;
    }
    return left > 0.0 ? left : 0.0;
}

void WaitForNextFrame(FramePacer& pacer) {
    using Clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    const double wait = pacer.WaitBefore(now);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace brindle::core
