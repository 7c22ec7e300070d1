/*
 * Builds the replay's own canvas, with a "REPLAY" plate, a speed button and a tap ring, all placed
 * from the bottom centre of the screen. The plate and button share one parent, the badge, while
 * the ring hangs directly from the root. Once everything exists, a ReplayOverlay on the root
 * receives pointers to the pieces it works with.
 */
#include "scenes/replay_overlay_scene.h"

#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "replay/replay_overlay.h"
#include "scenes/ui_style.h"

namespace brindle {
namespace {

constexpr glm::vec2 ReferenceResolution{960.0f, 600.0f};
constexpr float MatchWidthOrHeight = 0.5f;
constexpr int OverlaySortOrder = 55;  // over the HUD, under the pause panel and the game-over screen
constexpr glm::vec2 Bottom{0.5f, 0.0f};
constexpr glm::vec2 BadgePosition{-40.0f, 70.0f};
constexpr glm::vec2 BadgeSize{170.0f, 48.0f};
constexpr glm::vec4 BadgeColor{0.86f, 0.18f, 0.22f, 0.85f};
constexpr float BadgeFontSize = 28.0f;
constexpr glm::vec2 SpeedPosition{90.0f, 70.0f};
constexpr glm::vec2 SpeedSize{76.0f, 48.0f};
constexpr float SpeedFontSize = 26.0f;
constexpr glm::vec2 RingPosition{0.0f, 170.0f};
constexpr glm::vec2 RingSize{110.0f, 110.0f};
// Alpha 0: the ring is built fully transparent and stays unseen until its colour is changed.
constexpr glm::vec4 RingColor{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

void AddReplayOverlay(scene::Scene& scene, const art::ArtLibrary* art) {
    scene::GameObject& root = scene.CreateObject("ReplayOverlay");
    auto& canvasComponent = root.AddComponent<canvas::Canvas>();
    canvasComponent.referenceResolution = ReferenceResolution;
    canvasComponent.matchWidthOrHeight = MatchWidthOrHeight;
    canvasComponent.sortOrder = OverlaySortOrder;
    root.AddComponent<canvas::RectTransform>().Stretch();
    const canvas::Sprite button = ui_style::ButtonSprite(art);

    scene::GameObject& badge = root.AddChild("ReplayBadge");
    // A zero-size parent at the bottom centre moves nothing: children still measure from the same
    // point as the ring does. It makes the plate and the speed button one object to switch on or
    // off. The plate spans x = -125 to 45 and the button 52 to 128, a gap of 7.
    ui_style::Place(badge, Bottom, {0.0f, 0.0f}, {0.0f, 0.0f});
    scene::GameObject& plate = badge.AddChild("ReplayLabel");
    ui_style::Place(plate, Bottom, BadgePosition, BadgeSize);
    auto& plateImage = plate.AddComponent<canvas::Image>();
    plateImage.sprite = button;
    plateImage.color = BadgeColor;
    // Only the speed button should take clicks; the plate is just a picture.
    plateImage.raycastTarget = false;
    canvas::Text& label = ui_style::AddLabel(plate, "REPLAY", BadgeFontSize);
    canvas::Button& speed = ui_style::AddButton(badge, "ReplaySpeedButton", "1x", Bottom, SpeedPosition,
                                                SpeedSize, button, ui_style::SecondaryColor, SpeedFontSize);

    scene::GameObject& ringObject = root.AddChild("ReplayTapRing");
    ui_style::Place(ringObject, Bottom, RingPosition, RingSize);
    auto& ring = ringObject.AddComponent<canvas::Image>();
    // Without loaded art the ring keeps its default sprite, but the object is still made, so the
    // overlay's ring pointer is set either way.
    if (art != nullptr && art->IsLoaded()) {
        const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, art::regions::Ring);
        ring.sprite = canvas::Sprite{ref.texture, ref.uvRect, art::RingSlice()};
    }
    ring.color = RingColor;
    ring.raycastTarget = false;

    auto& overlay = root.AddComponent<ReplayOverlay>();
    overlay.badge = &badge;
    overlay.label = &label;
    overlay.speedButton = &speed;
    // The button's text is reached by its child's name, "Label", so renaming that child in the
    // button helper leaves speedLabel null here.
    scene::GameObject* speedText = speed.Object().Find("Label");
    overlay.speedLabel = speedText != nullptr ? speedText->GetComponent<canvas::Text>() : nullptr;
    overlay.ring = &ring;
}

}  // namespace brindle
