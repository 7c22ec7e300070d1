/*
 * Runs the analytics loggers for tests against a service that writes to a local file. SetUp clears
 * the state shared between tests and installs the service, Boot builds the logger components in a
 * scene and waits for logging to begin, and Lines() or Events() reads back what was written.
 * Stored values a test wants the loggers to find have to be set between SetUp and Boot. TearDown
 * takes the scene down before the service.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "services/analytics/analytics_initializer.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/event_logger.h"
#include "services/analytics/pelago_std.h"
#include "services/analytics/secret_gem_logger.h"
#include "services/analytics/session_counter.h"
#include "services/analytics/stage_start_end_logger.h"
#include "services/analytics/ts_counter.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/support/temp_directory.h"

namespace brindle::analytics_testing {

// The analytics objects as the persistent scene holds them, on a fresh data directory with the local
// service writing events.jsonl there, a wall clock that stands still unless moved, and the game's
// main loop at fixed 1/60 s frames.
class AnalyticsFixture : public ::testing::Test {
protected:
    static constexpr PelagoStd::DateTime Start =
        std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{14};

    void SetUp() override {
        // The directory comes first, so the reopened store belongs to this test and holds no
        // counters of an earlier one.
        platform::SetDataDirectory(_dataDirectory);
        prefs::ReopenStore();
        Level::Reset();
        GameState::Reset();
        SessionCounter::Reset();
        AnalyticsInitializer::Reset();
        PelagoStd::SetNow([] { return Start; });
        auto service = std::make_unique<LocalAnalytics>(_dataDirectory / "analytics");
        // Ownership moves into Install; local stays behind as a plain pointer for Drain and
        // EventsPath.
        local = service.get();
        IAnalyticsService::Install(std::move(service));
    }

    void TearDown() override {
        // Null in a test that did not call Boot. The frames after it let the unload finish while
        // the service is still installed.
        if (_scene) scene::SceneManager::Main().Unload(*_scene);
        Frames(2);
        IAnalyticsService::Install(nullptr);
        PelagoStd::SetNow({});
        AnalyticsInitializer::Reset();
        SessionCounter::Reset();
    }

    static void Frames(int n) { core::FixedStepDriver(core::MainLoop()).Run(n); }

    // Builds the loggers; with `ready` also waits until analytics has answered and logging started.
    void Boot(bool ready = true) {
        scene::SceneManager::Main().LoadAdditive("Analytics", [this](scene::Scene& s) {
            scene::GameObject& object = s.CreateObject("Analytics");
            object.AddComponent<AnalyticsInitializer>();
            ts = &object.AddComponent<TSCounter>();
            session = &object.AddComponent<SessionCounter>();
            session->tsCounter = ts;
            stages = &object.AddComponent<StageStartEndLogger>();
            stages->tsCounter = ts;
            gems = &object.AddComponent<SecretGemLogger>();
            gems->revealedGemNames = gemNames.AsObservable();
            logger = &object.AddComponent<EventLogger>();
            logger->sessionCounter = session;
            logger->stageStartEndLogger = stages;
            logger->secretGemLogger = gems;
            logger->applicationVersion = version;
        });
        // The scene is looked up after a frame, once the load has gone through.
        Frames(1);
        _scene = scene::SceneManager::Main().FindScene("Analytics");
        if (ready) WaitUntilLogging();
    }

    void WaitUntilLogging() {
        // The answer arrives outside the frames, so each round sleeps 2 ms and then runs one
        // frame, 500 rounds at most.
        for (int i = 0; i < 500 && !logger->IsLogging(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        // A failed ASSERT leaves this function only; the test itself goes on.
        ASSERT_TRUE(logger->IsLogging());
    }

    // Every line written so far, parsed.
    std::vector<nlohmann::json> Lines() {
        // Lets queued lines reach the file before it is read.
        local->Drain();
        std::vector<nlohmann::json> lines;
        std::ifstream in(local->EventsPath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // The events only (no user property), from the `from`th line on.
    std::vector<nlohmann::json> Events(std::size_t from = 0) {
        std::vector<nlohmann::json> events;
        std::vector<nlohmann::json> lines = Lines();
        // from counts lines of the file, not events, so it matches a Lines().size() taken earlier.
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].contains("event")) events.push_back(lines[i]);
        return events;
    }

    std::filesystem::path DataDirectory() const { return _dataDirectory.Path(); }

    std::string version = "1.2.3";
    // Points at the installed service without owning it, so a test that installs another one must
    // set it again.
    LocalAnalytics* local = nullptr;
    TSCounter* ts = nullptr;
    SessionCounter* session = nullptr;
    StageStartEndLogger* stages = nullptr;
    SecretGemLogger* gems = nullptr;
    EventLogger* logger = nullptr;
    // Takes the place of the source of gem names; a test pushes a name with OnNext.
    rx::Subject<std::string> gemNames;

private:
    test_support::TempDirectory _dataDirectory{"analytics"};
    scene::Scene* _scene = nullptr;
};

}  // namespace brindle::analytics_testing
