/*
 * Draws the game's pictures and background meshes in memory, uploads them to a renderer and hands
 * out the resulting handles. ArtSet::Build spreads the drawing over several threads, Load sends
 * the result to the renderer and then frees the bulky data, and Release destroys the uploads
 * through that same renderer. The sheets' region tables stay in memory after Load, because Sprite
 * looks names up in them and pairs what it finds with the uploaded texture.
 */
#include "art/art_library.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "art/gem_pictures.h"
#include "art/gimmick_pictures.h"
#include "art/item_button_pictures.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "art/ui_pictures.h"
#include "engine/core/log.h"
#include "engine/core/worker_threads.h"

namespace brindle::art {

// Collects the work as a list of jobs, then lets this thread and the helpers take from it until
// none is left. A job must not throw, since an exception leaving a helper thread ends the program.
ArtSet ArtSet::Build() {
    ArtSet set;
    // Every piece is a pure function writing its own slot, so the pieces can be drawn on a few
    // worker threads without changing a byte of the result.
    std::vector<std::function<void()>> jobs;
    auto sheet = [&](Sheet which, SpriteSheet (*make)()) {
        // The job copies which and make because it runs after this call has returned. It may refer
        // to set, since the threads are joined before Build ends.
        jobs.push_back([&set, which, make] { set.sheets[static_cast<int>(which)] = make(); });
    };
    sheet(Sheet::Runner, MakeRunnerSheet);
    sheet(Sheet::Costumes, MakeCostumeSheet);
    sheet(Sheet::Smoke, MakeSmokeSheet);
    sheet(Sheet::Items, MakeItemSheet);
    sheet(Sheet::Markers, MakeMarkerSheet);
    sheet(Sheet::Ui, MakeUiSheet);
    sheet(Sheet::Gems, MakeGemSheet);
    sheet(Sheet::ItemButtons, MakeItemButtonSheet);
    jobs.push_back([&set] { set.sheets[static_cast<int>(Sheet::StageButtons)] = MakeStageButtonSheet(); });
    for (LevelGimmick::Gimmick gimmick : AllGimmicks) {
        const auto i = static_cast<std::size_t>(gimmick);
        jobs.push_back([&set, gimmick, i] { set.plains[i] = MakePlainTexture(gimmick); });
        jobs.push_back([&set, gimmick, i] {
            set.highContrastPlains[i] = MakePlainTexture(gimmick, HighContrastPaletteOf(gimmick));
        });
        // One job may fill two slots, as long as no other job writes either of them.
        jobs.push_back([&set, gimmick, i] {
            set.portals[i] = MakePortalTexture(gimmick);
            set.backgroundMeshes[i] = MakeBackgroundMeshes(gimmick);
        });
    }

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // next++ hands each index to exactly one thread. A thread stops at its first index past
        // the end, so the counter finishes above jobs.size(). The list must be complete before the
        // first thread starts.
        for (std::size_t job = next++; job < jobs.size(); job = next++) jobs[job]();
    };
    const unsigned hardware = std::thread::hardware_concurrency();
    // hardware_concurrency may answer 0 when it does not know, and the test keeps 0 - 1 from
    // wrapping to a huge count. With 4 hardware threads there are 3 helpers, with 16 there are 7,
    // and this thread works beside them.
    const std::size_t helpers =
        core::WorkerThreads ? std::min<std::size_t>(hardware > 1 ? hardware - 1 : 0, 7) : 0;
    std::vector<std::thread> threads;
    // Reserving first means the vector need not grow, and so cannot fail to, while it holds
    // running threads.
    threads.reserve(helpers);
    try {
        for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No threads to be had: the main thread draws whatever is left on its own.
    }
    work();
    // Running out of jobs does not mean the drawing is finished: a helper may still be busy with
    // its last one, so the set is complete only after the joins.
    for (std::thread& thread : threads) thread.join();
    return set;
}

// Keeps the array lookups in range: a value that is no member takes slot 0.
int ArtLibrary::Index(LevelGimmick::Gimmick gimmick) {
    return LevelGimmick::IsMember(gimmick) ? static_cast<int>(gimmick) : 0;
}

// A refused texture or mesh is logged and turns the result false, but the rest is still uploaded.
// The library then counts as loaded, and Release is still needed.
bool ArtLibrary::Load(render::Renderer& renderer) {
    if (_renderer != nullptr) Release();
    _renderer = &renderer;
    _set = ArtSet::Build();
    bool ok = true;
    auto texture = [&](const render::TextureDesc& desc, const std::string& what) {
        const render::TextureHandle handle = renderer.CreateTexture(desc);
        if (!handle.IsValid()) {
            core::LogError("ArtLibrary::Load(): the renderer refused texture \"" + what + "\"");
            ok = false;
        }
        return handle;
    };
    for (int s = 0; s < SheetCount; ++s)
        _sheetTextures[s] = texture(_set.sheets[s].texture, _set.sheets[s].name);

    auto lit = [&](glm::vec4 color) {
        render::MaterialDesc desc;
        desc.shader = render::ShaderKind::LitVertexColor;
        desc.SetColor(render::properties::Color(), color);
        return renderer.CreateMaterial(desc);
    };
    _tileMaterial = lit(glm::vec4(1.0f));
    // Tile vertices are cream; this tint turns the cream top into carrot orange.
    const glm::vec4 cream = palette::TileTop(), carrot = palette::RabbitTile();
    // Each channel is divided by the cream it will tint. Where cream is 0.8 and carrot 0.4, the
    // factor is 0.5, and 0.8 x 0.5 gives 0.4 back. No channel of the cream may be 0.
    _rabbitTileMaterial = lit({carrot.r / cream.r, carrot.g / cream.g, carrot.b / cream.b, 1.0f});
    _backgroundMaterial = lit(glm::vec4(1.0f));
    // White like the tile material, but separate, so that each kind of mark can be tinted without
    // touching the tiles.
    _tileMarkMaterial = lit(glm::vec4(1.0f));
    _rabbitTileMarkMaterial = lit(glm::vec4(1.0f));

    for (LevelGimmick::Gimmick gimmick : AllGimmicks) {
        const auto i = static_cast<std::size_t>(gimmick);
        const std::string name(LevelGimmick::Name(gimmick));
        _plains[i] = texture(_set.plains[i], "plain_" + name);
        _highContrastPlains[i] = texture(_set.highContrastPlains[i], "plain_high_contrast_" + name);
        _portals[i] = texture(_set.portals[i], "portal_" + name);
        _objects[i].clear();
        for (const BackgroundMesh& mesh : _set.backgroundMeshes[i]) {
            const render::MeshHandle handle = renderer.CreateMesh(mesh.mesh);
            if (!handle.IsValid()) {
                core::LogError("ArtLibrary::Load(): the renderer refused mesh \"" + mesh.name + "\"");
                ok = false;
                continue;
            }
            // Release destroys meshes from this list; the entries in _objects only repeat the same
            // handles.
            _meshes.push_back(handle);
            glm::vec3 low(0.0f), high(0.0f);
            for (std::size_t v = 0; v < mesh.mesh.vertices.size(); ++v) {
                const glm::vec3 q = mesh.mesh.vertices[v].position;
                // The first vertex starts the box, so the origin is not pulled into it. Vertices
                // from x = 2 to 6 give centre 4 and half-width 2; starting from zero would give 3
                // and 3. A mesh without vertices keeps a box of size zero.
                low = v == 0 ? q : glm::min(low, q);
                high = v == 0 ? q : glm::max(high, q);
            }
            _objects[i].push_back({handle, _backgroundMaterial, (low + high) * 0.5f, (high - low) * 0.5f});
        }
    }
    // The renderer holds its own copies now; only the sheets' sizes and regions are read again.
    for (SpriteSheet& sheet : _set.sheets) std::vector<std::uint8_t>().swap(sheet.texture.pixels);
    // Swapping with an empty vector gives the memory back, which clear() does not promise. Width
    // and height stay in the descriptions, and Sprite needs them for the sheets.
    for (render::TextureDesc& plain : _set.plains) std::vector<std::uint8_t>().swap(plain.pixels);
    for (render::TextureDesc& plain : _set.highContrastPlains) std::vector<std::uint8_t>().swap(plain.pixels);
    for (render::TextureDesc& portal : _set.portals) std::vector<std::uint8_t>().swap(portal.pixels);
    for (auto& meshes : _set.backgroundMeshes) std::vector<BackgroundMesh>().swap(meshes);
    return ok;
}

// Does nothing when not loaded, so it can be called twice. std::exchange empties each stored
// handle while passing on the old one, so no getter returns a destroyed texture or material
// afterwards.
void ArtLibrary::Release() {
    if (_renderer == nullptr) return;
    for (render::TextureHandle& t : _sheetTextures) _renderer->DestroyTexture(std::exchange(t, {}));
    for (render::TextureHandle& t : _plains) _renderer->DestroyTexture(std::exchange(t, {}));
    for (render::TextureHandle& t : _highContrastPlains) _renderer->DestroyTexture(std::exchange(t, {}));
    for (render::TextureHandle& t : _portals) _renderer->DestroyTexture(std::exchange(t, {}));
    for (render::MeshHandle m : _meshes) _renderer->DestroyMesh(m);
    _meshes.clear();
    for (auto& list : _objects) list.clear();
    for (render::MaterialHandle* m : {&_tileMaterial, &_rabbitTileMaterial, &_backgroundMaterial,
                                      &_tileMarkMaterial, &_rabbitTileMarkMaterial})
        _renderer->DestroyMaterial(std::exchange(*m, {}));
    _renderer = nullptr;
}

SpriteRef ArtLibrary::Sprite(Sheet sheet, std::string_view region) const {
    const SpriteSheet& s = _set.Of(sheet);
    const SpriteRegion* found = s.Find(region);
    if (found == nullptr) {
        core::LogError("ArtLibrary::Sprite(): no region \"" + std::string(region) + "\" in sheet \"" +
                       s.name + "\"");
        return {};
    }
    // The sheet's size is needed to express the region as texture coordinates. After Release the
    // region is still found, but the texture handle is empty.
    return {_sheetTextures[static_cast<int>(sheet)], found->UvRect(s.texture.width, s.texture.height),
            found->width, found->height};
}

render::TextureHandle ArtLibrary::PlainTexture(LevelGimmick::Gimmick gimmick) const {
    return _plains[Index(gimmick)];
}

render::TextureHandle ArtLibrary::HighContrastPlainTexture(LevelGimmick::Gimmick gimmick) const {
    return _highContrastPlains[Index(gimmick)];
}

render::TextureHandle ArtLibrary::PortalTexture(LevelGimmick::Gimmick gimmick) const {
    return _portals[Index(gimmick)];
}

// The region is looked up by name, so a value outside the enumeration must become Basic before its
// name is asked for.
SpriteRef ArtLibrary::ButtonSprite(LevelGimmick::Gimmick gimmick) const {
    const auto member = LevelGimmick::IsMember(gimmick) ? gimmick : LevelGimmick::Gimmick::Basic;
    return Sprite(Sheet::StageButtons, "button_" + std::string(LevelGimmick::Name(member)));
}

// The reference points into the library: Load and Release empty the list behind it.
const std::vector<MeshMaterialPair>& ArtLibrary::BackgroundObjects(LevelGimmick::Gimmick gimmick) const {
    return _objects[Index(gimmick)];
}

}  // namespace brindle::art
