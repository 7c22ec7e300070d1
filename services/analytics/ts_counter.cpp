#include "services/analytics/ts_counter.h"

#include "engine/core/application_events.h"
#include "engine/prefs/preference_store.h"

namespace brindle {

void TSCounter::Awake() {
    _tsCounter = std::make_unique<WritableFloatProperty>(Key, 0.0f);
    _ts = _tsCounter->Value();
}

void TSCounter::Start() {
    core::ApplicationEvents::OnFocus
        .Subscribe([this](bool focused) {
            if (!focused) Save();
        })
        .AddTo(Lifetime());
    core::ApplicationEvents::OnPause
        .Subscribe([this](bool paused) {
            if (paused) Save();
        })
        .AddTo(Lifetime());
    core::ApplicationEvents::OnQuit.Subscribe([this] { Save(); }).AddTo(Lifetime());
}

void TSCounter::Update() {
    _ts += _loop.GetClock().DeltaTime();
}

void TSCounter::OnDestroy() {
    // Every way of ending the game unloads its scenes before it closes the store. A counter that
    // outlives the store (a game closed while it was still booting) has nothing left to write to.
    if (!prefs::Store().IsClosed()) Save();
}

void TSCounter::Save() {
    if (_tsCounter) _tsCounter->SetValue(_ts);
}

}  // namespace brindle
