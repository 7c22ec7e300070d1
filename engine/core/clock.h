#pragma once

#include <cstdint>

namespace brindle::core {

// Which clock a timer or routine follows: game time stops when the time scale is 0, real time never.
enum class TimeDomain { Game, Real };

// Game time (scaled) and real time, advanced once per frame by the frame loop.
class Clock {
public:
    // A negative or non-finite delta counts as 0, so a bad platform reading never runs time back.
    void Advance(float realDeltaSeconds);

    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double Time() const { return _time; }
    double RealTime() const { return _realTime; }
    // Current time of a domain, as timers and routines see it.
    double Now(TimeDomain domain) const { return domain == TimeDomain::Game ? _time : _realTime; }
    float Delta(TimeDomain domain) const {
        return domain == TimeDomain::Game ? _deltaTime : _unscaledDeltaTime;
    }

    float TimeScale() const { return _timeScale; }
    // Takes effect from the next Advance. Negative or non-finite scales count as 0.
    void SetTimeScale(float scale);

    // A second factor on game time, for a game slowed as a whole: game time runs at rate x time
    // scale. Kept apart from the time scale, which stops and restarts time (0 and back), so stopping
    // never forgets the rate. Takes effect from the next Advance; outside (0, 1] it counts as 1.
    float Rate() const { return _rate; }
    void SetRate(float rate);

    // Frames advanced so far; the first frame is 1.
    std::int64_t FrameCount() const { return _frameCount; }

    void Reset() { *this = Clock(); }

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _realTime = 0.0;
    float _timeScale = 1.0f;
    float _rate = 1.0f;
    std::int64_t _frameCount = 0;
};

}  // namespace brindle::core
