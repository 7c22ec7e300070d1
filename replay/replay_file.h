#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brindle {

// How a recorded run ended.
enum class RunEnd : std::uint8_t {
    Fell = 0,      // the runner fell; the game-over screen followed
    Left = 1,      // the run was left alive (back to the menu, a restart, the game closed)
    Finished = 2,  // the end of the last stage
};

// What a run achieved, as the recording tells it and a replay of it must give again.
struct RunOutcome {
    std::uint32_t frames = 0;  // run frames played, the last one included
    RunEnd end = RunEnd::Left;
    int finalStage = 0;     // the stage the runner was on at the end
    int stars = 0;          // stars picked up on the start stage (0..3)
    int gems = 0;           // gem pieces picked up on the start stage
    int furthestTile = -1;  // the furthest tile stepped on; -1 none
    int deathTile = -1;     // the tile of the fall; -1 none

    bool operator==(const RunOutcome&) const = default;
};

// One recorded run: how it started and the run frame of every screen tap the runner took. Run frames
// count the frames in which game time passed, from the run's first; a tap belongs to the frame it
// was taken in.
struct Replay {
    int stage = 0;
    bool turtle = false;
    int speed = 100;  // the game speed in percent it was played at (100, 85 or 70)
    std::string gameVersion;
    // Of the stage's map code and tuning when it was recorded (StageDigest).
    std::uint64_t stageDigest = 0;
    RunOutcome outcome;
    std::vector<std::uint32_t> taps;  // strictly increasing, each within 1..outcome.frames

    bool operator==(const Replay&) const = default;
};

// The replay file, all integers little-endian:
//   "BRPL", u16 format version, u16 stage, u8 flags (bit 0: turtle; bits 1-2: game speed, 0 full,
//   1 85 %, 2 70 %), u8 n + n bytes game version,
//   u64 stage digest, u32 frames, u8 end, u16 final stage, u8 stars, u8 gems, i32 furthest tile,
//   i32 death tile, u32 tap count, the taps as unsigned LEB128 gaps (the first from frame 0), and a
//   CRC-32 of everything before it. docs/replay-format.md describes it.
inline constexpr char ReplayMagic[4] = {'B', 'R', 'P', 'L'};
inline constexpr std::uint16_t ReplayFormatVersion = 1;
// A run longer than an hour of play, or with more taps than all 500 stages have, is no run of ours.
inline constexpr std::uint32_t MaxReplayFrames = 60 * 60 * 60;
inline constexpr std::uint32_t MaxReplayTaps = 32768;
inline constexpr std::size_t MaxGameVersionBytes = 32;
inline constexpr std::size_t MaxReplayFileBytes = 256 * 1024;

std::vector<std::uint8_t> EncodeReplay(const Replay& replay);

struct DecodedReplay {
    std::optional<Replay> replay;
    std::string error;  // why not, when there is no replay
};

// Takes any bytes: a replay, or one short reason it is none. Never reads past `bytes`.
DecodedReplay DecodeReplay(std::span<const std::uint8_t> bytes);

// Reads a replay file (regular files only, bounded, never waiting on a pipe); the error is one line
// that names the file.
DecodedReplay ReadReplayFile(const std::filesystem::path& path);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace brindle
