#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/autoplay_run.h"

namespace brindle {

// Pins how a stage plays: a digest over its map code, its tuning (gimmick, tile scale, narrow width,
// speeds, camera and fields of view) and the autopilot's run of it from its own start (cleared,
// frames, stars, gem pieces, crown, the tile of a fall, and the frame of every tap and pickup), then
// those outcomes in words, so a line that moved says what moved:
//   13 5b1f0c9a7e3d2c41 cleared frames=1106 taps=12 stars=3@301,652,940 gems=18/18 crown
// (the frames the stars were picked up on after the @).
std::string SweepLine(const StageReport& report);

// The digest over a sweep's lines, in order.
std::uint64_t SweepDigest(const std::vector<std::string>& lines);
// "all " and that digest in hexadecimal, the last line of a sweep's file.
std::string SweepDigestLine(const std::vector<std::string>& lines);

}  // namespace brindle
