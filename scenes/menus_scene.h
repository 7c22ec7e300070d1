#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

inline constexpr const char* MenusSceneName = "Menus";

struct MenusSettings {
    // The uploaded pictures; none (headless) leaves plain coloured rectangles.
    const art::ArtLibrary* art = nullptr;
};

// The persistent menus: the main menu's paged view with the title page (play, sound and push
// switches, credits) and the stage select page (42 pages of stage buttons, page arrows, the gem
// collection entry), and the arrows between the two pages. Laid out for a 960 x 600 canvas that
// scales with the window. Needs the persistent flow's GameStarter ("GameFlow") loaded first.
//
// Object names the scripts and tests press: PlayButton, MenuPageNext, MenuPagePrev, StageButton:N,
// StagePageNext, StagePagePrev, GemCollectionButton, SoundToggle, PushToggle, CreditsButton.
void BuildMenusScene(scene::Scene& scene, const MenusSettings& settings);
void RegisterMenusScene(scene::SceneManager& scenes, const MenusSettings& settings);

}  // namespace brindle
