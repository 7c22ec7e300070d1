#pragma once

namespace brindle::core {

// Whether the game may start threads of its own. The browser gives a page threads only when it is
// served cross-origin isolated (headers a plain static host cannot be relied on to send), so the web
// build has none: the save queue, the analytics writer and the music synthesis do their work on the
// main thread there, at the moment it is asked for.
#ifdef __EMSCRIPTEN__
inline constexpr bool WorkerThreads = false;
#else
inline constexpr bool WorkerThreads = true;
#endif

}  // namespace brindle::core
