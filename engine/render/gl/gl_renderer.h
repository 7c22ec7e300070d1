#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace brindle::render {

// The OpenGL 3.3 core backend. Needs a current context (platform::Window) for its whole life.
class GlRenderer final : public Renderer {
public:
    // Null when the context is older than 3.3 or a shader fails to build; the reason is logged.
    static std::unique_ptr<GlRenderer> TryCreate(int drawableWidth, int drawableHeight);
    ~GlRenderer() override;

    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureHandle CreateTexture(const TextureDesc& texture) override;
    void DestroyTexture(TextureHandle texture) override;
    void Render(const Frame& frame) override;
    // Reads the back buffer, so call it after Render() and before the window swaps.
    bool Screenshot(const std::filesystem::path& path) override;

    // RGBA8 of the back buffer, rows top to bottom, for tests and screenshots.
    bool ReadPixels(std::vector<std::uint8_t>& out);

private:
    struct GlMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        unsigned indexType = 0;
        int indexSize = 0;
        std::vector<Submesh> ranges;
    };
    struct GlTexture {
        unsigned id = 0;
        int width = 0, height = 0;
    };
    struct Program {
        unsigned id = 0;
        int viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, alphaCutoff = -1;
        int color = -1, mainTexture = -1;
        // Uniform location per property id; -2 = not looked up yet.
        std::array<int, PropertyId::MaxIds> properties{};
    };
    struct StreamVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    // A run of stream vertices drawn with one texture (or a canvas state change).
    struct StreamOp {
        enum class Kind : std::uint8_t { Draw, Clip, NoClip, MaskPush, MaskPop } kind = Kind::Draw;
        unsigned texture = 0;
        std::uint32_t first = 0, count = 0;
        Rect clip;
        int maskDepth = 0;
        bool invert = false;
        bool parentInverted = false;
        const CanvasCommand* mask = nullptr;
        std::uint32_t maskInstance = 0;
    };
    struct WorldItem {
        std::uint64_t key = 0;
        float distance = 0.0f;
        bool batch = false;
        std::uint32_t index = 0;
    };
    struct CanvasBuilder;

    GlRenderer() = default;
    bool Initialise(int width, int height);
    Program* ProgramFor(ShaderKind kind);
    ShaderKind DrawnShader(const MaterialDesc& material, const PropertyOverrides* overrides) const;
    void UseProgram(Program& program, const glm::mat4& viewProjection, const Frame& frame);
    void ApplyMaterial(Program& program, const MaterialDesc& material, const PropertyOverrides* overrides);
    void DrawMesh(const GlMesh& mesh, std::uint32_t firstInstance, std::uint32_t instanceCount, int submesh);
    void RenderCamera(const Frame& frame, const Camera& camera);
    void BuildSprites(const Frame& frame, const Camera& camera);
    void BuildLines(const Frame& frame, const Camera& camera);
    void BuildWorldTexts(const Frame& frame, const Camera& camera);
    void AppendQuad(const glm::vec3 corners[4], glm::vec4 uvRect, glm::vec4 color, unsigned texture);
    void AppendText(const FontAtlas& font, unsigned texture, std::string_view text, const TextStyle& style,
                    float pixelScale, const glm::mat4& toWorld, bool centreVertically);
    void FlushStream(const glm::mat4& viewProjection, const Frame& frame, bool depthTest);
    void RenderCanvas(const Frame& frame);
    void DrawMaskShape(const StreamOp& op, const glm::mat4& projection, const Frame& frame);
    unsigned TextureId(TextureHandle texture, bool& rejected) const;

    ResourceTable<MeshHandle, GlMesh> _meshes;
    ResourceTable<TextureHandle, GlTexture> _textures;
    std::array<Program, 5> _meshPrograms{};
    Program _streamProgram;
    unsigned _whiteTexture = 0;
    unsigned _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    unsigned _streamVao = 0, _streamBuffer = 0;
    std::size_t _streamCapacity = 0;
    unsigned _circleVao = 0;

    // Per-frame scratch, reserved once and reused.
    std::vector<Instance> _instances;
    std::vector<std::uint32_t> _drawInstance;    // mesh draw -> its instance
    std::vector<std::uint32_t> _canvasInstance;  // canvas command -> its mask instance
    std::vector<WorldItem> _items;
    std::vector<int> _cameraOrder;
    std::vector<StreamVertex> _stream;
    std::vector<StreamOp> _ops;
    std::vector<GlyphQuad> _glyphs;
    std::vector<std::uint32_t> _spriteOrder;
    const MaterialDesc* _boundMaterial = nullptr;
    unsigned _boundProgram = 0;
    PropertyId _fadingId = PropertyId::Of("_Fading");
    bool _loggedGlError = false;
};

}  // namespace brindle::render
