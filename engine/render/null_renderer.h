#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace brindle::render {

// Draws nothing and records what a frame asked for, so headless runs and tests can check it.
class NullRenderer final : public Renderer {
public:
    struct CameraRecord {
        int depth = 0;
        int meshDraws = 0;
        int batches = 0;
        int instances = 0;
        int sprites = 0;
        int lines = 0;
        int texts = 0;
    };
    // The canvas as the backend saw it after balancing: one entry per image, text and mask change.
    struct CanvasRecord {
        CanvasCommandKind kind = CanvasCommandKind::Image;
        int maskDepth = 0;
        bool clipped = false;
    };

    NullRenderer();

    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle mesh) override {
        Touch();
        _meshes.Remove(mesh);
    }
    TextureHandle CreateTexture(const TextureDesc& texture) override;
    void DestroyTexture(TextureHandle texture) override {
        Touch();
        _textures.Remove(texture);
    }
    void Render(const Frame& frame) override;
    bool Screenshot(const std::filesystem::path& path) override;

    int FrameCount() const { return _frameCount; }
    // Cameras in the order they were drawn (by depth).
    const std::vector<CameraRecord>& CameraRecords() const { return _cameraRecords; }
    const std::vector<CanvasRecord>& CanvasRecords() const { return _canvasRecords; }
    std::size_t MeshCount() const { return _meshes.Count(); }
    std::size_t TextureCount() const { return _textures.Count(); }

private:
    struct MeshInfo {
        std::size_t submeshes = 0;
    };
    struct TextureInfo {
        int width = 0, height = 0;
    };

    ResourceTable<MeshHandle, MeshInfo> _meshes;
    ResourceTable<TextureHandle, TextureInfo> _textures;
    std::vector<CameraRecord> _cameraRecords;
    std::vector<CanvasRecord> _canvasRecords;
    std::vector<int> _cameraOrder;
    int _frameCount = 0;
};

}  // namespace brindle::render
