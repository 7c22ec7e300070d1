/*
 * Records one frame's draw requests into flat buffers that a renderer reads later. Data of varying
 * length goes into shared pools for line points, world characters and canvas characters, and each
 * item keeps its start and length there. An item's start must therefore be taken before its data
 * is appended, and these ranges hold until Clear empties items and pools together. Instances
 * attach to the latest batch, so their order against BeginBatch matters. Canvas calls build a
 * single ordered list in which pushes and pops act on whatever lies between them.
 */
#include "engine/render/frame.h"

namespace brindle::render {

// Appends without looking for an earlier entry of the same id; once Max entries are stored,
// further calls change nothing.
PropertyOverrides& PropertyOverrides::Color(PropertyId id, glm::vec4 color) {
    if (count < Max) values[count++] = {id, PropertyType::Color, color, {}};
    return *this;
}

PropertyOverrides& PropertyOverrides::Float(PropertyId id, float value) {
    if (count < Max) values[count++] = {id, PropertyType::Float, glm::vec4(value, 0, 0, 0), {}};
    return *this;
}

Frame::Frame(const FrameCapacity& capacity) {
    _cameras.reserve(capacity.cameras);
    _meshDraws.reserve(capacity.meshDraws);
    _batches.reserve(capacity.batches);
    _instances.reserve(capacity.instances);
    _sprites.reserve(capacity.sprites);
    _lines.reserve(capacity.lines);
    _linePoints.reserve(capacity.linePoints);
    _texts.reserve(capacity.texts);
    _worldChars.reserve(capacity.chars);
    _canvas.reserve(capacity.canvasCommands);
    _canvasChars.reserve(capacity.chars);
}

// The light and the canvas size are not reset, so they carry over until they are set again.
void Frame::Clear() {
    _cameras.clear();
    _meshDraws.clear();
    _batches.clear();
    _instances.clear();
    _sprites.clear();
    _lines.clear();
    _linePoints.clear();
    _texts.clear();
    _worldChars.clear();
    _canvas.clear();
    _canvasChars.clear();
}

void Frame::BeginBatch(MeshHandle mesh, MaterialHandle material, int layer) {
    InstancedBatch batch;
    batch.mesh = mesh;
    batch.material = material;
    batch.layer = layer;
    // With 5 instances stored, the new batch starts at 5 with a count of 0. AddInstance grows just
    // the last batch, which keeps each batch's range contiguous.
    batch.firstInstance = static_cast<std::uint32_t>(_instances.size());
    _batches.push_back(batch);
}

void Frame::AddInstance(const Instance& instance) {
    // An instance without a batch has nothing to be drawn with.
    if (_batches.empty()) return;
    _instances.push_back(instance);
    ++_batches.back().instanceCount;
}

void Frame::DrawLine(std::span<const glm::vec3> points, float width, glm::vec4 color, int layer) {
    // Fewer than two points make no segment, so nothing is recorded.
    if (points.size() < 2) return;
    LineStrip line;
    line.firstPoint = static_cast<std::uint32_t>(_linePoints.size());
    line.pointCount = static_cast<std::uint32_t>(points.size());
    line.width = width;
    line.color = color;
    line.layer = layer;
    _linePoints.insert(_linePoints.end(), points.begin(), points.end());
    _lines.push_back(line);
}

void Frame::DrawText(std::string_view text, const TextStyle& style, const glm::mat4& model, bool billboard,
                     int layer) {
    WorldText item;
    item.style = style;
    item.model = model;
    item.billboard = billboard;
    item.layer = layer;
    item.firstChar = static_cast<std::uint32_t>(_worldChars.size());
    // Counts bytes of UTF-8, not characters, to match the substring taken by TextOf.
    item.charCount = static_cast<std::uint32_t>(text.size());
    _worldChars.append(text);
    _texts.push_back(item);
}

void Frame::CanvasImage(const Rect& rect, TextureHandle texture, glm::vec4 color, glm::vec4 uvRect,
                        NineSlice nineSlice) {
    CanvasCommand command;
    command.kind = CanvasCommandKind::Image;
    command.rect = rect;
    command.texture = texture;
    command.color = color;
    command.uvRect = uvRect;
    command.nineSlice = nineSlice;
    _canvas.push_back(command);
}

void Frame::CanvasText(std::string_view text, glm::vec2 anchor, const TextStyle& style) {
    CanvasCommand command;
    command.kind = CanvasCommandKind::Text;
    command.rect = {anchor.x, anchor.y, 0.0f, 0.0f};
    command.style = style;
    command.firstChar = static_cast<std::uint32_t>(_canvasChars.size());
    command.charCount = static_cast<std::uint32_t>(text.size());
    _canvasChars.append(text);
    _canvas.push_back(command);
}

void Frame::PushClip(const Rect& rect) {
    CanvasCommand command;
    command.kind = CanvasCommandKind::PushClip;
    command.rect = rect;
    _canvas.push_back(command);
}

void Frame::PopClip() {
    CanvasCommand command;
    command.kind = CanvasCommandKind::PopClip;
    _canvas.push_back(command);
}

void Frame::PushCircleMask(glm::vec2 centre, float radius, bool invert, int segments) {
    CanvasCommand command;
    command.kind = CanvasCommandKind::PushMask;
    // The renderer takes the radius from the width.
    command.rect = {centre.x, centre.y, radius, radius};
    command.invertMask = invert;
    // Three segments are the least that enclose an area; a request for 0 gives 3.
    command.circleSegments = segments < 3 ? 3 : segments;
    _canvas.push_back(command);
}

void Frame::PushMeshMask(MeshHandle mesh, const glm::mat4& transform, bool invert) {
    CanvasCommand command;
    command.kind = CanvasCommandKind::PushMask;
    // A valid mesh handle is what tells the renderer to use the mesh and not the circle.
    command.maskMesh = mesh;
    command.maskTransform = transform;
    command.invertMask = invert;
    _canvas.push_back(command);
}

void Frame::PopMask() {
    CanvasCommand command;
    // Carries no shape: WalkCanvas hands the visitor the matching push instead.
    command.kind = CanvasCommandKind::PopMask;
    _canvas.push_back(command);
}

}  // namespace brindle::render
