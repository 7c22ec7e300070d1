#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle::ui_style {

// A panel over a whole canvas: a dimmed backdrop that takes every press while the panel shows, and a
// box of `size` canvas units in the middle that shrinks to fit narrow windows. Hidden until its group
// turns on; its buttons are inactive while hidden.
struct ModalPanel {
    pelago::ui::UIElementGroup* group = nullptr;
    scene::GameObject* box = nullptr;
};

ModalPanel AddModalPanel(scene::GameObject& canvasRoot, const char* name, const std::string& heading,
                         glm::vec2 size, const canvas::Sprite& boxPicture);

}  // namespace brindle::ui_style
