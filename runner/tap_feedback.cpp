/*
 * Holds the latest tap judgement, the streak of perfect taps and the last fall in the game
 * session. Judged updates the stored judgement and the streak before it notifies about the tap, so
 * listeners see matching values. Reset returns everything to its initial state and sends no
 * judgement.
 */
#include "runner/tap_feedback.h"

#include "engine/rx/subject.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Registers {
    rx::ReactiveProperty<TapTiming> lastTap{TapTiming::None};
    rx::ReactiveProperty<int> streak{0};
    rx::ReactiveProperty<FallReport> lastFall{FallReport{}};
    rx::Subject<TapJudgement> judged;
    TapJudgement last;
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

// None and values outside the enum both end at the empty text, so the result is never null.
const char* FallReasonText(FallReason reason) {
    switch (reason) {
        case FallReason::TooEarly:
            return "Too early";
        case FallReason::TooLate:
            return "Too late";
        case FallReason::MissedJump:
            return "Missed the jump";
        case FallReason::None:
            break;
    }
    return "";
}

rx::ReadOnlyReactiveProperty<TapTiming> TapFeedback::LastTap() {
    return Instance().lastTap.AsReadOnly();
}

rx::ReadOnlyReactiveProperty<int> TapFeedback::Streak() {
    return Instance().streak.AsReadOnly();
}

rx::Observable<TapJudgement> TapFeedback::OnJudged() {
    return Instance().judged.AsObservable();
}

rx::ReadOnlyReactiveProperty<FallReport> TapFeedback::LastFall() {
    return Instance().lastFall.AsReadOnly();
}

const TapJudgement& TapFeedback::LastJudgement() {
    return Instance().last;
}

void TapFeedback::Judged(const TapJudgement& judgement) {
    Registers& r = Instance();
    r.last = judgement;
    // Two perfect taps give 1 and 2, a late one then gives 0, and the next perfect tap starts
    // again at 1.
    r.streak.SetValue(judgement.timing == TapTiming::Perfect ? r.streak.Value() + 1 : 0);
    // Every tap is news, also a second perfect one in a row.
    r.lastTap.SetValueAndForceNotify(judgement.timing);
    r.judged.OnNext(judgement);
}

void TapFeedback::Fell(const FallReport& report) {
    Instance().lastFall.SetValue(report);
}

// LastJudgement() returns a reference into the register, so a reference kept from earlier also
// reads as unjudged after this.
void TapFeedback::Reset() {
    Registers& r = Instance();
    r.last = TapJudgement{};
    r.streak.SetValue(0);
    r.lastTap.SetValue(TapTiming::None);
    r.lastFall.SetValue(FallReport{});
}

}  // namespace brindle
