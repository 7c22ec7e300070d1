#pragma once

#include <string>

#include "engine/scene/component.h"

namespace brindle::canvas {
class Text;
}

namespace brindle {

// The title page's line of the player's progress: stages cleared, stars and crowns collected. It is
// written when the menus come up and every time the game returns to them; a player who has cleared
// nothing yet sees no line.
class TitleProgress : public scene::Component {
public:
    canvas::Text* text = nullptr;

    // "12 stages cleared · 30 stars · 4 crowns" (one stage, one star, one crown in the singular);
    // empty for nothing at all.
    static std::string Describe(int stagesCleared, int stars, int crowns);

    void Refresh();

protected:
    void Start() override;
};

}  // namespace brindle
