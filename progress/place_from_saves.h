#pragma once

namespace brindle {

// A store that has no "next_level" (it was damaged and started anew, or deleted) beside save files
// that hold cleared stages would send the player back to the tutorial: the first stage not yet cleared
// is rebuilt from the saves instead, one past the last stage with a star or a crown, with a log line.
// A stage cleared without a star leaves no mark in the saves, so the rebuilt value can be lower than
// the lost one, never higher. Returns the value rebuilt, 0 when nothing was. Call it once the data
// directory's store is open, before the game first reads the stage registers.
int RebuildNextLevelFromSaves();

}  // namespace brindle
