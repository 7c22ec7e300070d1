/*
 * Builds the menus as one canvas holding a main paged view with a title page and a stage select
 * page. The pictures and the services found in other scenes are looked up first, then handed down
 * by pointer or copy to the functions that create objects and wire their components together.
 * Stage buttons are not built directly: a template describes one panel of them, and the stage
 * view's loader receives that template. Children are added from back to front, so the order of the
 * calls also decides what covers what. The persistent flow and the gems scene have to be loaded
 * before this one is built.
 */
#include "scenes/menus_scene.h"

#include <string>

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
#include "engine/canvas/toggle.h"
#include "engine/core/log.h"
#include "flow/level_flow/game_starter.h"
#include "gems/screens/gem_collection.h"
#include "gems/screens/gem_widgets.h"
#include "menus/level_select.h"
#include "menus/main_menu.h"
#include "menus/menu_widgets.h"
#include "menus/title_progress.h"
#include "replay/best_run_picker.h"
#include "scenes/credits_panel.h"
#include "scenes/options_panel.h"
#include "scenes/records_panel_scene.h"
#include "scenes/services_panels.h"
#include "scenes/sound_assets.h"
#include "scenes/title_services.h"
#include "scenes/title_world.h"
#include "scenes/ui_style.h"
#include "services/platform/game_services_manager.h"
#include "ui/fit_in_parent.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::AddLabel;
using ui_style::AddText;
using ui_style::ButtonColor;
using ui_style::Fill;
using ui_style::Place;
using ui_style::SecondaryColor;
using ui_style::TextColor;

// Values set in the scene. Sizes are canvas units of the 960 x 600 reference.
constexpr glm::vec2 ReferenceResolution{960.0f, 600.0f};
// Portrait windows lay the menus out for this instead; the stage select reflows for it.
constexpr glm::vec2 PortraitReferenceResolution{600.0f, 960.0f};
constexpr int MenusSortOrder = 100;  // under the wipe and the overlays
// Must name one of the page indices below, which count from 1, not 0.
constexpr int MainFocusOn = 1;       // the title page
constexpr int TitlePage = 1;
constexpr int StagePage = 2;
// Tied to the grid in StagePanelTemplate: 12 buttons in 3 columns make 4 rows, and the padding
// there is worked out for exactly 4. The loader gets the same number, so the template and the
// level count per panel change together.
constexpr int LevelPerPanel = 12;
// Has to hold the whole grid. Three cells and two gaps take 3 * 160 + 2 * 12 = 504 of the 540
// across; four cells and three gaps take 4 * 104 + 3 * 10 = 446 of the 470 down.
constexpr glm::vec2 StageViewSize{540.0f, 470.0f};
constexpr glm::vec2 StageCellSize{160.0f, 104.0f};
constexpr glm::vec2 StageCellSpacing{12.0f, 10.0f};
constexpr glm::vec2 PlayButtonSize{260.0f, 100.0f};
// Between PLAY and the bottom row: what the player has done so far.
// Between the title and PLAY: under PLAY the title page's runner runs.
constexpr glm::vec2 TitleProgressPosition{0.0f, 70.0f};
// At 40 high around y 70 the line spans 50 to 90. PLAY, 100 high around y -10, ends at 40, which
// leaves 10 units between them.
constexpr glm::vec2 TitleProgressSize{720.0f, 40.0f};
constexpr float TitleProgressFontSize = 26.0f;
constexpr glm::vec4 TitleProgressColor{0.98f, 0.86f, 0.52f, 1.0f};
constexpr glm::vec2 ArrowSize{64.0f, 64.0f};
constexpr glm::vec2 ToggleSize{116.0f, 58.0f};  // at least a finger high in a small portrait window
constexpr glm::vec2 SmallButtonSize{180.0f, 56.0f};
constexpr glm::vec2 TitleOptionsSize{580.0f, 150.0f};
constexpr glm::vec2 RecordsButtonPosition{110.0f, -44.0f};   // from the top left corner
constexpr glm::vec2 RecordsButtonSize{190.0f, 58.0f};        // the switches, credits and privacy
// Records, 58 high around -44, ends at -73, and Options starts at -79, so the two stacked buttons
// keep a gap of 6. Moving or resizing one means checking the other.
constexpr glm::vec2 OptionsButtonPosition{110.0f, -108.0f};  // under Records
constexpr glm::vec2 StarSize{24.0f, 24.0f};
constexpr glm::vec2 CrownSize{30.0f, 24.0f};
constexpr glm::vec4 Backdrop{0.13f, 0.15f, 0.24f, 1.0f};
constexpr glm::vec4 LockedColor{0.40f, 0.42f, 0.50f, 1.0f};
constexpr glm::vec4 EmptyStar{1.0f, 1.0f, 1.0f, 0.75f};
// Dark plates under a stage button's number and stars, so both read on every world's picture.
constexpr glm::vec2 NumberPlateSize{66.0f, 40.0f};
constexpr glm::vec2 StarPlateSize{96.0f, 30.0f};
constexpr glm::vec4 PlateColor{0.10f, 0.09f, 0.18f, 0.62f};
// Nearly opaque: the empty stars' dark middles must not let the picture show through (a reddish
// square stood behind the middle star on the city's and the meadow's buttons).
constexpr glm::vec4 StarPlateColor{0.10f, 0.09f, 0.18f, 0.9f};
// Kept below the cell gaps of 12 and 10, so the ring around one button stops short of its
// neighbours.
constexpr float NextStageRingMargin = 8.0f;
constexpr glm::vec2 BackButtonSize{150.0f, 56.0f};
constexpr glm::vec2 GemMarkSize{28.0f, 28.0f};
// Path of an object in the gems scene; it has to match the names used there, because it is looked
// up when the stage page is built.
constexpr const char* GemCollectionGroupPath = "GemCollection/GemCollectionGroup";
constexpr float CollectionOpenSeconds = 0.25f;

// The sprites shared by both pages. Default values mean there is no art, and the widgets are then
// built with empty sprites and show through their colours.
struct Pictures {
    canvas::Sprite panel;
    canvas::Sprite button;
    canvas::Sprite arrowLeft;
    canvas::Sprite arrowRight;
    canvas::Sprite star;
    canvas::Sprite starEmpty;
    canvas::Sprite crown;
    canvas::Sprite locked;
    canvas::Sprite gemMark;
    canvas::Sprite ring;
};

// Leaving out the border gives an empty slice, which suits marks and arrows. The panel, button and
// ring pass their own slices because they are used at several sizes.
canvas::Sprite SpriteOf(const art::SpriteRef& ref, render::NineSlice border = {}) {
    return canvas::Sprite{ref.texture, ref.uvRect, border};
}

// Without a library, or with one that is not loaded yet, every sprite stays at its default and the
// menus are still built. The sprites are read once per build, so art loaded later does not reach
// menus that already exist.
Pictures LoadPictures(const art::ArtLibrary* art) {
    Pictures p;
    if (!art || !art->IsLoaded()) return p;
    p.panel = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::Panel), art::PanelSlice());
    p.button = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::Button), art::ButtonSlice());
    p.arrowLeft = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::ArrowLeft));
    p.arrowRight = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::ArrowRight));
    p.star = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::StarMark));
    p.starEmpty = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::StarMarkEmpty));
    p.crown = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::CrownMark));
    p.locked = SpriteOf(art->LockedButtonSprite());
    p.gemMark = SpriteOf(art->Sprite(art::Sheet::Gems, art::gem_regions::NewMark));
    p.ring = SpriteOf(art->Sprite(art::Sheet::Ui, art::regions::Ring), art::RingSlice());
    return p;
}

// An on/off switch: a bar with a jewel that sits at its right end when on.
canvas::Toggle& AddSwitch(scene::GameObject& parent, const char* name, const std::string& label,
                          glm::vec2 position, bool on, const Pictures& pictures) {
    canvas::Toggle& toggle = ui_style::AddJewelSwitch(parent, name, {0.5f, 0.0f}, position, ToggleSize, 40.0f,
                                                      pictures.button, pictures.star, pictures.starEmpty);
    toggle.SetIsOn(on);

    // The caption is a sibling of the switch, not a child, so it is placed from the same position.
    // Its centre is 46 higher: the switch reaches 29 above its own centre and the 32 high caption
    // starts at 30, just clear of it.
    scene::GameObject& caption = parent.AddChild(std::string(name) + "Label");
    Place(caption, {0.5f, 0.0f}, position + glm::vec2(0.0f, 46.0f), {140.0f, 32.0f});
    auto& text = caption.AddComponent<canvas::Text>();
    text.text = label;
    text.fontSize = 22.0f;
    text.raycastTarget = false;
    return toggle;
}

// A paged view: a clipped viewport whose content the view scrolls by page; drags do not move it.
FocusScrollView& AddPagedView(scene::GameObject& object, canvas::RectTransform& viewport) {
    // With both axes and inertia off, the scroll rect only ties the viewport to its content, and
    // FocusScrollView is given both to do the moving. The content must be a child of the masked
    // object, or it would not be clipped. The caller passes the object's own rect as the viewport.
    auto& area = object.AddComponent<canvas::ScrollRect>();
    area.horizontal = false;
    area.vertical = false;
    area.inertia = false;
    area.viewport = &viewport;
    object.AddComponent<canvas::Mask>().showMaskGraphic = false;
    scene::GameObject& content = object.AddChild(object.Name() + "Content");
    auto& contentRect = content.AddComponent<canvas::RectTransform>();
    area.content = &contentRect;
    auto& view = object.AddComponent<FocusScrollView>();
    view.scrollRect = &area;
    view.contentTransform = &contentRect;
    return view;
}

// Creates the page but does not add it to a view. The caller has to list the returned component in
// the view's contents, as BuildMenusScene does for its two pages.
FocusScrollViewContent& AddPage(scene::GameObject& content, int index) {
    scene::GameObject& page = content.AddChild("MenuPage:" + std::to_string(index));
    page.AddComponent<canvas::RectTransform>();
    auto& contentComponent = page.AddComponent<FocusScrollViewContent>();
    contentComponent.index = index;
    return contentComponent;
}

// Builds one stage button with its parts connected by pointers. It runs inside the panel template,
// so every pointer set here leads to an object of the same panel. No level number is given; the
// button only learns which panel it belongs to.
void AddStageButton(scene::GameObject& grid, LevelSelectPanel& panel, const Pictures& pictures) {
    scene::GameObject& object = grid.AddChild("StageButton");
    object.AddComponent<canvas::RectTransform>();
    auto& image = object.AddComponent<canvas::Image>();
    // White leaves the picture's own colours untouched. Without a locked picture the image is a
    // plain rectangle, and the grey tint is what makes it visible.
    image.color = pictures.locked.texture.IsValid() ? glm::vec4(1.0f) : LockedColor;
    auto& button = object.AddComponent<canvas::Button>();
    button.targetGraphic = &image;
    object.AddComponent<ElasticButton>();

    scene::GameObject& plate = object.AddChild("NumberPlate");
    // Half the plate's size plus 8 puts its centre at (41, -28) from the top left corner, so its
    // edges lie 8 inside the button on both sides.
    Place(plate, {0.0f, 1.0f}, {NumberPlateSize.x * 0.5f + 8.0f, -NumberPlateSize.y * 0.5f - 8.0f},
          NumberPlateSize);
    auto& plateImage = plate.AddComponent<canvas::Image>();
    plateImage.sprite = pictures.button;
    plateImage.color = PlateColor;
    plateImage.raycastTarget = false;
    canvas::Text& number = AddLabel(plate, "", 30.0f);
    number.SetEnabled(false);  // the picture setter shows it

    scene::GameObject& starPlate = object.AddChild("StarPlate");
    Place(starPlate, {0.5f, 0.0f}, {0.0f, 17.0f}, StarPlateSize);
    auto& starPlateImage = starPlate.AddComponent<canvas::Image>();
    starPlateImage.sprite = pictures.button;
    starPlateImage.color = StarPlateColor;
    starPlateImage.raycastTarget = false;

    // Before the decorator: the stage number must be known when the decorator first looks.
    auto& select = object.AddComponent<LevelSelectButton>();
    select.button = &button;
    select.levelText = &number;
    select.panel = &panel;
    select.audioSource = &object.AddComponent<audio::AudioSource>();
    select.clickSound = GameSoundAssets().click;
    select.lockedSound = GameSoundAssets().locked;

    // Shares the number text with LevelSelectButton above. The text was disabled when it was
    // created, so a button shows no number until this component turns it on.
    auto& setter = object.AddComponent<LevelButtonImageSetter>();
    setter.image = &image;
    setter.lockedButtonSprite = pictures.locked;
    setter.levelText = &number;

    auto& decorator = object.AddComponent<LevelButtonDecorator>();
    decorator.levelSelectButton = &select;
    decorator.levelSelectButtonSetter = &setter;
    // Offsets come out as -28, 0 and 28 from the middle. With stars 24 wide the row spans 80 units
    // and fits on the 96 wide plate, which was added earlier and so lies behind it.
    for (int i = 0; i < 3; ++i) {
        scene::GameObject& slot = object.AddChild("Star:" + std::to_string(i));
        Place(slot, {0.5f, 0.0f}, {(static_cast<float>(i) - 1.0f) * 28.0f, 16.0f}, StarSize);
        auto& empty = slot.AddComponent<canvas::Image>();
        empty.sprite = pictures.starEmpty;
        empty.color = EmptyStar;
        empty.raycastTarget = false;
        scene::GameObject& fill = slot.AddChild("StarFill");
        Fill(fill);
        auto& star = fill.AddComponent<canvas::Image>();
        star.sprite = pictures.star;
        star.color = art::palette::StarGold();
        star.raycastTarget = false;
        auto& mark = slot.AddComponent<LevelButtonStar>();
        // The mark gets only the gold fill. The empty star on the parent slot is not handed over,
        // so it remains as the background when the fill is not shown.
        mark.image = &star;
        decorator.stars[static_cast<std::size_t>(i)] = &mark;
    }
    scene::GameObject& crownObject = object.AddChild("Crown");
    Place(crownObject, {1.0f, 1.0f}, {-20.0f, -16.0f}, CrownSize);
    auto& crownImage = crownObject.AddComponent<canvas::Image>();
    crownImage.sprite = pictures.crown;
    crownImage.color = art::palette::StarGold();
    crownImage.raycastTarget = false;
    decorator.crown = &crownObject.AddComponent<LevelButtonCrown>();
    // Hidden until the decorator decides otherwise, as is the next stage ring below. The decorator
    // is given both here, so neither has to be searched for while inactive.
    crownObject.SetActive(false);

    scene::GameObject& ring = object.AddChild("NextStageMark");
    // The size delta is added to the stretched size and covers both sides, hence twice the margin:
    // a 160 x 104 button gets a 176 x 120 ring, 8 beyond each edge.
    Fill(ring).SetSizeDelta(glm::vec2(2.0f * NextStageRingMargin));
    auto& ringImage = ring.AddComponent<canvas::Image>();
    ringImage.sprite = pictures.ring;
    ringImage.color = ButtonColor;
    ringImage.raycastTarget = false;
    decorator.nextStageMark = &ring;
    ring.SetActive(false);
}

// The pictures are captured by value because the loader keeps the template after BuildMenusScene
// has returned, when the local Pictures it was made from is gone.
scene::Template StagePanelTemplate(const Pictures& pictures) {
    return scene::Template("StagePage", [pictures](scene::GameObject& root) {
        root.AddComponent<canvas::RectTransform>();
        auto& page = root.AddComponent<FocusScrollViewContent>();
        auto& panel = root.AddComponent<LevelSelectPanel>();
        panel.scrollViewContent = &page;

        scene::GameObject& gridObject = root.AddChild("Grid");
        Fill(gridObject);
        auto& grid = gridObject.AddComponent<canvas::GridLayoutGroup>();
        grid.cellSize = StageCellSize;
        grid.spacing = StageCellSpacing;
        grid.constraint = canvas::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 3;
        // Splits the space left over evenly, which centres the grid: (540 - 480 - 24) / 2 = 18 on
        // the left and (470 - 416 - 30) / 2 = 12 at the top. The 3 and the 4 are the columns and
        // rows, so they follow constraintCount and LevelPerPanel.
        grid.padding.left = (StageViewSize.x - 3.0f * StageCellSize.x - 2.0f * StageCellSpacing.x) * 0.5f;
        grid.padding.top = (StageViewSize.y - 4.0f * StageCellSize.y - 3.0f * StageCellSpacing.y) * 0.5f;
        panel.gridLayoutGroup = &grid;
        for (int i = 0; i < LevelPerPanel; ++i) AddStageButton(gridObject, panel, pictures);
    });
}

// The entry to the gem collection: shown once a gem is found, marked while one is new.
void AddGemCollectionButton(scene::GameObject& panel, const Pictures& pictures) {
    canvas::Button& button = AddButton(panel, "GemCollectionButton", "Gems", {1.0f, 0.0f}, {-120.0f, 44.0f},
                                       SmallButtonSize, pictures.button, art::palette::GemCyan(), 28.0f);
    // In portrait the page label moves up into the arrows' row, which leaves the bottom middle
    // free for this button.
    ui_style::PlaceInPortrait(button.Object(), {0.5f, 0.0f}, {0.0f, 60.0f}, SmallButtonSize);
    scene::GameObject& markObject = button.Object().AddChild("GemCollectionNewMark");
    Place(markObject, {1.0f, 1.0f}, {-8.0f, -8.0f}, GemMarkSize);
    auto& mark = markObject.AddComponent<canvas::Image>();
    mark.sprite = pictures.gemMark;
    mark.raycastTarget = false;
    auto& entry = button.Object().AddComponent<GemCollectionViewButton>();
    entry.button = &button;
    entry.dirtyIndicator = &markObject.AddComponent<UiDirtyIndicator>();
    entry.imageEmphasizer = &button.Object().AddComponent<ImageEmphasizer>();
    pelago::ui::UIElementGroup* collection = nullptr;
    if (scene::GameObject* found = panel.Manager().Find(GemCollectionGroupPath))
        collection = found->GetComponent<pelago::ui::UIElementGroup>();
    // Not fatal: the button is still built, with a null collection, and the log tells which scene
    // was loaded too late.
    if (!collection) core::LogError("BuildMenusScene(): no gem collection; load the gems scene first");
    entry.collection = collection;
    entry.openSeconds = CollectionOpenSeconds;
}

// Returns the credits button, whose panel goes over the whole canvas.
canvas::Button& BuildTitlePage(scene::GameObject& page, FocusScrollView& mainView, GameStarter* starter,
                               GameServicesManager* gameServices, const Pictures& pictures,
                               const art::ArtLibrary* art) {
    scene::GameObject& panel = page.AddChild("TitlePanel");
    Fill(panel);
    // First, so it lies behind the title and the buttons.
    AddTitleWorld(panel, art);

    scene::GameObject& title = panel.AddChild("Title");
    // As wide as the word, so it keeps clear of the services' column in the corner; a portrait
    // window is too narrow for that, and there the title sits below the column.
    constexpr glm::vec2 TitleSize{540.0f, 120.0f};
    // On the 960 wide reference the title covers x 210 to 750, just past the left buttons, which
    // end at 205. On the 600 wide portrait one it would cover 30 to 570 and run into them, so
    // there its top edge sits at -170, below Options, which ends at -137.
    Place(title, {0.5f, 1.0f}, {0.0f, -140.0f}, TitleSize);
    ui_style::PlaceInPortrait(title, {0.5f, 1.0f}, {0.0f, -230.0f}, TitleSize);
    auto& text = title.AddComponent<canvas::Text>();
    text.text = "BRINDLE";
    text.fontSize = 110.0f;
    text.color = TextColor;
    text.raycastTarget = false;

    canvas::Button& play = AddButton(panel, "PlayButton", "PLAY", {0.5f, 0.5f}, {0.0f, -10.0f},
                                     PlayButtonSize, pictures.button, ButtonColor, 48.0f);
    auto& playComponent = play.Object().AddComponent<MainMenuButton>();
    playComponent.playButton = &play;
    playComponent.mainFocusScrollView = &mainView;
    playComponent.gameStarter = starter;

    // In the corner facing the services' column.
    AddButton(panel, "RecordsButton", "Records", {0.0f, 1.0f}, RecordsButtonPosition, RecordsButtonSize,
              pictures.button, SecondaryColor, 28.0f);
    // Neither corner button is connected here. BuildMenusScene finds both by their paths under
    // TitlePanel once the panels they open can be built, so their names must stay the same in both
    // places.
    AddButton(panel, "OptionsButton", "Options", {0.0f, 1.0f}, OptionsButtonPosition, RecordsButtonSize,
              pictures.button, SecondaryColor, 28.0f);

    scene::GameObject& progress = panel.AddChild("TitleProgress");
    Place(progress, {0.5f, 0.5f}, TitleProgressPosition, TitleProgressSize);
    canvas::Text& progressText = AddText(progress, "", TitleProgressFontSize);
    progressText.color = TitleProgressColor;
    progress.AddComponent<TitleProgress>().text = &progressText;

    // The bottom row, shrunk as one to fit a narrow window.
    scene::GameObject& row = panel.AddChild("TitleOptions");
    // The pivot sits at the bottom middle like the anchor, so the row stays on the bottom edge
    // when it is scaled down.
    Place(row, {0.5f, 0.0f}, {0.0f, 0.0f}, TitleOptionsSize).SetPivot({0.5f, 0.0f});
    row.AddComponent<FitInParent>();
    canvas::Toggle& sound = AddSwitch(row, "SoundToggle", "Sound", {-230.0f, 70.0f}, true, pictures);
    canvas::Toggle& push = AddSwitch(row, "PushToggle", "Push", {-80.0f, 70.0f}, true, pictures);
    AddTitleServices(panel, row, sound, push, gameServices, pictures.button);
    return AddButton(row, "CreditsButton", "Credits", {0.5f, 0.0f}, {150.0f, 94.0f}, SmallButtonSize,
                     pictures.button, SecondaryColor, 28.0f);
}

void BuildStagePage(scene::GameObject& page, GameStarter* starter, const Pictures& pictures) {
    scene::GameObject& panel = page.AddChild("StageSelectPanel");
    Fill(panel);

    scene::GameObject& heading = panel.AddChild("StageHeading");
    Place(heading, {0.5f, 1.0f}, {0.0f, -36.0f}, {240.0f, 56.0f});
    auto& text = heading.AddComponent<canvas::Text>();
    text.text = "Stages";
    text.fontSize = 40.0f;
    text.raycastTarget = false;

    scene::GameObject& viewObject = panel.AddChild("StageView");
    canvas::RectTransform& viewport = Place(viewObject, {0.5f, 0.5f}, {0.0f, -20.0f}, StageViewSize);
    // Portrait: the grid a little higher, the arrows and the page label in a row under it.
    constexpr float PortraitGridY = 40.0f;
    // Comes to 40 - 235 - 50 = -245, that is 50 below the lower edge of the grid view.
    constexpr float PortraitRowY = PortraitGridY - StageViewSize.y * 0.5f - 50.0f;
    ui_style::PlaceInPortrait(viewObject, {0.5f, 0.5f}, {0.0f, PortraitGridY}, StageViewSize);
    auto& backing = viewObject.AddComponent<canvas::Image>();
    backing.sprite = pictures.panel;
    backing.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.08f);
    FocusScrollView& stageView = AddPagedView(viewObject, viewport);
    auto& loader = viewObject.AddComponent<LevelSelectViewLoader>();
    loader.focusScrollView = &stageView;
    loader.levelSelectPanelTemplate = StagePanelTemplate(pictures);
    // Must equal the number of buttons that the template creates.
    loader.levelPerPanel = LevelPerPanel;
    loader.gameStarter = starter;

    // Half the view plus 56 is 326, which leaves 24 units between the view and a 64 wide arrow.
    // That is beyond the 300 from middle to edge of the portrait reference, so portrait gets its
    // own positions below.
    const float arrowX = StageViewSize.x * 0.5f + 56.0f;
    canvas::Button& prev = AddButton(panel, "StagePagePrev", "", {0.5f, 0.5f}, {-arrowX, -20.0f}, ArrowSize,
                                     pictures.arrowLeft, SecondaryColor, 0.0f);
    auto& prevArrow = prev.Object().AddComponent<FocusScrollViewArrow>();
    prevArrow.scrollView = &stageView;
    prevArrow.left = true;
    canvas::Button& next = AddButton(panel, "StagePageNext", "", {0.5f, 0.5f}, {arrowX, -20.0f}, ArrowSize,
                                     pictures.arrowRight, SecondaryColor, 0.0f);
    next.Object().AddComponent<FocusScrollViewArrow>().scrollView = &stageView;
    // The arrows' inner edges lie at 138 from the middle and the 220 wide label reaches 110, so
    // the three share a row without touching.
    constexpr float PortraitArrowX = 170.0f;
    ui_style::PlaceInPortrait(prev.Object(), {0.5f, 0.5f}, {-PortraitArrowX, PortraitRowY}, ArrowSize);
    ui_style::PlaceInPortrait(next.Object(), {0.5f, 0.5f}, {PortraitArrowX, PortraitRowY}, ArrowSize);

    constexpr glm::vec2 PageLabelSize{220.0f, 32.0f};
    scene::GameObject& pageLabel = panel.AddChild("StagePageLabel");
    // Clear of the window's bottom edge.
    Place(pageLabel, {0.5f, 0.0f}, {0.0f, 32.0f}, PageLabelSize);
    ui_style::PlaceInPortrait(pageLabel, {0.5f, 0.5f}, {0.0f, PortraitRowY}, PageLabelSize);
    auto& pageLabelComponent = pageLabel.AddComponent<StagePageLabel>();
    pageLabelComponent.scrollView = &stageView;
    pageLabelComponent.text = &ui_style::AddText(pageLabel, "", 24.0f);

    // Top right, across the heading from the way back.
    canvas::Button& bestRuns =
        AddButton(panel, "StageBestRunsButton", BestRunPicker::OffLabel, {1.0f, 1.0f}, {-100.0f, -44.0f},
                  BackButtonSize, pictures.button, SecondaryColor, 24.0f);
    auto& picker = panel.AddComponent<BestRunPicker>();
    picker.toggle = &bestRuns;
    picker.toggleLabel = bestRuns.Object().GetComponentInChildren<canvas::Text>(true);
    // The picker shares the page's heading text, so it can change what stands above the grid.
    picker.heading = &text;
    picker.gameStarter = starter;
    // Passes the level of a press to the picker and its answer back to the loader. The capture
    // refers to the component itself, not to a local, so it stays valid after this function
    // returns as long as the component exists; the picker sits on the panel and the loader on a
    // child of it.
    loader.takePress = [&picker](int level) { return picker.Take(level); };

    AddGemCollectionButton(panel, pictures);
}

}  // namespace

// Runs in a fixed order: look up the pictures and the game starter, build the canvas and its two
// pages, then the page buttons, and last the panels that go over everything. The panels need
// buttons created by the title page, so they cannot come earlier.
void BuildMenusScene(scene::Scene& scene, const MenusSettings& settings) {
    const Pictures pictures = LoadPictures(settings.art);
    GameStarter* starter = nullptr;
    if (scene::GameObject* flow = scene.Manager().Find("GameFlow"))
        starter = flow->GetComponent<GameStarter>();
    // The build goes on with a null starter, which is passed to PLAY, the stage loader, the best
    // run picker and the records panel.
    if (!starter)
        core::LogError("BuildMenusScene(): no GameStarter on \"GameFlow\"; load the persistent flow first");

    scene::GameObject& root = scene.CreateObject("Menus");
    auto& canvasComponent = root.AddComponent<canvas::Canvas>();
    canvasComponent.referenceResolution = ReferenceResolution;
    canvasComponent.portraitReferenceResolution = PortraitReferenceResolution;
    canvasComponent.screenMatchMode = canvas::Canvas::ScreenMatchMode::Expand;
    canvasComponent.sortOrder = MenusSortOrder;
    Fill(root);
    root.AddComponent<MainMenuEnabler>();

    // The first child of the canvas, so everything added later is drawn over it.
    scene::GameObject& backdrop = root.AddChild("MenuBackdrop");
    Fill(backdrop);
    backdrop.AddComponent<canvas::Image>().color = Backdrop;

    scene::GameObject& viewObject = root.AddChild("MainMenuView");
    canvas::RectTransform& viewport = Fill(viewObject);
    FocusScrollView& mainView = AddPagedView(viewObject, viewport);
    scene::GameObject& content = mainView.contentTransform->Object();
    FocusScrollViewContent& title = AddPage(content, TitlePage);
    FocusScrollViewContent& stages = AddPage(content, StagePage);
    // Same order as the page indices, title before stages. The view knows only the pages listed
    // here.
    mainView.contents = {&title, &stages};
    viewObject.AddComponent<StaticFocusScrollView>().focusOn = MainFocusOn;
    // May stay null, and unlike the missing starter this is not logged; the pointer goes on to
    // AddTitleServices as it is.
    GameServicesManager* gameServices = nullptr;
    if (scene::GameObject* services = scene.Manager().Find("Services"))
        gameServices = services->GetComponent<GameServicesManager>();
    canvas::Button& credits =
        BuildTitlePage(title.Object(), mainView, starter, gameServices, pictures, settings.art);
    BuildStagePage(stages.Object(), starter, pictures);

    // Over the view, so they stay put while the pages move. The way back from the stage select is a
    // labelled button, unlike the stage pages' arrows.
    canvas::Button& menuPrev = AddButton(root, "MenuPagePrev", "Back", {0.0f, 1.0f}, {100.0f, -44.0f},
                                         BackButtonSize, pictures.button, SecondaryColor, 28.0f);
    auto& prevArrow = menuPrev.Object().AddComponent<FocusScrollViewArrow>();
    prevArrow.scrollView = &mainView;
    // Only the way back sets this; the forward arrow below keeps the default direction.
    prevArrow.left = true;
    canvas::Button& menuNext = AddButton(root, "MenuPageNext", "", {1.0f, 0.5f}, {-56.0f, 0.0f}, ArrowSize,
                                         pictures.arrowRight, SecondaryColor, 0.0f);
    menuNext.Object().AddComponent<FocusScrollViewArrow>().scrollView = &mainView;

    // Last: over everything else on the canvas.
    BuildCreditsPanel(root, credits, pictures.panel, pictures.button);
    // The path is relative to the title page object. If the button is not found, the records panel
    // is left out, and the options panel below follows the same rule.
    if (scene::GameObject* records = title.Object().Find("TitlePanel/RecordsButton")) {
        BuildRecordsPanel(root, *records->GetComponent<canvas::Button>(), pictures.panel, pictures.button,
                          pictures.ring, starter);
    }
    // Takes no opening button here, unlike the panels around it.
    BuildLeaderboardPanel(root, settings.art);
    if (scene::GameObject* options = title.Object().Find("TitlePanel/OptionsButton"))
        BuildOptionsPanel(root, *options->GetComponent<canvas::Button>(), settings.art);
}

// The settings are copied into the builder, which the scene manager can run long after this call.
// Only the pointer to the art library is copied, so the library has to outlive the registration.
void RegisterMenusScene(scene::SceneManager& scenes, const MenusSettings& settings) {
    scenes.Register(MenusSceneName, [settings](scene::Scene& scene) { BuildMenusScene(scene, settings); });
}

}  // namespace brindle
