#pragma once

#include "art/sprite_sheet.h"

namespace brindle::art {

// Region names of the sheets below, so callers do not spell them twice.
namespace regions {
inline constexpr int RunFrames = 6;
// "back_run_0".."back_run_5", "back_jump", "back_fall", and the same with "side_" (facing right).
std::string RunnerFrame(bool side, int runFrame);
inline constexpr const char* BackJump = "back_jump";
inline constexpr const char* BackFall = "back_fall";
inline constexpr const char* SideJump = "side_jump";
inline constexpr const char* SideFall = "side_fall";
inline constexpr const char* RabbitBack = "rabbit_back";
inline constexpr const char* RabbitSide = "rabbit_side";
inline constexpr const char* TurtleBack = "turtle_back";
inline constexpr const char* TurtleSide = "turtle_side";
inline constexpr int SmokeFrames = 6;
std::string SmokeFrame(int frame);  // "smoke_0".."smoke_5"
inline constexpr const char* Star = "star";
inline constexpr const char* Gem = "gem";
inline constexpr const char* Carrot = "carrot";
inline constexpr const char* Shadow = "shadow";
inline constexpr const char* TurnLeft = "turn_left";
inline constexpr const char* TurnRight = "turn_right";
inline constexpr const char* Jump = "jump";
}  // namespace regions

// The runner: back and side views (side faces right; presenters mirror it), each with a run
// cycle, a tucked jump and a surprised fall, all on one sheet with the feet at the same spot.
SpriteSheet MakeRunnerSheet();
// One run frame of the runner drawn into any canvas whose local 0..1 is the runner's cell (the
// game's icon draws it at every size).
void DrawRunnerFrame(Canvas& c, bool side, int runFrame);
// Costume overlays drawn in the runner's frame: rabbit ears and turtle shell, back and side.
SpriteSheet MakeCostumeSheet();
// The puff that hides a costume change, growing and fading over its frames.
SpriteSheet MakeSmokeSheet();
// Star, gem piece, carrot (the rabbit marker) and the soft round shadow.
SpriteSheet MakeItemSheet();
// Tap markers in white, to be tinted: rounded arrows for left and right turns, a jump chevron.
// "Up" in the picture is the running direction.
SpriteSheet MakeMarkerSheet();

}  // namespace brindle::art
