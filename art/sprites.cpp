/*
 * Draws the runner, costume, smoke, item and marker pictures from simple shapes and packs them
 * into sprite sheets. Each Make function sets up a SheetBuilder, asks for one named cell after
 * another, hands its canvas to a drawing helper and returns the finished sheet. The helpers work
 * in cell coordinates from 0 to 1 with y growing downward and paint back to front, so the order of
 * fills decides what covers what. The order of NextCell calls decides where a picture lands.
 * Runner and costumes share cell size and coordinates, so changing the body's proportions means
 * adjusting the costumes too.
 */
#include "art/sprites.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "art/palette.h"

// Sections: [runner] [costumes] [smoke] [items] [markers]

namespace brindle::art {

namespace regions {
// The index is appended unchecked, so (true, 3) gives "side_run_3" and an index past the run cycle
// gives a name that the runner sheet does not hold.
std::string RunnerFrame(bool side, int runFrame) {
    return std::string(side ? "side_run_" : "back_run_") + std::to_string(runFrame);
}
std::string SmokeFrame(int frame) {
    return "smoke_" + std::to_string(frame);
}
}  // namespace regions

namespace {

// In cell units, so about 2.8 pixels in a 128 pixel cell. Runner and costumes both use it, which
// keeps an overlay's line as thick as the body's.
constexpr float Outline = 0.022f;

// Light from the upper left, as the track's light falls.
auto Shaded(glm::vec4 base, glm::vec2 centre, float radius) {
    // Captures by value because the returned function outlives this call. The offset from the
    // centre is projected on the direction (0.6, 0.8), towards the lower right: t is 0.5 at the
    // centre, 0.05 at the upper left rim and 0.95 at the lower right one. The clamp covers points
    // outside the radius, which occur on shapes that are not circles.
    return [=](glm::vec2 p) {
        const glm::vec2 d = (p - centre) / radius;
        const float t = std::clamp(0.5f + 0.45f * (d.x * 0.6f + d.y * 0.8f), 0.0f, 1.0f);
        return Mix(Shade(base, 1.18f), Shade(base, 0.82f), t);
    };
}

// ---- [runner] --------------------------------------------------------------------------------

enum class Pose { Run, Jump, Fall };

// Paints feet, sprout, body, hands and face in that order, each over the last. The frame matters
// only for Pose::Run; the other poses are single pictures and their callers pass 0.
void DrawRunner(Canvas& c, bool side, Pose pose, int frame) {
    const glm::vec4 ink = palette::Ink();
    const glm::vec4 body = palette::RunnerBody();
    const glm::vec4 feet = Hex("#4A3A5C");
    // Dividing by the frame count, not by one less, keeps the loop even: frame 5 stands at 300
    // degrees and the next step is frame 0 again, with no picture shown twice.
    const float phase = glm::two_pi<float>() * static_cast<float>(frame) / regions::RunFrames;

    // These offsets stay zero in the jump and the fall, which place their feet and hands at fixed
    // spots instead.
    float bob = 0.0f, stride = 0.0f, lift = 0.0f, armSwing = 0.0f;
    glm::vec2 radii(0.29f, 0.29f);
    if (pose == Pose::Run) {
        // The absolute value makes the body rise twice per cycle, once for each foot. With six
        // frames the sine peaks at 0.87, so the largest rise drawn is about 0.03.
        bob = std::abs(std::sin(phase)) * 0.035f;
        stride = std::cos(phase);
        lift = std::sin(phase);
        armSwing = std::cos(phase);
    } else if (pose == Pose::Jump) {
        // Squashed wide for the jump and stretched tall for the fall, by the same 0.02 on each
        // axis.
        radii = {0.31f, 0.27f};
        bob = 0.05f;
    } else {
        radii = {0.27f, 0.31f};
    }
    const glm::vec2 centre(0.5f, 0.56f - bob);

    // Feet first, so the body overlaps them.
    auto foot = [&](glm::vec2 at) { c.FillOutlined(Ellipse{at, {0.085f, 0.05f}}, feet, ink, Outline); };
    if (pose == Pose::Jump) {
        foot({0.4f, 0.79f});
        foot({0.6f, 0.79f});
    } else if (pose == Pose::Fall) {
        foot({0.3f, 0.9f});
        foot({0.7f, 0.88f});
    } else if (side) {
        // The two feet take opposite signs of stride, and clamping lift and its negative at zero
        // lets only one of them leave the ground at a time. In frame 0 both are down, at x 0.63
        // and 0.37; in frame 1 the first is raised by about 0.043.
        foot({0.5f + stride * 0.13f, 0.9f - std::max(lift, 0.0f) * 0.05f});
        foot({0.5f - stride * 0.13f, 0.9f - std::max(-lift, 0.0f) * 0.05f});
    } else {
        // Seen from the back the stride runs along the line of sight, so x stays fixed and only
        // the lift shows.
        foot({0.38f, 0.9f - std::max(lift, 0.0f) * 0.06f});
        foot({0.62f, 0.9f - std::max(-lift, 0.0f) * 0.06f});
    }

    // The leaf sprout on top of the head: the runner's silhouette from every side.
    const glm::vec2 top = centre - glm::vec2(0.0f, radii.y);
    const glm::vec4 leaf = Hex("#5BBF5A");
    // The stem is drawn twice, first in ink and wider by Outline, then in green, which leaves an
    // ink border. Its lower end reaches 0.02 into the body, and the body painted later hides the
    // joint.
    c.Fill(Capsule{top + glm::vec2(0.0f, 0.02f), top + glm::vec2(0.015f, -0.06f), 0.012f + Outline}, ink);
    c.Fill(Capsule{top + glm::vec2(0.0f, 0.02f), top + glm::vec2(0.015f, -0.06f), 0.012f}, Hex("#3F8F4A"));
    const Ellipse leafShape{top + glm::vec2(0.07f, -0.075f), {0.065f, 0.035f}};
    c.FillOutlined(leafShape, leaf, ink, Outline);

    const Ellipse bodyShape{centre, radii};
    c.FillOutlined(bodyShape, Shaded(body, centre, radii.x), ink, Outline);
    // A soft highlight on the upper left of the ball.
    c.Fill(Ellipse{centre + glm::vec2(-0.1f, -0.13f), {0.07f, 0.045f}}, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));

    // Arms: small round hands at the sides; raised for the jump and the fall.
    auto hand = [&](glm::vec2 at) { c.FillOutlined(Circle{at, 0.05f}, Shade(body, 0.9f), ink, Outline); };
    if (pose == Pose::Fall) {
        hand({centre.x - radii.x - 0.02f, centre.y - 0.2f});
        hand({centre.x + radii.x + 0.02f, centre.y - 0.22f});
    } else if (pose == Pose::Jump) {
        hand({centre.x - radii.x + 0.02f, centre.y - 0.1f});
        hand({centre.x + radii.x - 0.02f, centre.y - 0.1f});
    } else if (side) {
        // One hand only, painted over the body. It swings against the first foot, since armSwing
        // equals stride and is subtracted here.
        hand({centre.x - armSwing * 0.12f, centre.y + 0.1f});
    } else {
        // The hands move up and down in opposite directions, the back view's counterpart of the
        // side view's swing.
        hand({centre.x - radii.x - 0.01f, centre.y + 0.06f + armSwing * 0.03f});
        hand({centre.x + radii.x + 0.01f, centre.y + 0.06f - armSwing * 0.03f});
    }

    if (!side) return;  // from the back there is no face to draw

    // Face, looking right: one big eye, a cheek, a mouth.
    const glm::vec2 eye = centre + glm::vec2(0.12f, -0.06f);
    // The fall widens the eye and shrinks the pupil from 0.05 to 0.03, and below it gets an open
    // mouth as well.
    const bool surprised = pose == Pose::Fall;
    const glm::vec2 eyeRadii = surprised ? glm::vec2(0.095f, 0.115f) : glm::vec2(0.08f, 0.1f);
    c.FillOutlined(Ellipse{eye, eyeRadii}, glm::vec4(1.0f), ink, Outline * 0.8f);
    const float pupil = surprised ? 0.03f : 0.05f;
    c.Fill(Circle{eye + glm::vec2(0.025f, 0.01f), pupil}, ink);
    c.Fill(Circle{eye + glm::vec2(0.04f, -0.02f), 0.018f}, glm::vec4(1.0f));
    c.Fill(Ellipse{centre + glm::vec2(0.1f, 0.11f), {0.05f, 0.03f}}, Hex("#FF9AA2", 0.8f));
    // Three mouths: an open oval for the fall, a smile for the jump and a short slanted line for
    // the run. The smile is a circle with a slightly larger one, set 0.03 higher, cut out of it,
    // so only a crescent at the bottom is left to stroke.
    if (surprised)
        c.FillOutlined(Ellipse{centre + glm::vec2(0.2f, 0.1f), {0.03f, 0.04f}}, Hex("#7A2E3A"), ink,
                       Outline * 0.6f);
    else if (pose == Pose::Jump)
        c.Fill(Stroke<Subtract<Circle, Circle>>{{{centre + glm::vec2(0.2f, 0.06f), 0.04f},
                                                 {centre + glm::vec2(0.2f, 0.03f), 0.045f}},
                                                Outline},
               ink);
    else
        c.Fill(Capsule{centre + glm::vec2(0.18f, 0.09f), centre + glm::vec2(0.23f, 0.08f), 0.012f}, ink);
}

// ---- [costumes] ------------------------------------------------------------------------------

void DrawEars(Canvas& c, bool side) {
    // The ears start at y 0.28 to 0.3, just under the top of the body, which lies between about
    // 0.24 and 0.27 over all poses. Lower the head and the ears would float above it.
    const glm::vec4 ink = palette::Ink();
    auto ear = [&](glm::vec2 base, glm::vec2 tip) {
        c.Fill(Capsule{base, tip, 0.06f + Outline}, ink);
        c.Fill(Capsule{base, tip, 0.06f}, glm::vec4(1.0f));
        // The pink lining runs from 20% to 88% of the ear's length at half its radius, so white
        // stays visible all round.
        c.Fill(Capsule{base + (tip - base) * 0.2f, tip - (tip - base) * 0.12f, 0.03f}, Hex("#FFB3C1"));
    };
    // The side view faces right, so the ears lean back to the left and the tail sits on the left
    // edge; from the back the tail is in the middle.
    if (side) {
        ear({0.44f, 0.3f}, {0.3f, 0.06f});
        ear({0.52f, 0.28f}, {0.46f, 0.02f});
        c.FillOutlined(Circle{{0.2f, 0.62f}, 0.06f}, glm::vec4(1.0f), ink, Outline);  // tail
    } else {
        ear({0.42f, 0.3f}, {0.34f, 0.04f});
        ear({0.58f, 0.3f}, {0.66f, 0.04f});
        c.FillOutlined(Circle{{0.5f, 0.74f}, 0.065f}, glm::vec4(1.0f), ink, Outline);
    }
}

void DrawShell(Canvas& c, bool side) {
    const glm::vec4 ink = palette::Ink();
    const glm::vec4 shell = Hex("#4FA64F");
    const glm::vec4 plate = Hex("#7CC46A");
    const glm::vec4 rim = Hex("#E8D27A");
    if (side) {
        const glm::vec2 centre(0.4f, 0.57f);
        // The box spans x from 0.1 to 0.5 and cuts the ellipse, which would reach 0.67, straight
        // at the middle. That keeps the shell on the runner's back and clear of the eye, whose
        // white begins near 0.54 in a run.
        const Intersect<Ellipse, RoundedBox> dome{{centre, {0.27f, 0.27f}}, {{0.3f, 0.57f}, {0.2f, 0.3f}}};
        c.FillOutlined(dome, Shaded(shell, centre, 0.27f), ink, Outline);
        // The ellipse is stroked first and cut afterwards. Stroking the cut dome instead would
        // also draw a rim down the straight edge.
        c.Fill(Intersect<Stroke<Ellipse>, RoundedBox>{{{centre, {0.27f, 0.27f}}, 0.03f},
                                                      {{0.3f, 0.57f}, {0.2f, 0.3f}}},
               rim);
        c.Fill(Polygon({{0.2f, 0.5f}, {0.3f, 0.42f}, {0.4f, 0.5f}, {0.36f, 0.62f}, {0.24f, 0.62f}}, 0.015f),
               plate);
        c.Fill(Polygon({{0.28f, 0.34f}, {0.36f, 0.36f}, {0.34f, 0.42f}, {0.26f, 0.42f}}, 0.01f), plate);
        return;
    }
    const glm::vec2 centre(0.5f, 0.58f);
    c.FillOutlined(Ellipse{centre, {0.3f, 0.27f}}, Shaded(shell, centre, 0.3f), ink, Outline);
    c.Fill(Stroke<Ellipse>{{centre, {0.3f, 0.27f}}, 0.035f}, rim);
    // Hexagonal plates: one in the middle, a ring of five around it.
    auto hexagon = [&](glm::vec2 at, float r) {
        Polygon p;
        for (int i = 0; i < 6; ++i) {
            // The extra 30 degrees puts corners at the top and bottom of the plate, with flat
            // sides to the left and right.
            const float a = glm::pi<float>() / 3.0f * static_cast<float>(i) + glm::pi<float>() / 6.0f;
            p.points[p.count++] = at + glm::vec2(std::cos(a), std::sin(a)) * r;
        }
        p.radius = 0.012f;
        // A darker, slightly inflated copy underneath gives the plate its border, so it has to be
        // filled before the plate.
        c.Fill(Inflate<Polygon>{p, 0.012f}, Shade(shell, 0.75f));
        c.Fill(p, plate);
    };
    hexagon(centre, 0.075f);
    for (int i = 0; i < 5; ++i) {
        // Starts at minus 90 degrees, straight up, and steps by 72. The ring is an ellipse of 0.17
        // by 0.15 to follow the shell's own wider shape; its first plate lands at (0.5, 0.43).
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 5.0f - glm::half_pi<float>();
        hexagon(centre + glm::vec2(std::cos(a) * 0.17f, std::sin(a) * 0.15f), 0.05f);
    }
}

// ---- [smoke] ---------------------------------------------------------------------------------

void DrawSmoke(Canvas& c, int frame) {
    // Runs from 0 in the first frame to exactly 1 in the last, which needs SmokeFrames to be at
    // least 2.
    const float t = static_cast<float>(frame) / static_cast<float>(regions::SmokeFrames - 1);
    // The square root makes the puff swell quickly and then settle: 0.45, then about 0.70 in frame
    // 1, up to 1.0. The fade works the other way, slow at first, and the last frame still has an
    // alpha of 0.15.
    const float grow = 0.45f + 0.55f * std::sqrt(t);
    const float alpha = 1.0f - t * t * 0.85f;
    const glm::vec2 puffs[7] = {{0.0f, 0.0f},    {0.2f, -0.05f}, {-0.2f, -0.04f}, {0.12f, 0.16f},
                                {-0.13f, 0.15f}, {0.05f, -0.2f}, {-0.06f, -0.19f}};
    const float sizes[7] = {0.22f, 0.15f, 0.16f, 0.13f, 0.14f, 0.12f, 0.11f};
    const glm::vec4 shadow(0.78f, 0.8f, 0.86f, alpha);
    const glm::vec4 light(1.0f, 1.0f, 1.0f, alpha);
    // All shadows go down before any light circle. In a single loop, a later puff's shadow would
    // darken the lit face of an earlier one. The light circles are smaller and shifted to the
    // upper left, which leaves a shaded rim at the lower right.
    for (int i = 0; i < 7; ++i) {
        const glm::vec2 at = glm::vec2(0.5f) + puffs[i] * grow * 1.25f;
        c.Fill(Circle{at + glm::vec2(0.01f, 0.02f), sizes[i] * grow}, shadow);
    }
    for (int i = 0; i < 7; ++i) {
        const glm::vec2 at = glm::vec2(0.5f) + puffs[i] * grow * 1.25f;
        c.Fill(Circle{at - glm::vec2(0.01f, 0.01f), sizes[i] * grow * 0.88f}, light);
    }
}

// ---- [items] ---------------------------------------------------------------------------------

Polygon StarShape(glm::vec2 centre, float outer, float inner, float round) {
    // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first
    // is an outer one at minus 90 degrees, so a point faces straight up.
    Polygon p;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::pi<float>() * static_cast<float>(i) / 5.0f - glm::half_pi<float>();
        const float r = i % 2 == 0 ? outer : inner;
        p.points[p.count++] = centre + glm::vec2(std::cos(a), std::sin(a)) * r;
    }
    p.radius = round;
    return p;
}

void DrawStar(Canvas& c) {
    const glm::vec4 gold = palette::StarGold();
    // A star reaches its full 0.4 upward but only about 0.32 down to its lower points, so the
    // centre sits below 0.5 to balance it in the cell.
    const glm::vec2 centre(0.5f, 0.53f);
    c.FillOutlined(StarShape(centre, 0.4f, 0.19f, 0.03f), Shaded(gold, centre, 0.4f), Hex("#B8860B"), 0.025f);
    c.Fill(StarShape(centre + glm::vec2(-0.02f, -0.02f), 0.2f, 0.09f, 0.02f), Hex("#FFF1A8", 0.55f));
}

void DrawGem(Canvas& c) {
    const glm::vec4 cyan = palette::GemCyan();
    const Polygon outline({{0.5f, 0.12f}, {0.8f, 0.45f}, {0.5f, 0.9f}, {0.2f, 0.45f}}, 0.02f);
    // The inflated dark copy serves as the outline and must come first, as the gem covers all but
    // its edge.
    c.Fill(Inflate<Polygon>{outline, 0.025f}, Hex("#1F6F6A"));
    c.Fill(outline, cyan);
    // Facet corners lie 0.02 inside the gem's own, leaving a cyan edge. The bright facet is at the
    // upper left and the dark one at the lower right, matching the light in Shaded.
    c.Fill(Polygon({{0.5f, 0.14f}, {0.5f, 0.45f}, {0.22f, 0.45f}}), Shade(cyan, 1.4f));
    c.Fill(Polygon({{0.5f, 0.45f}, {0.78f, 0.45f}, {0.5f, 0.88f}}), Shade(cyan, 0.78f));
    c.Fill(Circle{{0.38f, 0.36f}, 0.035f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
}

void DrawCarrot(Canvas& c) {
    const glm::vec4 ink = palette::Ink();
    const glm::vec4 green = Hex("#4CAF50");
    // Ink for all three leaves comes before any green, so they merge into one outlined tuft
    // instead of each outline crossing its neighbour. The root painted next covers where they
    // join.
    for (glm::vec2 tip : {glm::vec2(0.36f, 0.08f), glm::vec2(0.5f, 0.04f), glm::vec2(0.64f, 0.08f)}) {
        c.Fill(Capsule{{0.5f, 0.3f}, tip, 0.045f + Outline}, ink);
    }
    for (glm::vec2 tip : {glm::vec2(0.36f, 0.08f), glm::vec2(0.5f, 0.04f), glm::vec2(0.64f, 0.08f)})
        c.Fill(Capsule{{0.5f, 0.3f}, tip, 0.045f}, green);
    const Polygon root({{0.32f, 0.3f}, {0.68f, 0.3f}, {0.53f, 0.93f}, {0.47f, 0.93f}}, 0.04f);
    c.FillOutlined(root, Shaded(palette::RabbitTile(), {0.5f, 0.5f}, 0.4f), ink, Outline);
    // Three creases that shorten as the root narrows: at y 0.44, 0.58 and 0.72 with half widths of
    // 0.13, 0.09 and 0.05. Each starts at the left and stops just short of the middle.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.44f + 0.14f * static_cast<float>(i);
        const float half = 0.13f - 0.04f * static_cast<float>(i);
        c.Fill(Capsule{{0.5f - half, y}, {0.5f - half * 0.2f, y + 0.015f}, 0.01f}, Hex("#B8561A"));
    }
}

void DrawShadow(Canvas& c) {
    const glm::vec2 centre(0.5f);
    c.Fill(Circle{centre, 0.48f}, [&](glm::vec2 p) {
        // The clamp matters because the falloff is squared: beyond the radius 1 - r * r turns
        // negative, and squaring would make the shadow dark again. Squaring also lets it fade out
        // smoothly at the rim; halfway out the alpha is 0.56.
        const float r = std::min(glm::length(p - centre) / 0.48f, 1.0f);
        const float falloff = (1.0f - r * r);
        return glm::vec4(0.0f, 0.0f, 0.0f, falloff * falloff);
    });
}

// ---- [markers] -------------------------------------------------------------------------------

void DrawTurnArrow(Canvas& c, bool right) {
    // Drawn for a left turn; the right one mirrors x.
    const auto at = [&](float x, float y) { return glm::vec2(right ? 1.0f - x : x, y); };
    const glm::vec4 white(1.0f);
    const float width = 0.13f;
    // The measures fit together: the stem's top at (0.64, 0.52) is one bendRadius right of the
    // bend's centre, and the arc's other end, (0.44, 0.32), is the middle of the arrowhead's base.
    // Moving one means moving the others.
    c.Fill(Capsule{at(0.64f, 0.86f), at(0.64f, 0.52f), width * 0.5f}, white);
    const glm::vec2 bendCentre = at(0.44f, 0.52f);
    const float bendRadius = 0.2f;
    // The quarter of a ring from the stem round to the head.
    const Intersect<Stroke<Circle>, RoundedBox> bend{{{bendCentre, bendRadius}, width},
                                                     {at(0.54f, 0.41f), {0.1f, 0.11f}}};
    c.Fill(bend, white);
    c.Fill(Polygon({at(0.14f, 0.32f), at(0.44f, 0.08f), at(0.44f, 0.56f)}, 0.03f), white);
}

void DrawChevron(Canvas& c) {
    const glm::vec4 white(1.0f);
    // Two chevrons, one above the other, with tips at y 0.24 and 0.5. Both strokes of each end in
    // the same point, so their round caps form the tip.
    for (float y : {0.5f, 0.76f}) {
        c.Fill(Capsule{{0.22f, y}, {0.5f, y - 0.26f}, 0.065f}, white);
        c.Fill(Capsule{{0.78f, y}, {0.5f, y - 0.26f}, 0.065f}, white);
    }
}

}  // namespace

// Gives outside callers the run pose without exposing Pose. The index is not checked, but the
// motion is periodic, so 6 draws the same picture as 0.
void DrawRunnerFrame(Canvas& c, bool side, int runFrame) {
    DrawRunner(c, side, Pose::Run, runFrame);
}

SpriteSheet MakeRunnerSheet() {
    // The 16 cells are used up exactly: two views with six run frames, a jump and a fall each.
    // Another frame or pose needs a larger grid. The back view fills the first two rows, the side
    // view the last two.
    SheetBuilder sheet("runner", 128, 4, 4);
    for (bool side : {false, true}) {
        for (int f = 0; f < regions::RunFrames; ++f) {
            Canvas c = sheet.NextCell(regions::RunnerFrame(side, f));
            DrawRunner(c, side, Pose::Run, f);
        }
        Canvas jump = sheet.NextCell(side ? regions::SideJump : regions::BackJump);
        DrawRunner(jump, side, Pose::Jump, 0);
        Canvas fall = sheet.NextCell(side ? regions::SideFall : regions::BackFall);
        DrawRunner(fall, side, Pose::Fall, 0);
    }
    return sheet.Finish();
}

SpriteSheet MakeCostumeSheet() {
    // Uses the runner's cell size of 128, so a costume cell covers a runner cell pixel for pixel.
    SheetBuilder sheet("costumes", 128, 2, 2);
    Canvas rabbitBack = sheet.NextCell(regions::RabbitBack);
    DrawEars(rabbitBack, false);
    Canvas rabbitSide = sheet.NextCell(regions::RabbitSide);
    DrawEars(rabbitSide, true);
    Canvas turtleBack = sheet.NextCell(regions::TurtleBack);
    DrawShell(turtleBack, false);
    Canvas turtleSide = sheet.NextCell(regions::TurtleSide);
    DrawShell(turtleSide, true);
    return sheet.Finish();
}

SpriteSheet MakeSmokeSheet() {
    // Three by two holds exactly the six smoke frames; raising SmokeFrames means enlarging the
    // grid as well.
    SheetBuilder sheet("smoke", 128, 3, 2);
    for (int f = 0; f < regions::SmokeFrames; ++f) {
        Canvas c = sheet.NextCell(regions::SmokeFrame(f));
        DrawSmoke(c, f);
    }
    return sheet.Finish();
}

SpriteSheet MakeItemSheet() {
    SheetBuilder sheet("items", 128, 2, 2);
    Canvas star = sheet.NextCell(regions::Star);
    DrawStar(star);
    Canvas gem = sheet.NextCell(regions::Gem);
    DrawGem(gem);
    Canvas carrot = sheet.NextCell(regions::Carrot);
    DrawCarrot(carrot);
    Canvas shadow = sheet.NextCell(regions::Shadow);
    DrawShadow(shadow);
    return sheet.Finish();
}

SpriteSheet MakeMarkerSheet() {
    SheetBuilder sheet("markers", 128, 3, 1);
    Canvas left = sheet.NextCell(regions::TurnLeft);
    DrawTurnArrow(left, false);
    Canvas right = sheet.NextCell(regions::TurnRight);
    DrawTurnArrow(right, true);
    Canvas jump = sheet.NextCell(regions::Jump);
    DrawChevron(jump);
    return sheet.Finish();
}

}  // namespace brindle::art
