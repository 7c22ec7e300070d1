#include "gems/service_gems.h"

#include "services/ads/ads_manager.h"

namespace brindle {

void BlueButton::SetCollectingCondition() {
    _adsCount = std::make_unique<WritableIntProperty>(GetKey() + CounterSuffix, 0);
    AdsManager::OnWatchAds.Subscribe([this] { _adsCount->SetValue(_adsCount->Value() + 1); })
        .AddTo(Lifetime());
    _adsCount->AsObservable()
        .Where([](int count) { return count >= Rewards; })
        .First()
        .Subscribe([this](int) { Collect(); })
        .AddTo(Lifetime());
}

}  // namespace brindle
