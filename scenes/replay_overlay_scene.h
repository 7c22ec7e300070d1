#pragma once

namespace brindle::art {
class ArtLibrary;
}
namespace brindle::scene {
class Scene;
}

namespace brindle {

// The replay's badge and tap ring on a canvas of their own in "GamePlay".
void AddReplayOverlay(scene::Scene& scene, const art::ArtLibrary* art);

}  // namespace brindle
