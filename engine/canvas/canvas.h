#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/component.h"

namespace brindle::canvas {

// The root of a UI tree. Its rectangle is the screen in canvas units; with ScaleWithScreenSize the
// units follow the window. MatchWidthOrHeight blends between matching the width and matching the
// height, in log space, so a window twice as wide and half as high scales by 1; it crops the
// reference on windows of another shape. Expand keeps the whole reference rectangle on screen at any
// shape: the canvas grows past the reference in the window's longer direction, never shrinks below it.
class Canvas : public scene::Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    // With Expand: the reference while the window is taller than wide; none (0) keeps the one above.
    // A portrait window then sizes the UI for a portrait layout instead of shrinking the wide one.
    glm::vec2 portraitReferenceResolution{0.0f};
    float matchWidthOrHeight = 1.0f;  // 0 = match the width, 1 = match the height; MatchWidthOrHeight only
    int sortOrder = 0;                // higher draws later and takes the pointer first

    // The window's drawable size in pixels, set by the app on start and on every resize.
    static void SetScreenSize(glm::vec2 pixels);
    static glm::vec2 ScreenSize();

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // True while the portrait reference is in use: layouts that reflow for it follow this.
    bool IsPortrait() const;
    Rect RootRect() const { return {glm::vec2(0.0f), ScreenSize() / ScaleFactor()}; }
    // Screen pixels (origin top-left, y down) to canvas units (origin bottom-left, y up) and back.
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 point) const;

    // Enabled canvases that are not inside another canvas, in draw order (sortOrder, then enabling
    // order). The span is valid until a canvas is enabled or disabled.
    static std::span<Canvas* const> ActiveRoots();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace brindle::canvas
