#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/canvas/graphic.h"

namespace brindle {

// One gem's authored look and words; read-only once the scene is built.
struct SecretGemData {
    // The asset's own name: what FetchName copies into gemName.
    std::string name;
    canvas::Sprite sprite;
    std::string gemName;
    // Shown for a gem not yet found, and in quotes as a flavour line once it is.
    std::string hint;
    std::string condition;
    glm::vec4 lightColor{1.0f, 1.0f, 1.0f, 1.0f};

    void FetchName() { gemName = name; }
};

}  // namespace brindle
