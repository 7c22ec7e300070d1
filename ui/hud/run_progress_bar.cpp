/*
 * Turns progress reports into the width of the fill and the place of the best tick, and fades the
 * bar's pictures. The subscriptions made in Awake just set the timers _appear and _fade, and
 * Update advances them and applies the alpha.
 */
#include "ui/hud/run_progress_bar.h"

#include <cmath>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "runner/run_progress.h"

namespace brindle {

void RunProgressBar::Awake() {
    if (fill == nullptr) {
        SetEnabled(false);
        return;
    }
    RunProgress::Current()
        .Subscribe([this](const RunProgressReport& report) {
            // Only a change moves the fill: a steady frame leaves the canvas as it is.
            const float shown = static_cast<float>(report.progress) / 100.0f;
            // The right anchor is the filled share, 37 giving 0.37. _shown starts at 0, so a first
            // report of 0 leaves the fill as the scene placed it.
            if (shown != _shown) fill->SetAnchors({0.0f, 0.0f}, {shown, 1.0f});
            _shown = shown;
            // It comes up once the runner has left the start platform.
            if (report.progress > 0 && _appear < 0.0f && _fade < 0.0f) _appear = 0.0f;
            if (bestTick != nullptr) {
                const float best = static_cast<float>(report.best) / 100.0f;
                bestTick->SetAnchors({best, 0.0f}, {best, 1.0f});
            }
        })
        .AddTo(Lifetime());
    // The scene's alphas must be saved before Fade(0) overwrites them, since Fade scales from
    // them.
    for (std::size_t i = 0; i < images.size(); ++i)
        _alphas[i] = images[i] != nullptr ? images[i]->color.a : 0.0f;
    Fade(0.0f);
    RunProgress::Fallen()
        .Subscribe([this](const bool& fallen) {
            if (fallen) _fade = 0.0f;
        })
        .AddTo(Lifetime());
}

void RunProgressBar::Fade(float alpha) {
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i] != nullptr) images[i]->color.a = _alphas[i] * alpha;
}

void RunProgressBar::Update() {
    const float dt = core::MainLoop().GetClock().DeltaTime();
    // A started fade out blocks the fade in, so the two never write alphas against each other.
    if (_appear >= 0.0f && _appear < fadeSeconds && _fade < 0.0f) {
        _appear += dt;
        Fade(_appear >= fadeSeconds ? 1.0f : _appear / fadeSeconds);
    }
    if (_fade >= 0.0f && _fade < fadeSeconds) {
        _fade += dt;
        Fade(_fade >= fadeSeconds ? 0.0f : 1.0f - _fade / fadeSeconds);
    }
}

}  // namespace brindle
