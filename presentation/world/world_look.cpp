#include "presentation/world/world_look.h"

#include <glm/glm.hpp>

#include "art/sprites.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/render/ttf/font_rasterizer.h"
#include "engine/scene/game_object.h"
#include "presentation/world/gate_portal.h"
#include "presentation/world/gate_renderer.h"
#include "presentation/world/spinner.h"
#include "presentation/world/star_picture.h"
#include "world/collectibles.h"
#include "world/gate.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// Collectibles stand up from the track towards the camera (-z) and face it, so they read at any
// roll; their roots keep scale 1, so these are world units.
constexpr glm::vec2 StarSize{0.62f, 0.62f};
constexpr float StarLift = -0.4f;
// Before a tile with a tap marker: low and small enough not to cover the marker.
constexpr glm::vec2 LowStarSize{0.46f, 0.46f};
constexpr float LowStarLift = -0.2f;
constexpr float StarSecondsPerTurn = 3.0f;
constexpr glm::vec2 GemSize{0.34f, 0.34f};
constexpr float GemLift = -0.25f;
constexpr float GemSecondsPerTurn = 5.0f;
constexpr glm::vec2 CarrotSize{0.55f, 0.55f};
constexpr float CarrotLift = -0.3f;

// The gate stands one unit behind its start tile's centre: a portal over the platform with the
// stage number in front of it, bold white with a dark outline.
// The portal lies flat on the near half of the start platform, ending where the runner stands at a
// stage's start: a standing disc between the camera and the runner hid it for the first moments of
// every stage, and sprites nearer the camera are drawn over it. The gate stands one unit behind the
// start tile's centre. The number floats just above the swirl.
constexpr glm::vec2 PortalSize{1.5f, 1.5f};
constexpr float PortalLift = -0.06f;
constexpr float PortalForward = 0.22f;
constexpr float NumberLift = -0.35f;
constexpr float NumberSize = 0.9f;
constexpr glm::vec4 NumberColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float NumberOutline = 0.08f;
constexpr glm::vec4 NumberOutlineColor{0.12f, 0.1f, 0.18f, 1.0f};
constexpr int NumberFontPixels = 64;

// ---------------------------------------------------------------------------------------------

render::SpriteRenderer& AddStanding(scene::GameObject& root, const char* name, const art::SpriteRef& picture,
                                    glm::vec2 size, float lift) {
    scene::GameObject& object = root.AddChild(name);
    object.GetTransform().SetLocalPosition({0.0f, 0.0f, lift});
    auto& sprite = object.AddComponent<render::SpriteRenderer>();
    sprite.texture = picture.texture;
    sprite.region = picture.uvRect;
    sprite.size = size;
    sprite.facing = render::SpriteFacing::Billboard;
    return sprite;
}

}  // namespace

WorldLook WorldLook::Make(render::Renderer* renderer, const art::ArtLibrary* art) {
    WorldLook look;
    if (art != nullptr && art->IsLoaded()) {
        look.star = art->Sprite(art::Sheet::Items, art::regions::Star);
        look.gem = art->Sprite(art::Sheet::Items, art::regions::Gem);
        look.carrot = art->Sprite(art::Sheet::Items, art::regions::Carrot);
    }
    if (renderer != nullptr) {
        render::FontAtlas atlas;
        if (render::RasterizeFont(render::DejaVuSansBold, NumberFontPixels, atlas)) {
            look.font = renderer->CreateFont(std::move(atlas));
        } else {
            core::LogWarning(
                "WorldLook::Make(): no bold face for the gates' stage numbers; install fonts-dejavu-core");
        }
    }
    return look;
}

void AddStarLook(scene::GameObject& root, const WorldLook& look, tween::TweenManager* tweens) {
    // A billboard's roll is its object's z angle, so spinning the object turns the star on screen.
    auto& sprite = AddStanding(root, "StarPicture", look.star, StarSize, StarLift);
    auto& spinner = sprite.Object().AddComponent<Spinner>();
    spinner.secondsPerTurn = StarSecondsPerTurn;
    spinner.tweens = tweens;
    auto& placement = sprite.Object().AddComponent<StarPicture>();
    placement.star = root.GetComponent<StarObject>();
    placement.sprite = &sprite;
    placement.lift = StarLift;
    placement.size = StarSize;
    placement.lowLift = LowStarLift;
    placement.lowSize = LowStarSize;
}

void AddGemLook(scene::GameObject& root, const WorldLook& look, tween::TweenManager* tweens) {
    auto& sprite = AddStanding(root, "GemPicture", look.gem, GemSize, GemLift);
    auto& spinner = sprite.Object().AddComponent<Spinner>();
    spinner.secondsPerTurn = GemSecondsPerTurn;
    spinner.tweens = tweens;
}

void AddRabbitMarkerLook(scene::GameObject& root, const WorldLook& look) {
    AddStanding(root, "CarrotPicture", look.carrot, CarrotSize, CarrotLift);
}

GateRenderer& AddGateLook(scene::GameObject& root, const WorldLook& look) {
    auto& portal = AddStanding(root, "Portal", {}, PortalSize, PortalLift);
    portal.facing = render::SpriteFacing::Oriented;
    portal.Object().GetTransform().SetLocalPosition({0.0f, PortalForward, PortalLift});
    scene::GameObject& number = root.AddChild("StageNumber");
    number.GetTransform().SetLocalPosition({0.0f, 0.0f, NumberLift});
    auto& text = number.AddComponent<render::TextMesh>();
    text.font = look.font;
    text.size = NumberSize;
    text.color = NumberColor;
    text.alignment = render::TextAlign::Center;
    text.outline = NumberOutline;
    text.outlineColor = NumberOutlineColor;
    text.billboard = true;

    auto& renderer = root.AddComponent<GateRenderer>();
    renderer.gate = root.GetComponent<Gate>();
    renderer.portal = root.GetComponent<GatePortal>();
    if (renderer.portal == nullptr) {
        auto& portalOnly = root.AddComponent<GatePortal>();
        portalOnly.gate = renderer.gate;
        renderer.portal = &portalOnly;
    }
    renderer.text = &text;
    renderer.portalRenderer = &portal;
    return renderer;
}

}  // namespace brindle
