/*
 * Tests the path of a rewarded video from request to reward: network start, offer, countdown, and
 * the reward's arrival at a handler. Build puts the network, the manager and a recording handler
 * on one object, and the tests then step frames, press overlay buttons and read the counters. Time
 * is counted in frames of 1/60 s, so the exact numbers passed to RunFrames matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/ad_network_manager.h"
#include "ads/ads_manager.h"
#include "ads/ads_overlay.h"
#include "ads/rewarded_ad_handler.h"
#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "tests/ads/ads_test_support.h"
#include "tests/support/canvas_press.h"

namespace brindle {
namespace {

using testing::RunFrames;

// Records what the manager does to the reward handlers and what the adapter reports.
class RecordingHandler : public RewardedAdHandler {
public:
    void Initialize() override {
        ++initializeCalls;
        auto* ads = Object().GetComponent<IAdsManager>();
        // Subscribing here, and not earlier, means rewards are recorded only once the manager has
        // initialised the handler.
        _rewards = ads->OnRewardedVideoAdRewarded().Subscribe([this](const RewardedPlacement& reward) {
            rewards.push_back(reward);
            // The thread is noted as well, so a test can tell where the reward was delivered.
            threads.push_back(std::this_thread::get_id());
        });
    }
    int initializeCalls = 0;
    std::vector<RewardedPlacement> rewards;
    std::vector<std::thread::id> threads;

private:
    rx::Subscription _rewards;
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::AttachMainLoop(); }
    void TearDown() override {
        testing::UnloadAllScenes();
        core::SetLogSink(nullptr);
        // The countdown test stops the clock's time scale, which would otherwise carry over into
        // the next test.
        core::MainLoop().GetClock().SetTimeScale(1.0f);
    }

    // The manager's object as the persistent flow builds it, with the given network settings.
    void Build(bool adsAvailable, int rewardAmount = 1, std::string appKey = {}) {
        // The settings are filled in before any frame runs, so the network starts up with them
        // already in place.
        scene::Scene& scene = scene::SceneManager::Main().CreateScene("AdsTest");
        scene::GameObject& object = scene.CreateObject("Ads");
        network = &object.AddComponent<AdNetworkManager>();
        network->adsAvailable = adsAvailable;
        network->rewardAmount = rewardAmount;
        // Three seconds are 180 frames, the length the countdown tests count against.
        network->videoSeconds = 3.0f;
        network->appKey = std::move(appKey);
        network->overlay = &AdsOverlay::Build(scene);
        manager = &object.AddComponent<AdsManager>();
        handler = &object.AddComponent<RecordingHandler>();
        watchAds = AdsManager::OnWatchAds.Subscribe([this] { ++watchAdsCount; });
        failed = manager->OnRewardedAdsFailed().Subscribe([this](const rx::Unit&) { ++failedCount; });
    }

    bool OverlayShown() const { return network->overlay->Object().ActiveInHierarchy(); }

    AdNetworkManager* network = nullptr;
    AdsManager* manager = nullptr;
    RecordingHandler* handler = nullptr;
    rx::Subscription watchAds;
    rx::Subscription failed;
    int watchAdsCount = 0;
    int failedCount = 0;
};

TEST_F(AdsTest, HandlersAreInitialisedOnceTheNetworkIsUpOnALaterFrame) {
    Build(true);
    RunFrames(1);
    // One frame is not enough: start-up completes on the second, and handlers must not be
    // initialised before that.
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_EQ(handler->initializeCalls, 0);
    RunFrames(1);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(handler->initializeCalls, 1);
    // Further frames show that the handler is not initialised again.
    RunFrames(5);
    EXPECT_EQ(handler->initializeCalls, 1);
}

TEST_F(AdsTest, AWatchedVideoGrantsItsRewardAfterTheCountdownOnRealTime) {
    Build(true, 2);
    RunFrames(2);
    ASSERT_TRUE(manager->IsRewardedAdsReady("Turtle"));
    AdsManager::Rewarded("Turtle");
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(failedCount, 0);
    // The offer alone already makes the manager not ready, before the watch button is pressed.
    EXPECT_FALSE(manager->IsRewardedAdsReady("Turtle")) << "one video at a time";

    test_support::PressCentre(network->overlay->watchButton->Object());
    EXPECT_FALSE(network->overlay->watchButton->Object().ActiveInHierarchy());
    // A stopped game does not stop the video.
    core::MainLoop().GetClock().SetTimeScale(0.0f);
    // One frame short of the 180, so the reward must still be held back.
    RunFrames(179);
    EXPECT_TRUE(handler->rewards.empty());
    // The 1/60 s that is left shows as a whole second, so the text counts down to 1 and not to 0.
    EXPECT_EQ(network->overlay->countdownText->text, "Reward in 1");
    RunFrames(1);
    ASSERT_EQ(handler->rewards.size(), 1u);
    EXPECT_EQ(handler->rewards[0].name, "Turtle");
    EXPECT_EQ(handler->rewards[0].rewardAmount, 2);
    EXPECT_EQ(watchAdsCount, 1);
    EXPECT_FALSE(OverlayShown());
    // Readiness returns once the reward is granted, so another video can be asked for.
    EXPECT_TRUE(manager->IsRewardedAdsReady("Turtle"));
}

TEST_F(AdsTest, ClosingTheVideoGrantsNothing) {
    Build(true);
    RunFrames(2);
    // Closed at the offer and closed while playing.
    for (bool watchFirst : {false, true}) {
        SCOPED_TRACE(watchFirst);
        AdsManager::Rewarded("Turtle");
        if (watchFirst) {
            test_support::PressCentre(network->overlay->watchButton->Object());
            // One second into the three, so the close lands in the middle of the countdown.
            RunFrames(60);
        }
        test_support::PressCentre(network->overlay->closeButton->Object());
        EXPECT_FALSE(OverlayShown());
        // Longer than a whole video: a countdown still running after the close would have granted
        // its reward by now.
        RunFrames(240);
        EXPECT_TRUE(handler->rewards.empty());
        EXPECT_EQ(watchAdsCount, 0);
        // Also lets the second pass of the loop start, since it requests a new video in the same
        // scene.
        EXPECT_TRUE(manager->IsRewardedAdsReady("Turtle"));
    }
}

TEST_F(AdsTest, WithoutVideosARequestFailsAndShowsNothing) {
    Build(false);
    RunFrames(2);
    EXPECT_FALSE(manager->IsRewardedAdsReady("Turtle"));
    AdsManager::Rewarded("Turtle");
    // The failure is reported within the request itself, with no frame needed.
    EXPECT_EQ(failedCount, 1);
    EXPECT_FALSE(OverlayShown());
    // Outlasts the 180 frames of a video, so a late reward would show up here.
    RunFrames(240);
    EXPECT_TRUE(handler->rewards.empty());
    EXPECT_EQ(watchAdsCount, 0);
}

TEST_F(AdsTest, ARequestBeforeTheNetworkIsUpFails) {
    Build(true);
    // No frame has run since Build, so the network is still down although videos are set as
    // available.
    AdsManager::Rewarded("Turtle");
    EXPECT_EQ(failedCount, 1);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(AdsTest, ARewardReportedOnAnotherThreadReachesTheGameOnTheMainThread) {
    Build(true);
    RunFrames(2);
    // Posts straight to the network, with no offer or countdown, so only the hand-over between
    // threads is tested.
    std::thread network_thread([this] { network->PostReward({"Turtle", 1}); });
    // Joined before the checks, so the post is known to have finished and an empty list means the
    // reward is waiting for a frame.
    network_thread.join();
    EXPECT_TRUE(handler->rewards.empty());
    EXPECT_EQ(watchAdsCount, 0);
    RunFrames(1);
    ASSERT_EQ(handler->threads.size(), 1u);
    // The test's own thread runs the frames, so it stands for the main thread here.
    EXPECT_EQ(handler->threads[0], std::this_thread::get_id());
    EXPECT_EQ(watchAdsCount, 1);
}

TEST_F(AdsTest, TheApplicationKeyIsNeverLogged) {
    std::vector<std::string> lines;
    // Installed before Build, so lines logged while the objects are set up are captured too.
    core::SetLogSink([&](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Build(true, 1, "k3y-0f-the-deployment");
    RunFrames(2);
    AdsManager::Rewarded("Turtle");
    test_support::PressCentre(network->overlay->watchButton->Object());
    // More than the 180 frames of the video, so the lines cover the request, the countdown and the
    // reward.
    RunFrames(200);
    // Without any line the loop below would check nothing and still pass.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("k3y-0f-the-deployment"), std::string::npos) << line;
}

TEST_F(AdsTest, APausedApplicationHoldsTheCountdown) {
    Build(true);
    RunFrames(2);
    AdsManager::Rewarded("Turtle");
    test_support::PressCentre(network->overlay->watchButton->Object());
    network->OnApplicationPause(true);
    // Enough frames for more than three videos, so a countdown that ran on through the pause would
    // be caught.
    RunFrames(600);
    EXPECT_TRUE(handler->rewards.empty());
    network->OnApplicationPause(false);
    // The pause came before the first frame of the countdown, so the full 180 frames are still to
    // run.
    RunFrames(180);
    EXPECT_EQ(handler->rewards.size(), 1u);
}

}  // namespace
}  // namespace brindle
