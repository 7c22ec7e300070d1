/*
 * Measures how long the player was away by storing the time of leaving and comparing it with the
 * clock on return. Losing focus, pausing and quitting go to Record; regaining focus and resuming
 * go to CheckSession, which sends the "session" event and moves the counter on. Recording works
 * from Start onwards, while checks wait for StartSessionCounter.
 */
#include "services/analytics/session_counter.h"

#include <array>
#include <chrono>

#include "engine/core/application_events.h"
#include "engine/core/log.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/pelago_std.h"
#include "services/analytics/ts_counter.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {

namespace {

struct SessionRegister {
    std::unique_ptr<WritableIntProperty> session;
};

}  // namespace

// The property sits in GameSession rather than in the component, so the static Session() works
// without an instance. Returning the pointer itself lets Reset empty it; the next call creates it
// anew.
std::unique_ptr<WritableIntProperty>& SessionCounter::SessionProperty() {
    std::unique_ptr<WritableIntProperty>& session = GameSession::Get<SessionRegister>().session;
    if (!session) session = std::make_unique<WritableIntProperty>(SessionKey, 1);
    return session;
}

int SessionCounter::Session() {
    return SessionProperty()->Value();
}

void SessionCounter::Awake() {
    (void)SessionProperty();
    _lastActiveTime = std::make_unique<WritableStringProperty>(LastActiveTimeKey, PelagoStd::NowAsString());
    _lastSessionStartTs = std::make_unique<WritableFloatProperty>(LastSessionStartTsKey, 0.0f);
}

void SessionCounter::Start() {
    core::ApplicationEvents::OnFocus
        .Subscribe([this](bool focused) {
            if (focused) {
                CheckSession();
            } else {
                Record();
            }
        })
        .AddTo(Lifetime());
    core::ApplicationEvents::OnPause
        .Subscribe([this](bool paused) {
            if (paused) {
                Record();
            } else {
                CheckSession();
            }
        })
        .AddTo(Lifetime());
    core::ApplicationEvents::OnQuit.Subscribe([this] { Record(); }).AddTo(Lifetime());
}

void SessionCounter::StartSessionCounter() {
    core::LogInfo("Start session counter");
    _logging = true;
    CheckSession();
}

void SessionCounter::CheckSession() {
    // Both stored properties are created in Awake, _lastActiveTime first, so this one check also
    // covers _lastSessionStartTs.
    if (!_logging || !_lastActiveTime) return;
    const PelagoStd::DateTime now = PelagoStd::Now();
    const std::optional<PelagoStd::DateTime> last = PelagoStd::ParseDateTime(_lastActiveTime->Value());
    if (!last) {
        // A damaged stored time says nothing about the absence: start measuring again from now.
        Record();
        return;
    }
    // The limit itself counts as an absence: left at 14:00:00, a return at 14:02:59 changes
    // nothing and one at 14:03:00 starts a new session. A clock set back gives a negative
    // difference and also ends here.
    if (now - *last < std::chrono::seconds(AbsenceSeconds)) return;
    const float ts = tsCounter ? tsCounter->Ts() : 0.0f;
    const std::array parameters = {
        AnalyticsParameter::Int("session", Session()),
        AnalyticsParameter::Double("session_ts", static_cast<double>(ts - _lastSessionStartTs->Value())),
    };
    // Sent before the two updates below, because the event describes the session that ended. With
    // a stored start of 600 and ts at 950 it reports 350, and 950 then becomes the next start.
    IAnalyticsService::Current().LogEvent("session", parameters);
    CountUp(*SessionProperty());
    _lastSessionStartTs->SetValue(ts);
    // The same return may be reported again (focus and resume both): it must not count twice.
    Record();
}

void SessionCounter::Record() {
    if (_lastActiveTime) _lastActiveTime->SetValue(PelagoStd::NowAsString());
}

}  // namespace brindle
