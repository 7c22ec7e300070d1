#pragma once

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace brindle::core {

// The instance of T that the current engine context installed: what the `Main()` accessors answer.
// Installing is the context's business (engine/context); asking without one is a programming error.
template <typename T>
T*& InstalledSlot() {
    static T* instance = nullptr;
    return instance;
}

template <typename T>
T& Installed(const char* what) {
    T* instance = InstalledSlot<T>();
    if (instance == nullptr) {
        LogError(std::string(what) + ": no engine context; create a brindle::engine::Context first");
        std::abort();
    }
    return *instance;
}

}  // namespace brindle::core
