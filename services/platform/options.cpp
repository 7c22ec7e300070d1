/*
 * Ties the switches to their stored settings and the privacy button to its link. Clicks and
 * changes arrive through subscriptions that last as long as the component; only the notice's
 * countdown needs Update.
 */
#include "services/platform/options.h"

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/toggle.h"
#include "engine/core/frame_loop.h"
#include "engine/core/printable.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/sound_manager.h"
#include "services/platform/deployment_config.h"
#include "services/platform/link_opener.h"
#include "services/platform/push_messaging.h"

namespace brindle {
namespace {

// Both ways: equal values notify nobody, so neither side echoes the other.
template <typename Setting, typename Set>
void Bind(canvas::Toggle* toggle, Setting setting, Set set, rx::Lifetime& lifetime) {
    if (!toggle) return;
    // The setting side is wired first, so the toggle takes on the stored value before its own
    // state can be written back.
    setting.Subscribe([toggle](const bool& on) { toggle->SetIsOn(on); }).AddTo(lifetime);
    toggle->IsOnProperty()
        .Subscribe([setting, set](const bool& on) {
            if (on != setting.Value()) set(on);
        })
        .AddTo(lifetime);
}

}  // namespace

void Options::Start() {
    Bind(pushNotificationToggle, PushMessaging::PushNotification(), &PushMessaging::SetPushNotification,
         Lifetime());
    Bind(soundToggle, SoundManager::SoundSetting(), &SoundManager::SetSound, Lifetime());
}

void PrivacyPolicyButton::Start() {
    if (notice) notice->SetActive(false);
    if (!button) return;
    button->OnClick()
        .Subscribe([this](const rx::Unit&) {
            const std::string& page = DeploymentConfig::Current().privacyPage;
            // True also covers a link that was only recorded, so the notice is for a refused link
            // or a failed opener.
            if (LinkOpener::Open(page) || !notice) return;
            if (noticeText) noticeText->text = NoBrowserText + core::Escaped(page.substr(0, 120));
            notice->SetActive(true);
            // Another failed press while the notice is up starts the full time again.
            _noticeLeft = noticeSeconds;
        })
        .AddTo(Lifetime());
}

void PrivacyPolicyButton::Update() {
    if (_noticeLeft <= 0.0f) return;
    // Unscaled time, so a slowed or paused game does not hold the notice. With 0.01 s left, a
    // 0.016 s frame gives -0.006: it hides once, and later frames return early.
    _noticeLeft -= core::MainLoop().GetClock().UnscaledDeltaTime();
    if (_noticeLeft <= 0.0f && notice) notice->SetActive(false);
}

}  // namespace brindle
