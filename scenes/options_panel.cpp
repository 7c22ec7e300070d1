/*
 * Lays out the options box row by row and ties each control to its stored setting. AddRow places a
 * numbered row with its caption; the other Add helpers put a control in that row's right part and
 * attach a binding component that knows the control and the setting. Bindings hold raw pointers to
 * the controls and texts beside them, so these must live as long as the binding does.
 * BuildOptionsPanel loads the pictures once, fills rows 0 to 9 and then connects the opening and
 * closing buttons. AddOptionsCanvas supplies a separate root for callers that need one.
 */
#include "scenes/options_panel.h"

#include <array>
#include <string>

#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/toggle.h"
#include "engine/scene/scene.h"
#include "menus/menu_widgets.h"
#include "menus/options_panel.h"
#include "scenes/modal_panel.h"
#include "scenes/sound_assets.h"
#include "scenes/ui_style.h"
#include "services/platform/options.h"
#include "state/contrast_setting.h"
#include "state/game_speed_setting.h"
#include "state/ghost_setting.h"
#include "state/motion_setting.h"
#include "state/text_scale_setting.h"

namespace brindle {
namespace {

using ui_style::Place;

// Values set in the scene. Canvas units of the 960 x 600 reference (600 x 960 in portrait).
// Two columns of five rows in a wide window, one column of ten in a tall one; rows not yet filled
// keep their place.
constexpr glm::vec2 ReferenceResolution{960.0f, 600.0f};
constexpr glm::vec2 PortraitReferenceResolution{600.0f, 960.0f};
constexpr glm::vec2 BoxSize{1000.0f, 500.0f};  // shrinks to fit a 960-wide canvas
constexpr glm::vec2 PortraitBoxSize{560.0f, 860.0f};
constexpr int RowsPerColumn = 5;
// With rows 470 wide, the columns cover -480 to -10 and 10 to 480, which leaves 20 units between
// them and 20 to each edge of the 1000-wide box.
constexpr float ColumnX = 245.0f;     // each column's centre from the box's
// The first row covers 75 to 133 below the top edge, clear of the heading, which ends at 64. A
// step of 64 leaves 6 units between rows 58 tall.
constexpr float FirstRowY = -104.0f;  // from the box's top
constexpr float RowStep = 64.0f;
constexpr glm::vec2 RowSize{470.0f, 58.0f};
// Room for the longest label at 150 % text.
constexpr float LabelWidth = 270.0f;
constexpr float LabelFont = 20.0f;
// The row reaches 235 either side of its centre and the label takes -235 to 35. A 150-wide choice
// button here covers 60 to 210, so it clears both the label and the row's end.
constexpr float ControlX = 135.0f;  // the control's centre from the row's
constexpr glm::vec2 SwitchSize{116.0f, 54.0f};
constexpr float JewelSize = 38.0f;
constexpr glm::vec2 SliderSize{160.0f, 44.0f};
constexpr float SliderX = ControlX + 15.0f;         // so its knob at 100 stays inside the row
constexpr glm::vec2 SliderValueSize{80.0f, 44.0f};  // right of the label, left of the slider
constexpr glm::vec2 KnobSize{30.0f, 52.0f};
constexpr float SliderFont = 22.0f;
constexpr int VolumeStep = 10;
constexpr glm::vec2 KeyButtonSize{92.0f, 50.0f};
constexpr glm::vec2 ChoiceSize{150.0f, 50.0f};
constexpr float KeyFont = 17.0f;
constexpr glm::vec2 CloseSize{200.0f, 62.0f};
constexpr float CloseY = 46.0f;  // from the box's bottom
constexpr glm::vec4 LabelColor{0.92f, 0.94f, 1.0f, 1.0f};
constexpr glm::vec4 TrackColor{0.10f, 0.12f, 0.22f, 1.0f};
constexpr glm::vec4 FillColor{0.30f, 0.80f, 0.45f, 1.0f};
constexpr glm::vec4 KnobColor{0.98f, 0.86f, 0.52f, 1.0f};
constexpr glm::vec4 KeyColor{0.36f, 0.62f, 0.92f, 1.0f};

// Looked up once for each panel built and passed by reference to the helpers, which copy the
// sprites they need.
struct Pictures {
    canvas::Sprite panel;
    canvas::Sprite button;
    canvas::Sprite jewelOn;
    canvas::Sprite jewelOff;
};

Pictures LoadPictures(const art::ArtLibrary* art) {
    Pictures p;
    // Without loaded art the sprites stay default ones and the panel is still built in full, with
    // the same rows and bindings. The null test must come first, since IsLoaded is called through
    // the pointer.
    if (!art || !art->IsLoaded()) return p;
    auto sprite = [art](const char* region, render::NineSlice slice = {}) {
        const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, region);
        return canvas::Sprite{ref.texture, ref.uvRect, slice};
    };
    // The panel and button pictures are stretched to several sizes, so they carry nine-slice
    // borders; the jewels are drawn at one square size and take the default slice.
    p.panel = sprite(art::regions::Panel, art::PanelSlice());
    p.button = sprite(art::regions::Button, art::ButtonSlice());
    p.jewelOn = sprite(art::regions::StarMark);
    p.jewelOff = sprite(art::regions::StarMarkEmpty);
    return p;
}

// Row `index` of the panel: its place in either column (wide) or in the one column (tall).
scene::GameObject& AddRow(scene::GameObject& box, int index, const std::string& name,
                          const std::string& label, canvas::Text** labelText = nullptr) {
    scene::GameObject& row = box.AddChild("OptionsRow:" + name);
    // Indexes 0 to 4 fall in the left column and 5 to 9 in the right: index 7 gives column 1,
    // third place, y = -104 - 128 = -232. Index 10 would land on top of row 5, because any column
    // past the first uses the right-hand x.
    const int column = index / RowsPerColumn;
    const float x = column == 0 ? -ColumnX : ColumnX;
    const float y = FirstRowY - RowStep * static_cast<float>(index % RowsPerColumn);
    Place(row, {0.5f, 1.0f}, {x, y}, RowSize);
    // The tall layout counts with the whole index, not the remainder: row 9 is centred 104 + 576 =
    // 680 below the top and ends at 709, above the close button, which starts at 783 in the
    // 860-tall box.
    ui_style::PlaceInPortrait(row, {0.5f, 1.0f}, {0.0f, FirstRowY - RowStep * static_cast<float>(index)},
                              RowSize);

    scene::GameObject& caption = row.AddChild("OptionsLabel:" + name);
    Place(caption, {0.0f, 0.5f}, {LabelWidth * 0.5f, 0.0f}, {LabelWidth, RowSize.y});
    canvas::Text& text = ui_style::AddText(caption, label, LabelFont);
    text.alignment = render::TextAlign::Left;
    text.color = LabelColor;
    // Written only when the caller asks for it; AddTapKeys does, to let its buttons reach the
    // caption.
    if (labelText) *labelText = &text;
    return row;
}

// Gives the look and the click sound but binds no setting. The caller must do that, either through
// the shared Options component or through a SettingSwitch.
canvas::Toggle& AddSwitch(scene::GameObject& row, const char* name, const Pictures& pictures) {
    canvas::Toggle& toggle =
        ui_style::AddJewelSwitch(row, name, {0.5f, 0.5f}, {ControlX, 0.0f}, SwitchSize, JewelSize,
                                 pictures.button, pictures.jewelOn, pictures.jewelOff);
    ui_style::AddClickSound(toggle.Object());
    return toggle;
}

// The observable is taken by value and moved into the binding, so a temporary such as the result
// of Select can be passed. The setter is a plain function pointer: a static function fits, a
// capturing lambda does not.
void AddSettingSwitch(scene::GameObject& row, const char* name, const Pictures& pictures,
                      rx::Observable<bool> setting, void (*set)(bool)) {
    canvas::Toggle& toggle = AddSwitch(row, name, pictures);
    auto& binding = toggle.Object().AddComponent<SettingSwitch>();
    binding.toggle = &toggle;
    binding.setting = std::move(setting);
    binding.set = set;
}

// N lets settings offer lists of different lengths. The choices are copied into the binding, but
// the setting is kept by address, so the property passed in must outlive the button. The button's
// own label is empty; the current value is shown by a text child that fills it.
template <std::size_t N>
void AddChoice(scene::GameObject& row, const char* name, const Pictures& pictures,
               const std::array<int, N>& choices, const rx::ReadOnlyReactiveProperty<int>& setting,
               void (*set)(int)) {
    canvas::Button& button = ui_style::AddButton(row, name, "", {0.5f, 0.5f}, {ControlX, 0.0f}, ChoiceSize,
                                                 pictures.button, KeyColor, LabelFont);
    scene::GameObject& value = button.Object().AddChild(std::string(name) + "Value");
    ui_style::Fill(value);
    auto& choice = button.Object().AddComponent<ChoiceButton>();
    choice.button = &button;
    choice.valueText = &ui_style::AddText(value, "", LabelFont);
    choice.choices.assign(choices.begin(), choices.end());
    choice.setting = &setting;
    choice.set = set;
}

void AddVolumeSlider(scene::GameObject& row, const char* name, VolumeSlider::Volume volume,
                     const Pictures& pictures) {
    scene::GameObject& object = row.AddChild(name);
    Place(object, {0.5f, 0.5f}, {SliderX, 0.0f}, SliderSize);
    auto& track = object.AddComponent<canvas::Image>();
    track.sprite = pictures.button;
    track.color = TrackColor;
    auto& slider = object.AddComponent<canvas::Slider>();
    slider.min = 0;
    slider.max = 100;
    // Steps of 10 from 0 to 100 give eleven positions.
    slider.step = VolumeStep;
    slider.targetGraphic = &track;

    scene::GameObject& fillObject = object.AddChild(std::string(name) + "Fill");
    slider.fill = &ui_style::Fill(fillObject);
    auto& fill = fillObject.AddComponent<canvas::Image>();
    fill.sprite = pictures.button;
    fill.color = FillColor;
    // The fill and the knob lie over the track and let presses through to it, because the track's
    // object is the one that holds the slider.
    fill.raycastTarget = false;

    scene::GameObject& knobObject = object.AddChild(std::string(name) + "Knob");
    slider.knob = &Place(knobObject, {0.0f, 0.5f}, {}, KnobSize);
    auto& knob = knobObject.AddComponent<canvas::Image>();
    knob.sprite = pictures.button;
    knob.color = KnobColor;
    knob.raycastTarget = false;

    scene::GameObject& value = row.AddChild(std::string(name) + "Value");
    // The slider's left edge is at 150 - 80 = 70, so the value box is centred at 70 - 8 - 40 = 22
    // and covers -18 to 62. The caption's box runs on to 35; left-aligned captions and
    // right-aligned values stay apart only while slider captions are short.
    const float sliderLeft = SliderX - SliderSize.x * 0.5f;
    Place(value, {0.5f, 0.5f}, {sliderLeft - 8.0f - SliderValueSize.x * 0.5f, 0.0f}, SliderValueSize);
    canvas::Text& valueText = ui_style::AddText(value, "", SliderFont);
    valueText.alignment = render::TextAlign::Right;
    valueText.color = KnobColor;

    auto& binding = object.AddComponent<VolumeSlider>();
    binding.slider = &slider;
    binding.volume = volume;
    binding.valueText = &valueText;
    // Only the effects slider gets a source and a sample of its own. The list is tested first
    // because front() on an empty container is undefined; with no star sounds the sample keeps its
    // default.
    if (volume == VolumeSlider::Volume::Effects) {
        binding.source = &object.AddComponent<audio::AudioSource>();
        if (!GameSoundAssets().star.empty()) binding.sample = GameSoundAssets().star.front();
    }
}

// Puts two key buttons in one row. Both receive the same caption text as their prompt, together
// with its resting wording, so they share one piece of text on screen.
void AddTapKeys(scene::GameObject& box, int index, const Pictures& pictures) {
    constexpr const char* Label = "Tap keys";
    canvas::Text* prompt = nullptr;
    scene::GameObject& row = AddRow(box, index, "TapKeys", Label, &prompt);
    for (int slot = 0; slot < 2; ++slot) {
        const char* name = slot == 0 ? "OptionsTapKeys" : "OptionsTapKey2";
        // The offsets are 46 + 3 = 49 either side of 135, giving centres 86 and 184. The buttons
        // cover 40 to 132 and 138 to 230: 6 units apart, past the label and inside the row.
        const float x = ControlX + (slot == 0 ? -1.0f : 1.0f) * (KeyButtonSize.x * 0.5f + 3.0f);
        canvas::Button& button = ui_style::AddButton(row, name, "", {0.5f, 0.5f}, {x, 0.0f}, KeyButtonSize,
                                                     pictures.button, KeyColor, KeyFont);
        auto& keyButton = button.Object().AddComponent<TapKeyButton>();
        keyButton.button = &button;
        scene::GameObject& keyLabel = button.Object().AddChild(std::string(name) + "Key");
        ui_style::Fill(keyLabel);
        keyButton.keyText = &ui_style::AddText(keyLabel, "", KeyFont);
        keyButton.prompt = prompt;
        keyButton.promptRest = Label;
        keyButton.slot = slot;
    }
}

}  // namespace

scene::GameObject& AddOptionsCanvas(scene::Scene& scene, const char* name, int sortOrder) {
    scene::GameObject& root = scene.CreateObject(name);
    auto& canvasComponent = root.AddComponent<canvas::Canvas>();
    canvasComponent.referenceResolution = ReferenceResolution;
    canvasComponent.portraitReferenceResolution = PortraitReferenceResolution;
    canvasComponent.screenMatchMode = canvas::Canvas::ScreenMatchMode::Expand;
    canvasComponent.sortOrder = sortOrder;
    ui_style::Fill(root);
    return root;
}

void BuildOptionsPanel(scene::GameObject& canvasRoot, canvas::Button& openButton,
                       const art::ArtLibrary* art) {
    const Pictures pictures = LoadPictures(art);
    ui_style::ModalPanel panel =
        ui_style::AddModalPanel(canvasRoot, "OptionsPanel", "Options", BoxSize, pictures.panel);
    scene::GameObject& box = *panel.box;
    // Adds the tall layout to the box; AddModalPanel has set only the wide one.
    ui_style::PlaceInPortrait(box, {0.5f, 0.5f}, {0.0f, 0.0f}, PortraitBoxSize);

    // The title page's switches, mirrored: both show and set the one stored setting.
    canvas::Toggle& sound = AddSwitch(AddRow(box, 0, "Sound", "Sound"), "OptionsSoundToggle", pictures);
    canvas::Toggle& push = AddSwitch(AddRow(box, 1, "Push", "Push"), "OptionsPushToggle", pictures);
    auto& mirror = box.AddComponent<Options>();
    mirror.soundToggle = &sound;
    mirror.pushNotificationToggle = &push;
    AddVolumeSlider(AddRow(box, 2, "Music", "Music"), "OptionsMusicSlider", VolumeSlider::Volume::Music,
                    pictures);
    AddVolumeSlider(AddRow(box, 3, "Effects", "Effects"), "OptionsEffectsSlider",
                    VolumeSlider::Volume::Effects, pictures);
    AddTapKeys(box, 4, pictures);
    AddSettingSwitch(AddRow(box, 5, "ReduceMotion", "Reduce motion"), "OptionsReduceMotion", pictures,
                     MotionSetting::ReducedProperty().AsObservable(), &MotionSetting::SetReduced);
    // The contrast property holds an int while the switch needs a bool, so Select maps 0 to off
    // and any other value to on.
    AddSettingSwitch(AddRow(box, 6, "HighContrast", "High contrast"), "OptionsHighContrast", pictures,
                     ContrastSetting::Property().AsObservable().Select([](const int& on) { return on != 0; }),
                     &ContrastSetting::SetHigh);
    AddChoice(AddRow(box, 7, "TextScale", "Text size"), "OptionsTextScale", pictures,
              TextScaleSetting::Choices, TextScaleSetting::Property(), &TextScaleSetting::SetPercent);
    AddChoice(AddRow(box, 8, "GameSpeed", "Game speed"), "OptionsGameSpeed", pictures,
              GameSpeedSetting::Choices, GameSpeedSetting::Percent(), &GameSpeedSetting::SetPercent);
    AddSettingSwitch(AddRow(box, 9, "Ghost", "Ghost"), "OptionsGhost", pictures,
                     GhostSetting::OnProperty().AsObservable(), &GhostSetting::SetOn);

    canvas::Button& close =
        ui_style::AddButton(box, "OptionsCloseButton", "Close", {0.5f, 0.0f}, {0.0f, CloseY}, CloseSize,
                            pictures.button, ui_style::SecondaryColor, 26.0f);
    // The opener sits on the button that opens the panel, which may belong to another canvas, as
    // it does for the pause panel.
    auto& opener = openButton.Object().AddComponent<OptionsPanelButton>();
    opener.button = &openButton;
    opener.panel = panel.group;
    OptionsPanelButton* handle = &opener;
    // The subscription ends with the opener's lifetime, so a press on Close cannot reach an opener
    // that is already destroyed.
    close.OnClick().Subscribe([handle](const rx::Unit&) { handle->Close(); }).AddTo(opener.Lifetime());
}

}  // namespace brindle
