/*
 * Arms three gems by subscribing each to the event that earns it; the subscriptions are tied to
 * the gem's Lifetime().
 */
#include "gems/service_gems.h"

#include "ads/ads_manager.h"
#include "presentation/audio/sound_manager.h"
#include "progress/level_progress_manager.h"
#include "services/platform/credits_button.h"
#include "state/writable_property.h"

namespace brindle {

void BlueButton::SetCollectingCondition() {
    _adsCount = std::make_unique<WritableIntProperty>(GetKey() + CounterSuffix, 0);
    AdsManager::OnWatchAds.Subscribe([this] { CountUp(*_adsCount); }).AddTo(Lifetime());
    // First() ends this chain at the first count of 28 or more, so further videos do not call
    // Collect() again from here.
    _adsCount->AsObservable()
        .Where([](int count) { return count >= Rewards; })
        .First()
        .Subscribe([this](int) { Collect(); })
        .AddTo(Lifetime());
}

void Mutestone::SetCollectingCondition() {
    LevelProgressManager::OnStarSaved()
        .Subscribe([this](int) {
            // Read when the stars are saved, so only the setting at that moment counts.
            if (!SoundManager::SoundSetting().Value()) Collect();
        })
        .AddTo(Lifetime());
}

void PelagoCrystal::SetCollectingCondition() {
    CreditsButton::OnCloseCredits.Subscribe([this] { Collect(); }).AddTo(Lifetime());
}

}  // namespace brindle
