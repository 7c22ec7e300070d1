/*
 * Draws the three item buttons, a turtle, a video screen and a skip mark, into one sprite sheet.
 * MakeItemButtonSheet takes a named cell for each picture and passes it to that picture's draw
 * function, which layers shapes placed in fractions of the cell, the rear ones first.
 */
#include "art/item_button_pictures.h"

#include "art/palette.h"
#include "art/shapes.h"

namespace brindle::art {
namespace {

constexpr int Cell = 128;

// Seen from above and a little from the side: a domed shell with plates, head, four feet, a tail.
void DrawTurtle(Canvas& c) {
    const glm::vec4 skin = Hex("#8FD16A");
    const glm::vec4 shell = Hex("#3E8E4E");
    const glm::vec4 plate = Hex("#5DB463");
    const glm::vec4 ink = palette::Ink();
    // The feet, tail and head come before the shell, which then hides where they join it.
    for (glm::vec2 foot :
         {glm::vec2(0.27f, 0.74f), glm::vec2(0.47f, 0.78f), glm::vec2(0.62f, 0.78f), glm::vec2(0.8f, 0.74f)})
        c.FillOutlined(Ellipse{foot, {0.07f, 0.06f}}, skin, ink, 0.025f);
    c.FillOutlined(Polygon({{0.14f, 0.66f}, {0.05f, 0.7f}, {0.15f, 0.71f}}, 0.01f), skin, ink, 0.02f);
    c.FillOutlined(Circle{{0.86f, 0.5f}, 0.11f}, skin, ink, 0.03f);
    c.Fill(Circle{{0.89f, 0.47f}, 0.025f}, ink);
    c.FillOutlined(Ellipse{{0.48f, 0.56f}, {0.36f, 0.26f}}, shell, ink, 0.035f);
    // A slightly smaller ellipse cut off at y = 0.58, so the lighter colour covers the shell's
    // upper part and leaves a dark rim.
    c.Fill(Intersect<Ellipse, RoundedBox>{{{0.48f, 0.56f}, {0.33f, 0.23f}},
                                          {{0.48f, 0.42f}, {0.4f, 0.16f}, 0.0f}},
           plate);
    for (glm::vec2 at : {glm::vec2(0.34f, 0.5f), glm::vec2(0.5f, 0.44f), glm::vec2(0.64f, 0.52f)})
        c.Fill(RoundedBox{at, {0.07f, 0.05f}, 0.03f}, Hex("#2F6F3C"));
}

// A screen with a play mark: the press plays a video.
void DrawVideo(Canvas& c) {
    const glm::vec4 ink = palette::Ink();
    c.FillOutlined(RoundedBox{{0.5f, 0.5f}, {0.4f, 0.3f}, 0.08f}, Hex("#2B3A67"), ink, 0.035f);
    c.Fill(Polygon({{0.42f, 0.34f}, {0.68f, 0.5f}, {0.42f, 0.66f}}, 0.03f), glm::vec4(1.0f));
    c.Fill(RoundedBox{{0.5f, 0.85f}, {0.16f, 0.03f}, 0.02f}, ink);
}

// Two chevrons against a bar: straight on to the next stage.
void DrawSkip(Canvas& c) {
    const glm::vec4 white(1.0f);
    const glm::vec4 ink = palette::Ink();
    // The first chevron's tip reaches x = 0.46, past the second one's start at 0.44, so drawing
    // from left to right lays the second over it.
    for (float x : {0.2f, 0.44f}) {
        const Polygon chevron({{x, 0.26f}, {x + 0.26f, 0.5f}, {x, 0.74f}}, 0.04f);
        c.FillOutlined(chevron, white, ink, 0.03f);
    }
    c.FillOutlined(RoundedBox{{0.78f, 0.5f}, {0.05f, 0.25f}, 0.03f}, white, ink, 0.03f);
}

}  // namespace

SpriteSheet MakeItemButtonSheet() {
    // Three of the four cells are used.
    SheetBuilder sheet("item_buttons", Cell, 2, 2);
    Canvas turtle = sheet.NextCell(regions::TurtleItem);
    DrawTurtle(turtle);
    Canvas video = sheet.NextCell(regions::TurtleVideo);
    DrawVideo(video);
    Canvas skip = sheet.NextCell(regions::SkipStage);
    DrawSkip(skip);
    return sheet.Finish();
}

}  // namespace brindle::art
