#pragma once

#include <string>

namespace brindle {

// What the player's runs add up to, over all and per stage, beside the tries and best progress of
// StageAttempts and the stars of the save files: play time (run frames), taps, perfect taps (action
// taps judged perfect), falls, and the clears of each stage. Kept in the preference store, written as each
// run ends; a replay adds nothing. Counters stop at INT_MAX. Main thread only.
class RunRecords {
public:
    static constexpr const char* PlayFramesKey = "record_play_frames";
    static constexpr const char* TapsKey = "record_taps";
    static constexpr const char* PerfectTapsKey = "record_perfect_taps";
    static constexpr const char* FallsKey = "record_falls";
    static constexpr const char* ClearsKeyPrefix = "record_clears_";

    static std::string ClearsKey(int stage);

    static int PlayFrames();
    static int Taps();
    static int PerfectTaps();
    static int Falls();
    static int Clears(int stage);

    // The recorder's side.
    static void AddRun(int frames, int taps, int perfectTaps, bool fell);
    static void AddClear(int stage);
};

}  // namespace brindle
