/*
 * Builds the tutorial's two overlays under the HUD and the manager that drives them. One overlay
 * holds the finger with its cross and words, the other the message banner and the tap hint; each
 * has an element group of its own, so one can be shown without the other. The manager comes last
 * because it takes pointers to both groups, the finger and the message text, besides the map
 * generator and the runner.
 */
#include "scenes/gameplay_tutorial.h"

#include "art/art_library.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "art/ui_pictures.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "scenes/ui_style.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"
#include "ui/tutorial/tutorial_finger.h"
#include "ui/tutorial/tutorial_manager.h"
#include "ui/tutorial/tutorial_tap_hint.h"

namespace brindle {
namespace {

using ui_style::AddText;
using ui_style::Place;

// ---- Values set in the scene -----------------------------------------------------------------
//
// Canvas units of the HUD's 960 x 600 reference.
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 Bottom{0.5f, 0.0f};
// Under the runner, which stands near the screen's middle, and clear above the finger's tap.
constexpr glm::vec2 BannerPosition{0.0f, 240.0f};
constexpr glm::vec2 BannerSize{600.0f, 72.0f};
constexpr glm::vec4 BannerColor{0.05f, 0.07f, 0.14f, 1.0f};
// Passed to the fade element as its alpha when on; BannerColor itself stays opaque, so this is the
// value to change for a fainter banner.
constexpr float BannerAlpha = 0.7f;
constexpr float MessageFontSize = 36.0f;
// Beside the track, low: the track below the runner and the gates stay clear of it.
constexpr glm::vec2 FingerPosition{190.0f, 62.0f};
constexpr glm::vec2 FingerSize{96.0f, 96.0f};
constexpr glm::vec4 FingerColor{1.0f, 1.0f, 1.0f, 1.0f};  // the picture has its own outline
constexpr glm::vec2 MarkSize{96.0f, 96.0f};
// "Not yet": a red sign on the finger's corner and the word above it, where READY comes later.
constexpr glm::vec2 CrossPosition{34.0f, 30.0f};
constexpr glm::vec2 CrossSize{46.0f, 46.0f};
// Measured from the finger root's centre, for READY and, after a conversion, for WAIT too.
constexpr glm::vec2 ReadyPosition{0.0f, 74.0f};
constexpr float ReadyFontSize = 30.0f;
constexpr const char* WaitWord = "WAIT";
constexpr glm::vec4 WaitColor{1.0f, 0.84f, 0.84f, 1.0f};
// The tap's marker over the runner while the game waits for it.
constexpr glm::vec2 HintPosition{0.0f, 118.0f};  // from the middle of the screen
constexpr glm::vec2 HintPlateSize{120.0f, 120.0f};
// Leaves a rim of (120 - 84) / 2 = 18 of the plate around the marker.
constexpr glm::vec2 HintMarkerSize{84.0f, 84.0f};
constexpr glm::vec4 HintPlateColor{0.07f, 0.09f, 0.18f, 0.78f};

// ---------------------------------------------------------------------------------------------

canvas::Sprite Picture(const art::ArtLibrary* art, art::Sheet sheet, const char* region) {
    // Missing or unloaded art gives an empty sprite. The sheet is a parameter because the finger
    // and plate pictures are on the Ui sheet and the turn and jump marks on the Markers sheet.
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(sheet, region);
    return canvas::Sprite{ref.texture, ref.uvRect, {}};
}

// The overlay is stretched over its whole parent, so the Bottom and Centre anchors of its children
// refer to the full HUD area.
pelago::ui::UIElementGroup& AddGroup(scene::GameObject& parent, const char* name) {
    scene::GameObject& object = parent.AddChild(name);
    object.AddComponent<canvas::RectTransform>().Stretch();
    return object.AddComponent<pelago::ui::UIElementGroup>();
}

}  // namespace

void AddGamePlayTutorial(scene::Scene& scene, scene::GameObject& hud, PlayerObject& runner, MapGenerator& map,
                         const art::ArtLibrary* art) {
    pelago::ui::UIElementGroup& fingerGroup = AddGroup(hud, "TutorialFingerOverlay");
    scene::GameObject& fingerRoot = fingerGroup.Object().AddChild("TutorialFinger");
    Place(fingerRoot, Bottom, FingerPosition, MarkSize);
    // On the root rather than on the picture, so the finger, the cross and both words scale
    // together.
    fingerRoot.AddComponent<ScaleElement>();
    auto& finger = fingerRoot.AddComponent<TutorialFinger>();
    scene::GameObject& fingerImage = fingerRoot.AddChild("Finger");
    Place(fingerImage, Centre, {0.0f, 0.0f}, FingerSize);
    auto& fingerPicture = fingerImage.AddComponent<canvas::Image>();
    fingerPicture.sprite = Picture(art, art::Sheet::Ui, art::regions::Finger);
    fingerPicture.color = FingerColor;
    fingerPicture.raycastTarget = false;
    finger._fingerImage = &fingerPicture;
    scene::GameObject& cross = fingerRoot.AddChild("TutorialCross");
    Place(cross, Centre, CrossPosition, CrossSize);
    auto& crossPicture = cross.AddComponent<canvas::Image>();
    crossPicture.sprite = Picture(art, art::Sheet::Ui, art::regions::NotYet);
    crossPicture.raycastTarget = false;
    scene::GameObject& wait = cross.AddChild("TutorialWait");
    // The word is a child of the cross, so the cross's offset is taken off: (0, 74) - (34, 30) =
    // (-34, 44). Added to the cross's position this lands exactly where READY stands.
    Place(wait, Centre, ReadyPosition - CrossPosition, {200.0f, 40.0f});
    AddText(wait, WaitWord, ReadyFontSize).color = WaitColor;
    // The finger component gets no pointer to the WAIT text; the word can follow the cross only by
    // being its child.
    finger._xImage = &crossPicture;
    scene::GameObject& ready = fingerRoot.AddChild("TutorialReady");
    Place(ready, Centre, ReadyPosition, {200.0f, 40.0f});
    finger._readyImage = &AddText(ready, "READY", ReadyFontSize);

    pelago::ui::UIElementGroup& messageGroup = AddGroup(hud, "TutorialMessageOverlay");
    scene::GameObject& banner = messageGroup.Object().AddChild("TutorialBanner");
    Place(banner, Bottom, BannerPosition, BannerSize);
    auto& backdrop = banner.AddComponent<canvas::Image>();
    backdrop.color = BannerColor;
    backdrop.raycastTarget = false;
    auto& fade = banner.AddComponent<pelago::ui::FadeImageElement>();
    // The fade element has a raycast flag of its own beside the image's. Both are cleared so the
    // banner never swallows a tap meant for the run.
    fade.raycastTarget = false;
    fade.onAlpha = BannerAlpha;
    scene::GameObject& message = banner.AddChild("TutorialMessage");
    ui_style::Fill(message);
    canvas::Text& text = AddText(message, "", MessageFontSize);
    message.AddComponent<pelago::ui::FadeTextElement>();

    // Shares the message group with the banner, so both belong to the same overlay.
    scene::GameObject& hintPlate = messageGroup.Object().AddChild("TutorialTapHint");
    Place(hintPlate, Centre, HintPosition, HintPlateSize);
    auto& plateImage = hintPlate.AddComponent<canvas::Image>();
    plateImage.sprite = Picture(art, art::Sheet::Ui, art::regions::Iris);
    plateImage.color = HintPlateColor;
    plateImage.raycastTarget = false;
    scene::GameObject& hintMarker = hintPlate.AddChild("TutorialTapHintMarker");
    Place(hintMarker, Centre, {0.0f, 0.0f}, HintMarkerSize);
    // No sprite is set here: the hint holds this image together with the three pictures it can
    // show.
    auto& markerImage = hintMarker.AddComponent<canvas::Image>();
    markerImage.color = art::palette::MarkerOn();
    markerImage.raycastTarget = false;
    // Placed on the overlay, not on the plate, so the component's own object stays active when the
    // plate is switched off.
    auto& hint = messageGroup.Object().AddComponent<TutorialTapHint>();
    hint.plate = &hintPlate;
    hint.marker = &markerImage;
    hint.leftSprite = Picture(art, art::Sheet::Markers, art::regions::TurnLeft);
    hint.rightSprite = Picture(art, art::Sheet::Markers, art::regions::TurnRight);
    hint.jumpSprite = Picture(art, art::Sheet::Markers, art::regions::Jump);

    // Lives on a scene object outside the HUD, so turning either overlay off leaves the manager
    // running. It holds plain pointers, so what they point to has to stay alive as long as it
    // does.
    auto& manager = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
    manager._fingerUiElementGroup = &fingerGroup;
    manager._messageUiElementGroup = &messageGroup;
    manager.mapGenerator = &map;
    manager.player = &runner;
    manager.tutorialText = &text;
    manager._tutorialFinger = &finger;
}

}  // namespace brindle
