/*
 * Shows a word for each judged tap and animates it by its age. Show sets the text, the colour and
 * an age of 0; Update then works out scale, alpha and lift from the age until the word has run its
 * time, and a negative age means no word is up. A new tap restarts the cycle at any point.
 */
#include "ui/hud/tap_word.h"

#include <cstdio>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/transform.h"
#include "runner/tap_feedback.h"

namespace brindle {

void TapWord::Word(TapTiming timing, int streak, char (&out)[16]) {
    switch (timing) {
        case TapTiming::Perfect:
            // A first perfect tap has no count. The cap of 999 keeps the longest word, "Perfect
            // x999", at 13 bytes with its terminator, within the 16.
            if (streak >= 2)
                std::snprintf(out, sizeof out, "Perfect x%d", streak < 999 ? streak : 999);
            else
                std::snprintf(out, sizeof out, "Perfect");
            return;
        case TapTiming::Early:
            std::snprintf(out, sizeof out, "Early");
            return;
        case TapTiming::Late:
            std::snprintf(out, sizeof out, "Late");
            return;
        case TapTiming::None:
            break;
    }
    out[0] = '\0';
}

void TapWord::Awake() {
    if (label == nullptr || rect == nullptr) {
        SetEnabled(false);
        return;
    }
    _home = rect->AnchoredPosition();
    label->text.reserve(16);  // the words fit, so showing one never allocates
    label->color.a = 0.0f;
    if (shadow != nullptr) {
        shadow->text.reserve(16);
        shadow->color.a = 0.0f;
    }
    TapFeedback::OnJudged()
        .Subscribe([this](const TapJudgement& judged) { Show(judged.timing, TapFeedback::Streak().Value()); })
        .AddTo(Lifetime());
}

void TapWord::Show(TapTiming timing, int streak) {
    char word[16];
    Word(timing, streak, word);
    // A tap with no word leaves the one on display to finish.
    if (word[0] == '\0') return;
    label->text.assign(word);
    if (shadow != nullptr) shadow->text.assign(word);
    _color = timing == TapTiming::Perfect ? perfectColor
             : timing == TapTiming::Early ? earlyColor
                                          : lateColor;
    _age = 0.0f;
    // A long frame can carry the new word straight past the pop into the hold; were this still
    // true from the word before, Update would return without drawing it.
    _held = false;
}

void TapWord::Update() {
    if (_age < 0.0f) return;
    _age += core::MainLoop().GetClock().DeltaTime();
    const float total = PopSeconds + HoldSeconds + FadeSeconds;
    if (_age >= total) {
        _age = -1.0f;
        label->color.a = 0.0f;
        if (shadow != nullptr) shadow->color.a = 0.0f;
        GetTransform().SetLocalScale(glm::vec3(1.0f));
        rect->SetAnchoredPosition(_home);
        return;
    }
    const bool holding = _age >= PopSeconds && _age <= PopSeconds + HoldSeconds;
    // While it holds nothing changes: set it once, and leave the canvas alone after that.
    if (holding && _held) return;
    _held = holding;
    float scale = 1.0f;
    float alpha = 1.0f;
    float lift = 0.0f;
    if (_age < PopSeconds) {
        const float t = _age / PopSeconds;
        // Halfway through the pop, t = 0.5 gives 1.4 - 0.4 * 0.75 = 1.1 with the default popScale.
        scale = popScale + (1.0f - popScale) * t * (2.0f - t);  // out-quad down to its size
    } else if (_age > PopSeconds + HoldSeconds) {
        // At an age of 0.62 s, t is (0.62 - 0.47) / 0.3 = 0.5: half the alpha, and a lift of 12
        // with the default rise.
        const float t = (_age - PopSeconds - HoldSeconds) / FadeSeconds;
        alpha = 1.0f - t;
        lift = rise * t;
    }
    GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    rect->SetAnchoredPosition(_home + glm::vec2(0.0f, lift));
    label->color = glm::vec4(glm::vec3(_color), _color.a * alpha);
    if (shadow != nullptr) shadow->color = glm::vec4(glm::vec3(shadowColor), shadowColor.a * alpha);
}

}  // namespace brindle
