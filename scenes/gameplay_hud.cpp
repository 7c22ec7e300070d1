/*
 * Builds the object tree of the HUD shown during a run and wires its components together; what
 * moves or changes later is left to those components. The canvas root gets two branches: a bar
 * under one element group, holding the stage label, the speed mark and the star slots, and the
 * clear word, which stays outside that group. Small helpers create a child, place it and add its
 * picture or text, and the controlling component then receives plain pointers to them. Art and
 * fonts may both be null, and the same tree is built either way.
 */
#include "scenes/gameplay_hud.h"

#include <string>

#include "art/art_library.h"
#include "art/palette.h"
#include "art/ui_pictures.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "scenes/ui_style.h"
#include "ui/hud/clear_text.h"
#include "ui/hud/hud_speed_mark.h"
#include "ui/hud/in_game_star_slot.h"
#include "ui/hud/in_game_star_slot_panel.h"
#include "ui/hud/in_game_ui_element_group.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"

namespace brindle {
namespace {

using ui_style::AddText;
using ui_style::Place;

// ---- Values set in the scene -----------------------------------------------------------------
//
// Canvas units of the 960 x 600 reference, matched halfway between width and height, so a portrait
// window of the same area shows the HUD at the same size.
constexpr glm::vec2 ReferenceResolution{960.0f, 600.0f};
constexpr float MatchWidthOrHeight = 0.5f;
constexpr int HudSortOrder = 50;  // under the menus, the game-over screen and the wipe
// In the top corners, clear of the track ahead: the stage on the left, the stars on the right.
constexpr glm::vec2 TopLeft{0.0f, 1.0f};
constexpr glm::vec2 TopRight{1.0f, 1.0f};
// The x positions follow from the padded plates: this one is 180 + 2 * 16 = 212 wide, and 116 is
// half of that plus 10. The speed mark's plate is 182 wide, and 101 is again half plus 10. Change
// a width or the padding and x has to change with it to keep the two in line.
constexpr glm::vec2 StageLabelPosition{116.0f, -40.0f};
constexpr glm::vec2 StageLabelSize{180.0f, 44.0f};
constexpr float StageLabelFontSize = 28.0f;
// A soft dark plate under the label and the slots, so they read on the snow as on the night city.
constexpr glm::vec4 PlateColor{0.05f, 0.07f, 0.14f, 0.35f};
constexpr glm::vec2 PlatePadding{16.0f, 8.0f};
// The reduced game speed's mark, under the stage label on a plate of its own.
constexpr glm::vec2 SpeedMarkPosition{101.0f, -100.0f};
constexpr glm::vec2 SpeedMarkSize{150.0f, 28.0f};
constexpr float SpeedMarkFontSize = 20.0f;
constexpr glm::vec2 SlotPanelPosition{-112.0f, -40.0f};
constexpr glm::vec2 SlotPanelSize{150.0f, 48.0f};
// Three slots of 42 at this pitch span 2 * 48 + 42 = 138, which fits the panel's 150 and leaves 6
// between neighbours.
constexpr float SlotSpacing = 48.0f;
constexpr glm::vec2 SlotSize{42.0f, 42.0f};
constexpr glm::vec2 StarSize{38.0f, 38.0f};
constexpr glm::vec4 SlotColor{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec2 CrownSize{64.0f, 52.0f};
constexpr glm::vec2 ClearTextPosition{0.0f, 110.0f};
constexpr float LetterFontSize = 64.0f;
constexpr float LetterSpacing = 44.0f;  // without a font to measure (headless)
constexpr float LetterGap = 4.0f;       // between two letters' advances
constexpr float LetterOutline = 0.07f;  // of the font size
// Enough labels for the longest word in the table below: "MARVELLOUS!" takes 11. A word of more
// than 12 characters needs this raised as well.
constexpr int LetterCount = 12;

// What a cleared stage says, by the stars its run saved; the last one for a completed crown.
const ClearText::ClearTextStructure ClearTexts[ClearText::AnimationCount] = {
    {"CLEAR", {1.0f, 1.0f, 1.0f, 1.0f}, {0.20f, 0.22f, 0.30f, 1.0f}},
    {"NICE", {0.80f, 0.95f, 1.0f, 1.0f}, {0.12f, 0.30f, 0.55f, 1.0f}},
    {"GREAT!", {1.0f, 0.90f, 0.45f, 1.0f}, {0.55f, 0.28f, 0.05f, 1.0f}},
    {"SUPERB!", {1.0f, 0.82f, 0.25f, 1.0f}, {0.62f, 0.12f, 0.18f, 1.0f}},
    {"MARVELLOUS!", {1.0f, 0.96f, 0.70f, 1.0f}, {0.48f, 0.10f, 0.55f, 1.0f}},
};

// ---------------------------------------------------------------------------------------------

canvas::Sprite SpriteOf(const art::ArtLibrary* art, const char* region) {
    // An empty sprite stands for missing or not yet loaded art, so callers need no check of their
    // own.
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, region);
    return canvas::Sprite{ref.texture, ref.uvRect, {}};
}

// HUD pictures never take a tap, so raycasts are switched off here for all of them. The reference
// lets a caller adjust the new image or keep its address.
canvas::Image& AddImage(scene::GameObject& object, const canvas::Sprite& sprite, glm::vec4 color) {
    auto& image = object.AddComponent<canvas::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// `size` is that of the content; the padding is added here on both sides, so 180 x 44 becomes 212
// x 60. Each caller adds the plate before the label or slots it backs, which puts it first among
// the siblings.
void AddPlate(scene::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
              glm::vec2 size, const art::ArtLibrary* art) {
    scene::GameObject& plate = parent.AddChild(name);
    Place(plate, anchor, position, size + 2.0f * PlatePadding);
    canvas::Sprite sprite;
    // Filled by hand rather than through SpriteOf, which leaves the slice empty: the panel picture
    // needs its slice to suit plates of different sizes.
    if (art && art->IsLoaded()) {
        const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, art::regions::Panel);
        sprite = canvas::Sprite{ref.texture, ref.uvRect, art::PanelSlice()};
    }
    AddImage(plate, sprite, PlateColor);
}

void AddStarSlots(scene::GameObject& bar, const art::ArtLibrary* art) {
    scene::GameObject& panelObject = bar.AddChild("StarSlotPanel");
    Place(panelObject, TopRight, SlotPanelPosition, SlotPanelSize);
    // The plate is the panel's first child: it moves and squashes with the slots when the crown lands.
    AddPlate(panelObject, "StarSlotPlate", {0.5f, 0.5f}, {0.0f, 0.0f}, SlotPanelSize, art);
    auto& panel = panelObject.AddComponent<InGameStarSlotPanel>();
    const canvas::Sprite empty = SpriteOf(art, art::regions::StarMarkEmpty);
    const canvas::Sprite star = SpriteOf(art, art::regions::StarMark);
    // Slots are laid out around the panel's centre: i - 1 gives x = -48, 0 and 48. The same i is
    // the slot's index in starUis, so the order runs from left to right.
    for (int i = 0; i < 3; ++i) {
        scene::GameObject& slotObject = panelObject.AddChild("StarSlot:" + std::to_string(i));
        Place(slotObject, {0.5f, 0.5f}, {SlotSpacing * static_cast<float>(i - 1), 0.0f}, SlotSize);
        AddImage(slotObject, empty, SlotColor);
        auto& slot = slotObject.AddComponent<InGameStarSlot>();
        scene::GameObject& starObject = slotObject.AddChild("Star");
        Place(starObject, {0.5f, 0.5f}, {0.0f, 0.0f}, StarSize);
        // With art the tint is white and keeps the picture's own colours; without it the bare
        // rectangle is gold. Alpha starts at 0, so an unearned star is invisible over its empty
        // slot.
        AddImage(starObject, star, art ? glm::vec4(1.0f) : art::palette::StarGold()).color.a = 0.0f;
        slot.starUi = &starObject.AddComponent<InGameStarUI>();
        panel.starUis[static_cast<std::size_t>(i)] = &slot;
    }
    // Added after the slots and centred on the panel, so it is the last sibling and lies over the
    // middle slot.
    scene::GameObject& crown = panelObject.AddChild("HudCrown");
    Place(crown, {0.5f, 0.5f}, {0.0f, 0.0f}, CrownSize);
    panel.crownImage = &AddImage(crown, SpriteOf(art, art::regions::CrownMark), glm::vec4(1.0f));
}

void AddSpeedMark(scene::GameObject& parent, const art::ArtLibrary* art) {
    scene::GameObject& mark = parent.AddChild("HudSpeedMark");
    Place(mark, TopLeft, SpeedMarkPosition, SpeedMarkSize);
    AddPlate(mark, "HudSpeedMarkPlate", {0.5f, 0.5f}, {0.0f, 0.0f}, SpeedMarkSize, art);
    scene::GameObject& label = mark.AddChild("HudSpeedMarkLabel");
    Place(label, {0.5f, 0.5f}, {0.0f, 0.0f}, SpeedMarkSize);
    // The component sits on the parent of both plate and label, and the label starts empty until a
    // text is set through this pointer.
    mark.AddComponent<HudSpeedMark>().label = &AddText(label, "", SpeedMarkFontSize);
}

void AddClearText(scene::GameObject& root, const render::Renderer* fonts) {
    scene::GameObject& word = root.AddChild("ClearText");
    // Room for all the labels at the fixed pitch: 44 * 12 = 528 wide.
    Place(word, {0.5f, 0.5f}, ClearTextPosition, {LetterSpacing * LetterCount, LetterFontSize * 1.4f});
    auto& clear = word.AddComponent<ClearText>();
    clear.letterSpacing = LetterSpacing;
    clear.letterGap = LetterGap;
    // Without fonts letterAdvance stays unset, and the fixed letterSpacing is what remains. The
    // lambda keeps the renderer's pointer, so the renderer has to outlive this component.
    if (fonts != nullptr)
        clear.letterAdvance = [fonts](char letter) {
            // Measured at the size the labels are created with below; the two have to stay equal
            // or the gaps between letters come out wrong.
            return fonts->MeasureText({}, std::string_view(&letter, 1), LetterFontSize).x;
        };
    for (int i = 0; i < ClearText::AnimationCount; ++i)
        clear.clearTexts[static_cast<std::size_t>(i)] = ClearTexts[i];
    // The labels all start empty at the word's centre; their spacing comes from the values handed
    // to ClearText above. Each box is 66 wide, more than the 44 pitch, so a wide letter has room.
    for (int i = 0; i < LetterCount; ++i) {
        scene::GameObject& letter = word.AddChild("ClearLetter:" + std::to_string(i));
        Place(letter, {0.5f, 0.5f}, {0.0f, 0.0f}, {LetterSpacing * 1.5f, LetterFontSize * 1.4f});
        ClearText::Letter entry;
        entry.label = &AddText(letter, "", LetterFontSize);
        entry.label->outline = LetterOutline;
        clear.alphabets.push_back(entry);
    }
}

}  // namespace

scene::GameObject& AddGamePlayHud(scene::Scene& scene, PlayerObject& runner, const art::ArtLibrary* art,
                                  const render::Renderer* fonts) {
    scene::GameObject& root = scene.CreateObject("Hud");
    auto& canvasComponent = root.AddComponent<canvas::Canvas>();
    canvasComponent.referenceResolution = ReferenceResolution;
    canvasComponent.matchWidthOrHeight = MatchWidthOrHeight;
    canvasComponent.sortOrder = HudSortOrder;
    root.AddComponent<canvas::RectTransform>().Stretch();

    // The group on this bar covers only what hangs below it. The clear word is a child of the root
    // instead, so switching the bar off does not take the word with it.
    scene::GameObject& bar = root.AddChild("HudBar");
    bar.AddComponent<canvas::RectTransform>().Stretch();
    auto& group = bar.AddComponent<pelago::ui::UIElementGroup>();
    group.turnedOnOnStart = true;
    auto& hud = bar.AddComponent<InGameUIElementGroup>();
    hud.uiElementGroup = &group;
    hud.player = &runner;

    // The slide element sits on this one parent, so the label, the speed mark and the slots move
    // in from the top as a single piece.
    scene::GameObject& content = bar.AddChild("HudContent");
    content.AddComponent<canvas::RectTransform>().Stretch();
    content.AddComponent<pelago::ui::SlideElement>().from = pelago::ui::SlideElement::From::Up;

    AddPlate(content, "StageLabelPlate", TopLeft, StageLabelPosition, StageLabelSize, art);
    scene::GameObject& stage = content.AddChild("HudStageLabel");
    Place(stage, TopLeft, StageLabelPosition, StageLabelSize);
    AddText(stage, "", StageLabelFontSize);
    stage.AddComponent<StageText>();

    AddSpeedMark(content, art);
    AddStarSlots(content, art);
    AddClearText(root, fonts);
    return root;
}

}  // namespace brindle
