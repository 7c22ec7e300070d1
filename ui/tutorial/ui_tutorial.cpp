/*
 * Runs a spotlight as tweens around a waiting coroutine. Showing looks up the target's entry,
 * moves the control under the dimmer with a placeholder left behind, fades the dim in, grows the
 * explanation and suspends the caller. Closing plays the reverse; when its fade completes, the
 * control goes back and the count of closed spotlights catches up, which lets the caller resume.
 * Opening and closing share one sequence, so starting either cuts the other short.
 */
#include "ui/tutorial/ui_tutorial.h"

#include <glm/vec3.hpp>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle {

using tween::Ease;

void UITutorial::Start() {
    for (const TutorialData& data : tutorialData)
        if (data.descriptionObject) data.descriptionObject->GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (screen) {
        // An invisible dimmer would still catch presses meant for the controls beneath it, so it
        // takes input only from ProcessTutorial until the closing fade completes.
        screen->raycastTarget = false;
        SetDimAlpha(0.0f);
    }
    if (closeButton) {
        closeButton->Object().SetActive(false);
        closeButton->OnClick().Subscribe([this](const rx::Unit&) { Close(CloseSeconds); }).AddTo(Lifetime());
    }
}

void UITutorial::OnDestroy() {
    _closer = nullptr;
    // The tween callbacks hold `this`, so they have to end before the component does.
    _sequence.Kill(false);
    _buttonClose.Dispose();
}

// The result points into `tutorialData` and is kept until a later Show call replaces it, so the
// vector must not be resized while a spotlight is up.
UITutorial::TutorialData* UITutorial::GetTutorialData(const scene::GameObject* go) {
    for (TutorialData& data : tutorialData)
        if (data.targetObject == go) return &data;
    return nullptr;
}

scene::Task UITutorial::ShowTutorial(scene::GameObject& go) {
    _currentTutorialData = GetTutorialData(&go);
    if (!_currentTutorialData || !closeButton) co_return;
    closeButton->Object().SetActive(true);
    // Not before the explanation has grown in.
    closeButton->interactable = false;
    co_await ProcessTutorial(go, *closeButton);
}

scene::Task UITutorial::ShowButtonTutorial(canvas::Button& button) {
    _currentTutorialData = GetTutorialData(&button.Object());
    if (!_currentTutorialData) co_return;
    // The button's own action runs as well.
    _buttonClose = button.OnClick().Subscribe([this](const rx::Unit&) {
        // Ends its own subscription, so another press during the 0.1 s fade does not start Close
        // again.
        _buttonClose.Dispose();
        Close(ButtonCloseSeconds);
    });
    co_await ProcessTutorial(button.Object(), button);
}

scene::Task UITutorial::ProcessTutorial(scene::GameObject& go, canvas::Button& close) {
    const std::uint64_t mine = ++_opened;
    _closer = &close;
    if (screen) screen->raycastTarget = true;
    scene::GameObject* description = _currentTutorialData ? _currentTutorialData->descriptionObject : nullptr;
    if (description) description->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Lift(go);

    _sequence.Kill(false);
    _sequence = _tweens.CreateSequence();
    _sequence.Append(_tweens.To([this] { return DimAlphaNow(); }, [this](float a) { SetDimAlpha(a); },
                                DimAlpha, DimSeconds));
    if (description)
        _sequence.Append(
            _tweens.Scale(description->GetTransform(), 1.0f, GrowSeconds).SetEase(Ease::OutBack));
    canvas::Button* closing = &close;
    // The dim and the growth run one after the other, so this comes after 0.3 + 0.3 = 0.6 s, or
    // after 0.3 s when there is no explanation.
    _sequence.OnComplete([closing] { closing->interactable = true; });
    _sequence.SetTarget(Object());

    co_await scene::WaitUntil([this, mine] { return _closed >= mine; });
}

bool UITutorial::Dismiss() {
    if (_closer == nullptr || !_closer->interactable) return false;
    _buttonClose.Dispose();
    Close(CloseSeconds);
    return true;
}

void UITutorial::Close(float duration) {
    // IsOpen turns false here, at the start of the fade, while Spotlit keeps naming the control
    // until PutBack runs at its end.
    _closer = nullptr;
    if (closeButton) closeButton->Object().SetActive(false);
    // The new fade starts from the alpha the old sequence had reached: closing at 0.4 fades from
    // 0.4, without a jump to full dim.
    _sequence.Kill(false);
    _sequence = _tweens.CreateSequence();
    _sequence.Append(
        _tweens.To([this] { return DimAlphaNow(); }, [this](float a) { SetDimAlpha(a); }, 0.0f, duration));
    scene::GameObject* description = _currentTutorialData ? _currentTutorialData->descriptionObject : nullptr;
    if (description)
        _sequence.Join(_tweens.Scale(description->GetTransform(), 0.0f, duration).SetEase(Ease::InBack));
    _sequence.OnComplete([this] {
        PutBack();
        if (screen) screen->raycastTarget = false;
        // Catches up to the newest number rather than adding one. If spotlight 2 replaced
        // spotlight 1 before it finished closing, this sets 2 and both waiting callers resume.
        _closed = _opened;
    });
    _sequence.SetTarget(Object());
}

void UITutorial::Lift(scene::GameObject& go) {
    // A control still lifted goes home first, because the fields below remember just one
    // placement. Lifting the same control twice would otherwise record its place on the dimmer as
    // its original one.
    PutBack();
    if (!screen) return;
    auto* rect = go.GetComponent<canvas::RectTransform>();
    if (!rect) return;
    // Keep it where it is on screen: its rectangle in canvas units, re-anchored at the dimmer's corner
    // (the dimmer fills the canvas).
    const canvas::Rect onScreen = rect->GetRect();
    _originalPlacement = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(),
                          rect->SizeDelta()};
    _originalParent = go.Parent();
    _spotlit = &go;
    // An empty stand-in keeps the control's place among its siblings, so a layout around it (the
    // gem grid) neither closes the gap nor takes the control back at its end.
    if (_originalParent) {
        scene::GameObject& stand = StandIn();
        stand.SetParent(_originalParent, false);
        // The index is read while the control is still in its parent; after the move below it
        // would describe its place under the dimmer.
        stand.SetSiblingIndex(go.SiblingIndex());
        stand.SetActive(true);
        if (auto* standRect = stand.GetComponent<canvas::RectTransform>()) {
            standRect->SetAnchors(rect->AnchorMin(), rect->AnchorMax());
            standRect->SetPivot(rect->Pivot());
            standRect->SetAnchoredPosition(rect->AnchoredPosition());
            standRect->SetSizeDelta(rect->SizeDelta());
        }
    }
    go.SetParent(&screen->Object(), false);
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // With both anchors at the corner, the position is that of the pivot: a rectangle from (100,
    // 200) of size (80, 40) with pivot (0.5, 0.5) gives (140, 220).
    rect->SetAnchoredPosition(onScreen.min + rect->Pivot() * onScreen.size);
    rect->SetSizeDelta(onScreen.size);
}

void UITutorial::PutBack() {
    // Makes repeated calls harmless: Lift calls this before each new control, and the closing fade
    // calls it again at its end.
    if (!_spotlit) return;
    scene::GameObject& go = *_spotlit;
    _spotlit = nullptr;
    if (_originalParent) {
        go.SetParent(_originalParent, false);
        if (_standIn && _standIn->Parent() == _originalParent) {
            go.SetSiblingIndex(_standIn->SiblingIndex());
            _standIn->SetActive(false);
            // Parked under the overlay, inactive, so it leaves the layout and StandIn can hand it
            // out again.
            _standIn->SetParent(&Object(), false);
        }
    }
    if (auto* rect = go.GetComponent<canvas::RectTransform>()) {
        rect->SetAnchors(_originalPlacement.anchorMin, _originalPlacement.anchorMax);
        rect->SetPivot(_originalPlacement.pivot);
        rect->SetAnchoredPosition(_originalPlacement.anchoredPosition);
        rect->SetSizeDelta(_originalPlacement.sizeDelta);
    }
    _originalParent = nullptr;
}

scene::GameObject& UITutorial::StandIn() {
    if (!_standIn) {
        _standIn = &Object().AddChild("SpotlightStandIn");
        _standIn->AddComponent<canvas::RectTransform>();
    }
    return *_standIn;
}

void UITutorial::SetDimAlpha(float alpha) {
    if (screen) screen->color.a = alpha;
}

float UITutorial::DimAlphaNow() const {
    return screen ? screen->color.a : 0.0f;
}

}  // namespace brindle
