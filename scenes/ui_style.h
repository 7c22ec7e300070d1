#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/toggle.h"
#include "engine/scene/game_object.h"

namespace brindle::art {
class ArtLibrary;
}

// The look every canvas screen shares (menus, game over): one place for its colours and builders.
namespace brindle::ui_style {

constexpr glm::vec4 ButtonColor{0.98f, 0.74f, 0.20f, 1.0f};
constexpr glm::vec4 SecondaryColor{0.36f, 0.62f, 0.92f, 1.0f};
constexpr glm::vec4 TextColor{1.0f, 1.0f, 1.0f, 1.0f};

// The rounded 9-slice button face from the art library; empty when no art is loaded (headless).
canvas::Sprite ButtonSprite(const art::ArtLibrary* art);

canvas::RectTransform& Place(scene::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
canvas::RectTransform& Fill(scene::GameObject& object);
// Another place for an object laid out with Place, taken while its canvas is portrait.
void PlaceInPortrait(scene::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

// A text that never takes touches, so the button or backdrop under it does.
canvas::Text& AddText(scene::GameObject& object, const std::string& text, float fontSize);
// A child "Label" filling its parent.
canvas::Text& AddLabel(scene::GameObject& parent, const std::string& text, float fontSize);

// A rounded button with a label (none when empty) and press feedback.
// The click every button makes: a source of its own and the click asset.
void AddClickSound(scene::GameObject& buttonObject);

// An on/off switch: a bar (`bar`, green when on, grey when off) with a jewel (`jewelOn`, `jewelOff`)
// that sits at its right end when on.
canvas::Toggle& AddJewelSwitch(scene::GameObject& parent, const char* name, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, float jewelSize, const canvas::Sprite& bar,
                               const canvas::Sprite& jewelOn, const canvas::Sprite& jewelOff);

canvas::Button& AddButton(scene::GameObject& parent, const char* name, const std::string& label,
                          glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const canvas::Sprite& picture,
                          glm::vec4 color, float fontSize);

}  // namespace brindle::ui_style
