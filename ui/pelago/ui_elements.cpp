/*
 * Applies the curved progress from UIElementBase to what the player sees: alpha, anchored position
 * or scale. The fades and the slide capture the scene's values in OnStart and compute from that
 * capture, not from the previous result, so repeated transitions do not drift. When a component
 * they need is missing, OnStart warns and OnProgressChanged returns early.
 */
#include "ui/pelago/ui_elements.h"

#include <algorithm>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace pelago::ui {
namespace {

// The factor is clamped, not the result, so this also works when a is above b: from 1 to 0.2 at t
// = 1.5 gives 0.2.
float ClampedLerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

template <typename T>
T* Require(brindle::scene::GameObject& object, const char* element, const char* component) {
    T* found = object.GetComponent<T>();
    if (!found) {
        brindle::core::LogWarning(std::string(element) + "::OnStart(): \"" + object.Name() + "\" has no " +
                                  component + "; add one or remove the element");
    }
    return found;
}

}  // namespace

void FadeImageElement::OnStart() {
    _image = Require<brindle::canvas::Image>(Object(), "FadeImageElement", "Image");
    if (_image) _originalColor = _image->color;
}

void FadeImageElement::OnProgressChanged(float progress) {
    if (!_image) return;
    _image->color = glm::vec4(glm::vec3(_originalColor), ClampedLerp(offAlpha, onAlpha, progress));
    // The test uses the curved progress, not the alpha: with offAlpha 0.5 the image still shows at
    // progress 0 but takes no touches. With the option off, the image keeps its own flag.
    if (raycastTarget) _image->raycastTarget = progress > 0.1f;
}

void FadeTextElement::OnStart() {
    _text = Require<brindle::canvas::Text>(Object(), "FadeTextElement", "Text");
    if (_text) _originalColor = _text->color;
}

void FadeTextElement::OnProgressChanged(float progress) {
    if (!_text) return;
    _text->color = glm::vec4(glm::vec3(_originalColor), ClampedLerp(offAlpha, onAlpha, progress));
    _text->raycastTarget = progress > 0.1f;
}

void SlideElement::OnStart() {
    if (!rectTransform || !groupRectTransform) {
        brindle::core::LogWarning("SlideElement::OnStart(): \"" + Object().Name() +
                                  "\" or its group has no RectTransform; the element will not move");
        return;
    }
    constexpr float Margin = 0.3f;
    _anchoredPosition = rectTransform->AnchoredPosition();
    _anchorMin = rectTransform->AnchorMin();
    _anchorMax = rectTransform->AnchorMax();
    const glm::vec2 groupSize = groupRectTransform->Size();
    const glm::vec2 centre = (_anchorMin + _anchorMax) * 0.5f;
    const glm::vec2 size = rectTransform->SizeDelta();
    const glm::vec2 on = _anchoredPosition;
    switch (from) {
        case From::Up:
            // With a group height of 1000, anchors centred at 0.5 and a height of 100, this gives
            // 500 + 100 + 0.3 = 600.3.
            _anchoredOffPosition = {on.x, groupSize.y * (1.0f - centre.y) + size.y + Margin};
            break;
        case From::Down:
            _anchoredOffPosition = {on.x, -size.y - groupSize.y * centre.y - Margin};
            break;
        // The distance to the left edge is W * cx and to the right edge W * (1 - cx), as for the
        // vertical edges; the other way round an element anchored near one side would start its
        // slide from inside the screen.
        case From::Left:
            _anchoredOffPosition = {-size.x - groupSize.x * centre.x - Margin, on.y};
            break;
        case From::Right:
            _anchoredOffPosition = {groupSize.x * (1.0f - centre.x) + size.x + Margin, on.y};
            break;
    }
    _ready = true;
}

void SlideElement::OnProgressChanged(float progress) {
    if (!_ready) return;
    // Below 0 the object stays active and moves further out: at -0.1, by a tenth of the slide
    // distance.
    Object().SetActive(progress != 0.0f);
    rectTransform->SetAnchoredPosition(_anchoredOffPosition +
                                       (_anchoredPosition - _anchoredOffPosition) * progress);
}

}  // namespace pelago::ui

namespace brindle {

void ScaleElement::OnProgressChanged(float progress) {
    // No captured state is needed: the scale is absolute and replaces the one set in the scene.
    // With offScale 0.5 the object stays active at progress 0.
    const float s = offScale + (onScale - offScale) * progress;
    GetTransform().SetLocalScale(glm::vec3(s));
    Object().SetActive(s > 0.0f);
}

}  // namespace brindle
