/*
 * Runs the platform side of the game without a desktop or network: push topics, the rating prompt,
 * sign-in, leaderboards, the deployment configuration and links. The fixture gives each test a
 * temporary data directory, an empty preference store, a clock that stands still and an analytics
 * service that answers on request. Tests build small scenes, step the main loop by frames and then
 * read the preferences, the static services or the captured log. Those services keep their state
 * between tests, so SetUp and TearDown both reset them, and tests that go through a table call the
 * pair again for each case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "progress/level_progress_manager.h"
#include "services/analytics/analytics_initializer.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/pelago_std.h"
#include "services/platform/deployment_config.h"
#include "services/platform/game_services.h"
#include "services/platform/game_services_manager.h"
#include "services/platform/link_opener.h"
#include "services/platform/local_leaderboards.h"
#include "services/platform/push_messaging.h"
#include "services/platform/push_service.h"
#include "services/platform/rating_window.h"
#include "state/level.h"
#include "tests/support/temp_directory.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

// A service whose dependency check answers when the test says so.
class HeldAnalytics final : public IAnalyticsService {
public:
    // Keeps the callback instead of calling it, so the time before the answer can be tested as
    // well.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus, std::string)> answer) override {
        *_answer = std::move(answer);
    }
    void LogEvent(std::string_view, AnalyticsParameters) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}

    // Shared because Install takes the service away from the fixture, which keeps a second pointer
    // to the same slot and can still call what lands in it.
    std::shared_ptr<std::function<void(DependencyStatus, std::string)>> _answer =
        std::make_shared<std::function<void(DependencyStatus, std::string)>>();
};

// Base for all tests here. SetUp and TearDown may run several times within one test, so each has
// to work straight after the other.
class PlatformServicesTest : public ::testing::Test {
protected:
    // Midnight on 10 January 2025. The clock moves only when a test calls Advance, so stored times
    // can be compared as exact strings.
    static constexpr PelagoStd::DateTime Start = std::chrono::sys_days{std::chrono::year{2025} / 1 / 10};

    void SetUp() override {
        // The directory is set before the store is reopened, so that preferences land in the
        // temporary folder.
        platform::SetDataDirectory(_data.Path());
        prefs::ReopenStore();
        // A case of a table runs SetUp again: each starts from nothing stored.
        prefs::Store().DeleteAll();
        std::error_code ignored;
        std::filesystem::remove(_data.Path() / LocalLeaderboards::FileName, ignored);
        // Level keeps its value in memory, so it is reset after the store is emptied; the other
        // way round it could take up an old number.
        Level::Reset();
        LevelProgressManager::ResetInMemoryState();
        AnalyticsInitializer::Reset();
        // No waiting, so one frame after the answer is enough for AnalyticsReady.
        AnalyticsInitializer::SetFirstFrameWait(std::chrono::milliseconds(0));
        PushMessaging::Reset();
        PushService::Reset();
        GameServices::Reset();
        // The sign-in test takes its samples on either side of this 0.4 s.
        GameServices::SetSignInSeconds(0.4);
        LinkOpener::Reset();
        DeploymentConfig::Reload();
        PelagoStd::SetNow([] { return Start; });
        auto service = std::make_unique<HeldAnalytics>();
        // Copied before the move: afterwards the local pointer is empty and the service belongs to
        // its new owner.
        _answer = service->_answer;
        IAnalyticsService::Install(std::move(service));
    }

    // Scenes are unloaded and given two frames before the service is taken away and the statics
    // are reset, so components go while what they use is still there.
    void TearDown() override {
        core::SetLogSink({});
        for (scene::Scene* s : _scenes) scene::SceneManager::Main().Unload(*s);
        // Needed because a test may call TearDown itself and the framework calls it again at the
        // end: the second run must not unload the same scenes.
        _scenes.clear();
        Frames(2);
        IAnalyticsService::Install(nullptr);
        PelagoStd::SetNow({});
        AnalyticsInitializer::Reset();
        PushMessaging::Reset();
        PushService::Reset();
        GameServices::Reset();
        LinkOpener::Reset();
    }

    static void Frames(int n) { core::FixedStepDriver(core::MainLoop()).Run(n); }
    // 60 frames make a second. Adding 0.5 rounds to the nearest frame, so a product a hair under a
    // whole number does not lose one: 0.4 s gives 24.5 and so 24 frames.
    static void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Loads a scene with one root object, runs a frame so that the load can take effect, and
    // returns the root. The scene is looked up by name and stays loaded until TearDown, so scenes
    // alive together need different names.
    scene::GameObject& Build(const std::string& name, const std::function<void(scene::GameObject&)>& fill) {
        scene::SceneManager::Main().LoadAdditive(name, [name, fill](scene::Scene& s) {
            scene::GameObject& object = s.CreateObject(name);
            fill(object);
        });
        Frames(1);
        scene::Scene* s = scene::SceneManager::Main().FindScene(name);
        _scenes.push_back(s);
        return *s->RootObjects().front();
    }

    // The dependency check answers, and the answer is taken on the next frame.
    void AnalyticsReady() {
        // Filled only once a component has asked for the dependency check, so the scene has to
        // hold an AnalyticsInitializer; calling an empty function would throw.
        ASSERT_TRUE(*_answer);
        (*_answer)(IAnalyticsService::DependencyStatus::Available, {});
        Frames(1);
        ASSERT_TRUE(AnalyticsInitializer::IsAnalyticsInitialized());
    }

    static bool Subscribed() { return PushService::Current().IsSubscribed(PushMessaging::Topic); }

    // Collects from now on: _lines gets each log line, _errors those of a level other than Info,
    // so warnings count there too. The sink stays until it is cleared or TearDown runs.
    std::vector<std::string> CaptureInfo() {
        core::SetLogSink([this](core::LogLevel level, std::string_view line) {
            if (level != core::LogLevel::Info) _errors.emplace_back(line);
            _lines.emplace_back(line);
        });
        return {};
    }

    std::vector<std::string> _lines;
    std::vector<std::string> _errors;

private:
    test_support::TempDirectory _data{"platform"};
    std::shared_ptr<std::function<void(IAnalyticsService::DependencyStatus, std::string)>> _answer;
    std::vector<scene::Scene*> _scenes;
};

// ---- push ----

TEST_F(PlatformServicesTest, PushOffIsStoredAndTheTopicLeftAtOnceOrAtRegistration) {
    for (const bool readyFirst : {true, false}) {
        SCOPED_TRACE(readyFirst ? "switched off after registration" : "switched off before it");
        // The framework has already run SetUp once; this pair gives the second round a state free
        // of the first one's subscription and stored setting.
        TearDown();
        SetUp();
        Build(readyFirst ? "PushA" : "PushB", [](scene::GameObject& o) {
            o.AddComponent<AnalyticsInitializer>();
            o.AddComponent<PushMessaging>();
        });
        EXPECT_FALSE(Subscribed()) << "subscribed before the service started";
        if (readyFirst) {
            AnalyticsReady();
            EXPECT_TRUE(Subscribed());
        }
        PushMessaging::SetPushNotification(false);
        // With -1 as the default, a setting that was not stored cannot pass for a stored 0.
        EXPECT_EQ(prefs::Store().GetInt(PushMessaging::Key, -1), 0);
        EXPECT_FALSE(Subscribed());
        if (!readyFirst) {
            AnalyticsReady();
            EXPECT_FALSE(Subscribed()) << "registration subscribed against the setting";
        }
        // By now the service is ready in both rounds, so switching on subscribes at once, with no
        // frame in between.
        PushMessaging::SetPushNotification(true);
        EXPECT_TRUE(Subscribed());
    }
}

// ---- rating prompt ----

class RatingTest : public PlatformServicesTest {
protected:
    // One run of the game: a window and its opener, as the game-over scene holds them.
    void NewRun(const std::string& name) {
        // Each run is a further scene, and the three pointers move to its objects. Earlier runs
        // stay loaded until TearDown, but the tests no longer reach them.
        scene::GameObject& root = Build(name, [this](scene::GameObject& o) {
            o.AddComponent<canvas::RectTransform>();
            group = &o.AddComponent<pelago::ui::UIElementGroup>();
            window = &o.AddComponent<RatingWindow>();
            window->uiElementGroup = group;
            // Stars go in by index, 0 to 4; the rating is the index plus one.
            for (int i = 0; i < 5; ++i) {
                scene::GameObject& star = o.AddChild("RatingStar:" + std::to_string(i));
                star.AddComponent<canvas::RectTransform>();
                window->stars.push_back(&star.AddComponent<canvas::Button>());
            }
            window->submitButton = &o.AddChild("Submit").AddComponent<canvas::Button>();
            window->notNowButton = &o.AddChild("NotNow").AddComponent<canvas::Button>();
            opener = &o.AddComponent<RatingWindowOpener>();
            opener->ratingWindow = window;
        });
        (void)root;
        Frames(1);
    }
    // The frame after the change gives the opener its turn to notice the new level.
    void Reach(int level) {
        Level::UpdateNextLevel(level);
        Frames(1);
    }
    // Opens the window only if a prompt is waiting, then runs 24 frames so that the group can
    // finish turning on.
    void GameOver() {
        opener->OpenIfBuffered();
        Seconds(0.4);
    }

    // The scene owns these objects, so the pointers hold until TearDown unloads it.
    pelago::ui::UIElementGroup* group = nullptr;
    RatingWindow* window = nullptr;
    RatingWindowOpener* opener = nullptr;
};

TEST_F(RatingTest, DueAtSixteenShownAtTheNextGameOverAndQuietForFourteenDaysAfterNotNow) {
    NewRun("Run1");
    EXPECT_FALSE(opener->IsBuffered());
    Reach(16);
    EXPECT_TRUE(opener->IsBuffered());
    EXPECT_FALSE(group->IsOn()) << "shown before the game over";
    GameOver();
    EXPECT_TRUE(group->IsOn());
    EXPECT_FALSE(opener->IsBuffered());
    // The time comes from the test's clock. The 14 days are counted from this stamp, written when
    // the window is shown.
    EXPECT_EQ(prefs::Store().GetString(RatingWindowOpener::LastPopupTimeKey, ""), "2025-01-10T00:00:00");
    window->NotNow();
    Seconds(0.4);
    EXPECT_FALSE(group->IsOn());
    // A further milestone on the same day: without the quiet period it would buffer a second
    // prompt.
    Reach(50);
    EXPECT_FALSE(opener->IsBuffered()) << "prompted again within 14 days";

    // Later runs: the current milestone counts at once, but only once 14 days have passed.
    PelagoStd::Advance(std::chrono::days(10));
    // 20 January is 10 days after the stamp, too early. Five more days make 15, and Run3 is due
    // from the start, with no new level reached, because the level still stands at 50.
    NewRun("Run2");
    EXPECT_FALSE(opener->IsBuffered());
    PelagoStd::Advance(std::chrono::days(5));
    NewRun("Run3");
    EXPECT_TRUE(opener->IsBuffered());
}

TEST_F(RatingTest, SubmitOpensTheStoreOnlyFromThreeStarsAndEndsThePromptForGood) {
    struct Case {
        int starIndex;  // -1: no star chosen, nothing submitted
        bool storeOpened;
    };
    // The border lies between index 1 and index 2: two stars end the prompt without the store,
    // three open it. The -1 round checks that Submit does nothing before a choice.
    for (const Case c : {Case{-1, false}, Case{1, false}, Case{2, true}, Case{4, true}}) {
        SCOPED_TRACE("star index " + std::to_string(c.starIndex));
        TearDown();
        SetUp();
        // Stored first and then reset, so that Level reads 50 anew. The run therefore starts on a
        // milestone, and the prompt is buffered without a call to Reach.
        prefs::Store().SetInt(Level::NextLevelKey, 50);  // already at 50 when the game starts
        Level::Reset();
        // The offset keeps the names in order from Run1 for -1 to Run6 for index 4.
        NewRun("Run" + std::to_string(c.starIndex + 2));
        ASSERT_TRUE(opener->IsBuffered());
        GameOver();
        if (c.starIndex >= 0) window->SelectStar(c.starIndex);
        EXPECT_EQ(window->Rating().Value(), c.starIndex + 1);
        // Nothing to submit before a star is chosen: the prompt stays, its button takes no press.
        EXPECT_EQ(window->submitButton->interactable, c.starIndex >= 0);
        window->Submit();
        Seconds(0.4);
        if (c.starIndex < 0) {
            EXPECT_TRUE(group->IsOn());
            EXPECT_NE(prefs::Store().GetInt(RatingWindowOpener::HaveSubmittedKey, 0), 1);
            continue;
        }
        EXPECT_FALSE(group->IsOn());
        // SetUp reset the opener for this round, so the last link can only come from this Submit.
        EXPECT_EQ(LinkOpener::LastLink(), c.storeOpened ? DeploymentConfig::Current().storePage : "");
        EXPECT_EQ(prefs::Store().GetInt(RatingWindowOpener::HaveSubmittedKey, -1), 1);
        // 100 days is far beyond the quiet period and 120 is a higher level, so only the stored
        // submission can still hold the prompt back. That goes for two stars as well.
        PelagoStd::Advance(std::chrono::days(100));
        NewRun("Later" + std::to_string(c.starIndex + 2));
        Reach(120);
        EXPECT_FALSE(opener->IsBuffered());
    }
}

// ---- game services ----

// The services' group shows while signed in, the sign-in control's group while signed out.
TEST_F(PlatformServicesTest, SignInAnswersLaterOnTheMainThreadAndSignOutHidesTheServices) {
    GameServicesManager* manager = nullptr;
    pelago::ui::UIElementGroup* group = nullptr;
    pelago::ui::UIElementGroup* signIn = nullptr;
    Build("Services", [&](scene::GameObject& o) {
        o.AddComponent<canvas::RectTransform>();
        manager = &o.AddComponent<GameServicesManager>();
        group = &o.AddComponent<pelago::ui::UIElementGroup>();
        signIn = &o.AddChild("SignIn").AddComponent<pelago::ui::UIElementGroup>();
        signIn->turnedOnOnStart = true;
        auto& ui = o.AddComponent<GameServicesUI>();
        ui.uiElementGroup = group;
        ui.signedOutGroup = signIn;
        ui.gameServicesManager = manager;
    });
    // Full after the single frame Build runs: a group that is on at the start does not animate in.
    EXPECT_FLOAT_EQ(signIn->Progress(), 1.0f);
    std::vector<bool> answers;
    int signedOut = 0;
    rx::Subscription a = manager->OnSigningInDone().Subscribe([&](const bool& ok) { answers.push_back(ok); });
    rx::Subscription b = manager->OnSigningOut().Subscribe([&](const rx::Unit&) { ++signedOut; });
    manager->SignIn();
    // 0.3 s is short of the 0.4 s sign-in and 0.5 s is past it. One answer must come in between,
    // and the groups get a further 0.8 s to change places.
    Seconds(0.3);
    EXPECT_TRUE(answers.empty()) << "a sign-in takes a moment";
    Seconds(0.2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(GameServices::Current().IsAuthenticated());
    Seconds(0.8);
    EXPECT_FLOAT_EQ(group->Progress(), 1.0f);
    EXPECT_FLOAT_EQ(signIn->Progress(), 0.0f);
    manager->SignIn();  // already signed in: at once
    // No frame has run since the call, so this second answer came from within SignIn itself.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    manager->SignOut();
    // The services' group has to be gone by 0.6 s; the sign-in group is checked 0.2 s later, when
    // it must be fully back.
    Seconds(0.6);
    EXPECT_EQ(signedOut, 1);
    EXPECT_FALSE(GameServices::Current().IsAuthenticated());
    EXPECT_FLOAT_EQ(group->Progress(), 0.0f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(signIn->Progress(), 1.0f);
}

TEST_F(PlatformServicesTest, ShowLeaderBoardReportsTheThreeScoresEvenSignedOut) {
    GameServicesManager* manager = nullptr;
    Build("Services", [&](scene::GameObject& o) { manager = &o.AddComponent<GameServicesManager>(); });
    // The level has to be in the store before Level::Reset, which makes Level read it again.
    prefs::Store().SetInt(Level::NextLevelKey, 37);
    Level::Reset();
    CaptureInfo();
    manager->ShowLeaderBoard();
    core::SetLogSink({});
    const DeploymentConfig& config = DeploymentConfig::Current();
    LocalLeaderboards& boards = GameServices::Current().Leaderboards();
    EXPECT_EQ(boards.Best(config.stageReachedLeaderboard), 37);
    // Zero here means that a zero was reported: a board without reports gives no value at all, as
    // the next test shows.
    EXPECT_EQ(boards.Best(config.starsCollectedLeaderboard), 0);
    EXPECT_EQ(boards.Best(config.crownsCollectedLeaderboard), 0);
    EXPECT_TRUE(GameServices::Current().LeaderboardsRequested());
    const std::vector<std::string> expected = {GameServicesManager::StageReachedSucceed,
                                               GameServicesManager::StarsCollectedSucceed,
                                               GameServicesManager::CrownsCollectedSucceed};
    // The whole log is compared, so the order stage, stars, crowns is fixed and a further line
    // from any source would fail the test.
    EXPECT_EQ(_lines, expected);
}

TEST_F(PlatformServicesTest, LeaderboardsKeepEveryReportNewestFirst) {
    LocalLeaderboards boards(platform::DataDirectory() / "boards.sqlite3");
    ASSERT_TRUE(boards.IsUsable());
    EXPECT_EQ(boards.Best("stage"), std::nullopt);
    EXPECT_TRUE(boards.Report("stage", 12, "2025-01-10T00:00:00"));
    EXPECT_TRUE(boards.Report("stage", 30, "2025-01-11T00:00:00"));
    EXPECT_TRUE(boards.Report("stage", 20, "2025-01-12T00:00:00"));
    // The id holds a quote and a statement; it has to be stored as plain text. The reads that
    // follow would fail if the table were gone.
    EXPECT_TRUE(boards.Report("stars'); DROP TABLE scores; --", 5, "x"));
    // Best is the highest value, not the latest. Recent goes by time: of 12, 30 and 20, reported
    // in that order, the newest two are 20 and then 30.
    EXPECT_EQ(boards.Best("stage"), 30);
    const std::vector<LocalLeaderboards::Score> recent = boards.Recent("stage", 2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].value, 20);
    EXPECT_EQ(recent[1].time, "2025-01-11T00:00:00");
}

// A damaged database: one log line, a fresh board, and the rest of the data directory as it was.
TEST_F(PlatformServicesTest, ADamagedLeaderboardFileCostsOneLineAndNothingElse) {
    prefs::Store().SetInt("next_level", 9);
    const std::filesystem::path file = platform::DataDirectory() / LocalLeaderboards::FileName;
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
    CaptureInfo();
    LocalLeaderboards boards(file);
    core::SetLogSink({});
    // _errors takes warnings too, so one entry means that the damage cost a single line of either
    // kind.
    EXPECT_EQ(_errors.size(), 1u);
    EXPECT_TRUE(boards.IsUsable());
    EXPECT_TRUE(boards.Report("stage", 3, "2025-01-10T00:00:00"));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::DataDirectory()))
        aside += entry.path().filename().string().starts_with("leaderboards.sqlite3.damaged-");
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(prefs::Store().GetInt("next_level", 0), 9);
}

// ---- deployment configuration ----

TEST_F(PlatformServicesTest, ConfigFieldsOverrideOnlyWhenTheFileIsSound) {
    struct Case {
        const char* text;
        bool ok;
        const char* storePage;
        const char* stageBoard;
    };
    // A sound file changes just the fields it names. In the others a wrong type, a wrong outer
    // shape or a cut text fails the whole parse.
    const Case cases[] = {
        {R"({"store_page": "https://a.example/s"})", true, "https://a.example/s", "base_stage"},
        {R"({"leaderboards": {"stage_reached": "s2"}})", true, "base_store", "s2"},
        {R"({"store_page": 3})", false, "base_store", "base_stage"},
        {R"({"leaderboards": []})", false, "base_store", "base_stage"},
        {R"(["store_page"])", false, "base_store", "base_stage"},
        {"{\"store_page\": \"x\"", false, "base_store", "base_stage"},
        {"", false, "base_store", "base_stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DeploymentConfig config;
        // Set beforehand to values no case contains, so a field that a failed parse had touched
        // would show.
        config.storePage = "base_store";
        config.stageReachedLeaderboard = "base_stage";
        std::string error;
        EXPECT_EQ(DeploymentConfig::Parse(c.text, config, error), c.ok);
        // The message is filled exactly when the parse fails, so callers may go by either.
        EXPECT_EQ(c.ok, error.empty());
        EXPECT_EQ(config.storePage, c.storePage);
        EXPECT_EQ(config.stageReachedLeaderboard, c.stageBoard);
    }
}

TEST_F(PlatformServicesTest, TheUsersConfigComesFirstAndABrokenOneIsSkipped) {
    const std::filesystem::path home = platform::DataDirectory() / "config";
    std::filesystem::create_directories(home / "brindle");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the later setenv calls may overwrite the text that getenv points to.
    // The pointer itself serves only to tell unset from set.
    const std::string saved = old ? old : "";
    // A relative value is ignored, as the desktop's base-directory rules say: never the working folder.
    ::setenv("XDG_CONFIG_HOME", "relative-config", 1);
    for (const std::filesystem::path& path : DeploymentConfig::SearchPath())
        EXPECT_TRUE(path.is_absolute()) << path;
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    EXPECT_EQ(DeploymentConfig::SearchPath().front(), home / "brindle" / "config.json");

    std::ofstream(home / "brindle" / "config.json") << R"({"privacy_page": "https://mine.example/p"})";
    // Needed after each change of the file, so that Current does not answer from an earlier
    // reading.
    DeploymentConfig::Reload();
    EXPECT_EQ(DeploymentConfig::Current().privacyPage, "https://mine.example/p");
    EXPECT_EQ(DeploymentConfig::Current().source, home / "brindle" / "config.json");

    std::ofstream(home / "brindle" / "config.json") << "not json";
    DeploymentConfig::Reload();
    CaptureInfo();
    EXPECT_NE(DeploymentConfig::Current().privacyPage, "https://mine.example/p");
    // A broken file loses its say but does not empty the field: the value comes from what stands
    // behind it.
    EXPECT_FALSE(DeploymentConfig::Current().privacyPage.empty());

    // What is not a file in its place is never opened (a pipe would hold the start up): one line each.
    const std::filesystem::path file = home / "brindle" / "config.json";
    struct NotAFile {
        std::function<void()> make;
        const char* says;
    };
    const NotAFile others[] = {
        {[&] { std::filesystem::create_directory(file); }, "it is a directory"},
        {[&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "it is a pipe"},
        {[&] { std::filesystem::create_symlink("/dev/zero", file); }, "it is a device"},
    };
    for (const NotAFile& other : others) {
        SCOPED_TRACE(other.says);
        // Clears the previous round's object, a folder included; for a link it removes the link
        // and leaves the device alone.
        std::filesystem::remove_all(file);
        other.make();
        _errors.clear();
        DeploymentConfig::Reload();
        // The source must not name the skipped path, even though it comes first in the search.
        EXPECT_NE(DeploymentConfig::Current().source, file);
        ASSERT_EQ(_errors.size(), 1u);
        EXPECT_NE(_errors[0].find("skipped"), std::string::npos) << _errors[0];
        EXPECT_NE(_errors[0].find(other.says), std::string::npos) << _errors[0];
    }
    std::filesystem::remove_all(file);
    core::SetLogSink({});
    if (old) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Last, after the file is gone and the variable is back, so that the following tests do not
    // see this configuration.
    DeploymentConfig::Reload();
}

TEST_F(PlatformServicesTest, LinksAreRecordedHeadlessAndOnlyWebAndMailLinksPass) {
    // With no opener installed the link is just recorded, and Open still answers true.
    EXPECT_TRUE(LinkOpener::Open("https://brindle.example/privacy"));
    EXPECT_EQ(LinkOpener::LastLink(), "https://brindle.example/privacy");
    std::vector<std::string> opened;
    LinkOpener::SetOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    CaptureInfo();
    EXPECT_FALSE(LinkOpener::Open("file:///etc/passwd"));
    EXPECT_FALSE(LinkOpener::Open("https://a.example/ x"));
    EXPECT_TRUE(LinkOpener::Open("mailto:team@brindle.example"));
    core::SetLogSink({});
    // The refused links must not reach the opener at all: one has the file scheme, the other a
    // space within a web address.
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:team@brindle.example"});
}

}  // namespace
}  // namespace brindle
