#pragma once

#include "engine/scene/scene.h"

namespace brindle {

// The object "Services" of the persistent scene: analytics start-up and its loggers, push messaging
// and the game services.
void BuildServices(scene::Scene& scene);

}  // namespace brindle
