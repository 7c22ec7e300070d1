/*
 * Plays a short word when a star save is reported; the saved count selects both the text and the
 * motion. PlayAnimation has FetchText place and reset the letters, then gives each letter its own
 * sequence: a staggered wait, a fade in, a hold or shake, and a fade out. Shake swings about the
 * resting places that FetchText stored, so the layout has to come first. Start sizes the
 * per-letter arrays that both index, so it has to run before either.
 */
#include "ui/hud/clear_text.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "progress/level_progress_manager.h"

namespace brindle {

using tween::Ease;

namespace {

// How each of the five animations moves one letter.
struct Variant {
    float startScale;  // 0: the scale stays as set
    // Added once per place in the word: at 0.05 the fifth letter starts 0.2 s after the first.
    float delayPerLetter;
    bool eased;  // fade and scale OutQuad in, InQuad out; otherwise the default ease
    float hold;
    float shakeStrength;  // 0: no shake during the hold
    int shakeVibrato;
};

constexpr std::array<Variant, ClearText::AnimationCount> Variants{{
    {0.0f, 0.0f, false, 1.0f, 0.0f, 0},
    {0.0f, 0.05f, false, 1.0f, 0.0f, 0},
    // Growing from small, so a letter coming in never reaches over its shown neighbours.
    {0.6f, 0.07f, true, 1.0f, 0.0f, 0},
    {0.5f, 0.05f, true, 1.0f, 20.0f, 15},
    {0.4f, 0.05f, true, 1.2f, 30.0f, 20},
}};

}  // namespace

void ClearText::Start() {
    for (const Letter& letter : alphabets) {
        if (letter.label) letter.label->Object().SetActive(false);
    }
    _sequences.resize(alphabets.size());
    _basePositions.resize(alphabets.size());
    LevelProgressManager::OnStarSaved()
        .Subscribe([this](const int& saved) {
            // A count above 4 plays the last animation, one below 0 the first.
            const int k = std::clamp(saved, 0, AnimationCount - 1);
            PlayAnimation(k, clearTexts[static_cast<std::size_t>(k)]);
        })
        .AddTo(Lifetime());
}

void ClearText::OnDestroy() {
    for (tween::Sequence& s : _sequences) s.Kill(false);
}

void ClearText::FetchText(const std::string& text) {
    _length = std::min(text.size(), alphabets.size());
    // Each letter's room: its own advance and the gap when it can be measured, else the fixed pitch.
    float total = 0.0f;
    for (std::size_t i = 0; i < _length; ++i) total += Room(text[i]);
    // Three letters with 40 of room each: the pen starts at -60 and the centres fall at -40, 0 and
    // 40.
    float pen = -0.5f * total;
    // The shake can reach past both ends of the word, so its sideways limit counts twice.
    FitWidth(total + 2.0f * shakeSideways);
    for (std::size_t i = 0; i < alphabets.size(); ++i) {
        canvas::Text* label = alphabets[i].label;
        if (!label) continue;
        scene::GameObject& object = label->Object();
        if (i >= _length) {
            object.SetActive(false);
            continue;
        }
        object.SetActive(true);
        // An eased play ends with its letters shrunk, and the variants that leave the scale alone
        // would show them that way.
        object.GetTransform().SetLocalScale(glm::vec3(1.0f));
        label->text.assign(1, text[i]);
        // Laid out before the letters animate, centred about the word's centre.
        const float room = Room(text[i]);
        _basePositions[i] = {pen + 0.5f * room, 0.0f};
        pen += room;
        if (auto* rect = object.GetComponent<canvas::RectTransform>())
            rect->SetAnchoredPosition(_basePositions[i]);
    }
}

void ClearText::FitWidth(float width) {
    const scene::Transform* parent = GetTransform().Parent();
    const auto* room = parent ? parent->Object().GetComponent<canvas::RectTransform>() : nullptr;
    float fit = 1.0f;
    // A word 500 wide in a parent 400 wide gets 0.92 × 400 / 500 = 0.736; one that fits goes back
    // to 1.
    if (room && width > 0.0f) fit = std::min(1.0f, widthShare * room->Size().x / width);
    GetTransform().SetLocalScale(glm::vec3(fit, fit, 1.0f));
}

float ClearText::Room(char letter) const {
    if (!letterAdvance) return letterSpacing;
    const float advance = letterAdvance(letter);
    // An advance of 0 or less counts as not measured.
    return advance > 0.0f ? advance + letterGap : letterSpacing;
}

void ClearText::SetAlpha(std::size_t i, float alpha) {
    if (canvas::Text* label = alphabets[i].label) label->color.a = alpha;
}

// Canvas letters are placed by their anchored position, so the shake moves that: back and forth about
// the letter's place `vibrato` times a second in a direction that wanders, fading out to rest.
tween::Tween ClearText::Shake(std::size_t i, float seconds, float strength, int vibrato) {
    auto* rect = alphabets[i].label->Object().GetComponent<canvas::RectTransform>();
    // An idle tween of the same length keeps the fade out on time.
    if (!rect) return _tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, seconds);
    const glm::vec2 base = _basePositions[i];
    const float sideways = shakeSideways;
    const float phase = 2.399963f * static_cast<float>(i + 1);  // golden angle: letters out of step
    // A vibrato of 15 over 1 s makes 15 half waves, so the swing changes side every 1/15 s.
    const float turns = static_cast<float>(vibrato) * seconds;
    return _tweens.To(
        [] { return 0.0f; },
        [rect, base, phase, turns, strength, sideways](float t) {
            const float swing = std::sin(glm::pi<float>() * turns * t);
            // Wanders up to a quarter turn to either side of the letter's own phase.
            const float heading = phase + 1.5707964f * std::sin(3.0f * t + phase);
            // The sine is 0 at t = 0 and the factor 1 - t is 0 at the end, so the letter leaves
            // and regains its place without a jump.
            const float reach = strength * (1.0f - t) * swing;
            const glm::vec2 offset = reach * glm::vec2(std::cos(heading), std::sin(heading));
            rect->SetAnchoredPosition(base + glm::vec2(std::clamp(offset.x, -sideways, sideways), offset.y));
        },
        1.0f, seconds);
}

tween::Tween ClearText::Fade(std::size_t i, float to) {
    canvas::Text* label = alphabets[i].label;
    return _tweens.To([label] { return label->color.a; }, [this, i](float a) { SetAlpha(i, a); }, to,
                      animationTime);
}

void ClearText::PlayAnimation(int index, const ClearTextStructure& structure) {
    if (index < 0 || index >= AnimationCount) return;
    const Variant& v = Variants[static_cast<std::size_t>(index)];
    FetchText(structure.text);
    for (std::size_t i = 0; i < _length; ++i) {
        const Letter& letter = alphabets[i];
        if (!letter.label) continue;
        // The letter's last sequence may still be running and would write the same alpha, scale
        // and position.
        _sequences[i].Kill(false);
        letter.label->color = structure.textColor;
        letter.label->outlineColor = structure.outlineColor;
        // After the colour, whose own alpha would otherwise show the letter before its turn.
        SetAlpha(i, 0.0f);
        scene::Transform& transform = letter.label->GetTransform();
        if (v.startScale > 0.0f) transform.SetLocalScale(glm::vec3(v.startScale));

        tween::Sequence s = _tweens.CreateSequence();
        s.AppendInterval(static_cast<float>(i) * v.delayPerLetter);
        if (v.eased) {
            s.Append(Fade(i, 1.0f).SetEase(Ease::OutQuad));
            s.Join(_tweens.Scale(transform, 1.0f, animationTime).SetEase(Ease::OutQuad));
        } else {
            s.Append(Fade(i, 1.0f));
        }
        if (v.shakeStrength > 0.0f) {
            s.Append(Shake(i, v.hold, v.shakeStrength, v.shakeVibrato));
        } else {
            s.AppendInterval(v.hold);
        }
        if (v.eased) {
            s.Append(Fade(i, 0.0f).SetEase(Ease::InQuad));
            s.Join(_tweens.Scale(transform, v.startScale, animationTime).SetEase(Ease::InQuad));
        } else {
            s.Append(Fade(i, 0.0f));
        }
        s.SetTarget(letter.label->Object());
        _sequences[i] = s;
    }
}

// A word that has faded out is still reported: its letters stay active at alpha 0 until the next
// FetchText.
std::string ClearText::ShownText() const {
    std::string shown;
    for (std::size_t i = 0; i < _length; ++i)
        if (alphabets[i].label) shown += alphabets[i].label->text;
    return shown;
}

}  // namespace brindle
