#include "scenes/title_services.h"

#include <string>
#include <utility>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/core/log.h"
#include "scenes/ui_style.h"
#include "services/platform/game_services_manager.h"
#include "services/platform/options.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"

namespace brindle {
namespace {

using ui_style::AddButton;
using ui_style::Place;

// Values set in the scene. Canvas units of the 960 x 600 reference.
// The column keeps clear of the title's box in landscape; in portrait the title sits below it.
constexpr glm::vec2 ServiceButtonSize{190.0f, 58.0f};
constexpr glm::vec2 SignInPosition{-110.0f, -44.0f};  // from the top-right corner
constexpr float ServiceRowStep = 60.0f;
constexpr glm::vec2 PrivacySize{190.0f, 58.0f};
constexpr glm::vec2 PrivacyPosition{150.0f, 34.0f};  // from the bottom centre, under the credits
constexpr glm::vec4 SignedInColor{0.30f, 0.80f, 0.45f, 1.0f};
// A press on Privacy that no browser took: a dark note over the middle of the page says so.
constexpr glm::vec2 NoticePosition{0.0f, -60.0f};  // from the centre
constexpr glm::vec2 NoticeSize{620.0f, 78.0f};
constexpr glm::vec4 NoticeColor{0.05f, 0.06f, 0.12f, 0.92f};

}  // namespace

void AddTitleServices(scene::GameObject& titlePanel, scene::GameObject& optionsRow, canvas::Toggle& sound,
                      canvas::Toggle& push, GameServicesManager* gameServices,
                      const canvas::Sprite& buttonPicture) {
    auto& options = titlePanel.AddComponent<Options>();
    options.soundToggle = &sound;
    options.pushNotificationToggle = &push;

    canvas::Button& privacy =
        AddButton(optionsRow, "PrivacyPolicyButton", "Privacy", {0.5f, 0.0f}, PrivacyPosition, PrivacySize,
                  buttonPicture, ui_style::SecondaryColor, 20.0f);
    auto& privacyButton = privacy.Object().AddComponent<PrivacyPolicyButton>();
    privacyButton.button = &privacy;
    scene::GameObject& notice = titlePanel.AddChild("PrivacyNotice");
    Place(notice, {0.5f, 0.5f}, NoticePosition, NoticeSize);
    auto& plate = notice.AddComponent<canvas::Image>();
    plate.sprite = buttonPicture;
    plate.color = NoticeColor;
    plate.raycastTarget = false;
    scene::GameObject& noticeLine = notice.AddChild("PrivacyNoticeText");
    ui_style::Fill(noticeLine);
    privacyButton.notice = &notice;
    privacyButton.noticeText = &ui_style::AddText(noticeLine, "", 20.0f);

    if (!gameServices) {
        core::LogError(
            "AddTitleServices(): no GameServicesManager on \"Services\"; load the persistent flow first");
        return;
    }
    // The sign-in button while signed out; the leaderboards and sign-out buttons take its corner
    // while signed in. Each group scales its buttons to nothing (and so not pressable) when off.
    auto addGroup = [&titlePanel](const char* name, glm::vec2 position, glm::vec2 size,
                                  bool on) -> std::pair<pelago::ui::UIElementGroup*, scene::GameObject*> {
        scene::GameObject& group = titlePanel.AddChild(name);
        Place(group, {1.0f, 1.0f}, position, size);
        auto& component = group.AddComponent<pelago::ui::UIElementGroup>();
        component.turnedOnOnStart = on;
        scene::GameObject& pop = group.AddChild(std::string(name) + "Pop");
        pop.AddComponent<canvas::RectTransform>().Stretch();
        pop.AddComponent<ScaleElement>();
        return {&component, &pop};
    };

    auto [signedOut, signInPop] = addGroup("SignInGroup", SignInPosition, ServiceButtonSize, true);
    canvas::Button& signIn = AddButton(*signInPop, "SignInButton", "Sign in", {0.5f, 0.5f}, {0.0f, 0.0f},
                                       ServiceButtonSize, buttonPicture, ui_style::SecondaryColor, 24.0f);
    signIn.OnClick()
        .Subscribe([gameServices](const rx::Unit&) { gameServices->SignIn(); })
        .AddTo(signIn.Lifetime());

    auto [signedIn, pop] =
        addGroup("GameServicesPanel", SignInPosition - glm::vec2(0.0f, ServiceRowStep * 0.5f),
                 {ServiceButtonSize.x, ServiceButtonSize.y + ServiceRowStep}, false);
    canvas::Button& leaderboard = AddButton(*pop, "LeaderboardButton", "Leaderboards", {0.5f, 1.0f},
                                            {0.0f, -ServiceButtonSize.y * 0.5f}, ServiceButtonSize,
                                            buttonPicture, SignedInColor, 20.0f);
    leaderboard.OnClick()
        .Subscribe([gameServices](const rx::Unit&) { gameServices->ShowLeaderBoard(); })
        .AddTo(leaderboard.Lifetime());
    canvas::Button& signOut =
        AddButton(*pop, "SignOutButton", "Sign out", {0.5f, 0.0f}, {0.0f, ServiceButtonSize.y * 0.5f},
                  ServiceButtonSize, buttonPicture, ui_style::SecondaryColor, 22.0f);
    signOut.OnClick()
        .Subscribe([gameServices](const rx::Unit&) { gameServices->SignOut(); })
        .AddTo(signOut.Lifetime());

    auto& ui = titlePanel.AddComponent<GameServicesUI>();
    ui.uiElementGroup = signedIn;
    ui.signedOutGroup = signedOut;
    ui.gameServicesManager = gameServices;
}

}  // namespace brindle
