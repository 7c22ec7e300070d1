#pragma once

namespace brindle::scene {
class SceneManager;
}

namespace brindle {

// A run asked for on the command line (--stage), for every way of running the game that takes it.
// Started as soon as the screens a run needs stand (the persistent flow, the menus, the game-over
// screen), with the wipe closed at once behind it, so the title never shows on the way to the run.
bool RunScreensStand(const scene::SceneManager& scenes);
// False, doing nothing, while those screens do not stand yet.
bool StartStageNow(scene::SceneManager& scenes, int stage);

}  // namespace brindle
