#pragma once

#include "engine/scene/component.h"

namespace brindle {

class LevelProceeder;

// Saves the stars of each stage the runner leaves, and drops what an earlier run left buffered.
class StarSaver : public scene::Component {
public:
    // The stage changes it saves on: required, so a scene cannot leave it out.
    explicit StarSaver(LevelProceeder& proceeder) : levelProceeder(&proceeder) {}

    LevelProceeder* const levelProceeder;

protected:
    void Start() override;
};

}  // namespace brindle
