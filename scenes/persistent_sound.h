#pragma once

#include "engine/scene/scene.h"

namespace brindle {

// The sound objects that outlive every run: the mixer's groups and the SoundManager ("Sound").
// Part of the persistent world, so every mode (and the headless harness) has them.
void BuildPersistentSound(scene::Scene& scene);

}  // namespace brindle
