/*
 * Builds the boot and cache scenes and registers the start-up scenes with the scene manager by
 * name. The boot scene holds a loading screen and a BootLoader, which is handed the chunks of
 * scene names to load, the cache scene's name and pointers into the loading screen. The settings
 * for renderer and art pass through the registration into the scene builders.
 */
#include "scenes/boot_scene.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "flow/level_flow/initial_setup.h"
#include "generation/map_code_factory.h"
#include "scenes/game_over_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/gems_scene.h"
#include "scenes/menus_scene.h"
#include "scenes/persistent_flow.h"
#include "scenes/persistent_world.h"
#include "state/level.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"

namespace brindle {
namespace {

// Values set in the scene.
constexpr const char* PersistentWorldSceneName = "PersistentWorld";
constexpr int LoadingSortOrder = 950;  // over the menus while they come up
constexpr glm::vec4 LoadingBackground{0.06f, 0.06f, 0.10f, 1.0f};

// Refers to objects the scene owns, so it is of use only while that scene exists.
struct LoadingScreen {
    pelago::ui::UIElementGroup& group;
    scene::GameObject& label;
};

LoadingScreen BuildLoadingScreen(scene::Scene& scene) {
    scene::GameObject& root = scene.CreateObject("Loading");
    root.AddComponent<canvas::Canvas>().sortOrder = LoadingSortOrder;
    root.AddComponent<canvas::RectTransform>().Stretch();
    auto& group = root.AddComponent<pelago::ui::UIElementGroup>();
    group.turnedOnOnStart = true;

    scene::GameObject& backdrop = root.AddChild("LoadingBackdrop");
    backdrop.AddComponent<canvas::RectTransform>().Stretch();
    backdrop.AddComponent<canvas::Image>().color = LoadingBackground;
    backdrop.AddComponent<pelago::ui::FadeImageElement>();

    scene::GameObject& label = root.AddChild("LoadingText");
    auto& labelRect = label.AddComponent<canvas::RectTransform>();
    labelRect.SetSizeDelta({400.0f, 60.0f});
    auto& text = label.AddComponent<canvas::Text>();
    text.text = "Loading";
    text.fontSize = 36.0f;
    text.raycastTarget = false;
    label.AddComponent<pelago::ui::FadeTextElement>();
    return {group, label};
}

}  // namespace

// The order of the chunks matters: the game over scene looks up GameStarter and Transition from
// the persistent flow and MainMenuView from the menus while it is built, so both must be up before
// it.
std::vector<SceneChunk> DefaultBootChunks() {
    return {
        SceneChunk{{PersistentWorldSceneName, PersistentFlowSceneName, GemsSceneName}},
        SceneChunk{{MenusSceneName}},
        SceneChunk{{GameOverSceneName}},
    };
}

void BuildBootScene(scene::Scene& scene, std::vector<SceneChunk> sceneChunks) {
    const LoadingScreen loading = BuildLoadingScreen(scene);

    scene::GameObject& boot = scene.CreateObject("BootLoader");
    boot.AddComponent<InitialSetup>();
    auto& loader = boot.AddComponent<BootLoader>();
    loader.sceneChunks = std::move(sceneChunks);
    loader.cacheScene = CacheSceneName;
    loader.bootLoaderScene = scene.Name();
    // The members are references, so these addresses are those of the scene's own objects and stay
    // good after the local struct is gone.
    loader.loadingUiGroup = &loading.group;
    loader.loadingLabel = &loading.label;
}

// Adds nothing to the scene; the calls to GetCode are its whole purpose and their results are
// dropped here.
void BuildCacheScene(scene::Scene&) {
    const int stage = Level::Current().Value();
    (void)MapCodeFactory::GetCode(stage);
    // The stage after is worked out too, except on the last one: at LevelMax only the current
    // stage is asked for.
    if (stage < Level::LevelMax) (void)MapCodeFactory::GetCode(stage + 1);
}

void RegisterStartupScenes(scene::SceneManager& scenes, render::Renderer* renderer,
                           const art::ArtLibrary* art) {
    PersistentWorldSettings world;
    world.renderer = renderer;
    world.art = art;
    // The settings are captured by value because the builder can run after this function has
    // returned. The renderer in them is a plain pointer and has to outlive the scenes.
    scenes.Register(PersistentWorldSceneName,
                    [world](scene::Scene& scene) { BuildPersistentWorld(scene, world); });
    RegisterPersistentFlow(scenes, art);
    GamePlaySettings gamePlay;
    gamePlay.renderer = renderer;
    gamePlay.art = art;
    RegisterGamePlay(scenes, gamePlay);
    RegisterGemsScene(scenes, GemsSettings{art});
    RegisterMenusScene(scenes, MenusSettings{art});
    RegisterGameOverScene(scenes, GameOverSettings{art});
    scenes.Register(CacheSceneName, BuildCacheScene);
    scenes.Register(BootSceneName, [](scene::Scene& scene) { BuildBootScene(scene, DefaultBootChunks()); });
}

}  // namespace brindle
