#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

inline constexpr const char* GemsSceneName = "Gems";

struct GemsSettings {
    // The uploaded pictures; none (headless) leaves plain coloured rectangles.
    const art::ArtLibrary* art = nullptr;
};

// The persistent secret gems: the manager with its thirteen gems, the "gem found" notice, the
// collection screen and the reveal screen, each on its own canvas. Loaded before the menus, whose
// collection button opens the collection ("GemCollection").
//
// Object names the scripts and tests press or check: GemStone, GemInfoCloseButton, GemFoundNotice,
// GemCollectionView, GemButton:N, GemDetailCloseButton, GemCollectionBackButton, GemPagePrev,
// GemPageNext.
void BuildGemsScene(scene::Scene& scene, const GemsSettings& settings);
void RegisterGemsScene(scene::SceneManager& scenes, const GemsSettings& settings);

}  // namespace brindle
