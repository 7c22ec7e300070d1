#pragma once

#include <limits>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::canvas {
class RectTransform;
class ScrollRect;
}  // namespace brindle::canvas

namespace brindle {

// One page of a FocusScrollView. Its direct children are what the view switches on and off; the
// page object itself stays active so it keeps its place in the content.
class FocusScrollViewContent : public scene::Component {
public:
    int index = 0;  // set in the scene or by the page's owner

    int Index() const { return index; }
    void SetActive(bool active);
    canvas::RectTransform* Rect() const { return _rectTransform; }

protected:
    void Awake() override;

private:
    canvas::RectTransform* _rectTransform = nullptr;
};

// A horizontally paged view that always focuses one page: focusing scrolls to it over FocusTime,
// switches its children on at once and, when the scroll is done, every other page's children off.
// Pages are laid out here, one viewport wide, side by side by index; the layout follows the
// viewport when the canvas is resized.
class FocusScrollView : public scene::Component {
public:
    static constexpr float FocusTime = 0.25f;

    explicit FocusScrollView(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene.
    canvas::ScrollRect* scrollRect = nullptr;
    canvas::RectTransform* contentTransform = nullptr;
    std::vector<FocusScrollViewContent*> contents;

    // Call once, after every page exists.
    void StartFocusScrollView();
    bool IsStarted() const { return _started; }

    // Indices outside MinIdx..MaxIdx are clamped to it (with a warning): a page that does not exist
    // would leave the view blank.
    void FocusOn(int idx);
    void FocusOnNext();
    void FocusOnPrev();
    void FocusOnImmediately(int idx);

    void AddContent(FocusScrollViewContent& content);
    FocusScrollViewContent* GetContent(int idx) const;

    const rx::ReadOnlyReactiveProperty<int>& FocusingIndex() const { return _focusingIndex.AsReadOnly(); }
    rx::Observable<int> OnFocusingDone() const { return _onFocusingDone.AsObservable(); }
    int MinIdx() const { return _minIdx; }
    int MaxIdx() const { return _maxIdx; }
    int Count() const { return _started ? _maxIdx - _minIdx + 1 : 0; }
    int ContentCount() const { return static_cast<int>(contents.size()); }
    bool IsScrolling() const { return _focusingTween.IsActive(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Begins a focus: stops a running scroll without its done event, then (re)announces the target.
    int BeginFocus(int idx);
    float PositionOf(int idx) const;
    void LayOut();

    tween::TweenManager& _tweens;
    int _minIdx = std::numeric_limits<int>::max();
    int _maxIdx = std::numeric_limits<int>::min();
    bool _started = false;
    float _laidOutWidth = -1.0f;
    float _laidOutHeight = -1.0f;
    tween::Tween _focusingTween;
    rx::ReactiveProperty<int> _focusingIndex{0};
    rx::Subject<int> _onFocusingDone;
    rx::Lifetime _pageSubscriptions;
};

// Starts the view on its own object on the first frame and jumps to `focusOn`.
class StaticFocusScrollView : public scene::Component {
public:
    int focusOn = 1;

protected:
    void Start() override;
};

// A page arrow: shown unless the view is on its first (left) or last (right) page. A button on its
// object turns the page that way when clicked.
class FocusScrollViewArrow : public scene::Component {
public:
    FocusScrollView* scrollView = nullptr;
    bool left = false;

protected:
    void Start() override;
};

}  // namespace brindle
