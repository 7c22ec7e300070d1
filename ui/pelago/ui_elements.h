#pragma once

#include <glm/glm.hpp>

#include "ui/pelago/ui_element_base.h"

namespace brindle::canvas {
class Image;
class Text;
}  // namespace brindle::canvas

namespace pelago::ui {

// Fades the image of its own object; alphas are clamped to [offAlpha, onAlpha] even when the curve
// overshoots. With raycastTarget the image takes touches only while the progress is above 0.1.
class FadeImageElement : public UIElementBase {
public:
    float onAlpha = 1.0f;
    float offAlpha = 0.0f;
    bool raycastTarget = true;

protected:
    void OnStart() override;
    void OnProgressChanged(float progress) override;

private:
    brindle::canvas::Image* _image = nullptr;
    glm::vec4 _originalColor{1.0f};
};

// The same for the text of its own object; it always takes touches only above 0.1.
class FadeTextElement : public UIElementBase {
public:
    float onAlpha = 1.0f;
    float offAlpha = 0.0f;

protected:
    void OnStart() override;
    void OnProgressChanged(float progress) override;

private:
    brindle::canvas::Text* _text = nullptr;
    glm::vec4 _originalColor{1.0f};
};

// Slides in from just beyond an edge of the group's rect to where it was placed; unclamped, so an
// overshooting curve carries it past. Its object is inactive exactly at progress 0.
class SlideElement : public UIElementBase {
public:
    enum class From { Up = 0, Down = 1, Left = 2, Right = 3 };
    From from = From::Up;

    glm::vec2 OffPosition() const { return _anchoredOffPosition; }
    glm::vec2 OnPosition() const { return _anchoredPosition; }

protected:
    void OnStart() override;
    void OnProgressChanged(float progress) override;

private:
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _anchorMax{0.0f};
    glm::vec2 _anchorMin{0.0f};
    glm::vec2 _anchoredOffPosition{0.0f};
    bool _ready = false;
};

}  // namespace pelago::ui

namespace brindle {

// Scales its object uniformly between offScale and onScale (unclamped); inactive while the scale
// is 0 or below. Outside the pelago::ui namespace, as the toolkit has always had it.
class ScaleElement : public pelago::ui::UIElementBase {
public:
    float offScale = 0.0f;
    float onScale = 1.0f;

protected:
    void OnProgressChanged(float progress) override;
};

}  // namespace brindle
