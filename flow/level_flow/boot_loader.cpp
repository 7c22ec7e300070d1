/*
 * Runs startup as one coroutine, launched by Start() once the shared flag is lowered. Chunks load
 * strictly in order, so scenes in a later chunk can count on the earlier ones having finished
 * loading. The flag lives in the game session rather than in the component, so it outlasts the
 * boot scene's unload.
 */
#include "flow/level_flow/boot_loader.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "state/session.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

struct BootProgress {
    rx::ReactiveProperty<bool> screensStand{true};
};

rx::ReactiveProperty<bool>& ScreensStandProperty() {
    return GameSession::Get<BootProgress>().screensStand;
}

}  // namespace

rx::ReadOnlyReactiveProperty<bool> BootLoader::ScreensStand() {
    return ScreensStandProperty().AsReadOnly();
}

void BootLoader::Start() {
    ScreensStandProperty().SetValue(false);
    StartTask(Boot());
}

scene::Task BootLoader::Boot() {
    scene::SceneManager& scenes = Manager();
    std::vector<scene::SceneOperation> loads;
    for (const SceneChunk& chunk : sceneChunks) {
        loads.clear();
        for (const std::string& name : chunk.scenes) {
            // A scene that is not part of this build must not hold the boot up.
            if (!scenes.IsRegistered(name)) {
                core::LogWarning("BootLoader::Boot(): no scene registered as \"" + name + "\"; skipped");
                continue;
            }
            loads.push_back(scenes.LoadAdditive(name));
        }
        // Awaited only after the whole chunk has been started, so its loads overlap; awaiting in
        // the loop above would run them one by one.
        for (const scene::SceneOperation& load : loads) co_await load;
    }
    if (!cacheScene.empty()) {
        co_await scenes.LoadAdditive(cacheScene);
        (void)scenes.Unload(cacheScene);
    }
    if (loadingLabel) loadingLabel->SetActive(false);
    if (loadingUiGroup) loadingUiGroup->TurnOff(LoadingUiOffSeconds);
    // TurnOff() is not awaited, so this wait of equal length covers the fade before the flag is
    // raised.
    co_await scene::WaitSeconds(core::TimeDomain::Real, LoadingUiOffSeconds);
    ScreensStandProperty().SetValue(true);
    // This component goes with the scene; nothing may follow the unload.
    (void)scenes.Unload(bootLoaderScene);
}

}  // namespace brindle
