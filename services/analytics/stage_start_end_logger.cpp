/*
 * Follows stages through static game events and reports their starts, ends and turtle use. A start
 * bumps the try counter and remembers its time and date; a clear, skip or game over goes through
 * SendStageEnd, which measures against that start. Clear counters decide between the first-time
 * and the repeat labels. StartLogging must come first, since it sizes the counter vectors that the
 * handlers index.
 */
#include "services/analytics/stage_start_end_logger.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "flow/level_flow/game_starter.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "player/player.h"
#include "progress/level_progress_manager.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/ts_counter.h"
#include "state/game_start_data_board.h"
#include "state/level.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

// Creates a level's counter at its first use, under the prefix followed by the level number, so
// level 12 ends in "12". `lv` indexes the vector unchecked: callers need logging started and
// IsStage(lv) true.
WritableIntProperty& Counter(std::vector<std::unique_ptr<WritableIntProperty>>& counters, const char* prefix,
                             int lv) {
    std::unique_ptr<WritableIntProperty>& counter = counters[static_cast<std::size_t>(lv)];
    if (!counter) counter = std::make_unique<WritableIntProperty>(prefix + std::to_string(lv), 0);
    return *counter;
}

}  // namespace

void StageStartEndLogger::StartLogging() {
    if (_logging) return;
    core::LogInfo("Start logging");
    _logging = true;
    // One more than LevelMax because levels are used directly as indexes, 0 and LevelMax included.
    // This happens before the subscriptions, so no handler meets an empty vector.
    _tryCounters.resize(Level::LevelMax + 1);
    _clearCounters.resize(Level::LevelMax + 1);
    GameStarter::OnStartLevel.Subscribe([this](int lv) { HandleStartLevel(lv); }).AddTo(Lifetime());
    LevelProgressManager::OnLevelClear.Subscribe([this](int lv, int star) { HandleLevelClear(lv, star); })
        .AddTo(Lifetime());
    GameStarter::OnSkipLevel.Subscribe([this](int lv) { HandleLevelSkip(lv); }).AddTo(Lifetime());
    // The signal carries just the tile, so the stage is taken from the current level at that
    // moment.
    Player::OnPlayerDead()
        .Subscribe([this](const int& tileId) { HandleGameOver(tileId, Level::Current().Value()); })
        .AddTo(Lifetime());
    GameStarter::OnStartLevelWithTurtle.Subscribe([this](int lv) { HandleStartWithTurtle(lv); })
        .AddTo(Lifetime());
    TurtleRewardedAdHandler::OnRewarded.Subscribe([this] { HandleRewarded(); }).AddTo(Lifetime());
}

bool StageStartEndLogger::IsStage(int lv) {
    return lv >= 0 && lv <= Level::LevelMax;
}

WritableIntProperty& StageStartEndLogger::TryCounter(int lv) {
    return Counter(_tryCounters, TryCounterPrefix, lv);
}

WritableIntProperty& StageStartEndLogger::ClearCounter(int lv) {
    return Counter(_clearCounters, ClearCounterPrefix, lv);
}

float StageStartEndLogger::Ts() const {
    return tsCounter ? tsCounter->Ts() : 0.0f;
}

void StageStartEndLogger::HandleStartLevel(int lv) {
    if (!_logging || GameStartDataBoard::IsReplay || !IsStage(lv)) return;
    WritableIntProperty& tries = TryCounter(lv);
    // Counted before the event is built, so "try" includes the attempt that is starting.
    CountUp(tries);
    // The start time and date stay in members until the next start overwrites them; SendStageEnd
    // reads them for later ends.
    _startTs = Ts();
    PelagoStd::FormatDateTime(PelagoStd::Now(), _startDate);
    _hasStartDate = true;
    const std::array parameters = {
        AnalyticsParameter::Int("stage", lv),
        AnalyticsParameter::Int("try", tries.Value()),
        AnalyticsParameter::String("start_type", ClearCounter(lv).Value() > 0 ? "retry" : "normal"),
    };
    IAnalyticsService::Current().LogEvent("stage_start", parameters);
}

void StageStartEndLogger::HandleLevelClear(int lv, int star) {
    if (!_logging || GameStartDataBoard::IsReplay || !IsStage(lv)) return;
    WritableIntProperty& clears = ClearCounter(lv);
    // Read before CountUp: afterwards the count would be above zero even for a first clear, and
    // "first_clear" could not be told from "clear". The end event must also go out before
    // HandleStartLevel below, which replaces the start time and date. Clearing stage 4 thus sends
    // stage_end for 4, then stage_start for 5.
    const int c = clears.Value();
    CountUp(clears);
    SendStageEnd(lv, c > 0 ? "clear" : "first_clear", false, std::clamp(star, 0, 3), 0);
    // Play runs on into the next stage without a start of its own; the last stage has none after it.
    if (lv < Level::LevelMax) HandleStartLevel(lv + 1);
}

// A skip counts as a clear, so a later start of the stage is a "retry". Unlike a clear, it works
// during a replay too and does not start the next stage from here.
void StageStartEndLogger::HandleLevelSkip(int lv) {
    if (!_logging || !IsStage(lv)) return;
    WritableIntProperty& clears = ClearCounter(lv);
    const int c = clears.Value();
    CountUp(clears);
    SendStageEnd(lv, c > 0 ? "clear" : "first_clear", true, 0, 0);
}

void StageStartEndLogger::HandleGameOver(int tileId, int lv) {
    if (!_logging || GameStartDataBoard::IsReplay || !IsStage(lv)) return;
    // Neither counter changes here: the next start raises the try count, and the stage remains
    // uncleared if it was before.
    SendStageEnd(lv, ClearCounter(lv).Value() > 0 ? "fail" : "first_fail", true, 0, tileId);
}

void StageStartEndLogger::HandleStartWithTurtle(int lv) {
    if (!_logging || !IsStage(lv)) return;
    const std::array parameters = {
        AnalyticsParameter::Int("stage", lv),
        AnalyticsParameter::String("turtle_type", ClearCounter(lv).Value() > 0 ? "retry" : "normal"),
    };
    IAnalyticsService::Current().LogEvent("turtle", parameters);
}

void StageStartEndLogger::HandleRewarded() {
    // No IsStage check is needed, as the level is only reported and does not index a counter.
    if (!_logging) return;
    const std::array parameters = {AnalyticsParameter::Int("stage", Level::Current().Value())};
    IAnalyticsService::Current().LogEvent("rewarded_turtle", parameters);
}

void StageStartEndLogger::SendStageEnd(int lv, std::string_view endType, bool skip, int star, int tileDied) {
    // The end date is a view into this local buffer and the start date one into the _startDate
    // member; both outlive the LogEvent call below.
    PelagoStd::DateTimeBuffer endDate;
    const float ts = Ts();
    StageEnd end;
    end.startDate =
        _hasStartDate ? std::string_view(_startDate, PelagoStd::DateTimeLength) : std::string_view();
    end.endDate = PelagoStd::FormatDateTime(PelagoStd::Now(), endDate);
    end.endType = endType;
    end.stageTs = ts;
    // Game time since the last recorded start: a start at 100 and an end at 130.5 give 30.5.
    // "stage_ts" carries the undiminished 130.5.
    end.stageTime = ts - _startTs;
    end.skip = skip;
    end.tryCount = TryCounter(lv).Value();
    end.stage = lv;
    end.tileDied = tileDied;
    end.star = star;
    const std::array parameters = {
        AnalyticsParameter::Int("stage", end.stage),
        AnalyticsParameter::String("start_date", end.startDate),
        AnalyticsParameter::String("end_date", end.endDate),
        AnalyticsParameter::String("end_type", end.endType),
        AnalyticsParameter::Double("stage_time", static_cast<double>(end.stageTime)),
        AnalyticsParameter::Double("stage_ts", static_cast<double>(end.stageTs)),
        AnalyticsParameter::Int("skip", end.skip ? 1 : 0),
        AnalyticsParameter::Int("star", end.star),
        AnalyticsParameter::Int("try", end.tryCount),
        AnalyticsParameter::Int("tile_died", end.tileDied),
    };
    IAnalyticsService::Current().LogEvent("stage_end", parameters);
}

}  // namespace brindle
