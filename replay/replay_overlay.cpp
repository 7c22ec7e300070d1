/*
 * Mirrors ReplayWatch onto scene widgets. Start subscribes to the replay flag, the replay's taps
 * and the speed button; a tap refills _pulse, and Update drains it and draws the ring from what is
 * left. Each widget used here may be null and is then skipped.
 */
#include "replay/replay_overlay.h"

#include <algorithm>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/scene/game_object.h"
#include "replay/replay_watch.h"

namespace brindle {

void ReplayOverlay::Start() {
    ReplayWatch::Replaying().Subscribe([this](const bool& on) { Show(on); }).AddTo(Lifetime());
    ReplayWatch::OnReplayTap()
        .Subscribe([this](const std::uint32_t&) { _pulse = PulseSeconds; })
        .AddTo(Lifetime());
    if (speedButton) {
        speedButton->OnClick()
            .Subscribe([this](const rx::Unit&) {
                ReplayWatch::SetSpeed(ReplayWatch::Speed() == 1 ? 2 : 1);
                ShowSpeed();
            })
            .AddTo(Lifetime());
    }
}

void ReplayOverlay::Update() {
    if (ring == nullptr) return;
    // Real time: at 2x the pulse still reads as one.
    _pulse = std::max(0.0f, _pulse - core::MainLoop().GetClock().UnscaledDeltaTime());
    // With 0.2 s of the 0.4 left, t is 0.5: alpha 0.45 and scale 1.3. The ring grows from 1.0 to
    // 1.6 while it fades.
    const float t = _pulse / PulseSeconds;  // 1 at the tap, 0 when it has faded
    ring->color.a = t * 0.9f;
    const float scale = 1.6f - 0.6f * t;
    ring->Object().GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void ReplayOverlay::Show(bool replaying) {
    if (badge) badge->SetActive(replaying);
    if (ring) ring->Object().SetActive(replaying);
    _pulse = 0.0f;
    ShowSpeed();
}

void ReplayOverlay::ShowSpeed() {
    if (speedLabel) speedLabel->text = ReplayWatch::Speed() == 2 ? "2x" : "1x";
}

}  // namespace brindle
