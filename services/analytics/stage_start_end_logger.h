#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "services/analytics/pelago_std.h"
#include "state/writable_property.h"

namespace brindle {

class TSCounter;

// Reports every stage start and end (clear, skip, fall) and the turtle's use, with per-stage try and
// clear counters kept in the preference store. Nothing is counted before StartLogging.
class StageStartEndLogger : public scene::Component {
public:
    static constexpr const char* TryCounterPrefix = "log_try_counter_";
    static constexpr const char* ClearCounterPrefix = "log_clear_counter_";

    // The record behind one "stage_end", fields in their order.
    struct StageEnd {
        std::string_view startDate;  // empty when no start was logged in this run
        std::string_view endDate;
        std::string_view endType;
        float stageTs = 0.0f;
        float stageTime = 0.0f;
        bool skip = false;
        int tryCount = 0;
        int stage = 0;
        int tileDied = 0;
        int star = 0;
    };

    // Set in the scene.
    TSCounter* tsCounter = nullptr;

    void StartLogging();

    void HandleStartLevel(int lv);
    void HandleLevelClear(int lv, int star);
    void HandleLevelSkip(int lv);
    void HandleGameOver(int tileId, int lv);
    void HandleStartWithTurtle(int lv);
    void HandleRewarded();

private:
    static bool IsStage(int lv);
    WritableIntProperty& TryCounter(int lv);
    WritableIntProperty& ClearCounter(int lv);
    float Ts() const;
    // Sends "stage_end" for lv with the start of the last logged stage.
    void SendStageEnd(int lv, std::string_view endType, bool skip, int star, int tileDied);

    // Indexed by stage, created on first use; numbers outside the game's stages are not logged.
    std::vector<std::unique_ptr<WritableIntProperty>> _tryCounters;
    std::vector<std::unique_ptr<WritableIntProperty>> _clearCounters;
    float _startTs = 0.0f;
    PelagoStd::DateTimeBuffer _startDate{};
    bool _hasStartDate = false;
    bool _logging = false;
};

}  // namespace brindle
