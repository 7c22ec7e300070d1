#pragma once

#include "engine/scene/component.h"

namespace brindle {

// The running game's settings made once at boot. The app shell reads the target frame rate to pace
// its window frames; headless runs step fixed frames and ignore it.
class InitialSetup : public scene::Component {
public:
    static constexpr int GameFrameRate = 60;

    // 0 until the setup has run: no cap.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

protected:
    void Start() override;
};

}  // namespace brindle
