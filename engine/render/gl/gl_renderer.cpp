// The OpenGL 3.3 core backend (OpenGL ES 3.0 in the browser).
// [SECTION] Set-up: shaders, shared buffers
// [SECTION] Resources: meshes, textures
// [SECTION] Frame: instances, cameras, opaque then transparent meshes
// [SECTION] Stream: sprites, lines, world text
// [SECTION] Canvas: images, texts, clips, stencil masks
// [SECTION] Read-back and screenshots

#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>
#include <string>

#include "engine/core/log.h"
#include "engine/render/canvas_walk.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_shaders.h"

namespace brindle::render {
namespace {

// ---- [SECTION] Set-up ------------------------------------------------------------------------

unsigned Compile(GLenum type, const std::string& source) {
    // Returns 0 for failure, which can't clash with a real shader because glCreateShader gives
    // non-zero names when it succeeds. The failed object is deleted here after its log is printed,
    // so the caller has nothing to release. The log is cut to what fits in 1024 bytes with its
    // terminator.
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        core::LogError(std::string("GlRenderer: shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// GLSL wants the version directive before any other code, so the source is put together as version
// line, then the #defines, then the shader body. Both stages get the same defines, which keeps the
// outputs of one in step with the inputs of the other. Returns 0 after a logged error.
unsigned Link(const char* vertex, const char* fragment, const char* defines) {
    const std::string header = std::string(gl::ShaderVersion) + defines;
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + vertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
    if (vs == 0 || fs == 0) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting a shader that is still attached just marks it; GL frees it when the program goes.
    // The link result below is therefore unaffected, and the program is the one name left to own.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        core::LogError(std::string("GlRenderer: shader program does not link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Gives the slot in _meshPrograms, which is also the program field of the sort key in
// RenderCamera(). UseProgram() names slot 3 directly to pick the sprite cutoff, so renumbering the
// slots means changing that test too.
int ProgramIndex(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::LitVertexColor:
            return 0;
        case ShaderKind::UnlitTexture:
            return 1;
        case ShaderKind::UnlitColor:
            return 2;
        case ShaderKind::Sprite:
            return 3;
        case ShaderKind::UI:
            return 1;  // a UI material on a mesh draws as unlit texture
        case ShaderKind::UnlitTextureBlend:
            return 4;
    }
    // Reached for a value outside the listed kinds; it falls back to the plain colour program
    // rather than an index past the array.
    return 2;
}

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer, hence the cast from a number.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Aims attributes 4 to 9 of the bound vertex array at a starting instance: 4 to 7 are the matrix
// columns, 8 the colour, 9 the highlight. Column 2, for example, goes to location 6, 32 bytes into
// the matrix. GL 3.3 and ES 3.0 have no base-instance draw call, so the start is moved by shifting
// the offsets instead. The instance buffer must be bound to GL_ARRAY_BUFFER, because
// glVertexAttribPointer records whichever buffer is bound there.
void PointInstanceAttributes(std::uint32_t firstInstance) {
    const std::size_t base = firstInstance * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              Offset(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(base + offsetof(Instance, color)));
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(base + offsetof(Instance, highlight)));
}

// Grows a stream buffer when needed, then replaces its contents (orphaning the old storage).
void Upload(GLenum target, unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    // Growth at least doubles, so a slowly rising load does not resize on each call: a capacity of
    // 1000 asked for 1200 bytes becomes 2000, and asked for 5000 becomes 5000. `capacity` belongs
    // to this one buffer and never shrinks.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // The storage is respecified even when the size stays the same. Draws already queued keep
    // reading the old contents, so the same stream buffer can be refilled for each camera and
    // again for the canvas without waiting for the GPU.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Creation has two steps so that a failure can be reported as null; the half-built renderer is
// then destroyed by the unique_ptr. A GL context must be current on this thread before the call,
// since Initialise() talks to GL at once.
std::unique_ptr<GlRenderer> GlRenderer::TryCreate(int drawableWidth, int drawableHeight) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->Initialise(drawableWidth, drawableHeight)) return nullptr;
    return renderer;
}

bool GlRenderer::Initialise(int width, int height) {
#ifndef __EMSCRIPTEN__
    // epoxy reports the version as major times ten plus minor, so 3.3 reads as 33. The check comes
    // before any shader is compiled, which turns an old context into one clear message instead of
    // a string of compile errors.
    if (epoxy_gl_version() < 33) {
        core::LogError("GlRenderer::TryCreate(): OpenGL " + std::to_string(epoxy_gl_version()) +
                       " is too old; 3.3 core is needed (make the context with platform::Window first)");
        return false;
    }
#endif
    SetDrawableSize(width, height);
    core::LogInfo(std::string("GlRenderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                  ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // One pair of shader sources yields five programs that differ by their defines. Each row fills
    // the slot ProgramIndex() gives it, and together the rows cover slots 0 to 4. UI has no row
    // because it shares the slot of UnlitTexture.
    struct Variant {
        ShaderKind kind;
        const char* defines;
    } variants[] = {
        {ShaderKind::LitVertexColor, "#define LIT\n"},
        {ShaderKind::UnlitTexture, "#define TEXTURED\n"},
        {ShaderKind::UnlitColor, ""},
        {ShaderKind::Sprite, "#define TEXTURED\n"},
        {ShaderKind::UnlitTextureBlend, "#define TEXTURED\n#define BLEND\n"},
    };
    // A variant that lacks one of these uniforms gets location -1, and GL silently ignores writes
    // to -1, so UseProgram() can set the same list for each program. In the property cache -2
    // means not asked yet, which has to differ from the -1 that means asked and absent.
    auto locate = [](Program& program) {
        program.viewProjection = glGetUniformLocation(program.id, "u_viewProjection");
        program.lightDirection = glGetUniformLocation(program.id, "u_lightDirection");
        program.lightColor = glGetUniformLocation(program.id, "u_lightColor");
        program.ambient = glGetUniformLocation(program.id, "u_ambient");
        program.alphaCutoff = glGetUniformLocation(program.id, "u_alphaCutoff");
        program.color = glGetUniformLocation(program.id, "_Color");
        program.mainTexture = glGetUniformLocation(program.id, "_MainTex");
        program.properties.fill(-2);
    };
    for (const Variant& variant : variants) {
        Program& program = _meshPrograms[static_cast<std::size_t>(ProgramIndex(variant.kind))];
        program.id = Link(gl::MeshVertexShader, gl::MeshFragmentShader, variant.defines);
        if (program.id == 0) return false;
        locate(program);
    }
    _streamProgram.id = Link(gl::StreamVertexShader, gl::StreamFragmentShader, "");
    if (_streamProgram.id == 0) return false;
    locate(_streamProgram);

    // One opaque white texel lets untextured draws use the textured path, since multiplying by
    // white leaves a colour as it is. It also stands in for handles that TextureId() rejects.
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minification filter expects mipmaps, and a texture with a single level would
    // count as incomplete under it. A filter without mipmaps is therefore set explicitly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The name must exist before the first CreateMesh(), because each mesh's vertex array records
    // this buffer for its instance attributes. Storage is given to it later by Upload(), which
    // keeps the name and so keeps those recordings valid.
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamBuffer);
    // The stream layout uses locations 0, 2 and 3, the same numbers meshes use for position, uv
    // and colour; location 1, the mesh normal, is left out. The pointers are recorded once here,
    // and refilling the buffer later does not disturb them.
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          Offset(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), Offset(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          Offset(offsetof(StreamVertex, color)));
    glBindVertexArray(0);

    // These are starting sizes, not limits: the vectors still grow past them. Being members that
    // are cleared and refilled, they keep their memory from frame to frame. The stream's 32768
    // vertices hold 5461 quads at six vertices each.
    _instances.reserve(4096);
    _drawInstance.reserve(512);
    _items.reserve(1024);
    _cameraOrder.reserve(8);
    _stream.reserve(1 << 15);
    _ops.reserve(1024);
    _glyphs.reserve(1024);
    _spriteOrder.reserve(256);
    return true;
}

// The context that created these objects must still be current when the renderer is destroyed,
// because the deletions are plain GL calls.
GlRenderer::~GlRenderer() {
    _meshes.ForEach([](GlMesh& mesh) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    });
    _textures.ForEach([](GlTexture& texture) { glDeleteTextures(1, &texture.id); });
    for (Program& program : _meshPrograms)
        if (program.id != 0) glDeleteProgram(program.id);
    if (_streamProgram.id != 0) glDeleteProgram(_streamProgram.id);
    glDeleteTextures(1, &_whiteTexture);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_streamBuffer);
    glDeleteVertexArrays(1, &_streamVao);
}

// ---- [SECTION] Resources ---------------------------------------------------------------------

MeshHandle GlRenderer::CreateMesh(const MeshData& data) {
    Touch();
    std::string error;
    // Validation comes before any GL object is made, so a rejected mesh leaves nothing to clean
    // up. The caller gets a default handle back.
    if (!data.Validate(&error)) {
        core::LogError("GlRenderer::CreateMesh(): " + error);
        return {};
    }
    GlMesh mesh;
    mesh.ranges = data.Ranges();
    // The vertex array remembers attribute pointers, enabled attributes, divisors and the index
    // buffer. DrawMesh() can then bind one object and repoint just the instance attributes.
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    // Attributes 4 to 9 read from the renderer's shared instance buffer rather than from the mesh.
    // A divisor of 1 advances them once per instance instead of once per vertex. The offsets set
    // here are for instance 0 and are replaced at draw time.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint attribute = 4; attribute <= 9; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    PointInstanceAttributes(0);
    // The index buffer binding is part of the vertex array's state, so it has to be made while the
    // mesh's vertex array is still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    // Indices arrive as 32-bit values and are narrowed into a temporary copy when the mesh reports
    // the 16-bit format, which halves the index memory. indexType and indexSize have to match what
    // was uploaded, because DrawMesh() turns index offsets into byte offsets with them.
    if (data.Format() == IndexFormat::UInt16) {
        std::vector<std::uint16_t> small(data.indices.begin(), data.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(),
                     GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_SHORT;
        mesh.indexSize = 2;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_INT;
        mesh.indexSize = 4;
    }
    // Unbinding keeps a later GL_ELEMENT_ARRAY_BUFFER bind, such as the one for the next mesh,
    // from being recorded in this mesh's vertex array.
    glBindVertexArray(0);
    return _meshes.Add(std::move(mesh));
}

void GlRenderer::DestroyMesh(MeshHandle handle) {
    Touch();
    // A handle that no longer resolves is a quiet no-op. The GL names are read through the pointer
    // before Remove() gives up the entry it points to.
    if (GlMesh* mesh = _meshes.Find(handle)) {
        glDeleteVertexArrays(1, &mesh->vao);
        glDeleteBuffers(1, &mesh->vertexBuffer);
        glDeleteBuffers(1, &mesh->indexBuffer);
        _meshes.Remove(handle);
    }
}

TextureHandle GlRenderer::CreateTexture(const TextureDesc& desc) {
    Touch();
    if (!desc.IsValid()) {
        core::LogError("GlRenderer::CreateTexture(): pixel buffer does not match width x height x 4");
        return {};
    }
    GlTexture texture;
    texture.width = desc.width;
    texture.height = desc.height;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 desc.pixels.data());
    const bool linear = desc.filter == TextureFilter::Linear;
    const GLint mag = linear ? GL_LINEAR : GL_NEAREST;
    // Mipmap filters apply to minification alone, so the magnification filter stays a plain one.
    // Linear with mipmaps blends between two levels, while nearest with mipmaps takes one texel
    // from one level and keeps hard pixel edges.
    const GLint min = desc.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    // Mipmaps are built from level 0, so this has to come after the upload above.
    if (desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = desc.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return _textures.Add(texture);
}

void GlRenderer::DestroyTexture(TextureHandle handle) {
    Touch();
    if (GlTexture* texture = _textures.Find(handle)) {
        glDeleteTextures(1, &texture->id);
        _textures.Remove(handle);
    }
}

// Separates two cases that both return the white texture. A handle that was never set means no
// texture and is fine; one that is set but not found raises `rejected`. Sprites and texts skip the
// item on `rejected`, whereas ApplyMaterial() ignores the flag and draws with white.
unsigned GlRenderer::TextureId(TextureHandle handle, bool& rejected) const {
    rejected = false;
    if (!handle.IsValid()) return _whiteTexture;
    if (const GlTexture* texture = _textures.Find(handle)) return texture->id;
    rejected = true;
    return _whiteTexture;
}

// ---- [SECTION] Frame -------------------------------------------------------------------------

GlRenderer::Program* GlRenderer::ProgramFor(ShaderKind kind) {
    return &_meshPrograms[static_cast<std::size_t>(ProgramIndex(kind))];
}

// A cross-fade resting on its first picture shows that picture alone, bit for bit (a blend at 0 adds
// nothing of the second), so it skips the second texture fetch over what may be the whole screen.
// At 1 the blend is not exact, so that end keeps the full shader.
ShaderKind GlRenderer::DrawnShader(const MaterialDesc& material, const PropertyOverrides* overrides) const {
    if (material.shader != ShaderKind::UnlitTextureBlend) return material.shader;
    // The search follows the order in which ApplyMaterial() writes values: the material's own
    // first, then the overrides, with the last match winning. A blend without this property, or
    // with it as another type, keeps the full shader. RenderCamera() calls this for the sort key
    // and again for the draw, so both must see the same inputs.
    const PropertyValue* fading = material.Find(_fadingId);
    if (overrides != nullptr)
        for (int i = 0; i < overrides->count; ++i)
            if (overrides->values[static_cast<std::size_t>(i)].id == _fadingId)
                fading = &overrides->values[static_cast<std::size_t>(i)];
    return fading != nullptr && fading->type == PropertyType::Float && fading->value.x <= 0.0f
               ? ShaderKind::UnlitTexture
               : material.shader;
}

void GlRenderer::UseProgram(Program& program, const glm::mat4& viewProjection, const Frame& frame) {
    glUseProgram(program.id);
    _boundProgram = program.id;
    // Uniform values belong to a program, so whatever material was applied to the previous one
    // says nothing about this one. Clearing the pointer makes the mesh loop call ApplyMaterial()
    // after a switch.
    _boundMaterial = nullptr;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const DirectionalLight& light = frame.Light();
    glUniform3fv(program.lightDirection, 1, glm::value_ptr(glm::normalize(light.direction)));
    glUniform3fv(program.lightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(program.ambient, 1, glm::value_ptr(light.ambient));
    // Slot 3 is the sprite program, which gets a small cutoff of 0.01; the others get 0. The
    // stream program also gets 0 here, and FlushStream() raises it afterwards for world drawing.
    glUniform1f(program.alphaCutoff, &program == &_meshPrograms[3] ? 0.01f : 0.0f);
    glUniform1i(program.mainTexture, 0);
}

void GlRenderer::ApplyMaterial(Program& program, const MaterialDesc& material,
                               const PropertyOverrides* overrides) {
    // White colour and the white texture are the defaults for a material that sets neither.
    // Without them it would keep the tint or picture of the material drawn before it with the same
    // program.
    glUniform4f(program.color, 1.0f, 1.0f, 1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    // Unit 0 is kept for the main texture, so other textures are handed out from unit 1.
    int nextUnit = 1;
    auto apply = [&](const PropertyValue& property) {
        const int id = property.id.Value();
        if (id < 0) return;
        // Each program looks a property's location up once and remembers the answer by property
        // id, so the name string is needed just on first use. A -1 is remembered as well, which
        // spares asking again for properties this shader lacks.
        int& location = program.properties[static_cast<std::size_t>(id)];
        if (location == -2) location = glGetUniformLocation(program.id, property.id.Name().c_str());
        if (location < 0) return;  // this shader does not read it
        switch (property.type) {
            case PropertyType::Float:
                glUniform1f(location, property.value.x);
                break;
            case PropertyType::Vector:
            case PropertyType::Color:
                glUniform4fv(location, 1, glm::value_ptr(property.value));
                break;
            case PropertyType::Texture: {
                bool rejected = false;
                const unsigned texture = TextureId(property.texture, rejected);
                // The main texture stays on unit 0, where UseProgram() pointed its sampler. An
                // override of another texture takes a fresh unit and repoints the sampler to it,
                // so the later value wins. Unit 0 is made active again because binds elsewhere
                // assume it.
                const int unit = location == program.mainTexture ? 0 : nextUnit++;
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, texture);
                glUniform1i(location, unit);
                glActiveTexture(GL_TEXTURE0);
                break;
            }
        }
    };
    // Material values go first and overrides second, so an override replaces the material's value
    // for the same property by being written last.
    for (int i = 0; i < material.propertyCount; ++i) apply(material.properties[static_cast<std::size_t>(i)]);
    if (overrides != nullptr)
        for (int i = 0; i < overrides->count; ++i) apply(overrides->values[static_cast<std::size_t>(i)]);
    // Overrides belong to one draw: the next draw must set its material again.
    _boundMaterial = overrides != nullptr && overrides->count > 0 ? nullptr : &material;
}

void GlRenderer::DrawMesh(const GlMesh& mesh, std::uint32_t firstInstance, std::uint32_t instanceCount,
                          int submesh) {
    // Needs the program and material already set. The instance attributes are repointed on each
    // call because the mesh's vertex array still holds the offsets of whatever draw used it last.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    PointInstanceAttributes(firstInstance);
    for (std::size_t i = 0; i < mesh.ranges.size(); ++i) {
        // A negative submesh draws them all. An index past the last range matches nothing and so
        // draws nothing.
        if (submesh >= 0 && static_cast<std::size_t>(submesh) != i) continue;
        const Submesh& range = mesh.ranges[i];
        if (range.indexCount == 0) continue;
        // indexOffset counts indices while GL wants bytes: an offset of 300 becomes 600 with
        // 16-bit indices and 1200 with 32-bit ones.
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), mesh.indexType,
            Offset(std::size_t{range.indexOffset} * static_cast<std::size_t>(mesh.indexSize)),
            static_cast<GLsizei>(instanceCount));
        ++_stats.drawCalls;
    }
}

void GlRenderer::Render(const Frame& frame) {
    _stats = {};
    // Every mesh draw becomes one instance after the frame's own, so one shader path serves both.
    _instances.assign(frame.Instances().begin(), frame.Instances().end());
    // The frame's own instances stay at the front, so a batch's firstInstance can be used
    // unchanged. With 100 of them and three mesh draws, _drawInstance holds 100, 101 and 102, and
    // the first mesh mask gets 103.
    _drawInstance.clear();
    for (const MeshDraw& draw : frame.MeshDraws()) {
        _drawInstance.push_back(static_cast<std::uint32_t>(_instances.size()));
        Instance instance;
        instance.model = draw.model;
        _instances.push_back(instance);
    }
    // Indexed by canvas command, not by mask, so that CanvasBuilder::Mask() can find its slot from
    // the command's position. Entries of other commands may hold values from an earlier frame;
    // they are not read.
    _canvasInstance.resize(frame.Canvas().size());
    for (std::size_t i = 0; i < frame.Canvas().size(); ++i) {
        const CanvasCommand& command = frame.Canvas()[i];
        if (command.kind != CanvasCommandKind::PushMask || !command.maskMesh.IsValid()) continue;
        _canvasInstance[i] = static_cast<std::uint32_t>(_instances.size());
        Instance instance;
        instance.model = command.maskTransform;
        _instances.push_back(instance);
    }
    // One upload serves the whole frame: mesh draws of each camera and mesh masks of the canvas.
    // The instance list must be complete by this point, as nothing is added to it afterwards.
    Upload(GL_ARRAY_BUFFER, _instanceBuffer, _instanceCapacity, _instances.data(),
           _instances.size() * sizeof(Instance));

    // State is set rather than assumed, since GL keeps it from frame to frame. glClear obeys the
    // scissor and the colour and depth write masks, so leftovers here would spoil the clears that
    // follow.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);

    const auto& cameras = frame.Cameras();
    // Sorts indices instead of cameras. Lower depth is drawn first, so cameras with a higher depth
    // end up on top, and equal depths keep the order in which they were submitted.
    _cameraOrder.resize(cameras.size());
    std::iota(_cameraOrder.begin(), _cameraOrder.end(), 0);
    // std::sort with the index as tie-break: stable without stable_sort's buffer.
    std::sort(_cameraOrder.begin(), _cameraOrder.end(), [&](int a, int b) {
        const int da = cameras[static_cast<std::size_t>(a)].depth,
                  db = cameras[static_cast<std::size_t>(b)].depth;
        return da != db ? da < db : a < b;
    });
    for (int index : _cameraOrder) RenderCamera(frame, cameras[static_cast<std::size_t>(index)]);
    _stats.cameras = static_cast<int>(cameras.size());

    // The canvas comes after the last camera and with depth testing off, so it lies over the
    // world.
    RenderCanvas(frame);
    glBindVertexArray(0);

    // glGetError hands back one recorded error. The flag limits the message to the first bad
    // frame, which keeps a lasting fault from filling the log.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !_loggedGlError) {
        _loggedGlError = true;
        core::LogError("GlRenderer::Render(): GL error " + std::to_string(error) +
                       " in this frame (logged once)");
    }
}

void GlRenderer::RenderCamera(const Frame& frame, const Camera& camera) {
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    const GLint vx = static_cast<GLint>(std::lround(camera.viewport.x * w));
    const GLint vy = static_cast<GLint>(std::lround(camera.viewport.y * h));
    // A size of at least one pixel keeps the aspect ratio below from dividing by zero when the
    // viewport or the window has shrunk to nothing.
    const GLsizei vw = std::max(1, static_cast<GLsizei>(std::lround(camera.viewport.width * w)));
    const GLsizei vh = std::max(1, static_cast<GLsizei>(std::lround(camera.viewport.height * h)));
    glViewport(vx, vy, vw, vh);
    if (camera.clearColor || camera.clearDepth) {
        // glClear ignores the viewport; the scissor keeps a small camera from wiping the others.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        const glm::vec4& c = camera.clearColorValue;
        glClearColor(c.r, c.g, c.b, c.a);
        glDepthMask(GL_TRUE);
        glClear((camera.clearColor ? GL_COLOR_BUFFER_BIT : 0u) |
                (camera.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
        glDisable(GL_SCISSOR_TEST);
    }
    const glm::mat4 viewProjection = ViewProjection(camera, static_cast<float>(vw) / static_cast<float>(vh));
    const glm::vec3 eye = camera.position, forward = camera.Forward();

    // Opaque items sort by program, material and mesh so state changes only where they must;
    // transparent ones sort far to near.
    _items.clear();
    auto add = [&](MeshHandle meshHandle, MaterialHandle materialHandle, int layer, const glm::vec3& at,
                   bool batch, std::uint32_t index, const PropertyOverrides* overrides) {
        // Hidden layers are dropped before the handles are looked up, so they do not count as
        // rejected. Items that reach _items have a mesh and a material that resolved, which is why
        // the draw loop below dereferences both without checking.
        if (!camera.SeesLayer(layer)) return;
        const MaterialDesc* material = FindMaterial(materialHandle);
        if (material == nullptr || _meshes.Find(meshHandle) == nullptr) {
            ++_stats.rejected;
            return;
        }
        WorldItem item;
        item.batch = batch;
        item.index = index;
        // Depth along the view direction, not straight-line distance. A batch passes the position
        // of its first instance, so it is sorted as one item and its instances are not ordered
        // among themselves.
        item.distance = glm::dot(at - eye, forward);
        const bool transparent = material->blend == BlendMode::Transparent;
        // From the top: bit 63 is transparency, the program starts at bit 48, the material at bit
        // 24 and the mesh at bit 0. An opaque item with program 1, material 3 and mesh 7 gets
        // 0x0001000003000007. The program sits highest because switching it also resets the
        // material, so it is the change to make least often.
        item.key = (std::uint64_t{transparent} << 63) |
                   (std::uint64_t(ProgramIndex(DrawnShader(*material, overrides))) << 48) |
                   (std::uint64_t{materialHandle.index & 0xFFFFFu} << 24) | (meshHandle.index & 0xFFFFFFu);
        _items.push_back(item);
    };
    const auto& draws = frame.MeshDraws();
    for (std::uint32_t i = 0; i < draws.size(); ++i)
        add(draws[i].mesh, draws[i].material, draws[i].layer, glm::vec3(draws[i].model[3]), false, i,
            &draws[i].overrides);
    const auto& batches = frame.Batches();
    for (std::uint32_t i = 0; i < batches.size(); ++i) {
        // An empty batch may have a firstInstance one past the last instance, so it has to be
        // skipped before its position is read.
        if (batches[i].instanceCount == 0) continue;
        const glm::vec3 at = glm::vec3(frame.Instances()[batches[i].firstInstance].model[3]);
        add(batches[i].mesh, batches[i].material, batches[i].layer, at, true, i, nullptr);
    }
    std::sort(_items.begin(), _items.end(), [](const WorldItem& a, const WorldItem& b) {
        const bool ta = (a.key >> 63) != 0, tb = (b.key >> 63) != 0;
        // When just one of the two is transparent, the opaque one goes first. That order lets the
        // draw loop switch blending on once and leave it on.
        if (ta != tb) return tb;
        if (ta) return a.distance > b.distance;
        return a.key < b.key;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    bool blending = false;
    // Linked programs never have the name 0, so the first item is certain to call UseProgram() and
    // receive this camera's matrix.
    _boundProgram = 0;
    for (const WorldItem& item : _items) {
        const MeshHandle meshHandle = item.batch ? batches[item.index].mesh : draws[item.index].mesh;
        const MaterialHandle materialHandle =
            item.batch ? batches[item.index].material : draws[item.index].material;
        const MaterialDesc& material = *FindMaterial(materialHandle);
        const bool transparent = material.blend == BlendMode::Transparent;
        // Entered once per camera, at the first transparent item. Depth writes stop so that
        // transparent surfaces do not hide each other, while the depth test still lets opaque ones
        // in front cover them.
        if (transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        // With the depth test disabled GL writes no depth either, so such a material neither is
        // hidden by the scene nor hides what comes later.
        if (material.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        const PropertyOverrides* overrides = item.batch ? nullptr : &draws[item.index].overrides;
        Program& program = *ProgramFor(DrawnShader(material, overrides));
        if (_boundProgram != program.id) UseProgram(program, viewProjection, frame);
        // Consecutive items with the same material skip the uniform writes. A draw with overrides
        // always applies its own, and ApplyMaterial() then clears _boundMaterial so that the next
        // draw does not inherit them.
        if (_boundMaterial != &material || (overrides != nullptr && overrides->count > 0))
            ApplyMaterial(program, material, overrides);
        if (item.batch) {
            // A batch already has its instances in the buffer and draws each submesh. A single
            // draw uses the one instance Render() appended for it and may pick a submesh.
            DrawMesh(*_meshes.Find(meshHandle), batches[item.index].firstInstance,
                     batches[item.index].instanceCount, -1);
            ++_stats.batches;
            _stats.instances += static_cast<int>(batches[item.index].instanceCount);
        } else {
            DrawMesh(*_meshes.Find(meshHandle), _drawInstance[item.index], 1, draws[item.index].submesh);
            ++_stats.meshDraws;
        }
    }
    // The last material may have left the depth test off, and the sprites, lines and texts below
    // rely on it.
    glEnable(GL_DEPTH_TEST);

    // The stream is rebuilt per camera because billboards, line ribbons and facing texts are
    // turned towards the camera on the CPU. Sprites are drawn first, then lines, then texts. None
    // of them writes depth, so among the three the later kind covers the earlier one.
    _stream.clear();
    _ops.clear();
    BuildSprites(frame, camera);
    BuildLines(frame, camera);
    BuildWorldTexts(frame, camera);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    FlushStream(viewProjection, frame, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- [SECTION] Stream ------------------------------------------------------------------------

void GlRenderer::AppendQuad(const glm::vec3 corners[4], glm::vec4 uvRect, glm::vec4 color, unsigned texture) {
    // Corners run bottom-left, bottom-right, top-right, top-left; v0 is the top of the image.
    const glm::vec2 uvs[4] = {
        {uvRect.x, uvRect.w}, {uvRect.z, uvRect.w}, {uvRect.z, uvRect.y}, {uvRect.x, uvRect.y}};
    // Two triangles share the diagonal from bottom-left to top-right. A quad with the same texture
    // as the draw operation just before it extends that one: three in a row from an empty stream
    // give first 0 and count 18. This is sound because other writers of the stream add their own
    // operation after their vertices, so a Draw at the back ends where the stream ends.
    for (int i : {0, 1, 2, 0, 2, 3}) _stream.push_back({corners[i], uvs[i], color});
    if (!_ops.empty() && _ops.back().kind == StreamOp::Kind::Draw && _ops.back().texture == texture) {
        _ops.back().count += 6;
        return;
    }
    StreamOp op;
    op.texture = texture;
    op.first = static_cast<std::uint32_t>(_stream.size() - 6);
    op.count = 6;
    _ops.push_back(op);
}

void GlRenderer::BuildSprites(const Frame& frame, const Camera& camera) {
    const auto& sprites = frame.Sprites();
    _spriteOrder.clear();
    for (std::uint32_t i = 0; i < sprites.size(); ++i) {
        // Filtering happens before sorting, so hidden and rejected sprites cost no sort work and a
        // rejected one is counted once. The second lookup of the texture further down therefore
        // finds a handle known to resolve.
        if (!camera.SeesLayer(sprites[i].layer)) continue;
        bool rejected = false;
        TextureId(sprites[i].texture, rejected);
        if (rejected) {
            ++_stats.rejected;
            continue;
        }
        _spriteOrder.push_back(i);
    }
    const glm::vec3 eye = camera.position, forward = camera.Forward();
    auto depth = [&](std::uint32_t i) { return glm::dot(glm::vec3(sprites[i].model[3]) - eye, forward); };
    // Sprites are blended without writing depth, so the far ones must be drawn first. This order
    // also decides how well they merge, since AppendQuad() joins just neighbours that share a
    // texture.
    std::sort(_spriteOrder.begin(), _spriteOrder.end(),
              [&](std::uint32_t a, std::uint32_t b) { return depth(a) > depth(b); });
    const glm::vec3 right = camera.Right(), up = camera.Up();
    for (std::uint32_t i : _spriteOrder) {
        const Sprite& sprite = sprites[i];
        bool rejected = false;
        const unsigned texture = TextureId(sprite.texture, rejected);
        const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        glm::vec3 corners[4];
        for (int c = 0; c < 4; ++c) {
            // The pivot is a fraction of the sprite and ends up at the model's origin. With size 2
            // and pivot 0.5 the corners run from -1 to 1; with pivot 0 they run from 0 to 2.
            const glm::vec2 p = (local[c] - sprite.pivot) * sprite.size;
            if (sprite.facing == SpriteFacing::Billboard) {
                const float roll = glm::radians(sprite.roll);
                const float cs = std::cos(roll), sn = std::sin(roll);
                // The camera's right and up axes are turned by the roll, then scaled by the
                // lengths of the model's first two columns, which drops the model's own rotation.
                // At a roll of 90 degrees r points up and u points left, a counter-clockwise turn.
                const glm::vec3 r = (cs * right + sn * up) * glm::length(glm::vec3(sprite.model[0]));
                const glm::vec3 u = (-sn * right + cs * up) * glm::length(glm::vec3(sprite.model[1]));
                corners[c] = glm::vec3(sprite.model[3]) + r * p.x + u * p.y;
            } else {
                corners[c] = glm::vec3(sprite.model * glm::vec4(p, 0.0f, 1.0f));
            }
        }
        glm::vec4 uv = sprite.uvRect;
        // Mirrors the picture by swapping the left and right texture coordinates. The corners stay
        // put, so an off-centre pivot does not move.
        if (sprite.flipX) std::swap(uv.x, uv.z);
        AppendQuad(corners, uv, sprite.color, texture);
        ++_stats.sprites;
    }
}

void GlRenderer::BuildLines(const Frame& frame, const Camera& camera) {
    const auto& points = frame.LinePoints();
    for (const LineStrip& line : frame.Lines()) {
        if (!camera.SeesLayer(line.layer)) continue;
        // Each pair of neighbouring points gives one separate quad, so four points make three.
        // Writing the test as i + 1 keeps it free of unsigned underflow, and strips of zero or one
        // point draw nothing.
        for (std::uint32_t i = line.firstPoint; i + 1 < line.firstPoint + line.pointCount; ++i) {
            const glm::vec3 a = points[i], b = points[i + 1];
            // Widen across the segment as seen from the camera, so the ribbon never shows its edge.
            glm::vec3 side = glm::cross(b - a, (a + b) * 0.5f - camera.position);
            // The cross product vanishes when the two points coincide or the segment runs straight
            // at the camera. Normalising it would then give NaN, so the camera's right axis is
            // used instead.
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : camera.Right();
            side *= line.width * 0.5f;
            const glm::vec3 corners[4] = {a - side, a + side, b + side, b - side};
            AppendQuad(corners, {0, 0, 1, 1}, line.color, _whiteTexture);
        }
        ++_stats.lines;
    }
}

void GlRenderer::AppendText(const FontAtlas& font, unsigned texture, std::string_view text,
                            const TextStyle& style, float pixelScale, const glm::mat4& toWorld,
                            bool worldSpace) {
    // LayoutText() appends, so the scratch list is cleared first. Laying out at the atlas's own
    // pixel size keeps the quads in atlas pixels, and pixelScale converts them when they are
    // emitted.
    _glyphs.clear();
    LayoutText(font, text, font.pixelSize, style.align, _glyphs);
    // World text is centred on its origin vertically and runs y up; canvas text hangs from its anchor.
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    // Half the height of the block, in atlas pixels. Two lines of height 20 give 20, so with y
    // flipped the top edge lands at +20 and the bottom at -20, before scaling. The line count is
    // one more than the number of newlines, so an empty text counts as one line.
    const float centre = worldSpace ? lines * font.lineHeight * 0.5f : 0.0f;
    const float ySign = worldSpace ? -1.0f : 1.0f;
    auto emit = [&](glm::vec2 offset, glm::vec4 color) {
        for (const GlyphQuad& q : _glyphs) {
            const glm::vec2 lo = q.min + offset, hi = q.max + offset;
            auto at = [&](float x, float y) {
                return glm::vec3(toWorld *
                                 glm::vec4(x * pixelScale, ySign * (y - centre) * pixelScale, 0.0f, 1.0f));
            };
            const glm::vec3 corners[4] = {at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y), at(lo.x, lo.y)};
            AppendQuad(corners, {q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y}, color, texture);
        }
    };
    if (style.outline > 0.0f && pixelScale > 0.0f) {
        // Offsets are added before pixelScale is applied, so the width is divided by it here. For
        // canvas text of size 32 on a 16 pixel atlas the scale is 2; an outline of 0.1 is 3.2
        // screen pixels, or 1.6 atlas pixels. The check above keeps this from dividing by zero.
        const float d = style.outline * style.size / pixelScale;
        const glm::vec2 directions[8] = {{1, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {0, -1},
                                         {0.7071f, 0.7071f},
                                         {-0.7071f, 0.7071f},
                                         {0.7071f, -0.7071f},
                                         {-0.7071f, -0.7071f}};
        // The outline is eight shifted copies in the outline colour, so outlined text costs nine
        // quads per glyph instead of one. 0.7071 keeps the diagonal copies at the same distance as
        // the straight ones.
        for (glm::vec2 direction : directions) emit(direction * d, style.outlineColor);
    }
    // The text itself goes last so that it covers the middle of the outline copies.
    emit({0.0f, 0.0f}, style.color);
}

void GlRenderer::BuildWorldTexts(const Frame& frame, const Camera& camera) {
    for (const WorldText& text : frame.Texts()) {
        if (!camera.SeesLayer(text.layer)) continue;
        const FontEntry* font = FindFontEntry(text.style.font);
        bool rejected = font == nullptr;
        const unsigned texture = font != nullptr ? TextureId(font->texture, rejected) : 0;
        if (rejected) {
            ++_stats.rejected;
            continue;
        }
        glm::mat4 toWorld = text.model;
        // The text's plane is rebuilt from the camera's right and up axes, keeping the model's
        // position and the lengths of its first two columns. The third column does not affect the
        // glyphs, whose local z is 0.
        if (text.billboard) {
            toWorld = glm::mat4(1.0f);
            toWorld[0] = glm::vec4(camera.Right() * glm::length(glm::vec3(text.model[0])), 0.0f);
            toWorld[1] = glm::vec4(camera.Up() * glm::length(glm::vec3(text.model[1])), 0.0f);
            toWorld[2] = glm::vec4(camera.Forward(), 0.0f);
            toWorld[3] = text.model[3];
        }
        // In the world `size` is the height of a line, so it is divided by the atlas line height;
        // canvas text divides by the pixel size instead. A line height of 0 gives scale 0, which
        // collapses the glyphs and makes AppendText() skip the outline.
        const float pixelScale =
            font->atlas.lineHeight > 0.0f ? text.style.size / font->atlas.lineHeight : 0.0f;
        AppendText(font->atlas, texture, frame.TextOf(text), text.style, pixelScale, toWorld, true);
        ++_stats.texts;
    }
}

// Draws the operations collected for one camera. Blending, the depth test and depth writes are the
// caller's job; `depthTest` just picks the alpha cutoff. That cutoff is set after UseProgram()
// because UseProgram() resets it to 0.
void GlRenderer::FlushStream(const glm::mat4& viewProjection, const Frame& frame, bool depthTest) {
    if (_ops.empty()) return;
    Upload(GL_ARRAY_BUFFER, _streamBuffer, _streamCapacity, _stream.data(),
           _stream.size() * sizeof(StreamVertex));
    UseProgram(_streamProgram, viewProjection, frame);
    glUniform1f(_streamProgram.alphaCutoff, depthTest ? 0.01f : 0.0f);
    glBindVertexArray(_streamVao);
    glActiveTexture(GL_TEXTURE0);
    for (const StreamOp& op : _ops) {
        if (op.kind != StreamOp::Kind::Draw) continue;
        glBindTexture(GL_TEXTURE_2D, op.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(op.first), static_cast<GLsizei>(op.count));
        ++_stats.drawCalls;
    }
}

// ---- [SECTION] Canvas ------------------------------------------------------------------------

struct GlRenderer::CanvasBuilder {
    // Receives the canvas commands from WalkCanvas() and turns them into stream vertices and
    // operations without drawing. RenderCanvas() can then upload the vertices once and replay the
    // operations in order. `inverted` remembers, by mask depth, whether the mask pushed there was
    // inverted.
    GlRenderer& self;
    const Frame& frame;
    std::array<bool, 34> inverted{};

    void Draw(const CanvasCommand& command, const Rect*) {
        if (command.kind == CanvasCommandKind::Image)
            Image(command);
        else
            Text(command);
    }

    void Image(const CanvasCommand& command) {
        bool rejected = false;
        const unsigned texture = self.TextureId(command.texture, rejected);
        if (rejected) {
            ++self._stats.rejected;
            return;
        }
        ++self._stats.canvasImages;
        const Rect& r = command.rect;
        const glm::vec4 uv = command.uvRect;
        const NineSlice& slice = command.nineSlice;
        if (!slice.IsSet()) {
            Quad(r.x, r.y, r.x + r.width, r.y + r.height, uv, command.color, texture);
            return;
        }
        // Borders are given in texture pixels, so the texture's size is needed to turn them into
        // texture coordinates. With no texture a size of 1 avoids dividing by zero.
        const GlTexture* info = self._textures.Find(command.texture);
        const float tw = info != nullptr ? static_cast<float>(info->width) : 1.0f;
        const float th = info != nullptr ? static_cast<float>(info->height) : 1.0f;
        float left = slice.left * slice.scale, right = slice.right * slice.scale;
        float top = slice.top * slice.scale, bottom = slice.bottom * slice.scale;
        // Borders wider than the image shrink together instead of overlapping.
        if (left + right > r.width && left + right > 0.0f) {
            // With borders of 30 and 30 on an image 40 wide, k is 40/60 and both become about 20,
            // leaving nothing for the middle. The texture coordinates below use the unscaled
            // borders, so the whole border picture is squeezed rather than cropped.
            const float k = r.width / (left + right);
            left *= k, right *= k;
        }
        if (top + bottom > r.height && top + bottom > 0.0f) {
            const float k = r.height / (top + bottom);
            top *= k, bottom *= k;
        }
        // Four cuts on each axis, on screen and in the texture, bound a three by three grid.
        // Corners keep the border size while the edges and the middle stretch. On a texture 64
        // pixels wide a left border of 16 puts the second u at 0.25 for a full uvRect. Cells with
        // no width or height are skipped below.
        const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
        const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
        const float us[4] = {uv.x, uv.x + slice.left / tw, uv.z - slice.right / tw, uv.z};
        const float vs[4] = {uv.y, uv.y + slice.top / th, uv.w - slice.bottom / th, uv.w};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j], us[i + 1], vs[j + 1]},
                         command.color, texture);
    }

    void Quad(float x0, float y0, float x1, float y1, glm::vec4 uv, glm::vec4 color, unsigned texture) {
        // The canvas has y pointing down, so y1 is the lower edge; the corners are listed from
        // bottom-left as AppendQuad() expects.
        const glm::vec3 corners[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
        self.AppendQuad(corners, uv, color, texture);
    }

    void Text(const CanvasCommand& command) {
        const FontEntry* font = self.FindFontEntry(command.style.font);
        bool rejected = font == nullptr;
        const unsigned texture = font != nullptr ? self.TextureId(font->texture, rejected) : 0;
        if (rejected) {
            ++self._stats.rejected;
            return;
        }
        ++self._stats.canvasTexts;
        const float pixelScale = command.style.size / font->atlas.pixelSize;
        // The anchor becomes a translation, so AppendText() can treat canvas and world text alike,
        // with the glyphs hanging down from this point.
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(command.rect.x, command.rect.y, 0.0f));
        self.AppendText(font->atlas, texture, frame.TextOf(command), command.style, pixelScale, at, false);
    }

    void Clip(const Rect* clip) {
        // A null rectangle means that no clip is in force. Putting an operation between two draws
        // also stops AppendQuad() from merging quads across the change of clip.
        StreamOp op;
        op.kind = clip != nullptr ? StreamOp::Kind::Clip : StreamOp::Kind::NoClip;
        if (clip != nullptr) op.clip = *clip;
        self._ops.push_back(op);
        ++self._stats.clips;
    }

    void Mask(const CanvasCommand& command, int depth, StreamOp::Kind kind) {
        // Records a mask push or pop. The command must be the push's own element in the frame's
        // canvas list, for both kinds: its address gives the index into _canvasInstance, which
        // Render() fills just for pushes, and the operation keeps a pointer to it until
        // RenderCanvas() has replayed it.
        StreamOp op;
        op.kind = kind;
        op.maskDepth = depth;
        op.invert = command.invertMask;
        op.parentInverted = depth >= 2 && inverted[static_cast<std::size_t>(depth - 1)];
        op.mask = &command;
        if (command.maskMesh.IsValid()) {
            op.maskInstance =
                self._canvasInstance[static_cast<std::size_t>(&command - frame.Canvas().data())];
        } else {
            // A circle fan written straight into the stream as triangles.
            op.first = static_cast<std::uint32_t>(self._stream.size());
            const glm::vec3 centre(command.rect.x, command.rect.y, 0.0f);
            const float radius = command.rect.width;
            const int segments = command.circleSegments;
            // Each segment is a triangle from the centre to two neighbouring points on the rim,
            // three vertices apiece, so 64 segments make 192. A pop writes the same circle again,
            // so that it covers the pixels the push did. Zero segments give an empty shape.
            for (int i = 0; i < segments; ++i) {
                const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
                const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
                self._stream.push_back({centre, {0, 0}, glm::vec4(1.0f)});
                self._stream.push_back(
                    {centre + radius * glm::vec3(std::cos(a0), std::sin(a0), 0), {0, 0}, glm::vec4(1.0f)});
                self._stream.push_back(
                    {centre + radius * glm::vec3(std::cos(a1), std::sin(a1), 0), {0, 0}, glm::vec4(1.0f)});
            }
            op.count = static_cast<std::uint32_t>(segments * 3);
        }
        self._ops.push_back(op);
    }
    void PushMask(const CanvasCommand& command, int depth) {
        // Stored before Mask() so that a mask pushed one level deeper can read it as its parent's
        // setting.
        inverted[static_cast<std::size_t>(depth)] = command.invertMask;
        Mask(command, depth, StreamOp::Kind::MaskPush);
        ++self._stats.masks;
    }
    void PopMask(const CanvasCommand& command, int depth) { Mask(command, depth, StreamOp::Kind::MaskPop); }
};

void GlRenderer::DrawMaskShape(const StreamOp& op, const glm::mat4& projection, const Frame& frame) {
    if (op.mask->maskMesh.IsValid()) {
        const GlMesh* mesh = _meshes.Find(op.mask->maskMesh);
        if (mesh == nullptr) {
            // A mask's shape is drawn at its push and at its pop, so counting just the push
            // reports a missing mesh once.
            if (op.kind == StreamOp::Kind::MaskPush) ++_stats.rejected;
            return;
        }
        Program& program = *ProgramFor(ShaderKind::UnlitColor);
        UseProgram(program, projection, frame);
        glUniform4f(program.color, 1, 1, 1, 1);
        DrawMesh(*mesh, op.maskInstance, 1, -1);
        // The mesh path switched both the program and the vertex array. The replay loop in
        // RenderCanvas() binds them once before it starts, so they have to be put back here.
        UseProgram(_streamProgram, projection, frame);
        glBindVertexArray(_streamVao);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(op.first), static_cast<GLsizei>(op.count));
    ++_stats.drawCalls;
}

void GlRenderer::RenderCanvas(const Frame& frame) {
    _stream.clear();
    _ops.clear();
    CanvasBuilder builder{*this, frame};
    _stats.unbalanced = WalkCanvas(frame, builder);
    if (_ops.empty()) return;

    glm::vec2 canvas = frame.CanvasSize();
    // Without a canvas size, one canvas unit is one drawable pixel.
    if (canvas.x <= 0.0f || canvas.y <= 0.0f)
        canvas = {static_cast<float>(_width), static_cast<float>(_height)};
    const glm::mat4 projection = CanvasProjection(canvas.x, canvas.y);
    // Scissor rectangles are in drawable pixels while clips are in canvas units. A 1280 wide
    // canvas on a 2560 wide drawable gives sx = 2. Draws need no such step because the projection
    // handles it.
    const float sx = static_cast<float>(_width) / canvas.x, sy = static_cast<float>(_height) / canvas.y;

    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The count is known already, because WalkCanvas() has run the builder by now. A frame without
    // masks skips the clear. With masks, the stencil must start at 0 because the first push looks
    // for that value.
    if (_stats.masks > 0) {
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }

    Upload(GL_ARRAY_BUFFER, _streamBuffer, _streamCapacity, _stream.data(),
           _stream.size() * sizeof(StreamVertex));
    UseProgram(_streamProgram, projection, frame);
    glBindVertexArray(_streamVao);
    glActiveTexture(GL_TEXTURE0);
    bool clipping = false;
    for (const StreamOp& op : _ops) {
        switch (op.kind) {
            case StreamOp::Kind::Draw:
                glBindTexture(GL_TEXTURE_2D, op.texture);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(op.first), static_cast<GLsizei>(op.count));
                ++_stats.drawCalls;
                break;
            case StreamOp::Kind::Clip: {
                clipping = true;
                glEnable(GL_SCISSOR_TEST);
                // For a canvas 720 high, a clip at y 100 with height 200 ends at 300, so its lower
                // edge is 420 from the bottom; with sy = 2 that is pixel 840.
                const float y = canvas.y - (op.clip.y + op.clip.height);  // GL scissors count from the bottom
                glScissor(static_cast<GLint>(std::floor(op.clip.x * sx)),
                          static_cast<GLint>(std::floor(y * sy)),
                          static_cast<GLsizei>(std::ceil(op.clip.width * sx)),
                          static_cast<GLsizei>(std::ceil(op.clip.height * sy)));
                break;
            }
            case StreamOp::Kind::NoClip:
                clipping = false;
                glDisable(GL_SCISSOR_TEST);
                break;
            case StreamOp::Kind::MaskPush:
            case StreamOp::Kind::MaskPop: {
                const bool push = op.kind == StreamOp::Kind::MaskPush;
                const auto depth = static_cast<GLint>(op.maskDepth);
                // Mask shapes ignore the clip, so a push and its pop always touch the same pixels.
                if (clipping) glDisable(GL_SCISSOR_TEST);
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                // The stencil holds the mask depth of each pixel. A push raises depth - 1 to depth
                // inside the shape, and its pop lowers it again. Testing for equality also means
                // that overlapping triangles of one shape count a pixel once: after the first
                // change it no longer matches. Colour writes are off meanwhile, so the shape stays
                // invisible.
                glStencilFunc(GL_EQUAL, push ? depth - 1 : depth, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, push ? GL_INCR : GL_DECR);
                DrawMaskShape(op, projection, frame);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                if (push) {
                    // From here on drawing tests the stencil without changing it. After a first
                    // push the inside of the shape holds 1 and the rest 0, so a normal mask draws
                    // where it is 1 and an inverted one where it is 0.
                    glStencilFunc(GL_EQUAL, op.invert ? depth - 1 : depth, 0xFF);
                } else if (depth - 1 == 0) {
                    glDisable(GL_STENCIL_TEST);
                } else {
                    // Goes back to the test the enclosing mask used. Popping depth 2 returns to 1
                    // for a normal parent and to 0 for an inverted one. At depth 1 no mask
                    // remains, so the branch above turns the stencil test off.
                    glStencilFunc(GL_EQUAL, op.parentInverted ? depth - 2 : depth - 1, 0xFF);
                }
                if (clipping) glEnable(GL_SCISSOR_TEST);
                break;
            }
        }
    }
    // Restores what the canvas changed, whatever the last operation left switched on; a clip or
    // mask still open at the end of the list would otherwise stay active.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// ---- [SECTION] Read-back and screenshots -----------------------------------------------------

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& out) {
    // Rows are tightly packed at four bytes per pixel. Call this after Render() and before the
    // buffers are swapped, since the back buffer's contents are undefined after a swap. `out` is
    // resized even when the read then fails.
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    out.resize(row * static_cast<std::size_t>(_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (glGetError() != GL_NO_ERROR) {
        core::LogError("GlRenderer::ReadPixels(): glReadPixels failed");
        return false;
    }
    // GL reads bottom-up; images are top-down.
    for (int y = 0; y < _height / 2; ++y)
        std::swap_ranges(out.begin() + static_cast<std::ptrdiff_t>(y * row),
                         out.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         out.begin() + static_cast<std::ptrdiff_t>((_height - 1 - y) * row));
    // The swap loop stops at half the height, so each pair of rows is exchanged once: with five
    // rows, 0 and 4 trade places, then 1 and 3, and row 2 stays.
    return true;
}

}  // namespace brindle::render
