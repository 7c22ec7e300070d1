#pragma once

#include <string>

namespace brindle {

// How often each stage has been tried and the furthest any try got, in percent of the stage. Kept in
// the preference store under keys of their own ("stage_attempts_N", "stage_best_progress_N" for the
// stage N counted from 0), written at once, so a kill during a run keeps the attempt it began. A
// stored value that is out of range or of another type is clamped, logged and written back corrected
// the first time it is read. Main thread only.
class StageAttempts {
public:
    static constexpr const char* AttemptsKeyPrefix = "stage_attempts_";
    static constexpr const char* BestProgressKeyPrefix = "stage_best_progress_";
    static constexpr int MaxAttempts = 999999;
    static constexpr int MaxProgress = 100;

    static std::string AttemptsKey(int stage);
    static std::string BestProgressKey(int stage);

    // 0 for a stage never tried (and for a negative one).
    static int Attempts(int stage);
    static int BestProgress(int stage);

    // Counts a new try of `stage` and answers its number (1 for the first).
    static int BeginAttempt(int stage);
    // Keeps `percent` (clamped to 0..100) when it beats the best so far; answers whether it did.
    static bool RecordProgress(int stage, int percent);
};

}  // namespace brindle
