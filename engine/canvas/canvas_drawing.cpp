#include "engine/canvas/canvas_drawing.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/key_focus.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/slot_store.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace brindle::canvas {
namespace {

struct TextScaleSlot {
    float scale = 1.0f;
};

struct Context {
    render::Frame& frame;
    const render::Renderer* fonts;
    const Canvas& canvas;
    float scale;  // screen pixels per canvas unit
    float screenHeight;

    // The rect's upper edge becomes the screen y, because the axes point opposite ways. At scale 2
    // on a 600 pixel high screen, min (10, 20) with size (100, 50) gives x 20, y 460, width 200
    // and height 100.
    render::Rect ToScreen(const Rect& r) const {
        return {r.min.x * scale, screenHeight - r.Max().y * scale, r.size.x * scale, r.size.y * scale};
    }
};

// `scale`: the local scales above, which shrink a text with its rect.
void DrawGraphic(const Context& context, const Graphic& graphic, const Rect& display, float scale) {
    const glm::vec4 color = graphic.DrawColor();
    if (color.a <= 0.0f || display.size.x <= 0.0f || display.size.y <= 0.0f) return;
    const render::Rect screen = context.ToScreen(display);
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        render::NineSlice border = image->sprite.border;
        border.scale *= context.scale;
        context.frame.CanvasImage(screen, image->sprite.texture, color, image->sprite.uvRect, border);
        return;
    }
    const auto* text = dynamic_cast<const Text*>(&graphic);
    if (!text || text->text.empty()) return;
    render::TextStyle style;
    style.font = text->font;
    style.size = ScaledTextSize(context.fonts, *text, text->fontSize * context.scale * scale,
                                {screen.width, screen.height});
    style.color = color;
    style.align = text->alignment;
    style.outline = text->outline;
    style.outlineColor = text->outlineColor;
    style.outlineColor.a *= color.a;
    glm::vec2 anchor(screen.x, screen.y);
    if (text->alignment == render::TextAlign::Center) anchor.x += screen.width * 0.5f;
    if (text->alignment == render::TextAlign::Right) anchor.x += screen.width;
    if (context.fonts) {
        const glm::vec2 measured = context.fonts->MeasureText(text->font, text->text, style.size);
        anchor.y += (screen.height - measured.y) * 0.5f;
    }
    context.frame.CanvasText(text->text, anchor, style);
}

// Returns whether something was pushed that needs a pop after the children.
bool PushMask(const Context& context, const Mask& mask, const Rect& display) {
    const render::Rect screen = context.ToScreen(display);
    switch (mask.shape) {
        case Mask::Shape::Rect:
            context.frame.PushClip(screen);
            return true;
        case Mask::Shape::Circle: {
            // An inverted mask gets here even when its rect is empty, so a negative size is raised
            // to radius zero.
            const float radius = std::max(0.0f, std::min(screen.width, screen.height) * 0.5f);
            const glm::vec2 centre(screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f);
            context.frame.PushCircleMask(centre, radius, mask.invert, mask.circleSegments);
            return true;
        }
        case Mask::Shape::Mesh: {
            const glm::vec3 centre(screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f, 0.0f);
            // The mesh is authored y up; the canvas pass runs y down.
            glm::mat4 transform = glm::translate(glm::mat4(1.0f), centre);
            transform = glm::scale(transform, glm::vec3(screen.width, -screen.height, 1.0f));
            context.frame.PushMeshMask(mask.mesh, transform, mask.invert);
            return true;
        }
    }
    return false;
}

void DrawNode(const Context& context, const scene::GameObject& object, const DisplayMap& parentMap) {
    if (!object.ActiveInHierarchy()) return;
    DisplayMap map = parentMap;
    const Mask* mask = nullptr;
    bool pushed = false;
    bool clipped = false;  // a mask with no area: nothing below can show
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        map = rt->Map(parentMap);
        const Rect display = map.Apply(rt->GetRect());
        mask = object.GetComponent<Mask>();
        if (mask && !mask->IsLive()) mask = nullptr;
        const auto* graphic = object.GetComponent<Graphic>();
        if (graphic && graphic->IsLive() && (!mask || mask->showMaskGraphic)) {
            DrawGraphic(context, *graphic, display, map.scale.y);
        }
        if (mask) {
            if (!mask->scaleChildren) map = parentMap;
            const bool empty = display.size.x <= 0.0f || display.size.y <= 0.0f;
            if (empty && !mask->invert) {
                clipped = true;
            } else {
                pushed = PushMask(context, *mask, display);
            }
        }
    }
    if (clipped) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawNode(context, object.Child(i), map);
    if (!pushed) return;
    if (mask->shape == Mask::Shape::Rect) {
        context.frame.PopClip();
    } else {
        context.frame.PopMask();
    }
}

}  // namespace

void SetTextScale(float scale) {
    core::ContextSlots().Get<TextScaleSlot>().scale = scale >= 1.0f ? scale : 1.0f;
}

float TextScale() {
    return core::ContextSlots().Get<TextScaleSlot>().scale;
}

float ScaledTextSize(const render::Renderer* fonts, const Text& text, float pixels, glm::vec2 rectPixels) {
    const float scale = TextScale();
    if (fonts == nullptr || scale == 1.0f || text.text.empty() || !(pixels > 0.0f)) return pixels;
    // A grown text keeps a margin inside its rectangle, so a label does not run into its button's edge.
    constexpr float WidthShare = 0.88f, HeightShare = 0.92f;
    auto fit = [&](float size) {
        const glm::vec2 measured = fonts->MeasureText(text.font, text.text, size);
        float room = 1e9f;
        if (measured.x > 0.0f) room = std::min(room, rectPixels.x * WidthShare / measured.x);
        if (measured.y > 0.0f) room = std::min(room, rectPixels.y * HeightShare / measured.y);
        return room;
    };
    float size = pixels * std::clamp(fit(pixels), 1.0f, scale);
    // Glyph metrics round to whole pixels at each size: one more look at the size chosen.
    if (size > pixels) {
        const float room = fit(size);
        if (room < 1.0f) size = std::max(pixels, size * room);
    }
    return size;
}

void DrawCanvases(render::Frame& frame, const render::Renderer* fonts, const PointerRouter* focus) {
    const glm::vec2 screen = Canvas::ScreenSize();
    const Canvas* focusCanvas = focus != nullptr ? RootCanvasOfFocus(*focus) : nullptr;
    for (const Canvas* canvas : Canvas::ActiveRoots()) {
        const Context context{frame, fonts, *canvas, canvas->ScaleFactor(), screen.y};
        DrawNode(context, canvas->Object(), DisplayMap{});
        if (canvas == focusCanvas) DrawFocusRing(frame, *focus);
    }
}

}  // namespace brindle::canvas
