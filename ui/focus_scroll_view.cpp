/*
 * Scrolls a row of pages until the focused one fills the viewport, then leaves only that page's
 * children on. A focus request passes through BeginFocus, which settles the index, stops a running
 * scroll and publishes the index; the done event follows when the new scroll ends, or at once when
 * there is none. StartFocusScrollView subscribes the pages to both and finds the index range that
 * clamping, layout and scroll positions depend on, so it has to run before the first focus.
 */
#include "ui/focus_scroll_view.h"

#include <algorithm>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace brindle {

void FocusScrollViewContent::Awake() {
    _rectTransform = Object().GetComponent<canvas::RectTransform>();
}

void FocusScrollViewContent::SetActive(bool active) {
    scene::GameObject& page = Object();
    for (std::size_t i = 0; i < page.ChildCount(); ++i) page.Child(i).SetActive(active);
}

void FocusScrollView::StartFocusScrollView() {
    if (_started) {
        core::LogWarning("FocusScrollView::StartFocusScrollView(): '" + Object().Name() +
                         "' is started already");
        return;
    }
    if (contents.empty()) {
        core::LogWarning("FocusScrollView::StartFocusScrollView(): '" + Object().Name() + "' has no pages");
        return;
    }
    for (FocusScrollViewContent* page : contents) {
        const int index = page->index;
        // The range comes from the pages' own indices, not their order in the list. Indices 1, 2
        // and 4 give a Count of 4, with an empty place at 3.
        _minIdx = std::min(_minIdx, index);
        _maxIdx = std::max(_maxIdx, index);
        // Switching off waits for the done event, so the page being left stays visible while it
        // scrolls away.
        OnFocusingDone()
            .Subscribe([page](int idx) { page->SetActive(idx == page->index); })
            .AddTo(_pageSubscriptions);
        // The current index is delivered at once, so the page of index 0 comes on here.
        FocusingIndex()
            .AsObservable()
            .Where([page](int idx) { return idx == page->index; })
            .Subscribe([page](int) { page->SetActive(true); })
            .AddTo(_pageSubscriptions);
    }
    // Set before LayOut: until then Count and PositionOf return 0, which would leave the content
    // without width.
    _started = true;
    LayOut();
}

void FocusScrollView::LayOut() {
    if (!scrollRect || !contentTransform) return;
    const canvas::RectTransform* viewport = scrollRect->Viewport();
    if (!viewport) return;
    const glm::vec2 size = viewport->Size();
    _laidOutWidth = size.x;
    _laidOutHeight = size.y;
    const glm::vec2 leftEdge(0.0f, 0.5f);
    contentTransform->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    contentTransform->SetPivot(leftEdge);
    contentTransform->SetSizeDelta({size.x * static_cast<float>(Count()), 0.0f});
    for (FocusScrollViewContent* page : contents) {
        // The cached rect is null until the page's Awake has run, so fall back to a lookup.
        canvas::RectTransform* rect =
            page->Rect() ? page->Rect() : page->Object().GetComponent<canvas::RectTransform>();
        if (!rect) continue;
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rect->SetPivot(leftEdge);
        rect->SetSizeDelta({size.x, 0.0f});
        // With pages 1 to 3 and a viewport 800 wide, they sit at 0, 800 and 1600 in a content of
        // 2400.
        rect->SetAnchoredPosition({size.x * static_cast<float>(page->index - _minIdx), 0.0f});
    }
    // A running scroll is left alone: its target is a normalized position, which stays right at
    // the new width.
    if (!_focusingTween.IsActive())
        scrollRect->SetHorizontalNormalizedPosition(PositionOf(_focusingIndex.Value()));
}

void FocusScrollView::LateUpdate() {
    if (!_started || !scrollRect) return;
    const canvas::RectTransform* viewport = scrollRect->Viewport();
    if (!viewport) return;
    const glm::vec2 size = viewport->Size();
    if (size.x != _laidOutWidth || size.y != _laidOutHeight) LayOut();
}

float FocusScrollView::PositionOf(int idx) const {
    // A single page (or none yet) has nowhere to scroll.
    if (!_started || _maxIdx <= _minIdx) return 0.0f;
    // The content can travel one viewport less than its width, so pages 1 to 5 put page 2 at (2 -
    // 1) / (5 - 1) = 0.25.
    return static_cast<float>(idx - _minIdx) / static_cast<float>(_maxIdx - _minIdx);
}

int FocusScrollView::BeginFocus(int idx) {
    // Before the start the range is still inverted, largest int down to smallest, which std::clamp
    // does not accept, so the index passes as given.
    if (_started && (idx < _minIdx || idx > _maxIdx)) {
        const int clamped = std::clamp(idx, _minIdx, _maxIdx);
        core::LogWarning("FocusScrollView::FocusOn(): '" + Object().Name() + "' has no page " +
                         std::to_string(idx) + "; focusing " + std::to_string(clamped));
        idx = clamped;
    }
    _focusingTween.Kill(false);
    // Forced, so focusing the index already held still switches its page on and reaches the
    // arrows.
    _focusingIndex.SetValueAndForceNotify(idx);
    return idx;
}

void FocusScrollView::FocusOn(int idx) {
    idx = BeginFocus(idx);
    if (!scrollRect) {
        _onFocusingDone.OnNext(idx);
        return;
    }
    canvas::ScrollRect* area = scrollRect;
    _focusingTween =
        _tweens
            .To([area] { return area->HorizontalNormalizedPosition(); },
                [area](float x) { area->SetHorizontalNormalizedPosition(x); }, PositionOf(idx), FocusTime)
            .SetEase(tween::Ease::OutQuart)
            .SetUpdate(core::TimeDomain::Real)
            .SetTarget(Object())
            .OnComplete([this, idx] { _onFocusingDone.OnNext(idx); });
}

// Steps from the index last focused, not the scroll position: two quick calls on page 1 head for
// page 3. Before the start _maxIdx is the smallest int, so nothing happens.
void FocusScrollView::FocusOnNext() {
    if (_focusingIndex.Value() < _maxIdx) FocusOn(_focusingIndex.Value() + 1);
}

void FocusScrollView::FocusOnPrev() {
    if (_focusingIndex.Value() > _minIdx) FocusOn(_focusingIndex.Value() - 1);
}

void FocusScrollView::FocusOnImmediately(int idx) {
    idx = BeginFocus(idx);
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(PositionOf(idx));
    _onFocusingDone.OnNext(idx);
}

void FocusScrollView::AddContent(FocusScrollViewContent& content) {
    if (contentTransform) content.Object().SetParent(&contentTransform->Object(), false);
    contents.push_back(&content);
}

FocusScrollViewContent* FocusScrollView::GetContent(int idx) const {
    for (FocusScrollViewContent* page : contents)
        if (page->index == idx) return page;
    return nullptr;
}

void FocusScrollView::OnDestroy() {
    _focusingTween.Kill(false);
    _pageSubscriptions.Dispose();
}

void StaticFocusScrollView::Start() {
    auto* view = Object().GetComponent<FocusScrollView>();
    if (!view) {
        core::LogError("StaticFocusScrollView::Start(): '" + Object().Name() +
                       "' has no FocusScrollView beside it");
        return;
    }
    view->StartFocusScrollView();
    view->FocusOnImmediately(focusOn);
}

void FocusScrollViewArrow::Start() {
    if (!scrollView) return;
    FocusScrollView* view = scrollView;
    scene::GameObject* self = &Object();
    const bool isLeft = left;
    scrollView->FocusingIndex()
        .Subscribe([view, self, isLeft](int idx) {
            // The range is read at each notification because the view may start after this arrow.
            self->SetActive(idx != (isLeft ? view->MinIdx() : view->MaxIdx()));
        })
        .AddTo(Lifetime());
    if (auto* button = Object().GetComponent<canvas::Button>()) {
        button->OnClick()
            .Subscribe([view, isLeft](const rx::Unit&) {
                if (isLeft) {
                    view->FocusOnPrev();
                } else {
                    view->FocusOnNext();
                }
            })
            .AddTo(Lifetime());
    }
}

}  // namespace brindle
