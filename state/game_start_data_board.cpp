/*
 * Puts the start values back to their declared defaults, field by field.
 */
#include "state/game_start_data_board.h"

namespace brindle {

void GameStartDataBoard::Reset() {
    Level = 0;
    IsTurtle = false;
    IsReplay = false;
}

}  // namespace brindle
