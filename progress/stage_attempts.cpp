/*
 * Keeps two whole numbers per stage in the preference store, with no copy in memory. Both getters
 * read through ReadClamped, which repairs bad entries, and the two writers start from those
 * getters, so they build on values already in range.
 */
#include "progress/stage_attempts.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace brindle {
namespace {

// The store is a file anyone can edit: keep what it holds in range, as the turtle counts are.
int ReadClamped(const std::string& key, int high) {
    prefs::PreferenceStore& store = prefs::Store();
    const prefs::PreferenceStore::ValueType type = store.TypeOf(key);
    // An absent key reads as 0 without being created.
    if (type == prefs::PreferenceStore::ValueType::None) return 0;
    if (type != prefs::PreferenceStore::ValueType::Int) {
        core::LogWarning("StageAttempts: stored \"" + key + "\" is not a whole number; using 0");
        store.SetInt(key, 0);
        return 0;
    }
    const int stored = store.GetInt(key, 0);
    // With a limit of 100, a stored 250 becomes 100 and a stored -5 becomes 0; the corrected value
    // is written back, so the warning does not recur on each read.
    const int valid = std::clamp(stored, 0, high);
    if (valid != stored) {
        core::LogWarning("StageAttempts: stored \"" + key + "\" " + std::to_string(stored) +
                         " is out of range; using " + std::to_string(valid));
        store.SetInt(key, valid);
    }
    return valid;
}

}  // namespace

std::string StageAttempts::AttemptsKey(int stage) {
    return AttemptsKeyPrefix + std::to_string(stage);
}

std::string StageAttempts::BestProgressKey(int stage) {
    return BestProgressKeyPrefix + std::to_string(stage);
}

int StageAttempts::Attempts(int stage) {
    return stage < 0 ? 0 : ReadClamped(AttemptsKey(stage), MaxAttempts);
}

int StageAttempts::BestProgress(int stage) {
    return stage < 0 ? 0 : ReadClamped(BestProgressKey(stage), MaxProgress);
}

int StageAttempts::BeginAttempt(int stage) {
    if (stage < 0) return 0;
    // Stays at the largest count rather than wrapping.
    const int attempts = std::min(Attempts(stage) + 1, MaxAttempts);
    prefs::Store().SetInt(AttemptsKey(stage), attempts);
    return attempts;
}

bool StageAttempts::RecordProgress(int stage, int percent) {
    if (stage < 0) return false;
    const int value = std::clamp(percent, 0, MaxProgress);
    // Only a strict gain is written: with a best of 40, 40 changes nothing and 130 is stored as
    // 100.
    if (value <= BestProgress(stage)) return false;
    prefs::Store().SetInt(BestProgressKey(stage), value);
    return true;
}

}  // namespace brindle
