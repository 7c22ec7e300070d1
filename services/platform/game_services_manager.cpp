/*
 * Passes sign-in, sign-out and score reports to GameServices and tells listeners the outcome
 * through two subjects. SignIn() asks for the answer and starts a real-time timer; when that
 * fires, Deliver() records the answer and publishes it. GameServicesUI switches its groups on
 * these events alone and does not ask for the current state.
 */
#include "services/platform/game_services_manager.h"

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "progress/level_progress_manager.h"
#include "services/platform/deployment_config.h"
#include "services/platform/game_services.h"
#include "state/level.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {

void GameServicesManager::Awake() {
    GameServices& services = GameServices::Current();
    services.Configure();
    services.SetDebugLog(true);
    services.Activate();
}

void GameServicesManager::Deliver(bool success) {
    // Recorded before it is published, so a listener that asks IsAuthenticated() sees the new
    // state.
    GameServices::Current().CompleteSignIn(success);
    _onSigningInDone.OnNext(success);
}

void GameServicesManager::SignIn() {
    GameServices& services = GameServices::Current();
    // Already signed in, the event is still raised at once, so whoever asked gets an answer.
    if (services.IsAuthenticated()) {
        _onSigningInDone.OnNext(true);
        return;
    }
    // A second request would replace the future that the running timer is going to read.
    if (_delivery.IsActive()) return;  // already on its way
    _pending = services.Authenticate();
    // Taken on the main thread once a sign-in's time has passed; by then the answer is long there,
    // and waiting for it keeps scripted runs the same from one run to the next.
    _delivery = core::MainLoop().GetTimers().After(core::TimeDomain::Real, GameServices::SignInSeconds(),
                                                   [this] { Deliver(_pending.get()); });
}

void GameServicesManager::SignOut() {
    GameServices::Current().SignOut();
    _onSigningOut.OnNext(rx::Unit{});
}

void GameServicesManager::ShowLeaderBoard() {
    const auto [stars, crowns] = LevelProgressManager::GetStarsCrownsCollected();
    const DeploymentConfig& config = DeploymentConfig::Current();
    GameServices& services = GameServices::Current();
    // Failed reports are neither retried nor logged.
    services.ReportScore(Level::NextLevel().Value(), config.stageReachedLeaderboard, [](bool ok) {
        if (ok) core::LogInfo(StageReachedSucceed);
    });
    services.ReportScore(stars, config.starsCollectedLeaderboard, [](bool ok) {
        if (ok) core::LogInfo(StarsCollectedSucceed);
    });
    services.ReportScore(crowns, config.crownsCollectedLeaderboard, [](bool ok) {
        if (ok) core::LogInfo(CrownsCollectedSucceed);
    });
    // Comes last: the scores are stored by the time ReportScore() returns, so a panel opened from
    // here already lists them.
    services.ShowLeaderboardUI();
}

void GameServicesUI::Start() {
    // The signed-out group is optional, but without the manager or the main group nothing is
    // subscribed.
    if (!gameServicesManager || !uiElementGroup) return;
    // The handlers copy these pointers, so changing the fields after Start() has no effect on
    // them.
    pelago::ui::UIElementGroup* group = uiElementGroup;
    pelago::ui::UIElementGroup* signedOut = signedOutGroup;
    gameServicesManager->OnSigningInDone()
        .Subscribe([group, signedOut](const bool& success) {
            // A failed sign-in leaves both groups as they are.
            if (!success) return;
            group->TurnOn(OnSeconds);
            if (signedOut) signedOut->TurnOff(OffSeconds);
        })
        .AddTo(Lifetime());
    gameServicesManager->OnSigningOut()
        .Subscribe([group, signedOut](const rx::Unit&) {
            group->TurnOff(OffSeconds);
            if (signedOut) signedOut->TurnOn(OnSeconds);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
