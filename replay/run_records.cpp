/*
 * Keeps running totals as integers in the preference store, with nothing cached: each getter reads
 * its key through Read(), and AddRun() and AddClear() read, add and write back through Add().
 */
#include "replay/run_records.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/preference_store.h"

namespace brindle {
namespace {

int Read(std::string_view key) {
    // A missing or negative value counts as 0.
    return std::max(0, prefs::Store().GetInt(key, 0));
}

void Add(std::string_view key, int amount) {
    if (amount <= 0) return;
    const int now = Read(key);
    // Compares before adding, since a signed sum must not overflow: INT_MAX - 3 plus 10 stays at
    // INT_MAX.
    prefs::Store().SetInt(key, now > INT_MAX - amount ? INT_MAX : now + amount);
}

}  // namespace

std::string RunRecords::ClearsKey(int stage) {
    return ClearsKeyPrefix + std::to_string(stage);
}

int RunRecords::PlayFrames() {
    return Read(PlayFramesKey);
}

int RunRecords::Taps() {
    return Read(TapsKey);
}

int RunRecords::PerfectTaps() {
    return Read(PerfectTapsKey);
}

int RunRecords::Falls() {
    return Read(FallsKey);
}

int RunRecords::Clears(int stage) {
    return Read(ClearsKey(stage));
}

void RunRecords::AddRun(int frames, int taps, int perfectTaps, bool fell) {
    Add(PlayFramesKey, frames);
    Add(TapsKey, taps);
    Add(PerfectTapsKey, perfectTaps);
    if (fell) Add(FallsKey, 1);
}

void RunRecords::AddClear(int stage) {
    Add(ClearsKey(stage), 1);
}

}  // namespace brindle
