#pragma once

#include "engine/render/handles.h"
#include "engine/scene/component.h"

namespace brindle::canvas {

// Limits what the object's children draw, and where the pointer reaches them, to a shape laid over
// the object's rect: the rect itself (a clip, as scroll viewports use), the largest circle inside it
// (the wipe's iris), or a mesh filling it. `invert` keeps the outside of a circle or mesh instead.
// With `scaleChildren` off, the object's own scale resizes only the shape (and its graphic) while
// the children keep their size: an iris that closes to a point over a cover that stays full size.
class Mask : public scene::Component {
public:
    enum class Shape { Rect, Circle, Mesh };

    Shape shape = Shape::Rect;
    bool invert = false;          // circle and mesh only
    bool showMaskGraphic = true;  // draw the object's own graphic
    bool scaleChildren = true;
    // In a unit square centred on the origin, y up; stretched over the rect. The pointer is not
    // tested against a mesh's outline, only against the rect's (which it does not clip by).
    render::MeshHandle mesh;
    int circleSegments = 64;
};

}  // namespace brindle::canvas
