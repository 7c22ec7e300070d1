#include "gems/screens/gem_collection_tutorial_manager.h"

#include "engine/canvas/button.h"
#include "engine/scene/game_object.h"
#include "gems/screens/gem_collection.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/tutorial/ui_tutorial.h"

namespace brindle {

void GemCollectionTutorialManager::OnEnable() {
    if (!_running) StartTask(HandleTutorial());
}

scene::Task GemCollectionTutorialManager::HandleTutorial() {
    if (!_gemCollectionTutorialDone)
        _gemCollectionTutorialDone =
            std::make_unique<WritableBoolProperty>(GemCollectionTutorialDoneKey, false);
    if (_gemCollectionTutorialDone->Value() || !uiTutorial || !gemCollectionViewLoader) co_return;

    const SecretGem* first = nullptr;
    int found = 0;
    for (const SecretGem* gem : SecretGemManager::SecretGems()) {
        if (!gem->HasCollected().Value()) continue;
        if (!first) first = gem;
        ++found;
    }
    if (!first) co_return;
    // The pages are built on the loader's first frame, which may be this one; and the screen's part
    // also wakes once at boot, when the screen is not being shown.
    co_await scene::WaitFrames(1);
    if (screenGroup && !screenGroup->IsOn()) co_return;
    GemButton* gemButton = gemCollectionViewLoader->GetButton(*first);
    canvas::Button* button = gemButton ? gemButton->button : nullptr;
    UITutorial::TutorialData* entry = uiTutorial->GetTutorialData(gemCollectionProxy0);
    if (!button || !entry) co_return;

    _running = true;
    // The spotlight needs the gem on screen: a gem on a later page brings its page into view first.
    if (gemCollectionViewLoader->FocusOnPageOf(*first))
        co_await scene::WaitSeconds(core::TimeDomain::Real, FocusScrollView::FocusTime + 0.05);
    if (describeFound) describeFound(found);
    entry->targetObject = &button->Object();
    co_await uiTutorial->ShowButtonTutorial(*button);
    entry->targetObject = gemCollectionProxy0;

    // Pressing the gem opened its detail window; the explanation follows once it is closed.
    if (gemDetail) co_await scene::NextValue(gemDetail->OnDetailWindowClosed());
    if (gemCollectionProxy1) co_await uiTutorial->ShowTutorial(*gemCollectionProxy1);
    _gemCollectionTutorialDone->SetValue(true);
    _running = false;
}

}  // namespace brindle
