#pragma once

#include <string>
#include <vector>

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/task.h"

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// One group of scenes loaded side by side during boot.
struct SceneChunk {
    std::vector<std::string> scenes;
};

// Brings the game up from the boot scene: the persistent scenes chunk by chunk, the cache scene in
// and straight out again, the loading screen faded out, and finally the boot scene itself unloaded.
class BootLoader : public scene::Component {
public:
    static constexpr float LoadingUiOffSeconds = 0.5f;

    // Set in the scene.
    std::vector<SceneChunk> sceneChunks;
    std::string cacheScene;
    std::string bootLoaderScene;
    pelago::ui::UIElementGroup* loadingUiGroup = nullptr;
    // Goes at once when the loading screen starts to fade, so it never shows over the title.
    scene::GameObject* loadingLabel = nullptr;

    // False from a boot loader's first frame until every persistent screen stands and the loading
    // screen has gone; true where no boot loader runs (screens built directly).
    static rx::ReadOnlyReactiveProperty<bool> ScreensStand();

protected:
    void Start() override;

private:
    scene::Task Boot();
};

}  // namespace brindle
