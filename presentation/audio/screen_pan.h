#pragma once

namespace brindle::scene {
class GameObject;
}

namespace brindle {

// Where between the speakers a sound from a UI object is heard: its centre across the screen, from
// -width at the left edge to +width at the right (0 for an object that is not on a canvas). Less
// than the whole width, so nothing ever sounds from one speaker alone.
inline constexpr float DefaultPanWidth = 0.5f;
float ScreenPan(const scene::GameObject& object, float width = DefaultPanWidth);

}  // namespace brindle
