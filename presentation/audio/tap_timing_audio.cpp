/*
 * Plays a chime for each perfect judgement, its pitch raised by the current streak.
 */
#include "presentation/audio/tap_timing_audio.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runner/tap_feedback.h"

namespace brindle {
namespace {

// Semitones up a major pentatonic scale, then it stays at the top.
constexpr std::array<int, 8> Steps = {0, 2, 4, 7, 9, 12, 14, 16};

}  // namespace

float TapTimingAudio::PitchFor(int streak) {
    const int step = std::clamp(streak - 1, 0, static_cast<int>(Steps.size()) - 1);
    // Twelve semitones double the pitch. A streak of 4 is step 3, or 7 semitones, about 1.5 times
    // the pitch; 8 or more stays at 16 semitones, about 2.52 times; 0 or less counts as 1.
    return std::exp2(static_cast<float>(Steps[static_cast<std::size_t>(step)]) / 12.0f);
}

void TapTimingAudio::Awake() {
    if (audioSource == nullptr) return;
    TapFeedback::OnJudged()
        .Subscribe([this](const TapJudgement& judged) {
            if (judged.timing != TapTiming::Perfect) return;
            // A copy, so the raised pitch does not build up in perfectClip from tap to tap.
            AudioClipAsset chime = perfectClip;
            chime.pitch *= PitchFor(TapFeedback::Streak().Value());
            chime.Play(*audioSource);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
