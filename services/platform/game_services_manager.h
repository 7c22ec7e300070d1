#pragma once

#include <future>

#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// Signs the player in and out of the game services and reports the three scores before showing
// the leaderboards. Sign-in answers arrive on the services' thread and are taken on the main thread.
class GameServicesManager : public scene::Component {
public:
    static constexpr const char* StageReachedSucceed = "Reporting stage reached data succeed";
    static constexpr const char* StarsCollectedSucceed = "Reporting stars collected data succeed";
    static constexpr const char* CrownsCollectedSucceed = "Reporting crowns collected data succeed";

    rx::Observable<bool> OnSigningInDone() const { return _onSigningInDone.AsObservable(); }
    rx::Observable<rx::Unit> OnSigningOut() const { return _onSigningOut.AsObservable(); }

    void SignIn();
    void SignOut();
    void ShowLeaderBoard();

protected:
    void Awake() override;

private:
    void Deliver(bool success);

    rx::Subject<bool> _onSigningInDone;
    rx::Subject<rx::Unit> _onSigningOut;
    std::future<bool> _pending;
    rx::Subscription _delivery;
};

// Shows its group while the player is signed in, and the signed-out group (the sign-in control,
// optional) while not.
class GameServicesUI : public scene::Component {
public:
    static constexpr float OnSeconds = 0.7f;
    static constexpr float OffSeconds = 0.5f;

    // Set in the scene.
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;
    pelago::ui::UIElementGroup* signedOutGroup = nullptr;
    GameServicesManager* gameServicesManager = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
