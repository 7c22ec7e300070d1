#pragma once

#include "engine/rx/subscription.h"

namespace brindle {

// A headless run asked to stop from outside (SIGTERM, SIGINT) ends as a normal exit leaves the data:
// at the start of the next frame the saves are waited for, the preference store is closed (its log
// folded in), one line says so, and the process exits with 128 + the signal. Until the subscription
// goes; main thread frames only.
rx::Subscription CloseStoresOnStopSignal(const char* program);

}  // namespace brindle
