/*
 * Builds the stage select pages and turns presses into game starts. The loader clones one panel
 * per page, sets its index and moves it into the scroll view; each button derives its stage from
 * that index and its place in the grid. A press on an open stage goes from the button through its
 * panel's event to the loader, while a locked one only shakes and sounds. A stage is open when
 * Level::NextLevel() is at or above it, a test shared by the press, the panel and the button's
 * picture.
 */
#include "menus/level_select.h"

#include <cmath>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/grid_layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "flow/level_flow/game_starter.h"
#include "generation/level_gimmick.h"
#include "presentation/audio/screen_pan.h"
#include "presentation/background_object_dictionary.h"
#include "state/level.h"
#include "ui/focus_scroll_view.h"
#include "ui/side_shake.h"

namespace brindle {

void LevelSelectViewLoader::Awake() {
    if (levelPerPanel <= 0) {
        core::LogError("LevelSelectViewLoader::Awake(): levelPerPanel must be positive; using 12");
        levelPerPanel = 12;
    }
    // Buttons read this static copy in OnPanelIndex(), so it has to be set before any panel wakes.
    LevelPerPanel = levelPerPanel;
    if (const auto* rect = Object().GetComponent<canvas::RectTransform>()) _size = rect->Size();
    if (!focusScrollView || !levelSelectPanelTemplate.Valid()) {
        core::LogError("LevelSelectViewLoader::Awake(): '" + Object().Name() +
                       "' needs a view and a panel template");
        return;
    }

    // Panels are built under an inactive holder and wake only once they are in the view with their
    // index set, so every button knows its stage before its decorator first looks it up.
    scene::GameObject& holder = Object().AddChild("PanelHolder");
    holder.SetActive(false);
    // The bound is inclusive so that a partly filled last page is built too: a LevelMax of 499
    // with 12 per page would give pages 0 to 41.
    for (int p = 0; p <= Level::LevelMax / levelPerPanel; ++p) {
        auto* panel = levelSelectPanelTemplate.Instantiate<LevelSelectPanel>(holder);
        if (!panel || !panel->scrollViewContent) {
            core::LogError(
                "LevelSelectViewLoader::Awake(): the panel template has no LevelSelectPanel with a page");
            break;
        }
        panel->Object().SetName("StagePage:" + std::to_string(p));
        panel->SetIndex(p);
        focusScrollView->AddContent(*panel->scrollViewContent);
        panel->GetTransform().SetLocalScale(glm::vec3(1.0f));
        panel->OnSelectLevel()
            .Subscribe([this](int level) {
                // takePress is asked first; when it returns true the press is used up and no game
                // starts.
                if (takePress && takePress(level)) return;
                if (gameStarter) gameStarter->StartGame(level);
            })
            .AddTo(Lifetime());
    }
    holder.Destroy();
    focusScrollView->StartFocusScrollView();
    FocusOnCurrent();
    _initialized = true;
}

void LevelSelectViewLoader::OnEnable() {
    // Until Awake() has built the pages there is nothing to focus on, and the flag also stays
    // false when Awake() gives up early.
    if (_initialized) FocusOnCurrent();
}

void LevelSelectViewLoader::FocusOnCurrent() {
    if (focusScrollView) focusScrollView->FocusOn(PageOf(Level::Current().Value()));
}

void LevelSelectPanel::SetIndex(int idx) {
    if (scrollViewContent) scrollViewContent->index = idx;
    _index.SetValue(idx);
}

void LevelSelectPanel::SelectLevel(int level) {
    // Checked here as well as in OnPress(), so another caller cannot select a locked stage.
    if (Level::NextLevel().Value() >= level) _onSelectLevel.OnNext(level);
}

void LevelSelectButton::Awake() {
    if (!panel) {
        core::LogError("LevelSelectButton::Awake(): '" + Object().Name() + "' has no panel");
        return;
    }
    _shake = Object().GetComponent<SideShake>();
    // A SideShake already on the object keeps its own settings; the constants apply only to one
    // added here.
    if (!_shake) {
        _shake = &Object().AddComponent<SideShake>();
        _shake->seconds = ShakeSeconds;
        _shake->width = ShakeWidth;
    }
    // The page index is set before the button wakes, so this relies on the subscription delivering
    // the current value.
    panel->Index().Subscribe([this](int index) { OnPanelIndex(index); }).AddTo(Lifetime());
}

bool LevelSelectButton::IsShaking() const {
    return _shake && _shake->IsShaking();
}

void LevelSelectButton::OnPress() {
    if (Level::NextLevel().Value() >= _myLevel) {
        if (audioSource) clickSound.Play(*audioSource, ScreenPan(Object()));
        panel->SelectLevel(_myLevel);
        return;
    }
    ++_lockedPresses;
    if (audioSource) lockedSound.Play(*audioSource, ScreenPan(Object()));
    if (_shake) _shake->Play();
}

void StagePageLabel::Start() {
    if (!scrollView || !text) {
        core::LogError("StagePageLabel::Start(): '" + Object().Name() + "' needs a view and a text");
        return;
    }
    scrollView->FocusingIndex()
        .Subscribe([this](int page) {
            // Pages are counted from the view's lowest index: with MinIdx() 0, focusing index 2
            // reads "Page 3".
            text->text = "Page " + std::to_string(page - scrollView->MinIdx() + 1) + " of " +
                         std::to_string(scrollView->Count());
        })
        .AddTo(Lifetime());
}

void LevelSelectButton::OnPanelIndex(int index) {
    std::size_t sibling = 0;
    if (scene::GameObject* grid = Object().Parent()) {
        for (std::size_t i = 0; i < grid->ChildCount(); ++i)
            if (&grid->Child(i) == &Object()) sibling = i;
    }
    // The fifth button (sibling 4) of page 2 with 12 per page is stage 4 + 2 * 12 = 28, labelled
    // 29. Reordering the grid's children therefore renumbers the stages.
    _myLevel = static_cast<int>(sibling) + index * LevelSelectViewLoader::LevelPerPanel;
    Object().SetName("StageButton:" + std::to_string(_myLevel));
    // The last page can have more buttons than stages; the extra ones lose their press handler and
    // are hidden, and the grid is marked for a new layout.
    if (_myLevel > Level::LevelMax) {
        _buttonObserver.Dispose();
        Object().SetActive(false);
        if (panel->gridLayoutGroup) panel->gridLayoutGroup->MarkDirty();
        return;
    }
    if (levelText) levelText->text = std::to_string(_myLevel + 1);
    // The old handler goes first, so that a changed index cannot leave two and make one press
    // count twice.
    _buttonObserver.Dispose();
    if (button) _buttonObserver = button->OnClick().Subscribe([this](const rx::Unit&) { OnPress(); });
}

void LevelButtonImageSetter::Set(int myLevel) {
    if (image) {
        if (myLevel < 0) {
            image->sprite = lockedButtonSprite;
        } else {
            const BackgroundObjectDictionary::SpriteAsset asset =
                BackgroundObjectDictionary::GetButtonSprite(LevelGimmick::Get(myLevel));
            image->sprite = canvas::Sprite{asset.texture, asset.uvRect, {}};
        }
    }
    if (levelText) levelText->SetEnabled(true);
}

void LevelButtonStar::Show(bool on) {
    if (image) image->SetEnabled(on);
}

void LevelButtonCrown::Show(bool on) {
    Object().SetActive(on);
}

void LevelButtonDecorator::OnEnable() {
    if (!levelSelectButton) return;
    const int level = levelSelectButton->MyLevel();
    if (level < 0 || level > Level::LevelMax) return;
    // Looked up once and reused on later enables, so the button's stage must not change after this
    // point.
    if (!_progressStatusCache) _progressStatusCache = &LevelProgressManager::GetProgressStatus(level);
    const std::array<bool, 3>& collected = _progressStatusCache->Collected();
    for (std::size_t i = 0; i < collected.size(); ++i) {
        if (!stars[i]) continue;
        stars[i]->Object().SetActive(true);
        stars[i]->SetOn(collected[i]);
    }
    const bool complete = _progressStatusCache->GemComplete();
    if (crown) {
        crown->Object().SetActive(complete);
        crown->SetOn(complete);
    }
    // A negative level asks the setter for the locked picture. With NextLevel() at 7, stage 7 is
    // open and carries the mark, while stage 8 passes -1.
    if (levelSelectButtonSetter)
        levelSelectButtonSetter->Set(Level::NextLevel().Value() < level ? -1 : level);
    if (nextStageMark) nextStageMark->SetActive(level == Level::NextLevel().Value());
}

}  // namespace brindle
