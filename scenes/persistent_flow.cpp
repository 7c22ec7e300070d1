/*
 * Assembles the objects that stay loaded while game-play scenes come and go: the screen wipe, the
 * run flow, the advertising and the services. The wipe is built first because GameStarter is
 * handed a pointer to it. Registration only stores a builder; the objects appear when the scene
 * manager runs it.
 */
#include "scenes/persistent_flow.h"

#include "ads/ad_network_manager.h"
#include "ads/ads_manager.h"
#include "ads/ads_overlay.h"
#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/rect_transform.h"
#include "flow/level_flow/game_scene_handler.h"
#include "flow/level_flow/game_starter.h"
#include "flow/turtle/turtle_item_manager.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "scenes/persistent_services.h"
#include "scenes/ui_style.h"
#include "ui/transition.h"

namespace brindle {
namespace {

// Values set in the scene.
constexpr float TransitionTime = 0.35f;
constexpr int TransitionSortOrder = 900;  // above the menus, below the video overlay
// The iris must cover the whole screen when open: wider than the diagonal of any canvas.
constexpr float IrisSize = 4000.0f;
constexpr glm::vec4 WipeColor{0.06f, 0.06f, 0.10f, 1.0f};

// Nests root, overlay, mask and cover. The Transition on the root gets the overlay, to switch the
// whole wipe, and the mask's transform, to scale the hole.
Transition& BuildTransition(scene::Scene& scene) {
    scene::GameObject& root = scene.CreateObject("Transition");
    root.AddComponent<canvas::Canvas>().sortOrder = TransitionSortOrder;
    root.AddComponent<canvas::RectTransform>().Stretch();
    auto& transition = root.AddComponent<Transition>();
    transition.transitionTime = TransitionTime;

    scene::GameObject& overlay = root.AddChild("TransitionOverlay");
    overlay.AddComponent<canvas::RectTransform>().Stretch();
    transition.transitionObject = &overlay;

    // The view shows through the circle; everything outside it is the wipe's colour.
    scene::GameObject& mask = overlay.AddChild("TransitionMask");
    auto& maskRect = mask.AddComponent<canvas::RectTransform>();
    maskRect.SetSizeDelta({IrisSize, IrisSize});
    auto& iris = mask.AddComponent<canvas::Mask>();
    iris.shape = canvas::Mask::Shape::Circle;
    iris.invert = true;
    iris.showMaskGraphic = false;
    // The transition scales the iris; the cover under it must stay full size to close the view.
    iris.scaleChildren = false;
    transition.maskTransform = &mask.GetTransform();

    // Stretched over the mask, the cover is 4000 by 4000 units, so with the iris scaled down to
    // nothing it still fills the screen.
    scene::GameObject& cover = mask.AddChild("TransitionCover");
    cover.AddComponent<canvas::RectTransform>().Stretch();
    cover.AddComponent<canvas::Image>().color = WipeColor;
    return transition;
}

void BuildAds(scene::Scene& scene, const art::ArtLibrary* art) {
    const AdsConfiguration& configuration = AdsConfiguration::Deployment();
    scene::GameObject& ads = scene.CreateObject("Ads");
    // The fields are filled in after AddComponent returns, so the component cannot count on them
    // while it is being added.
    auto& network = ads.AddComponent<AdNetworkManager>();
    network.appKey = configuration.appKey;
    network.adsAvailable = configuration.adsAvailable;
    network.rewardAmount = configuration.rewardAmount;
    network.videoSeconds = configuration.videoSeconds;
    // Without loaded art the look keeps its default panel sprite, and the overlay is built all the
    // same.
    AdsOverlay::Look look;
    look.button = ui_style::ButtonSprite(art);
    if (art && art->IsLoaded()) {
        const art::SpriteRef panel = art->Sprite(art::Sheet::Ui, art::regions::Panel);
        look.panel = canvas::Sprite{panel.texture, panel.uvRect, art::PanelSlice()};
    }
    network.overlay = &AdsOverlay::Build(scene, look);
    ads.AddComponent<AdsManager>();
    // The placement is the handler's own constant, not a value from the configuration.
    ads.AddComponent<TurtleRewardedAdHandler>().adPlacement = TurtleRewardedAdHandler::TurtlePlacement;
}

}  // namespace

void BuildPersistentFlow(scene::Scene& scene, const art::ArtLibrary* art) {
    Transition& transition = BuildTransition(scene);

    // Other scenes find the starter by this object's name, as the pause panel does with
    // "GameFlow"; renaming it would leave them with null.
    scene::GameObject& flow = scene.CreateObject("GameFlow");
    flow.AddComponent<GameStarter>().transition = &transition;
    flow.AddComponent<GameSceneHandler>();
    flow.AddComponent<TurtleItemManager>();

    BuildAds(scene, art);
    BuildServices(scene);
}

void RegisterPersistentFlow(scene::SceneManager& scenes, const art::ArtLibrary* art) {
    // The lambda keeps the art pointer, not a copy of the library, so the library must outlive the
    // registration.
    scenes.Register(PersistentFlowSceneName, [art](scene::Scene& scene) { BuildPersistentFlow(scene, art); });
}

}  // namespace brindle
