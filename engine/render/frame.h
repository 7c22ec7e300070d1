#pragma once

// A frame submitted as data. Sections: world items (per camera, by layer), the canvas pass (in
// submission order), and the Frame that owns the reusable buffers.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/handles.h"
#include "engine/render/material.h"

namespace brindle::render {

// ---- World items -----------------------------------------------------------------------------

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -0.6f, 0.7f));  // travel direction of the light
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.55f};

    friend bool operator==(const DirectionalLight&, const DirectionalLight&) = default;
};

// Per-draw overrides of a material's properties (a tint, a fade, two blended pictures and their
// blend) without a material per object.
struct PropertyOverrides {
    static constexpr int Max = 3;
    std::array<PropertyValue, Max> values{};
    int count = 0;

    PropertyOverrides& Color(PropertyId id, glm::vec4 color);
    PropertyOverrides& Float(PropertyId id, float value);

    friend bool operator==(const PropertyOverrides&, const PropertyOverrides&) = default;
};

struct MeshDraw {
    MeshHandle mesh;
    MaterialHandle material;
    glm::mat4 model{1.0f};
    int layer = 0;
    int submesh = -1;  // -1 draws every submesh
    PropertyOverrides overrides;

    friend bool operator==(const MeshDraw&, const MeshDraw&) = default;
};

// Per instance: the model matrix, a colour multiplied into the material colour, and a value that
// brightens towards white (0 = unchanged, 1 = white) for highlights.
struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float highlight = 0.0f;

    friend bool operator==(const Instance&, const Instance&) = default;
};

// One mesh and material for many instances, drawn with one call per submesh.
struct InstancedBatch {
    MeshHandle mesh;
    MaterialHandle material;
    int layer = 0;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;

    friend bool operator==(const InstancedBatch&, const InstancedBatch&) = default;
};

enum class SpriteFacing {
    Billboard,  // faces the camera; rotation is a roll on screen
    Oriented,   // lies in the x-y plane of `model`
};

struct Sprite {
    TextureHandle texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 color{1.0f};
    glm::mat4 model{1.0f};  // Billboard uses its translation and scale only
    float roll = 0.0f;      // degrees, counter-clockwise on screen (Billboard)
    bool flipX = false;
    SpriteFacing facing = SpriteFacing::Billboard;
    int layer = 0;

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// A polyline drawn as a camera-facing ribbon.
struct LineStrip {
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
    float width = 0.05f;
    glm::vec4 color{1.0f};
    int layer = 0;

    friend bool operator==(const LineStrip&, const LineStrip&) = default;
};

struct TextStyle {
    FontHandle font;
    float size = 1.0f;  // world: line height in units; canvas: pixels per em
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outline = 0.0f;  // outline width as a fraction of `size`; 0 = none

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct WorldText {
    TextStyle style;
    glm::mat4 model{1.0f};  // text lies in its local x-y plane, y up
    bool billboard = true;
    int layer = 0;
    std::uint32_t firstChar = 0;
    std::uint32_t charCount = 0;

    friend bool operator==(const WorldText&, const WorldText&) = default;
};

// ---- Canvas pass (screen pixels, origin top-left, y down) ------------------------------------

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// Borders of a 9-slice in texture pixels: left, top, right, bottom. All zero = plain stretch.
struct NineSlice {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float scale = 1.0f;  // screen pixels per texture pixel in the borders
    bool IsSet() const { return left > 0.0f || top > 0.0f || right > 0.0f || bottom > 0.0f; }

    friend bool operator==(const NineSlice&, const NineSlice&) = default;
};

enum class CanvasCommandKind : std::uint8_t { Image, Text, PushClip, PopClip, PushMask, PopMask };

struct CanvasCommand {
    CanvasCommandKind kind = CanvasCommandKind::Image;
    Rect rect;              // image: destination; clip: clip rectangle
    TextureHandle texture;  // none = a plain colour rectangle
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 color{1.0f};
    NineSlice nineSlice;
    // Text: anchor in `rect.x/y`, the string in the frame's canvas characters.
    TextStyle style;
    std::uint32_t firstChar = 0;
    std::uint32_t charCount = 0;
    // Mask: a circle (centre in rect.x/y, radius in rect.width) or a mesh in canvas pixels.
    MeshHandle maskMesh;
    glm::mat4 maskTransform{1.0f};
    int circleSegments = 64;
    bool invertMask = false;  // draw outside the shape instead of inside

    friend bool operator==(const CanvasCommand&, const CanvasCommand&) = default;
};

// ---- Frame -----------------------------------------------------------------------------------

struct FrameCapacity {
    std::size_t cameras = 4;
    std::size_t meshDraws = 256;
    std::size_t batches = 32;
    std::size_t instances = 2048;
    std::size_t sprites = 128;
    std::size_t lines = 32;
    std::size_t linePoints = 256;
    std::size_t texts = 64;
    std::size_t canvasCommands = 512;
    std::size_t chars = 8192;
};

// Reused every frame: Clear() keeps the capacity, so a steady frame allocates nothing.
class Frame {
public:
    explicit Frame(const FrameCapacity& capacity = {});

    void Clear();

    void AddCamera(const Camera& camera) { _cameras.push_back(camera); }
    DirectionalLight& Light() { return _light; }
    void SetCanvasSize(float width, float height) { _canvasSize = {width, height}; }

    void DrawMesh(const MeshDraw& draw) { _meshDraws.push_back(draw); }
    void DrawMesh(MeshHandle mesh, MaterialHandle material, const glm::mat4& model, int layer = 0) {
        MeshDraw draw;
        draw.mesh = mesh;
        draw.material = material;
        draw.model = model;
        draw.layer = layer;
        _meshDraws.push_back(draw);
    }
    // Starts a batch; the instances added after it belong to it until the next BeginBatch.
    void BeginBatch(MeshHandle mesh, MaterialHandle material, int layer = 0);
    void AddInstance(const Instance& instance);
    void DrawSprite(const Sprite& sprite) { _sprites.push_back(sprite); }
    void DrawLine(std::span<const glm::vec3> points, float width, glm::vec4 color, int layer = 0);
    void DrawText(std::string_view text, const TextStyle& style, const glm::mat4& model,
                  bool billboard = true, int layer = 0);

    void CanvasImage(const Rect& rect, TextureHandle texture, glm::vec4 color = glm::vec4(1.0f),
                     glm::vec4 uvRect = {0, 0, 1, 1}, NineSlice nineSlice = {});
    void CanvasText(std::string_view text, glm::vec2 anchor, const TextStyle& style);
    void PushClip(const Rect& rect);
    void PopClip();
    void PushCircleMask(glm::vec2 centre, float radius, bool invert = false, int segments = 64);
    void PushMeshMask(MeshHandle mesh, const glm::mat4& transform, bool invert = false);
    void PopMask();

    const std::vector<Camera>& Cameras() const { return _cameras; }
    const DirectionalLight& Light() const { return _light; }
    glm::vec2 CanvasSize() const { return _canvasSize; }
    const std::vector<MeshDraw>& MeshDraws() const { return _meshDraws; }
    const std::vector<InstancedBatch>& Batches() const { return _batches; }
    const std::vector<Instance>& Instances() const { return _instances; }
    const std::vector<Sprite>& Sprites() const { return _sprites; }
    const std::vector<LineStrip>& Lines() const { return _lines; }
    const std::vector<glm::vec3>& LinePoints() const { return _linePoints; }
    const std::vector<WorldText>& Texts() const { return _texts; }
    const std::vector<CanvasCommand>& Canvas() const { return _canvas; }
    std::string_view TextOf(const WorldText& text) const {
        return std::string_view(_worldChars).substr(text.firstChar, text.charCount);
    }
    std::string_view TextOf(const CanvasCommand& command) const {
        return std::string_view(_canvasChars).substr(command.firstChar, command.charCount);
    }

    // Same items in the same order: the same picture, given the same resources.
    friend bool operator==(const Frame&, const Frame&) = default;

private:
    std::vector<Camera> _cameras;
    DirectionalLight _light;
    glm::vec2 _canvasSize{0.0f};
    std::vector<MeshDraw> _meshDraws;
    std::vector<InstancedBatch> _batches;
    std::vector<Instance> _instances;
    std::vector<Sprite> _sprites;
    std::vector<LineStrip> _lines;
    std::vector<glm::vec3> _linePoints;
    std::vector<WorldText> _texts;
    std::string _worldChars;
    std::vector<CanvasCommand> _canvas;
    std::string _canvasChars;
};

}  // namespace brindle::render
