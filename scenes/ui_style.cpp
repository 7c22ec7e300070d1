/*
 * Builds the shared widgets of the canvas screens from child objects and components. AddButton and
 * AddJewelSwitch make a named child, lay it out with Place, give it a picture as target graphic
 * and then add the behaviour. Labels and the switch's jewel ignore raycasts, so a press on them
 * reaches the picture underneath. No state is kept here between calls.
 */
#include "scenes/ui_style.h"

#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/audio/scene/audio_source.h"
#include "menus/menu_widgets.h"
#include "presentation/audio/button_click_sound.h"
#include "scenes/sound_assets.h"
#include "ui/portrait_placement.h"

namespace brindle::ui_style {

canvas::Sprite ButtonSprite(const art::ArtLibrary* art) {
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, art::regions::Button);
    return canvas::Sprite{ref.texture, ref.uvRect, art::ButtonSlice()};
}

canvas::RectTransform& Place(scene::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size) {
    auto& rect = object.AddComponent<canvas::RectTransform>();
    // With both anchors on one point, the size delta is the full size and the position an offset
    // from that point. Anchor {1, 1} with position {-110, -44} means 110 units left of the
    // parent's top right corner and 44 below it.
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

void PlaceInPortrait(scene::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // Call this after Place: the layout found here becomes the wide one, and without a rect that
    // side is a default Placement. AnchorMin is enough because Place sets both anchors alike.
    const auto* rect = object.GetComponent<canvas::RectTransform>();
    const Placement wide =
        rect ? Placement{rect->AnchorMin(), rect->AnchoredPosition(), rect->SizeDelta()} : Placement{};
    object.AddComponent<PortraitPlacement>(wide, Placement{anchor, position, size});
}

canvas::RectTransform& Fill(scene::GameObject& object) {
    auto& rect = object.AddComponent<canvas::RectTransform>();
    rect.Stretch();
    return rect;
}

canvas::Text& AddText(scene::GameObject& object, const std::string& text, float fontSize) {
    auto& t = object.AddComponent<canvas::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = TextColor;
    t.raycastTarget = false;
    return t;
}

canvas::Text& AddLabel(scene::GameObject& parent, const std::string& text, float fontSize) {
    scene::GameObject& label = parent.AddChild("Label");
    Fill(label);
    return AddText(label, text, fontSize);
}

canvas::Button& AddButton(scene::GameObject& parent, const char* name, const std::string& label,
                          glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const canvas::Sprite& picture,
                          glm::vec4 color, float fontSize) {
    scene::GameObject& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& image = object.AddComponent<canvas::Image>();
    image.sprite = picture;
    image.color = color;
    auto& button = object.AddComponent<canvas::Button>();
    button.targetGraphic = &image;
    object.AddComponent<ElasticButton>();
    AddClickSound(object);
    if (!label.empty()) AddLabel(object, label, fontSize);
    return button;
}

canvas::Toggle& AddJewelSwitch(scene::GameObject& parent, const char* name, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, float jewelSize, const canvas::Sprite& bar,
                               const canvas::Sprite& jewelOn, const canvas::Sprite& jewelOff) {
    constexpr glm::vec4 BarOn{0.30f, 0.80f, 0.45f, 1.0f};
    constexpr glm::vec4 BarOff{0.45f, 0.47f, 0.55f, 1.0f};
    scene::GameObject& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& face = object.AddComponent<canvas::Image>();
    face.sprite = bar;
    auto& toggle = object.AddComponent<canvas::Toggle>();
    toggle.targetGraphic = &face;

    // The points have no size and only mark where the jewel rests: on a bar 120 wide, 30 and 90
    // from its left end.
    scene::GameObject& offPoint = object.AddChild("OffPoint");
    Place(offPoint, {0.25f, 0.5f}, {}, {0.0f, 0.0f});
    scene::GameObject& onPoint = object.AddChild("OnPoint");
    Place(onPoint, {0.75f, 0.5f}, {}, {0.0f, 0.0f});
    scene::GameObject& jewelObject = offPoint.AddChild("Jewel");
    Place(jewelObject, {0.5f, 0.5f}, {}, glm::vec2(jewelSize));
    auto& jewel = jewelObject.AddComponent<canvas::Image>();
    jewel.raycastTarget = false;

    // The jewel's picture and the bar's colour are not set above; JewelToggle gets both versions
    // of each.
    auto& look = object.AddComponent<JewelToggle>();
    look.jewel = &jewel;
    look.jewelOn = jewelOn;
    look.jewelOff = jewelOff;
    look.onPoint = &onPoint.GetTransform();
    look.offPoint = &offPoint.GetTransform();
    look.bar = &face;
    look.barOn = BarOn;
    look.barOff = BarOff;
    return toggle;
}

void AddClickSound(scene::GameObject& buttonObject) {
    buttonObject.AddComponent<audio::AudioSource>();
    // The first call in the process makes all the sound assets, so the first button built can bear
    // that cost.
    buttonObject.AddComponent<ButtonClickSound>()._audioClipAsset = GameSoundAssets().click;
}

}  // namespace brindle::ui_style
