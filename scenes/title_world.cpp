#include "scenes/title_world.h"

#include <string>

#include "art/art_library.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "art/ui_pictures.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "menus/title_scenery.h"
#include "scenes/ui_style.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// Canvas units of the menus' reference, from the page's bottom left. The track runs between the
// options row at the bottom and PLAY, the runner a third of the way in, clear of PLAY.
constexpr float TrackY = 185.0f;
constexpr glm::vec2 TileSize{66.0f, 30.0f};
constexpr float TileSpacing = 72.0f;
constexpr int TileCount = 34;  // enough for the widest window, with one off each edge
constexpr glm::vec4 TileColor{1.0f, 0.965f, 0.91f, 1.0f};  // the track's cream
constexpr glm::vec2 RunnerSize{74.0f, 74.0f};
constexpr float RunnerX = 300.0f;
constexpr float RunnerY = TrackY + 44.0f;
constexpr float RunnerSpeed = 150.0f;
constexpr float StepsPerSecond = 12.0f;
constexpr float RunSeconds = 30.0f;  // after the page shows or a tap on the background
// Two soft hills of the meadow behind everything, the far one darker.
struct Hill {
    glm::vec2 position;  // from the bottom centre
    glm::vec2 size;
    glm::vec4 color;
};
constexpr Hill FarHill{{330.0f, 10.0f}, {1500.0f, 520.0f}, {0.30f, 0.55f, 0.36f, 1.0f}};
constexpr Hill NearHill{{-360.0f, -70.0f}, {1800.0f, 440.0f}, {0.37f, 0.66f, 0.40f, 1.0f}};

// ---------------------------------------------------------------------------------------------

canvas::Sprite Picture(const art::ArtLibrary* art, art::Sheet sheet, const std::string& region,
                       render::NineSlice slice = {}) {
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(sheet, region);
    return canvas::Sprite{ref.texture, ref.uvRect, slice};
}

canvas::Image& AddImage(scene::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const canvas::Sprite& sprite, glm::vec4 color) {
    scene::GameObject& object = parent.AddChild(name);
    ui_style::Place(object, anchor, position, size);
    auto& image = object.AddComponent<canvas::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

}  // namespace

void AddTitleWorld(scene::GameObject& page, const art::ArtLibrary* art) {
    scene::GameObject& world = page.AddChild("TitleWorld");
    ui_style::Fill(world);
    const canvas::Sprite disc = Picture(art, art::Sheet::Ui, art::regions::Iris);
    for (const Hill& hill : {FarHill, NearHill})
        (void)AddImage(world, "TitleHill", {0.5f, 0.0f}, hill.position, hill.size, disc, hill.color);

    auto& scenery = world.AddComponent<TitleScenery>();
    const canvas::Sprite tile = Picture(art, art::Sheet::Ui, art::regions::Button, art::ButtonSlice());
    for (int i = 0; i < TileCount; ++i) {
        canvas::Image& image =
            AddImage(world, "TitleTile", {0.0f, 0.0f}, {static_cast<float>(i) * TileSpacing, TrackY},
                     TileSize, tile, TileColor);
        scenery.tiles.push_back(image.Object().GetComponent<canvas::RectTransform>());
    }
    canvas::Image& runner =
        AddImage(world, "TitleRunner", {0.0f, 0.0f}, {RunnerX, RunnerY}, RunnerSize, {}, glm::vec4(1.0f));
    scenery.runner = &runner;
    scenery.runnerRect = runner.Object().GetComponent<canvas::RectTransform>();
    for (int f = 0; f < TitleScenery::RunFrames; ++f)
        scenery.runFrames[static_cast<std::size_t>(f)] =
            Picture(art, art::Sheet::Runner, art::regions::RunnerFrame(true, f));
    scenery.jumpFrame = Picture(art, art::Sheet::Runner, art::regions::SideJump);
    scenery.tileSpacing = TileSpacing;
    scenery.speed = RunnerSpeed;
    scenery.stepsPerSecond = StepsPerSecond;
    scenery.runSeconds = RunSeconds;
    scenery.runnerBaseline = RunnerY;
}

}  // namespace brindle
