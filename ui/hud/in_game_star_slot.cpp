/*
 * Animates a HUD slot frame and the star picture inside it as two tween sequences, one per object.
 * The slot's Collect and Appear pass the call on to its star, while Pop hides the star from a
 * callback inside its own sequence. Each animation begins with ResetSequence, which finishes the
 * running sequence before a new one is filled.
 */
#include "ui/hud/in_game_star_slot.h"

#include <glm/vec3.hpp>

#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"

namespace brindle {

using tween::Ease;

void InGameStarUI::Awake() {
    _myImage = Object().GetComponent<canvas::Image>();
}

// Needs both alpha and scale above one half, so a star still growing from zero does not count yet,
// and a fading one stops counting halfway.
bool InGameStarUI::IsShown() const {
    return _myImage != nullptr && _myImage->color.a > 0.5f && GetTransform().LocalScale().x > 0.5f;
}

void InGameStarUI::ResetSequence() {
    _sequence.Kill(true);
    _sequence = _tweens.CreateSequence();
    _sequence.SetTarget(Object());
}

// Disappear lowers the alpha and leaves the scale alone, so both are set again before a star comes
// back.
void InGameStarUI::ShowWhiteAtScaleZero() {
    if (_myImage) _myImage->color = glm::vec4(1.0f);
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void InGameStarUI::Collect() {
    ResetSequence();
    ShowWhiteAtScaleZero();
    _sequence.Append(_tweens.Scale(GetTransform(), 1.2f, 0.3f).SetEase(Ease::OutBack));
    _sequence.Append(_tweens.Scale(GetTransform(), 1.0f, 0.2f).SetEase(Ease::OutQuad));
}

void InGameStarUI::Appear() {
    ResetSequence();
    ShowWhiteAtScaleZero();
    _sequence.Append(_tweens.Scale(GetTransform(), 1.0f, 0.5f).SetEase(Ease::OutBack));
}

void InGameStarUI::Disappear() {
    ResetSequence();
    if (!_myImage) return;
    canvas::Image* image = _myImage;
    _sequence.Append(
        _tweens.To([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f, 0.2f)
            .SetEase(Ease::OutQuad));
}

void InGameStarSlot::ResetSequence() {
    _sequence.Kill(true);
    _sequence = _tweens.CreateSequence();
    _sequence.SetTarget(Object());
}

void InGameStarSlot::Collect() {
    ResetSequence();
    if (starUi) starUi->Collect();
    _sequence.Append(
        _tweens.LocalRotate(GetTransform(), {0.0f, 0.0f, 360.0f}, 0.5f, tween::RotateMode::EulerAngles)
            .SetEase(Ease::OutBack));
    // Nothing here sets this back to false, so a slot that has lost its star still pops.
    _showing = true;
}

void InGameStarSlot::Appear() {
    ResetSequence();
    if (starUi) starUi->Appear();
    _showing = true;
}

void InGameStarSlot::Pop() {
    if (!_showing) return;
    ResetSequence();
    _sequence.Append(_tweens.Scale(GetTransform(), 0.8f, 0.3f).SetEase(Ease::OutQuad));
    _sequence.Append(_tweens.Scale(GetTransform(), 1.2f, 0.3f).SetEase(Ease::OutBack));
    // The star is told to fade 0.3 + 0.3 = 0.6 s in, at the slot's largest size.
    InGameStarUI* star = starUi;
    _sequence.AppendCallback([star] {
        if (star) star->Disappear();
    });
    _sequence.Append(_tweens.Scale(GetTransform(), 1.0f, 0.1f));
}

}  // namespace brindle
