#pragma once

#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "player/tap_judgement.h"

namespace brindle {

// Why the runner fell, in the words the game-over screen uses.
enum class FallReason : int { None = 0, TooEarly, TooLate, MissedJump };

// "Too early", "Too late", "Missed the jump"; empty for none.
const char* FallReasonText(FallReason reason);

struct FallReport {
    FallReason reason = FallReason::None;
    // The tile the fall is marked on: the one the tap was for, else the one the runner left; 0 for none.
    int tileId = 0;

    friend bool operator==(const FallReport&, const FallReport&) = default;
};

// What the runner's taps told the player during the run: the last action tap's judgement, the run of
// perfect taps, and why the runner fell. A register of the game session; the runner's TapTimingJudge
// writes it, the runner's look, the sound, the HUD and the game-over screen read it.
class TapFeedback {
public:
    static rx::ReadOnlyReactiveProperty<TapTiming> LastTap();
    // Perfect taps in a row; an early or late tap ends the run.
    static rx::ReadOnlyReactiveProperty<int> Streak();
    // Every judgement, as the tap is made (the streak already counts it).
    static rx::Observable<TapJudgement> OnJudged();
    // The fall of the run; none while the runner is alive.
    static rx::ReadOnlyReactiveProperty<FallReport> LastFall();
    static const TapJudgement& LastJudgement();

    static void Judged(const TapJudgement& judgement);
    static void Fell(const FallReport& report);
    // A new run: nothing judged, no fall.
    static void Reset();
};

}  // namespace brindle
