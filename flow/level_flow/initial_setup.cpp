#include "flow/level_flow/initial_setup.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/slot_store.h"

namespace brindle {
namespace {

struct Settings {
    int framesPerSecond = 0;
};

int& FrameRate() {
    return core::ContextSlots().Get<Settings>().framesPerSecond;
}

}  // namespace

int InitialSetup::TargetFrameRate() {
    return FrameRate();
}

void InitialSetup::SetTargetFrameRate(int framesPerSecond) {
    FrameRate() = std::max(framesPerSecond, 0);
}

void InitialSetup::Start() {
    SetTargetFrameRate(GameFrameRate);
    // The desktop build has no social network; its SDK was only ever initialised, so there is nothing
    // to stand in for beyond saying so.
    core::LogInfo("InitialSetup :: social network SDK not present on the desktop; skipped");
}

}  // namespace brindle
