/*
 * Builds the secret-gem scene in code: the gem objects under their manager, and three canvases for
 * the found notice, the collection with its detail window, and the reveal. Pictures are looked up
 * once and handed to the builders that draw; gem records come from the session's shared set.
 * Components are joined by plain pointers, so a part has to exist before the one that points to
 * it. Screens sit in element groups, and logic that must work while a screen is off stays outside
 * the group's content. Later children draw over earlier ones, which fixes the order of many calls.
 */
#include "scenes/gems_scene.h"

#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/gem_pictures.h"
#include "art/palette.h"
#include "art/ui_pictures.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/grid_layout_group.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_rect.h"
#include "gems/fall_gems.h"
#include "gems/foxeyeolite.h"
#include "gems/gem_found_ui.h"
#include "gems/screens/gem_collection.h"
#include "gems/screens/gem_widgets.h"
#include "gems/screens/secret_gem_reveal.h"
#include "gems/screens/secret_gem_stone.h"
#include "gems/screens/secret_gemstone_reveal_sound.h"
#include "gems/screens/stone_break_particles.h"
#include "gems/secret_gem_manager.h"
#include "gems/service_gems.h"
#include "gems/stage_gems.h"
#include "gems/turtle_gems.h"
#include "menus/menu_widgets.h"
#include "scenes/gem_collection_tutorial.h"
#include "scenes/gem_data.h"
#include "scenes/sound_assets.h"
#include "scenes/ui_style.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"
#include "ui/portrait_placement.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::AddText;
using ui_style::ButtonColor;
using ui_style::Fill;
using ui_style::Place;
using ui_style::PlaceInPortrait;
using ui_style::SecondaryColor;

// Values set in the scene. Sizes are canvas units of a 640 x 600 reference that always fits whole,
// and of a 600 x 960 one in portrait windows, where the screens are laid out taller.
constexpr glm::vec2 ReferenceResolution{640.0f, 600.0f};
constexpr glm::vec2 PortraitReferenceResolution{600.0f, 960.0f};
constexpr int NoticeSortOrder = 150;      // over the run and the menus
constexpr int CollectionSortOrder = 160;  // over the menus, under the game-over screen
constexpr int RevealSortOrder = 300;      // over the game-over screen, under the wipe
// The one stage-clear gem: clearing stage 100 as the stage select shows it (99 inside the game).
constexpr int StageClearLevelToClear = 100;
constexpr glm::vec4 RevealBackdrop{0.03f, 0.03f, 0.08f, 0.93f};
constexpr glm::vec4 CollectionBackdrop{0.08f, 0.09f, 0.16f, 1.0f};
constexpr glm::vec4 WindowColor{0.17f, 0.19f, 0.30f, 1.0f};
constexpr glm::vec4 HintColor{1.0f, 0.86f, 0.45f, 1.0f};
constexpr glm::vec4 FlavorColor{0.80f, 0.84f, 0.95f, 1.0f};
constexpr glm::vec2 StoneSize{220.0f, 220.0f};
constexpr glm::vec2 RevealGemSize{200.0f, 200.0f};
constexpr glm::vec2 GlowSize{380.0f, 380.0f};
constexpr glm::vec2 PortraitStoneSize{260.0f, 260.0f};
// Every hit knocks chips of rock off the stone, a few more than the last: 5, 6, 7, and 12 as it
// breaks open. Enough chips for two hits in quick succession.
constexpr int StoneChipCount = 24;
// The last two hits ask for 7 + 12 = 19 chips, which the 24 above cover even when both bursts are
// in the air at once.
constexpr int StoneChipsPerHit = 5;
constexpr int StoneChipsAtTheBreak = 12;
constexpr float StoneChipSize = 34.0f;
constexpr float StoneChipSeconds = 0.55f;
constexpr glm::vec2 PortraitRevealGemSize{240.0f, 240.0f};
constexpr glm::vec2 PortraitGlowSize{460.0f, 460.0f};
constexpr glm::vec2 CloseSize{200.0f, 60.0f};
constexpr glm::vec2 InfoCloseSize{220.0f, 72.0f};  // a finger high when the reveal shrinks to fit
constexpr glm::vec2 ArrowSize{56.0f, 56.0f};
constexpr glm::vec2 CollectionViewSize{500.0f, 400.0f};
constexpr glm::vec2 PortraitCollectionViewSize{390.0f, 540.0f};
constexpr glm::vec2 GemCellSize{110.0f, 110.0f};
constexpr glm::vec2 GemCellSpacing{10.0f, 20.0f};
constexpr int GemColumns = 4;  // three rows of twelve gems a page; portrait: three columns of four rows
constexpr int PortraitGemColumns = 3;
// Columns to a line in the detail window, whose text boxes are 420 units wide in landscape. The
// reveal's boxes are 560 wide, so it adds six and wraps at 40.
constexpr int WrapColumns = 34;
constexpr glm::vec2 MarkSize{30.0f, 30.0f};

struct Pictures {
    canvas::Sprite button;
    canvas::Sprite panel;
    canvas::Sprite arrowLeft;
    canvas::Sprite arrowRight;
    std::vector<canvas::Sprite> stones;  // index = hits still needed
    std::vector<canvas::Sprite> chips;
    canvas::Sprite flash;
    canvas::Sprite glow;
    canvas::Sprite mark;
};

canvas::Sprite SpriteOf(const art::SpriteRef& ref, render::NineSlice border = {}) {
    return canvas::Sprite{ref.texture, ref.uvRect, border};
}

Pictures LoadPictures(const art::ArtLibrary* art) {
    Pictures p;
    // Sized before the early return: BuildReveal calls back() on the stones and takes an index
    // modulo the number of chips, and both would be undefined on an empty vector.
    p.stones.resize(art::gem_regions::StoneStages);
    p.chips.resize(art::gem_regions::StoneChipShapes);
    if (!art || !art->IsLoaded()) return p;
    p.button = ui_style::ButtonSprite(art);
    p.panel = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::Panel), art::PanelSlice());
    p.arrowLeft = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::ArrowLeft));
    p.arrowRight = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::ArrowRight));
    // Stored under the number of hits still needed, so the last entry is the stone that needs the
    // most, the one BuildReveal starts with.
    for (int hits = 0; hits < art::gem_regions::StoneStages; ++hits)
        p.stones[static_cast<std::size_t>(hits)] =
            SpriteOf(art->Sprite(art::Sheet::Gems, art::gem_regions::Stone(hits)));
    for (int shape = 0; shape < art::gem_regions::StoneChipShapes; ++shape)
        p.chips[static_cast<std::size_t>(shape)] =
            SpriteOf(art->Sprite(art::Sheet::Gems, art::gem_regions::StoneChip(shape)));
    p.flash = SpriteOf(art->Sprite(art::Sheet::Gems, art::gem_regions::Flash));
    p.glow = SpriteOf(art->Sprite(art::Sheet::Gems, art::gem_regions::Glow));
    p.mark = SpriteOf(art->Sprite(art::Sheet::Gems, art::gem_regions::NewMark));
    return p;
}

// Expand keeps the whole reference visible and lets the canvas grow in the other direction: a 1280
// x 720 window scales by the smaller of 2 and 1.2, which gives a canvas about 1067 units wide and
// 600 high. So things that must cover the window are stretched with Fill, not given the reference
// size.
scene::GameObject& AddCanvas(scene::Scene& scene, const char* name, int sortOrder) {
    scene::GameObject& root = scene.CreateObject(name);
    auto& canvasComponent = root.AddComponent<canvas::Canvas>();
    canvasComponent.referenceResolution = ReferenceResolution;
    canvasComponent.portraitReferenceResolution = PortraitReferenceResolution;
    canvasComponent.sortOrder = sortOrder;
    canvasComponent.screenMatchMode = canvas::Canvas::ScreenMatchMode::Expand;
    Fill(root);
    return root;
}

// For decoration: the image takes no presses, so it can lie over a button or a backdrop without
// blocking it. Images that should catch presses are built by hand instead.
canvas::Image& AddImage(scene::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const canvas::Sprite& sprite, glm::vec4 color = glm::vec4(1.0f)) {
    scene::GameObject& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& image = object.AddComponent<canvas::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// A centred rect's place in portrait.
void CentredInPortrait(scene::GameObject& object, glm::vec2 position, glm::vec2 size) {
    PlaceInPortrait(object, {0.5f, 0.5f}, position, size);
}

canvas::Text& AddTextAt(scene::GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size,
                        float fontSize, glm::vec4 color = ui_style::TextColor) {
    scene::GameObject& object = parent.AddChild(name);
    Place(object, {0.5f, 0.5f}, position, size);
    canvas::Text& text = AddText(object, "", fontSize);
    text.color = color;
    return text;
}

// A group whose content is one scaled child: inactive, so unpressable, while the group is off.
pelago::ui::UIElementGroup& AddGroup(scene::GameObject& parent, const char* name, scene::GameObject*& content,
                                     const char* contentName) {
    // Two nested objects: the outer one holds the group, the inner one carries the scaling element
    // and is handed back through `content`. Children belong under the inner object; anything hung
    // on the outer one would not scale and switch off with the group.
    scene::GameObject& object = parent.AddChild(name);
    Fill(object);
    auto& group = object.AddComponent<pelago::ui::UIElementGroup>();
    scene::GameObject& inner = object.AddChild(contentName);
    Fill(inner);
    inner.AddComponent<ScaleElement>();
    content = &inner;
    return group;
}

// ---- [gems] ------------------------------------------------------------------------------------

template <typename T>
void AddGem(scene::GameObject& manager, const SecretGemData& data) {
    // The gem keeps the address of `data`, not a copy, so the record has to outlive it. The
    // records passed here live in the session's store.
    scene::GameObject& object = manager.AddChild(data.name);
    object.AddComponent<T>().data = &data;
}

// Types and indexes are paired by hand and must follow the table in scenes/gem_data.cpp: shifting
// a row there would still compile, yet give a gem another one's name, hint and picture. The
// children are created in the same order as the records.
void BuildManager(scene::Scene& scene, const std::array<SecretGemData, GemDataCount>& data) {
    scene::GameObject& manager = scene.CreateObject("SecretGemManager");
    manager.AddComponent<SecretGemManager>();
    AddGem<Foxeyeolite>(manager, data[0]);
    AddGem<GoldenOracleBone>(manager, data[1]);
    AddGem<HeartOfGold>(manager, data[2]);
    AddGem<HopeDiamond>(manager, data[3]);
    AddGem<LepusLazuli>(manager, data[4]);
    AddGem<SevenCitrine>(manager, data[5]);
    AddGem<ShortCutQuartz>(manager, data[6]);
    AddGem<SilverOracleBone>(manager, data[7]);
    // Written out because AddGem returns nothing and this gem needs its level as well as its
    // record.
    scene::GameObject& stage = manager.AddChild(data[8].name);
    auto& stageGem = stage.AddComponent<StageClearSecretGem>();
    stageGem.levelToClear = StageClearLevelToClear;
    stageGem.data = &data[8];
    AddGem<VoidStone>(manager, data[9]);
    AddGem<BlueButton>(manager, data[10]);
    AddGem<Mutestone>(manager, data[11]);
    AddGem<PelagoCrystal>(manager, data[12]);
}

// ---- [notice] ----------------------------------------------------------------------------------

void BuildNotice(scene::Scene& scene, const Pictures& pictures) {
    scene::GameObject& root = AddCanvas(scene, "GemFoundCanvas", NoticeSortOrder);
    scene::GameObject* content = nullptr;
    auto& group = AddGroup(root, "GemFoundGroup", content, "GemFoundNotice");
    scene::GameObject& badge = content->AddChild("GemFoundBadge");
    Place(badge, {0.5f, 1.0f}, {0.0f, -120.0f}, {300.0f, 70.0f});
    auto& back = badge.AddComponent<canvas::Image>();
    // The button picture serves as a plain background here. With raycastTarget off, it blocks no
    // press meant for the run or the menus underneath.
    back.sprite = pictures.button;
    back.color = glm::vec4(0.10f, 0.12f, 0.22f, 0.85f);
    back.raycastTarget = false;
    AddImage(badge, "GemFoundIcon", {0.0f, 0.5f}, {40.0f, 0.0f}, {52.0f, 52.0f}, pictures.mark,
             art::palette::GemCyan());
    canvas::Text& text = AddTextAt(badge, "GemFoundText", {22.0f, 0.0f}, {230.0f, 60.0f}, 30.0f);
    text.text = "Gem found!";
    // Beside the group and not inside its content, which is inactive while the notice is off; a
    // component in there could not be relied on to turn the group on.
    scene::GameObject& logic = root.AddChild("GemFoundUi");
    logic.AddComponent<GemFoundUi>().uiElementGroup = &group;
}

// ---- [collection] ------------------------------------------------------------------------------

// A page's grid of `columns`, centred in a view of that size.
GridShape GridCentredIn(glm::vec2 view, int columns) {
    // Rounds up, so a part-filled last row still counts: 12 gems in 4 columns make (12 + 3) / 4 =
    // 3 rows. The padding is half of what the cells and gaps leave free. In the 500 x 400 view
    // that is (500 - 440 - 30) / 2 = 15 at the left and (400 - 330 - 40) / 2 = 15 at the top; in
    // portrait, three columns and four rows leave 20 and 20 of 390 x 540.
    const int rows = (GemCollectionViewLoader::GemsPerPage + columns - 1) / columns;
    GridShape shape;
    shape.columns = columns;
    const auto width = static_cast<float>(columns), height = static_cast<float>(rows);
    shape.padding.left = (view.x - width * GemCellSize.x - (width - 1.0f) * GemCellSpacing.x) * 0.5f;
    shape.padding.top = (view.y - height * GemCellSize.y - (height - 1.0f) * GemCellSpacing.y) * 0.5f;
    return shape;
}

scene::Template GemPageTemplate() {
    return scene::Template("GemPage", [](scene::GameObject& root) {
        root.AddComponent<canvas::RectTransform>();
        auto& page = root.AddComponent<FocusScrollViewContent>();
        auto& panel = root.AddComponent<GemSelectPanel>();
        panel.scrollViewContent = &page;
        scene::GameObject& gridObject = root.AddChild("GemGrid");
        Fill(gridObject);
        auto& grid = gridObject.AddComponent<canvas::GridLayoutGroup>();
        grid.cellSize = GemCellSize;
        grid.spacing = GemCellSpacing;
        gridObject.AddComponent<PortraitGrid>(GridCentredIn(CollectionViewSize, GemColumns),
                                              GridCentredIn(PortraitCollectionViewSize, PortraitGemColumns));
        panel.layoutTransform = &gridObject;
    });
}

scene::Template GemButtonTemplate(const Pictures& pictures) {
    // Captures the pictures by value: the loader keeps this template past the end of
    // BuildGemsScene, where the set it was copied from is a local.
    return scene::Template("GemButton", [pictures](scene::GameObject& root) {
        root.AddComponent<canvas::RectTransform>();
        // The whole cell takes the press; the picture floats inside it.
        auto& cell = root.AddComponent<canvas::Image>();
        cell.sprite = pictures.panel;
        cell.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.10f);
        auto& button = root.AddComponent<canvas::Button>();
        button.targetGraphic = &cell;
        root.AddComponent<ElasticButton>();

        // The floating component sits on this holder, so the picture moves while the press area
        // and the new mark, both outside it, stay where they are.
        scene::GameObject& holder = root.AddChild("GemFloat");
        Fill(holder);
        scene::GameObject& pictureObject = holder.AddChild("GemPicture");
        Place(pictureObject, {0.5f, 0.5f}, {}, GemCellSize * 0.8f);
        auto& picture = pictureObject.AddComponent<canvas::Image>();
        picture.raycastTarget = false;
        auto& gemImage = pictureObject.AddComponent<GemImage>();

        scene::GameObject& markObject = root.AddChild("GemNewMark");
        // Centred 14 units in from the top right corner and 30 wide, so the mark sticks out of the
        // cell by one unit at the top and at the right; the gaps of 10 and 20 between cells have
        // room for it.
        Place(markObject, {1.0f, 1.0f}, {-14.0f, -14.0f}, MarkSize);
        auto& mark = markObject.AddComponent<canvas::Image>();
        mark.sprite = pictures.mark;
        mark.raycastTarget = false;
        auto& indicator = markObject.AddComponent<UiDirtyIndicator>();

        auto& gemButton = root.AddComponent<GemButton>();
        gemButton.button = &button;
        gemButton.gemImage = &gemImage;
        gemButton.image = &picture;
        gemButton.dirtyIndicator = &indicator;
        auto& bob = holder.AddComponent<GemButtonImage>();
        bob.gemButton = &gemButton;
    });
}

GemDetail& BuildDetail(scene::GameObject& parent, const Pictures& pictures) {
    scene::GameObject* content = nullptr;
    auto& group = AddGroup(parent, "GemDetailGroup", content, "GemDetail");
    scene::GameObject& dim = content->AddChild("GemDetailBackdrop");
    Fill(dim);
    dim.AddComponent<canvas::Image>().color = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f);  // takes stray presses
    scene::GameObject& window = content->AddChild("GemDetailWindow");
    Place(window, {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 500.0f});
    // Portrait: a taller window, the gem bigger and the words spaced out under it.
    CentredInPortrait(window, {0.0f, 30.0f}, {500.0f, 660.0f});
    auto& windowImage = window.AddComponent<canvas::Image>();
    windowImage.sprite = pictures.panel;
    windowImage.color = WindowColor;

    // Made before the picture's holder, so the light lies behind the gem. Both share one centre,
    // 120 up in landscape and 170 in portrait, and have to be moved together.
    canvas::Image& glow =
        AddImage(window, "GemDetailGlow", {0.5f, 0.5f}, {0.0f, 120.0f}, {300.0f, 300.0f}, pictures.glow);
    CentredInPortrait(glow.Object(), {0.0f, 170.0f}, {340.0f, 340.0f});
    // The picture centres itself in its holder, so the holder says where it goes.
    scene::GameObject& holder = window.AddChild("GemDetailPictureHolder");
    Place(holder, {0.5f, 0.5f}, {0.0f, 120.0f}, {170.0f, 170.0f});
    CentredInPortrait(holder, {0.0f, 170.0f}, {220.0f, 220.0f});
    scene::GameObject& pictureObject = holder.AddChild("GemDetailPicture");
    Fill(pictureObject);
    auto& picture = pictureObject.AddComponent<canvas::Image>();
    picture.raycastTarget = false;
    auto& gemImage = pictureObject.AddComponent<GemImage>();

    // The collected and the hidden texts fill the same window with their names on the same spot,
    // so they can be read only while one of the two shows. The unknown name uses the size and
    // place of the real one, which keeps the layout steady from gem to gem.
    scene::GameObject& collectedObject = window.AddChild("GemTextCollected");
    Fill(collectedObject);
    auto& collected = collectedObject.AddComponent<GemTextCollected>();
    collected._nameText = &AddTextAt(collectedObject, "GemName", {0.0f, 0.0f}, {420.0f, 50.0f}, 36.0f);
    CentredInPortrait(collected._nameText->Object(), {0.0f, 20.0f}, {440.0f, 56.0f});
    collected._condition =
        &AddTextAt(collectedObject, "GemCondition", {0.0f, -55.0f}, {420.0f, 60.0f}, 22.0f);
    CentredInPortrait(collected._condition->Object(), {0.0f, -60.0f}, {440.0f, 70.0f});
    collected._flavor =
        &AddTextAt(collectedObject, "GemFlavor", {0.0f, -120.0f}, {420.0f, 60.0f}, 20.0f, FlavorColor);
    CentredInPortrait(collected._flavor->Object(), {0.0f, -140.0f}, {440.0f, 80.0f});
    collected.wrapColumns = WrapColumns;

    scene::GameObject& hiddenObject = window.AddChild("GemTextHidden");
    Fill(hiddenObject);
    auto& hidden = hiddenObject.AddComponent<GemTextHidden>();
    canvas::Text& unknown = AddTextAt(hiddenObject, "GemUnknownName", {0.0f, 0.0f}, {420.0f, 50.0f}, 36.0f);
    unknown.text = "? ? ?";
    CentredInPortrait(unknown.Object(), {0.0f, 20.0f}, {440.0f, 56.0f});
    hidden.hint = &AddTextAt(hiddenObject, "GemHint", {0.0f, -75.0f}, {420.0f, 80.0f}, 22.0f, HintColor);
    CentredInPortrait(hidden.hint->Object(), {0.0f, -90.0f}, {440.0f, 100.0f});
    hidden.wrapColumns = WrapColumns;

    // The button hangs from the window's lower edge and gets no portrait place of its own: its
    // centre is at -250 + 50 = -200 in landscape and -330 + 50 = -280 in the taller window. Its
    // top edges, -170 and -250, stay below the flavor box, which ends at -150 and -180.
    canvas::Button& close = AddButton(window, "GemDetailCloseButton", "Close", {0.5f, 0.0f}, {0.0f, 50.0f},
                                      CloseSize, pictures.button, SecondaryColor, 28.0f);

    auto& detail = window.AddComponent<GemDetail>();
    detail.uiElementGroup = &group;
    detail.gemImage = &gemImage;
    detail.image = &picture;
    detail.gemBacklight = &glow;
    detail.collectedText = &collected;
    detail.hiddenText = &hidden;
    // The capture refers to the component and not to a local, so it holds after this function
    // returns. The subscription is tied to the button, which lives in the same window as the
    // detail it calls.
    close.OnClick().Subscribe([&detail](const rx::Unit&) { detail.Hide(); }).AddTo(close.Lifetime());
    return detail;
}

void BuildCollection(scene::Scene& scene, const Pictures& pictures) {
    scene::GameObject& root = AddCanvas(scene, "GemCollection", CollectionSortOrder);
    scene::GameObject* content = nullptr;
    auto& group = AddGroup(root, "GemCollectionGroup", content, "GemCollectionView");
    scene::GameObject& backdrop = content->AddChild("GemCollectionBackdrop");
    Fill(backdrop);
    backdrop.AddComponent<canvas::Image>().color = CollectionBackdrop;

    scene::GameObject& heading = content->AddChild("GemCollectionHeading");
    Place(heading, {0.5f, 1.0f}, {0.0f, -40.0f}, {500.0f, 60.0f});
    AddText(heading, "Secret gems", 42.0f);
    scene::GameObject& count = content->AddChild("GemFoundCount");
    // As tall as the gap to the pages allows, so the count grows with the text size.
    Place(count, {0.5f, 1.0f}, {0.0f, -87.0f}, {400.0f, 34.0f});
    PlaceInPortrait(count, {0.5f, 1.0f}, {0.0f, -93.0f}, {400.0f, 44.0f});
    count.AddComponent<GemFoundCount>().text = &AddText(count, "", 22.0f);
    count.GetComponent<GemFoundCount>()->text->color = HintColor;

    scene::GameObject& viewObject = content->AddChild("GemPages");
    canvas::RectTransform& viewport = Place(viewObject, {0.5f, 0.5f}, {0.0f, -6.0f}, CollectionViewSize);
    // Portrait: the pages three gems wide and four high, the arrows in a row under them.
    constexpr float PortraitViewY = 90.0f;
    // 90 - 270 - 45 = -225: the arrows' centres lie 45 units under the lower edge of the pages. At
    // 56 high the arrows reach up to -197, which leaves 17 units to the pages' edge at -180.
    constexpr float PortraitArrowY = PortraitViewY - PortraitCollectionViewSize.y * 0.5f - 45.0f;
    constexpr float PortraitArrowX = 80.0f;
    CentredInPortrait(viewObject, {0.0f, PortraitViewY}, PortraitCollectionViewSize);
    auto& backing = viewObject.AddComponent<canvas::Image>();
    backing.sprite = pictures.panel;
    backing.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.06f);
    auto& area = viewObject.AddComponent<canvas::ScrollRect>();
    // Hand scrolling is off in both directions; FocusScrollView is given this area and its content
    // below, and the arrows work through that view.
    area.horizontal = false;
    area.vertical = false;
    area.inertia = false;
    area.viewport = &viewport;
    viewObject.AddComponent<canvas::Mask>().showMaskGraphic = false;
    scene::GameObject& pagesContent = viewObject.AddChild("GemPagesContent");
    auto& contentRect = pagesContent.AddComponent<canvas::RectTransform>();
    area.content = &contentRect;
    auto& view = viewObject.AddComponent<FocusScrollView>();
    view.scrollRect = &area;
    view.contentTransform = &contentRect;

    // 250 + 40 = 290. With a width of 56 the arrows span 262 to 318, clear of the pages and just
    // inside 320, half the width of the landscape reference.
    const float arrowX = CollectionViewSize.x * 0.5f + 40.0f;
    // One pass per side. The two components have to agree on the direction: `left` for the one
    // that turns the page, an offset of -1 or 1 for the one that holds the wobble.
    for (const bool left : {true, false}) {
        canvas::Button& arrow =
            AddButton(*content, left ? "GemPagePrev" : "GemPageNext", "", {0.5f, 0.5f},
                      {left ? -arrowX : arrowX, -6.0f}, ArrowSize,
                      left ? pictures.arrowLeft : pictures.arrowRight, SecondaryColor, 0.0f);
        CentredInPortrait(arrow.Object(), {left ? -PortraitArrowX : PortraitArrowX, PortraitArrowY},
                          ArrowSize);
        auto& paging = arrow.Object().AddComponent<FocusScrollViewArrow>();
        paging.scrollView = &view;
        paging.left = left;
        auto& wobble = arrow.Object().AddComponent<ImageEmphasizer>();
        auto& signal = arrow.Object().AddComponent<GemCollectionArrow>();
        signal.offset = left ? -1 : 1;
        signal.focusScrollView = &view;
        signal.imageEmphasizer = &wobble;
    }

    canvas::Button& back = AddButton(*content, "GemCollectionBackButton", "Back", {0.5f, 0.0f}, {0.0f, 44.0f},
                                     CloseSize, pictures.button, ButtonColor, 28.0f);
    // Turning the group off also makes its content inactive, and with it the tutorial manager that
    // AddGemCollectionTutorial puts there; bringing the screen up again wakes it.
    back.OnClick()
        .Subscribe([&group](const rx::Unit&) { group.TurnOff(GemDetail::TurnSeconds); })
        .AddTo(back.Lifetime());

    // After the pages, so that the window draws over them, and before the loader, which needs its
    // address.
    GemDetail& detail = BuildDetail(*content, pictures);
    auto& loader = viewObject.AddComponent<GemCollectionViewLoader>();
    loader.focusScrollView = &view;
    loader.gemSelectPanelTemplate = GemPageTemplate();
    loader.gemButtonTemplate = GemButtonTemplate(pictures);
    loader.gemDetail = &detail;
    // Has to stay the last call: the overlay becomes the last child of the root and so lies over
    // the whole screen built above.
    AddGemCollectionTutorial(root, *content, loader, detail, group, pictures.button, pictures.panel);
}

// ---- [reveal] ----------------------------------------------------------------------------------

void BuildReveal(scene::Scene& scene, const Pictures& pictures) {
    // Layers from back to front: the backdrop, the stone with its hint and chips, the glow and the
    // gem, the words with the OK button, and the flash. The stone and the words are groups inside
    // the screen's own group, so each can come and go while the backdrop stays. The hint is nested
    // once more, in the stone's content, and cannot outlast the stone.
    scene::GameObject& root = AddCanvas(scene, "GemReveal", RevealSortOrder);
    scene::GameObject* content = nullptr;
    auto& group = AddGroup(root, "GemRevealGroup", content, "GemRevealScreen");
    scene::GameObject& backdrop = content->AddChild("GemRevealBackdrop");
    Fill(backdrop);
    backdrop.AddComponent<canvas::Image>().color = RevealBackdrop;  // nothing under the reveal is pressed

    scene::GameObject* stoneContent = nullptr;
    auto& stoneGroup = AddGroup(*content, "GemStoneGroup", stoneContent, "GemStoneHolder");
    scene::GameObject& stoneObject = stoneContent->AddChild("GemStone");
    Place(stoneObject, {0.5f, 0.5f}, {0.0f, 20.0f}, StoneSize);
    CentredInPortrait(stoneObject, {0.0f, 40.0f}, PortraitStoneSize);
    auto& stoneImage = stoneObject.AddComponent<canvas::Image>();
    stoneImage.sprite = pictures.stones.back();
    auto& stoneButton = stoneObject.AddComponent<canvas::Button>();
    stoneButton.targetGraphic = &stoneImage;
    scene::GameObject* hintContent = nullptr;
    auto& hintGroup = AddGroup(*stoneContent, "GemStoneHintGroup", hintContent, "GemStoneHint");
    canvas::Text& hint =
        AddTextAt(*hintContent, "GemStoneHintText", {0.0f, -160.0f}, {500.0f, 50.0f}, 32.0f, HintColor);
    hint.text = "Tap the stone!";
    CentredInPortrait(hint.Object(), {0.0f, -180.0f}, {500.0f, 50.0f});
    auto& stone = stoneObject.AddComponent<SecretGemStone>();
    stone.stoneUiElementGroup = &stoneGroup;
    stone.tutorialUiElementGroup = &hintGroup;
    stone.button = &stoneButton;
    auto& look = stoneObject.AddComponent<SecretGemStoneRenderer>();
    look.stoneSprites = pictures.stones;
    look.secretGemStone = &stone;
    look.image = &stoneImage;
    // Over the stone, on a rectangle of its own that the stone's shake does not move.
    scene::GameObject& chipsObject = stoneContent->AddChild("GemStoneChips");
    Place(chipsObject, {0.5f, 0.5f}, {0.0f, 20.0f}, StoneSize);
    CentredInPortrait(chipsObject, {0.0f, 40.0f}, PortraitStoneSize);
    auto& chips = chipsObject.AddComponent<StoneBreakParticles>();
    chips.chipsPerBurst = StoneChipsPerHit;
    chips.chipsPerBreak = StoneChipsAtTheBreak;
    chips.chipSize = StoneChipSize;
    chips.lifetime = StoneChipSeconds;
    // A fixed pool: the chips are created switched off and handed over as pointers, so they are
    // ready before the first hit. The shapes repeat in turn, chip i taking shape i modulo the
    // number of shapes.
    for (int i = 0; i < StoneChipCount; ++i) {
        scene::GameObject& chip = chipsObject.AddChild("GemStoneChip");
        Place(chip, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(StoneChipSize));
        auto& image = chip.AddComponent<canvas::Image>();
        image.sprite = pictures.chips[static_cast<std::size_t>(i) % pictures.chips.size()];
        image.raycastTarget = false;
        chip.SetActive(false);
        chips.chips.push_back(&image);
    }
    look.breakParticle = &chips;
    // The screen's sounds play from its root, which stays while the stone and the gem come and go.
    const GameSounds& sounds = GameSoundAssets();
    auto& revealAudio = root.AddComponent<audio::AudioSource>();
    look.audioSource = &revealAudio;
    look.stoneDigClip = sounds.stoneHit;

    // Holds the glow and the gem. SecretGemInfoUi sits on this same object and also gets it as
    // elementsObject, while the words stay outside in a group of their own.
    scene::GameObject& elements = content->AddChild("GemInfo");
    Fill(elements);
    // Portrait: the gem and its words spread over the taller screen, the gem bigger.
    constexpr float PortraitGemY = 150.0f;
    canvas::Image& glow =
        AddImage(elements, "GemInfoGlow", {0.5f, 0.5f}, {0.0f, 90.0f}, GlowSize, pictures.glow);
    CentredInPortrait(glow.Object(), {0.0f, PortraitGemY}, PortraitGlowSize);
    scene::GameObject& gemObject = elements.AddChild("GemInfoGem");
    auto& gemRect = Place(gemObject, {0.5f, 0.5f}, {0.0f, 90.0f}, RevealGemSize);
    CentredInPortrait(gemObject, {0.0f, PortraitGemY}, PortraitRevealGemSize);
    scene::GameObject& pictureObject = gemObject.AddChild("GemInfoPicture");
    Fill(pictureObject);
    pictureObject.AddComponent<canvas::Image>().raycastTarget = false;
    auto& gemImage = pictureObject.AddComponent<GemImage>();
    scene::GameObject* infoContent = nullptr;
    // Beside the gem, not under it: the gem's object is switched off while no reveal shows, which
    // would keep this group's element from ever setting itself up.
    auto& infoGroup = AddGroup(*content, "GemInfoTextGroup", infoContent, "GemInfoText");
    auto& text = infoContent->AddComponent<GemText>();
    canvas::Text& found =
        AddTextAt(*infoContent, "GemInfoFound", {0.0f, 250.0f}, {500.0f, 40.0f}, 26.0f, HintColor);
    found.text = "You found a secret gem!";
    CentredInPortrait(found.Object(), {0.0f, 340.0f}, {520.0f, 44.0f});
    text.nameText = &AddTextAt(*infoContent, "GemInfoName", {0.0f, -50.0f}, {560.0f, 56.0f}, 44.0f);
    CentredInPortrait(text.nameText->Object(), {0.0f, -50.0f}, {560.0f, 60.0f});
    text.conditionText =
        &AddTextAt(*infoContent, "GemInfoCondition", {0.0f, -115.0f}, {560.0f, 70.0f}, 24.0f);
    CentredInPortrait(text.conditionText->Object(), {0.0f, -125.0f}, {560.0f, 80.0f});
    text.wrapColumns = WrapColumns + 6;
    // At 72 high and centred on -215, the button has its top edge at -179, below the condition box
    // that ends at -150. In portrait the two edges are -214 and -165.
    canvas::Button& close = AddButton(*infoContent, "GemInfoCloseButton", "OK", {0.5f, 0.5f}, {0.0f, -215.0f},
                                      InfoCloseSize, pictures.button, ButtonColor, 32.0f);
    CentredInPortrait(close.Object(), {0.0f, -250.0f}, InfoCloseSize);

    auto& info = elements.AddComponent<SecretGemInfoUi>();
    info.elementsObject = &elements;
    info.gemTransform = &gemRect;
    info.gemImage = &gemImage;
    info.backlight = &glow;
    info.gemText = &text;
    info.infoGroup = &infoGroup;
    close.OnClick().Subscribe([&info](const rx::Unit&) { info.Hide(); }).AddTo(close.Lifetime());

    // Added after everything else in the content, so it lies over both the stone and the gem. At
    // 900 units square around a centre 40 up, it reaches past the 640 x 600 reference on all four
    // sides, and as an AddImage picture it blocks no press.
    canvas::Image& flash =
        AddImage(*content, "GemFlash", {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 900.0f}, pictures.flash);
    // On the root and not in the content, so it does not go inactive with the group it controls.
    // It ties the screen together: the stone to break, the flash and the info that follows.
    auto& reveal = root.AddComponent<SecretGemAchievementUi>();
    reveal.highlight = &flash;
    reveal.uiElementGroup = &group;
    reveal.secretGemStone = &stone;
    reveal.infoUi = &info;
    auto& revealSound = root.AddComponent<SecretGemstoneRevealSound>();
    revealSound._secretGemAchievementUi = &reveal;
    revealSound._revealStartSound = sounds.revealStart;
    revealSound._revealEndSound = sounds.revealEnd;
    revealSound._audioSource = &revealAudio;
}

}  // namespace

// `pictures` is a local that ends with this call, so whatever needs a sprite later has to hold a
// copy. The gem records, by contrast, are kept by the session, and the gems may point at them.
// With no loaded art library the scene is built just the same, with empty sprites.
void BuildGemsScene(scene::Scene& scene, const GemsSettings& settings) {
    const Pictures pictures = LoadPictures(settings.art);
    const auto& data = GemDataSet(settings.art);
    // The manager first: its first frame fills the registry the screens read on theirs.
    BuildManager(scene, data);
    BuildNotice(scene, pictures);
    BuildCollection(scene, pictures);
    BuildReveal(scene, pictures);
}

void RegisterGemsScene(scene::SceneManager& scenes, const GemsSettings& settings) {
    // Copies the settings, because the scene may be built long after this call returns. The copy
    // does not keep the art library alive, so that has to exist still when the scene is built.
    scenes.Register(GemsSceneName, [settings](scene::Scene& scene) { BuildGemsScene(scene, settings); });
}

}  // namespace brindle
