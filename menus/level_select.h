#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>

#include "engine/canvas/graphic.h"
#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "presentation/audio/audio_clip_asset.h"
#include "progress/level_progress_manager.h"

namespace brindle::audio {
class AudioSource;
}

namespace brindle::canvas {
class Button;
class RectTransform;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace brindle::canvas

namespace brindle {

class FocusScrollView;
class SideShake;
class FocusScrollViewContent;
class GameStarter;
class LevelSelectPanel;

// Creates the stage pages when created, levelPerPanel stages a page, and scrolls to the page of the
// current stage every time it is enabled.
class LevelSelectViewLoader : public scene::Component {
public:
    // The value of the last loader created; the buttons number themselves by it.
    static inline int LevelPerPanel = 12;

    // Set in the scene.
    FocusScrollView* focusScrollView = nullptr;
    scene::Template levelSelectPanelTemplate;  // its root holds a LevelSelectPanel
    int levelPerPanel = 12;
    GameStarter* gameStarter = nullptr;
    // Offered every press on an open stage before it starts; true takes the press (none: it starts).
    std::function<bool(int level)> takePress;

    bool IsInitialized() const { return _initialized; }
    int PageOf(int level) const { return level / levelPerPanel; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void FocusOnCurrent();

    glm::vec2 _size{0.0f};
    bool _initialized = false;
};

// One page of stage buttons: the buttons are the grid's children, in sibling order.
class LevelSelectPanel : public scene::Component {
public:
    FocusScrollViewContent* scrollViewContent = nullptr;
    canvas::GridLayoutGroup* gridLayoutGroup = nullptr;

    const rx::ReadOnlyReactiveProperty<int>& Index() const { return _index.AsReadOnly(); }
    rx::Observable<int> OnSelectLevel() const { return _onSelectLevel.AsObservable(); }

    // Also the index of the page in its view.
    void SetIndex(int idx);
    // Passed on only when the stage is unlocked (Level.NextLevel >= level).
    void SelectLevel(int level);

private:
    rx::ReactiveProperty<int> _index{0};
    rx::Subject<int> _onSelectLevel;
};

// A stage button: numbers itself from its place in the grid and its page's index. A press on an
// open stage clicks and starts it; on a locked one the button shakes its head with the locked sound.
class LevelSelectButton : public scene::Component {
public:
    static constexpr float ShakeSeconds = 0.35f;
    static constexpr float ShakeWidth = 9.0f;  // canvas units either side

    canvas::Button* button = nullptr;
    canvas::Text* levelText = nullptr;
    LevelSelectPanel* panel = nullptr;
    audio::AudioSource* audioSource = nullptr;
    AudioClipAsset clickSound;
    AudioClipAsset lockedSound;

    int MyLevel() const { return _myLevel; }
    // Presses on this button while its stage was locked.
    int LockedPresses() const { return _lockedPresses; }
    bool IsShaking() const;

protected:
    void Awake() override;

private:
    void OnPanelIndex(int index);
    void OnPress();

    int _myLevel = -1;
    int _lockedPresses = 0;
    rx::Subscription _buttonObserver;
    SideShake* _shake = nullptr;
};

// "Page 3 of 42" under the stage grid, following the page in view.
class StagePageLabel : public scene::Component {
public:
    FocusScrollView* scrollView = nullptr;
    canvas::Text* text = nullptr;

protected:
    void Start() override;
};

// Shows a stage button's locked picture or gimmick picture.
class LevelButtonImageSetter : public scene::Component {
public:
    canvas::Image* image = nullptr;
    canvas::Sprite lockedButtonSprite;
    canvas::Text* levelText = nullptr;

    // A negative stage shows the lock.
    void Set(int myLevel);
};

// A star or crown mark. Writing On always notifies, even with the same value.
class LevelButtonDecoratorElement : public scene::Component {
public:
    // Applied here rather than from a subscription, so a mark whose object is inactive (and so has
    // never woken) still follows.
    void SetOn(bool on) {
        _on.SetValueAndForceNotify(on);
        Show(on);
    }
    bool IsOn() const { return _on.Value(); }
    const rx::ReadOnlyReactiveProperty<bool>& On() const { return _on.AsReadOnly(); }

protected:
    virtual void Show(bool on) = 0;

private:
    rx::ReactiveProperty<bool> _on{false};
};

class LevelButtonStar : public LevelButtonDecoratorElement {
public:
    canvas::Image* image = nullptr;

protected:
    void Show(bool on) override;
};

class LevelButtonCrown : public LevelButtonDecoratorElement {
protected:
    void Show(bool on) override;
};

// Puts a stage's stars, crown, lock and next-stage mark on its button every time the button is shown.
class LevelButtonDecorator : public scene::Component {
public:
    LevelSelectButton* levelSelectButton = nullptr;
    std::array<LevelButtonDecoratorElement*, 3> stars{};
    LevelButtonDecoratorElement* crown = nullptr;
    LevelButtonImageSetter* levelSelectButtonSetter = nullptr;
    // Shown on the button of the next stage to play.
    scene::GameObject* nextStageMark = nullptr;

protected:
    void OnEnable() override;

private:
    const LevelProgressManager::IProgressStatus* _progressStatusCache = nullptr;
};

}  // namespace brindle
