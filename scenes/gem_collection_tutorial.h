#pragma once

#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class GemCollectionViewLoader;
class GemDetail;

// The collection screen's spotlight on its canvas (`root`, `content` the screen's shown part): the
// dimming overlay, its close button and the two explanations, and the manager that runs it each
// time the screen comes up until the player has seen it once.
void AddGemCollectionTutorial(scene::GameObject& root, scene::GameObject& content,
                              GemCollectionViewLoader& loader, GemDetail& detail,
                              pelago::ui::UIElementGroup& group, const canvas::Sprite& button,
                              const canvas::Sprite& panel);

}  // namespace brindle
