#pragma once

#include "play/headless_game.h"

namespace brindle {

// The headless game as the tests play it: SetUp() runs on a fresh temporary data directory.
class GameHarness : public HeadlessGame {
public:
    using HeadlessGame::SetUp;
    void SetUp() { SetUpTemporary(); }
};

}  // namespace brindle
