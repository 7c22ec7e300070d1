/*
 * Raises the game's own signals by hand and compares the lines that reach the local service's
 * file. A test may first store counters or a version, then Boot builds the loggers, then starts,
 * clears, skips, falls or focus changes are raised, and Lines() or Events() reads the result back.
 * Counts kept in the preference store carry from one signal to the next, so the order of calls
 * decides values such as try and end_type. The wall clock stands still unless a test advances it,
 * while game time moves with the frames that are run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/application_events.h"
#include "engine/core/log.h"
#include "flow/level_flow/game_starter.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "player/player.h"
#include "progress/level_progress_manager.h"
#include "state/level.h"
#include "tests/services/analytics/analytics_fixture.h"
#include "tests/support/allocation_counter.h"
#include "track/tile.h"

namespace brindle {
namespace {

using analytics_testing::AnalyticsFixture;
using nlohmann::json;

class AnalyticsEventsTest : public AnalyticsFixture {
protected:
    // Ends a stage by a death on the given tile: Fall(3, 3017) comes out as a stage_end of stage 3
    // with tile_died 3017. The step has to come before the death, since it is what ties the player
    // to the tile.
    void Fall(int stage, int tileId) {
        Level::SetCurrentLevel(stage);
        Tile tile;
        tile.Id = tileId;
        Player player;
        player.StepOnTile(&tile);
        player.Die();
    }
};

TEST_F(AnalyticsEventsTest, LinesCarryTheTimeTheNameAndParametersInOrder) {
    Boot();
    GameStarter::OnStartLevel.Invoke(3);
    Fall(3, 3017);
    std::vector<json> lines;
    {
        local->Drain();
        std::ifstream in(local->EventsPath());
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    // dump() sorts the keys and packs the text, so this compares content but not the order in the
    // file.
    EXPECT_EQ(lines[0].dump(),
              R"({"time":"2024-03-05T14:00:00","user_property":"first_version","value":"1.2.3"})");
    // Order matters to the readers of the file: check it on the raw text.
    std::ifstream raw(local->EventsPath());
    std::string first, start, end;
    std::getline(raw, first);
    std::getline(raw, start);
    std::getline(raw, end);
    EXPECT_EQ(
        start,
        R"({"time": "2024-03-05T14:00:00", "event": "stage_start", "params": {"stage": 3, "try": 1, "start_type": "normal"}})");
    EXPECT_EQ(
        end.substr(0, end.find("\"stage_time\"")),
        R"({"time": "2024-03-05T14:00:00", "event": "stage_end", "params": {"stage": 3, "start_date": "2024-03-05T14:00:00", "end_date": "2024-03-05T14:00:00", "end_type": "first_fail", )");
    EXPECT_NE(end.find(R"("skip": 1, "star": 0, "try": 1, "tile_died": 3017}})"), std::string::npos) << end;
}

// One player's stages, event by event: (event, stage, the parameters that matter).
TEST_F(AnalyticsEventsTest, StartsEndsAndItemsOfARun) {
    Boot();
    // Boot has already written the first_version line; counting from here leaves it out.
    const std::size_t before = Lines().size();

    GameStarter::OnStartLevel.Invoke(3);
    Frames(60);  // a second of game time on the stage
    Fall(3, 3017);
    GameStarter::OnStartLevel.Invoke(3);
    // A clear brings two events: the stage_end, then a stage_start of the next stage. That is
    // where the starts of stage 4 come from, with try 1 here and try 2 after the second clear.
    LevelProgressManager::OnLevelClear.Invoke(3, 2);
    // Stage 3 has been cleared by now, so this third try is reported as a retry.
    GameStarter::OnStartLevel.Invoke(3);
    // Four stars come out as 3 in the event.
    LevelProgressManager::OnLevelClear.Invoke(3, 4);
    // Stage 7 was not started, so its end carries try 0, and a skip brings no start of stage 8.
    GameStarter::OnSkipLevel.Invoke(7);
    GameStarter::OnStartLevel.Invoke(5);
    GameStarter::OnStartLevelWithTurtle.Invoke(5);
    // The next two signals carry no stage of their own, yet both events must say 5.
    Level::SetCurrentLevel(5);
    TurtleRewardedAdHandler::OnRewarded.Invoke();
    gemNames.OnNext("golden_oracle");

    struct Expected {
        const char* event;
        int stage;
        json params;  // a subset
    };
    const std::vector<Expected> expected = {
        {"stage_start", 3, {{"try", 1}, {"start_type", "normal"}}},
        {"stage_end",
         3,
         {{"end_type", "first_fail"}, {"skip", 1}, {"star", 0}, {"try", 1}, {"tile_died", 3017}}},
        {"stage_start", 3, {{"try", 2}, {"start_type", "normal"}}},
        {"stage_end",
         3,
         {{"end_type", "first_clear"}, {"skip", 0}, {"star", 2}, {"try", 2}, {"tile_died", 0}}},
        {"stage_start", 4, {{"try", 1}, {"start_type", "normal"}}},
        {"stage_start", 3, {{"try", 3}, {"start_type", "retry"}}},
        {"stage_end", 3, {{"end_type", "clear"}, {"skip", 0}, {"star", 3}, {"try", 3}}},
        {"stage_start", 4, {{"try", 2}, {"start_type", "normal"}}},
        {"stage_end", 7, {{"end_type", "first_clear"}, {"skip", 1}, {"star", 0}, {"try", 0}}},
        {"stage_start", 5, {{"try", 1}, {"start_type", "normal"}}},
        {"turtle", 5, {{"turtle_type", "normal"}}},
        {"rewarded_turtle", 5, json::object()},
        {"secret_gem", 5, {{"gem_name", "golden_oracle"}}},
    };
    const std::vector<json> events = Events(before);
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i) + ": " + events[i].dump());
        EXPECT_EQ(events[i]["event"], expected[i].event);
        EXPECT_EQ(events[i]["params"]["stage"], expected[i].stage);
        for (const auto& [key, value] : expected[i].params.items())
            EXPECT_EQ(events[i]["params"][key], value) << key;
    }
    // The fall came a second of game time after its start.
    EXPECT_NEAR(events[1]["params"]["stage_time"].get<double>(), 1.0, 1e-4);
    // stage_ts is the game time counted in total, stage_time the part since the stage began.
    // Frames run during Boot make the first the larger.
    EXPECT_GT(events[1]["params"]["stage_ts"].get<double>(), events[1]["params"]["stage_time"].get<double>());
    // Three starts, two clears and one skip, which counts as a clear. The default of -1 tells a
    // key that is absent from a count of zero.
    EXPECT_EQ(prefs::Store().GetInt("log_try_counter_3", -1), 3);
    EXPECT_EQ(prefs::Store().GetInt("log_clear_counter_3", -1), 2);
    EXPECT_EQ(prefs::Store().GetInt("log_clear_counter_7", -1), 1);
}

// A stored counter already at INT_MAX (any int can be in a stored file) stays there: the events carry
// INT_MAX, never a wrapped negative count.
TEST_F(AnalyticsEventsTest, StoredCountersAtTheirLimitStayThere) {
    constexpr int Max = std::numeric_limits<int>::max();
    prefs::Store().SetInt("log_try_counter_3", Max);
    prefs::Store().SetInt("log_clear_counter_3", Max);
    prefs::Store().SetInt("log_clear_counter_7", Max);
    prefs::Store().SetInt("session_counter", Max);
    Boot();
    const std::size_t before = Lines().size();
    // The clear counters are at their limit and not zero, so both ends are reported as clear, not
    // first_clear.
    GameStarter::OnStartLevel.Invoke(3);
    LevelProgressManager::OnLevelClear.Invoke(3, 3);
    GameStarter::OnSkipLevel.Invoke(7);
    // A session event carries the count from before it is raised. The first return would thus show
    // the limit even if the count wrapped afterwards; the second return would show the wrapped
    // number.
    for (int away = 0; away < 2; ++away) {
        core::ApplicationEvents::OnFocus.Invoke(false);
        PelagoStd::Advance(std::chrono::minutes(5));
        core::ApplicationEvents::OnFocus.Invoke(true);
    }

    struct Expected {
        const char* event;
        const char* param;
        json value;
    };
    const Expected expected[] = {
        {"stage_start", "try", Max},        {"stage_end", "try", Max},  // stage 3, cleared
        {"stage_end", "end_type", "clear"},                             // stage 7, skipped
        {"session", "session", Max},        {"session", "session", Max},
    };
    const std::vector<json> events = Events(before);
    std::vector<json> picked;  // the stage start of stage 4 that the clear brings is left out
    // Session events have no stage; the default of -1 keeps them in the list.
    for (const json& e : events)
        if (e["params"].value("stage", -1) != 4) picked.push_back(e);
    ASSERT_EQ(picked.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(picked[i].dump());
        EXPECT_EQ(picked[i]["event"], expected[i].event);
        EXPECT_EQ(picked[i]["params"][expected[i].param], expected[i].value);
    }
    for (const char* key :
         {"log_try_counter_3", "log_clear_counter_3", "log_clear_counter_7", "session_counter"})
        EXPECT_EQ(prefs::Store().GetInt(key), Max) << key;
}

// Logging became ready in the middle of a stage: its end has no start to refer to.
TEST_F(AnalyticsEventsTest, AnEndBeforeAnyStartHasAnEmptyStartDateAndStartTimeZero) {
    Frames(30);
    Boot();
    Frames(30);
    LevelProgressManager::OnLevelClear.Invoke(2, 1);
    const std::vector<json> events = Events();
    ASSERT_GE(events.size(), 1u);
    const json& end = events[0]["params"];
    EXPECT_EQ(end["start_date"], "");
    EXPECT_EQ(end["try"], 0);
    // With a start time of zero, the time on the stage equals the whole counted time.
    EXPECT_DOUBLE_EQ(end["stage_time"].get<double>(), end["stage_ts"].get<double>());
}

TEST_F(AnalyticsEventsTest, TheLastStagesClearStartsNoStageAfterIt) {
    Boot();
    // A clear of stage 3 would give an end and a start of stage 4. At LevelMax the end stands
    // alone.
    LevelProgressManager::OnLevelClear.Invoke(Level::LevelMax, 3);
    const std::vector<json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "stage_end");
}

TEST_F(AnalyticsEventsTest, AServiceThatNeverBecomesReadyCountsAndSendsNothing) {
    // A file where the analytics folder should be: the dependency check cannot make it.
    std::ofstream(DataDirectory() / "blocked") << "x";
    // Replaces the service from SetUp, so local has to be pointed at the new one before Lines()
    // uses it.
    auto service = std::make_unique<LocalAnalytics>(DataDirectory() / "blocked" / "analytics");
    local = service.get();
    IAnalyticsService::Install(std::move(service));
    std::vector<std::string> errors;
    // The sink writes into the local vector, so it is taken off again before the assertions, which
    // may return early.
    core::SetLogSink([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) errors.emplace_back(line);
    });
    // Waiting for logging would fail here, as it does not start; the loop below waits for the
    // error instead, at most 100 rounds of 2 ms.
    Boot(false);
    for (int i = 0; i < 100 && errors.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    GameStarter::OnStartLevel.Invoke(3);
    LevelProgressManager::OnLevelClear.Invoke(3, 1);
    Frames(2);
    core::SetLogSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UnavailableOther"), std::string::npos) << errors[0];
    EXPECT_FALSE(AnalyticsInitializer::IsAnalyticsInitialized());
    EXPECT_FALSE(logger->IsLogging());
    EXPECT_EQ(prefs::Store().GetInt("log_try_counter_3", -1), -1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsEventsTest, FirstVersionKeepsTheVersionOfTheFirstLaunch) {
    prefs::Store().SetString("first_version", "0.9.0");
    Boot();
    const std::vector<json> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["value"], "0.9.0");
    EXPECT_EQ(prefs::Store().GetInt("first_version_sent"), 1);
}

// The user property goes out once per install: a later start sends none.
TEST_F(AnalyticsEventsTest, FirstVersionIsSentOncePerInstall) {
    prefs::Store().SetString("first_version", "0.9.0");
    prefs::Store().SetInt("first_version_sent", 1);
    Boot();
    GameStarter::OnStartLevel.Invoke(3);
    // Lines() and not Events(), which would leave out an unwanted user property.
    const std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "stage_start");
}

// Away for a while, then back: which reports of the return, and how many sessions they count.
TEST_F(AnalyticsEventsTest, ASessionIsCountedOnceAfterThreeMinutesAway) {
    struct Case {
        int awaySeconds;
        bool focus;
        bool resume;
        int sessions;
    };
    // The limit is inclusive: 179 s counts nothing, 180 s counts one. Focus or resume alone is
    // enough, and both together still count once.
    const Case cases[] = {
        {120, true, true, 0},  {179, true, false, 0}, {180, true, false, 1},
        {180, false, true, 1}, {180, true, true, 1},  {3600, true, true, 1},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE("away " + std::to_string(c.awaySeconds) + " s");
        const std::size_t before = Lines().size();
        // Read before the return, because the event carries this number and the count goes up by
        // one afterwards.
        const int number = SessionCounter::Session();
        Frames(30);
        core::ApplicationEvents::OnPause.Invoke(true);
        core::ApplicationEvents::OnFocus.Invoke(false);
        PelagoStd::Advance(std::chrono::seconds(c.awaySeconds));
        if (c.focus) core::ApplicationEvents::OnFocus.Invoke(true);
        if (c.resume) core::ApplicationEvents::OnPause.Invoke(false);
        const std::vector<json> events = Events(before);
        ASSERT_EQ(static_cast<int>(events.size()), c.sessions);
        EXPECT_EQ(SessionCounter::Session(), number + c.sessions);
        if (c.sessions == 0) continue;
        EXPECT_EQ(events[0]["event"], "session");
        EXPECT_EQ(events[0]["params"]["session"], number);
        EXPECT_GT(events[0]["params"]["session_ts"].get<double>(), 0.0);
    }
    // The very first launch counted none: the stored last-active time was the launch itself.
    EXPECT_EQ(SessionCounter::Session(), 1 + 4);
}

TEST_F(AnalyticsEventsTest, GameTimeFollowsTheTimeScaleAndIsStoredWhenTheFocusGoes) {
    prefs::Store().SetFloat("ts_counter", 10.0f);
    Boot();
    const float start = ts->Ts();
    EXPECT_GE(start, 10.0f);
    core::MainLoop().GetClock().SetTimeScale(0.5f);
    // 120 frames of 1/60 s are 2 s, and at half speed they add 1 s of game time.
    Frames(120);
    core::MainLoop().GetClock().SetTimeScale(1.0f);
    EXPECT_NEAR(ts->Ts() - start, 1.0f, 1e-3f);
    // The store still holds the old 10 although the counter has moved on by a second; losing the
    // focus is what writes it.
    EXPECT_FLOAT_EQ(prefs::Store().GetFloat("ts_counter", 0.0f), 10.0f);
    core::ApplicationEvents::OnFocus.Invoke(false);
    EXPECT_FLOAT_EQ(prefs::Store().GetFloat("ts_counter", 0.0f), ts->Ts());
}

}  // namespace
}  // namespace brindle

namespace brindle {
namespace {

// Stage events come in steady play (every stage passed): once a stage's counters exist, reporting
// allocates nothing on the main thread, and neither do the frames in between.
TEST_F(AnalyticsEventsTest, ReportingAStageAndTheFramesBetweenAllocateNothing) {
    Boot();
    GameStarter::OnStartLevel.Invoke(3);
    LevelProgressManager::OnLevelClear.Invoke(3, 2);
    LevelProgressManager::OnLevelClear.Invoke(4, 1);
    LevelProgressManager::OnLevelClear.Invoke(3, 2);  // stages 3 to 5 have their counters now
    Level::SetCurrentLevel(5);
    Tile tile;
    tile.Id = 5003;
    Player player;
    player.StepOnTile(&tile);
    Frames(2);
    // Tile, player and counters exist by now, so the count covers just the reporting: a clear of
    // stage 4 with the start of stage 5, a second of frames, and a fall on stage 5.
    test_support::CountAllocations counter;
    LevelProgressManager::OnLevelClear.Invoke(4, 3);
    Frames(60);
    player.Die();
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

}  // namespace
}  // namespace brindle
