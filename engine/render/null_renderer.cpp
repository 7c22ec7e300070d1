/*
 * Stands in for a drawing backend: it keeps sizes instead of vertices or pixels and turns a frame
 * into counts and records. Render clears the previous results, sorts the cameras, counts items
 * whose resources are missing, tallies what each camera sees and finally walks the canvas. Handles
 * are resolved against the same tables that the create and destroy calls maintain, so a destroyed
 * mesh or texture shows up as rejected in the next frame that names it.
 */
#include "engine/render/null_renderer.h"

#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/render/canvas_walk.h"

namespace brindle::render {

NullRenderer::NullRenderer() {
    // Render clears these vectors but keeps their capacity, so they need not grow until a frame
    // exceeds 8 cameras or 512 canvas records.
    _cameraRecords.reserve(8);
    _canvasRecords.reserve(512);
    _cameraOrder.reserve(8);
}

MeshHandle NullRenderer::CreateMesh(const MeshData& mesh) {
    std::string error;
    if (!mesh.Validate(&error)) {
        core::LogError("NullRenderer::CreateMesh(): " + error);
        return {};
    }
    // Only the number of ranges is kept; a mesh without submeshes counts as 1, because Ranges()
    // then covers all indices with one.
    return _meshes.Add({mesh.Ranges().size()});
}

TextureHandle NullRenderer::CreateTexture(const TextureDesc& texture) {
    if (!texture.IsValid()) {
        core::LogError("NullRenderer::CreateTexture(): pixel buffer does not match width x height x 4");
        return {};
    }
    return _textures.Add({texture.width, texture.height});
}

void NullRenderer::Render(const Frame& frame) {
    ++_frameCount;
    _stats = {};
    _cameraRecords.clear();
    _canvasRecords.clear();

    const auto& cameras = frame.Cameras();
    _cameraOrder.resize(cameras.size());
    std::iota(_cameraOrder.begin(), _cameraOrder.end(), 0);
    // std::sort with the index as tie-break: stable without stable_sort's buffer.
    std::sort(_cameraOrder.begin(), _cameraOrder.end(), [&](int a, int b) {
        // Depths 5, 0, 5 give the order 1, 0, 2: the lowest depth first, then equal depths in the
        // order they were submitted.
        const int da = cameras[static_cast<std::size_t>(a)].depth,
                  db = cameras[static_cast<std::size_t>(b)].depth;
        return da != db ? da < db : a < b;
    });

    // A missing resource is a caller's fault, counted once per item whether or not a camera sees it.
    auto meshOk = [&](MeshHandle mesh, MaterialHandle material) {
        return _meshes.Find(mesh) != nullptr && FindMaterial(material) != nullptr;
    };
    for (const MeshDraw& draw : frame.MeshDraws())
        _stats.rejected += meshOk(draw.mesh, draw.material) ? 0 : 1;
    for (const InstancedBatch& batch : frame.Batches())
        _stats.rejected += meshOk(batch.mesh, batch.material) ? 0 : 1;
    // A sprite without a texture is legal, so only a set handle that no longer resolves is
    // counted.
    for (const Sprite& sprite : frame.Sprites())
        _stats.rejected += sprite.texture.IsValid() && _textures.Find(sprite.texture) == nullptr ? 1 : 0;
    // FindFont swaps a none handle for the default font, so a text naming no font is rejected only
    // while no live default exists.
    for (const WorldText& text : frame.Texts()) _stats.rejected += FindFont(text.style.font) ? 0 : 1;

    for (int index : _cameraOrder) {
        const Camera& camera = cameras[index];
        CameraRecord record;
        record.depth = camera.depth;
        for (const MeshDraw& draw : frame.MeshDraws())
            record.meshDraws += camera.SeesLayer(draw.layer) && meshOk(draw.mesh, draw.material);
        for (const InstancedBatch& batch : frame.Batches()) {
            // A batch with no instances is left out here, yet it is not counted as rejected if its
            // mesh and material exist.
            if (!camera.SeesLayer(batch.layer) || !meshOk(batch.mesh, batch.material) ||
                batch.instanceCount == 0)
                continue;
            ++record.batches;
            record.instances += static_cast<int>(batch.instanceCount);
        }
        for (const Sprite& sprite : frame.Sprites())
            record.sprites += camera.SeesLayer(sprite.layer) &&
                              (!sprite.texture.IsValid() || _textures.Find(sprite.texture) != nullptr);
        for (const LineStrip& line : frame.Lines()) record.lines += camera.SeesLayer(line.layer);
        for (const WorldText& text : frame.Texts())
            record.texts += camera.SeesLayer(text.layer) && FindFont(text.style.font) != nullptr;
        // The totals add up over cameras, so 3 sprites seen by two cameras count as 6, while the
        // rejected count above takes each item once.
        _stats.meshDraws += record.meshDraws;
        _stats.batches += record.batches;
        _stats.instances += record.instances;
        _stats.sprites += record.sprites;
        _stats.lines += record.lines;
        _stats.texts += record.texts;
        _cameraRecords.push_back(record);
    }
    _stats.cameras = static_cast<int>(_cameraRecords.size());

    struct Visitor {
        NullRenderer& self;
        int depth = 0;
        void Draw(const CanvasCommand& command, const Rect* clip) {
            const bool image = command.kind == CanvasCommandKind::Image;
            const bool ok =
                image ? !command.texture.IsValid() || self._textures.Find(command.texture) != nullptr
                      : self.FindFont(command.style.font) != nullptr;
            // A rejected item leaves no canvas record, so the records list only the images and
            // texts that passed, plus the mask changes.
            if (!ok) {
                ++self._stats.rejected;
                return;
            }
            (image ? self._stats.canvasImages : self._stats.canvasTexts) += 1;
            self._canvasRecords.push_back({command.kind, depth, clip != nullptr});
        }
        void Clip(const Rect*) { ++self._stats.clips; }
        void PushMask(const CanvasCommand&, int newDepth) {
            depth = newDepth;
            ++self._stats.masks;
            self._canvasRecords.push_back({CanvasCommandKind::PushMask, depth, false});
        }
        void PopMask(const CanvasCommand&, int oldDepth) {
            // Both mask records carry the depth after the change: a pop from depth 2 records 1.
            depth = oldDepth - 1;
            self._canvasRecords.push_back({CanvasCommandKind::PopMask, depth, false});
        }
    } visitor{*this};
    _stats.unbalanced = WalkCanvas(frame, visitor);
}

bool NullRenderer::Screenshot(const std::filesystem::path& path) {
    core::LogWarning("NullRenderer::Screenshot(): the null renderer has no pixels; " +
                     core::Escaped(path.string()) + " not written (use the OpenGL renderer)");
    return false;
}

}  // namespace brindle::render
