#pragma once

namespace brindle::art {
class ArtLibrary;
}
namespace brindle::scene {
class GameObject;
}

namespace brindle {

// The title page's world behind its title and buttons: the meadow's hills, a strip of track and the
// runner running along it (TitleScenery). Without art the hills and tiles are plain shapes and the
// runner a square.
void AddTitleWorld(scene::GameObject& page, const art::ArtLibrary* art);

}  // namespace brindle
