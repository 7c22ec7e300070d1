#pragma once

#include "engine/rx/static_event.h"

namespace brindle::core {

// What the platform tells about the application as a whole: the window gaining or losing the
// focus, being minimised (paused) or brought back, and being closed. The window raises them; headless
// runs raise them from their scripts. Main thread only.
struct ApplicationEvents {
    static inline rx::StaticEvent<bool> OnFocus;  // true: gained
    static inline rx::StaticEvent<bool> OnPause;  // true: paused
    static inline rx::StaticEvent<> OnQuit;
};

}  // namespace brindle::core
