#include "scenes/gameplay_tutorial.h"

#include "art/art_library.h"
#include "art/palette.h"
#include "art/ui_pictures.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "scenes/ui_style.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"
#include "ui/tutorial/tutorial_finger.h"
#include "ui/tutorial/tutorial_manager.h"

namespace brindle {
namespace {

using ui_style::AddText;
using ui_style::Place;

// ---- Values set in the scene -----------------------------------------------------------------
//
// Canvas units of the HUD's 960 x 600 reference.
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 Bottom{0.5f, 0.0f};
// Under the runner, which stands near the screen's middle, and above the finger.
constexpr glm::vec2 BannerPosition{0.0f, 190.0f};
constexpr glm::vec2 BannerSize{600.0f, 72.0f};
constexpr glm::vec4 BannerColor{0.05f, 0.07f, 0.14f, 1.0f};
constexpr float BannerAlpha = 0.7f;
constexpr float MessageFontSize = 36.0f;
constexpr glm::vec2 FingerPosition{0.0f, 80.0f};
constexpr glm::vec2 FingerSize{64.0f, 64.0f};
constexpr glm::vec4 FingerColor{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec2 MarkSize{80.0f, 80.0f};
constexpr glm::vec4 CrossColor{0.95f, 0.30f, 0.30f, 1.0f};
constexpr float CrossFontSize = 64.0f;
constexpr glm::vec2 ReadyPosition{0.0f, 70.0f};
constexpr float ReadyFontSize = 30.0f;

// ---------------------------------------------------------------------------------------------

canvas::Sprite Disc(const art::ArtLibrary* art) {
    if (!art || !art->IsLoaded()) return {};
    const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, art::regions::Iris);
    return canvas::Sprite{ref.texture, ref.uvRect, {}};
}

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
    fingerRoot.AddComponent<ScaleElement>();
    auto& finger = fingerRoot.AddComponent<TutorialFinger>();
    scene::GameObject& fingerImage = fingerRoot.AddChild("Finger");
    Place(fingerImage, Centre, {0.0f, 0.0f}, FingerSize);
    auto& fingerPicture = fingerImage.AddComponent<canvas::Image>();
    fingerPicture.sprite = Disc(art);
    fingerPicture.color = FingerColor;
    fingerPicture.raycastTarget = false;
    finger._fingerImage = &fingerPicture;
    // Not yet: a red disc with a cross over the finger.
    scene::GameObject& cross = fingerRoot.AddChild("TutorialCross");
    Place(cross, Centre, {0.0f, 0.0f}, MarkSize);
    auto& crossPicture = cross.AddComponent<canvas::Image>();
    crossPicture.sprite = Disc(art);
    crossPicture.color = CrossColor;
    crossPicture.raycastTarget = false;
    ui_style::AddLabel(cross, "X", CrossFontSize);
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
    fade.raycastTarget = false;
    fade.onAlpha = BannerAlpha;
    scene::GameObject& message = banner.AddChild("TutorialMessage");
    ui_style::Fill(message);
    canvas::Text& text = AddText(message, "", MessageFontSize);
    message.AddComponent<pelago::ui::FadeTextElement>();

    auto& manager = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
    manager._fingerUiElementGroup = &fingerGroup;
    manager._messageUiElementGroup = &messageGroup;
    manager.mapGenerator = &map;
    manager.player = &runner;
    manager.tutorialText = &text;
    manager._tutorialFinger = &finger;
}

}  // namespace brindle
