#pragma once

#include "engine/scene/component.h"

namespace brindle {

class LevelProceeder;

// Saves the stars of each stage the runner leaves, and drops what an earlier run left buffered.
class StarSaver : public scene::Component {
public:
    // Set in the scene.
    LevelProceeder* levelProceeder = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
