/*
 * Exercises a paged scroll view in a small canvas scene built in code, with pages, page bodies and
 * two arrows. Make must run first in a test: it builds the scene, starts the view and begins
 * recording the indices of finished focuses. The tests then change the page by call or by click,
 * let frames or seconds pass, and compare the scroll position, the active bodies and the recorded
 * indices. The scroll position is normalized, with 0 at the first page and 1 at the last.
 */
#include "ui/focus_scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_rect.h"
#include "tests/menus/menus_fixture.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

using menus_testing::MenusFixture;

// A 600-unit-wide view with pages firstIndex.. firstIndex+pageCount-1 and both arrows.
class FocusScrollViewTest : public MenusFixture {
protected:
    // Call it once per test: it appends to bodies and does not clear them. The pointers it stores
    // refer to objects owned by the scene.
    void Make(int pageCount, int firstIndex = 0) {
        Build("Views", [this, pageCount, firstIndex](scene::Scene& s) {
            scene::GameObject& root = s.CreateObject("Canvas");
            // Keeps canvas units independent of the screen size, so the tests can expect exact
            // widths such as 600.
            root.AddComponent<canvas::Canvas>().scaleMode = canvas::Canvas::ScaleMode::ConstantPixelSize;
            root.AddComponent<canvas::RectTransform>().Stretch();
            scene::GameObject& viewObject = root.AddChild("View");
            viewObject.AddComponent<canvas::RectTransform>().SetSizeDelta({600.0f, 400.0f});
            area = &viewObject.AddComponent<canvas::ScrollRect>();
            scene::GameObject& content = viewObject.AddChild("Content");
            area->content = &content.AddComponent<canvas::RectTransform>();
            view = &viewObject.AddComponent<FocusScrollView>();
            view->scrollRect = area;
            view->contentTransform = area->content;
            for (int i = 0; i < pageCount; ++i) {
                scene::GameObject& page = root.AddChild("Page");
                page.AddComponent<canvas::RectTransform>();
                auto& c = page.AddComponent<FocusScrollViewContent>();
                // Set before AddContent, so that the view sees the final index when it receives
                // the page.
                c.index = firstIndex + i;
                // The view switches this child on and off, which makes its active state the sign
                // of whether a page is live.
                bodies.push_back(&page.AddChild("Body"));
                view->AddContent(c);
            }
            for (bool left : {true, false}) {
                scene::GameObject& arrow = root.AddChild(left ? "Prev" : "Next");
                auto& rect = arrow.AddComponent<canvas::RectTransform>();
                rect.SetSizeDelta({64.0f, 64.0f});
                rect.SetAnchoredPosition({left ? -350.0f : 350.0f, 0.0f});
                arrow.AddComponent<canvas::Image>();
                arrow.AddComponent<canvas::Button>();
                auto& a = arrow.AddComponent<FocusScrollViewArrow>();
                a.scrollView = view;
                a.left = left;
                (left ? prev : next) = &arrow;
            }
        });
        view->StartFocusScrollView();
        // Subscribing after the start leaves the initial focus out of the list, so finished holds
        // the focuses a test asks for.
        done.Add(view->OnFocusingDone().Subscribe([this](int i) { finished.push_back(i); }));
    }

    // Gives one flag per page in creation order, not by page index: with firstIndex 1, element 0
    // belongs to page 1.
    std::vector<bool> Live() const {
        std::vector<bool> live;
        for (scene::GameObject* b : bodies) live.push_back(b->ActiveSelf());
        return live;
    }

    FocusScrollView* view = nullptr;
    canvas::ScrollRect* area = nullptr;
    scene::GameObject* prev = nullptr;
    scene::GameObject* next = nullptr;
    std::vector<scene::GameObject*> bodies;
    std::vector<int> finished;
    // Holds the subscription, whose callback writes to finished. Members are destroyed in reverse
    // order, so being declared last ends it before the vector goes away.
    rx::Lifetime done;
};

TEST_F(FocusScrollViewTest, PagesSitSideBySideAndTheContentSpansThem) {
    Make(3);
    EXPECT_EQ(view->Count(), 3);
    EXPECT_EQ(view->ContentCount(), 3);
    // Three pages of 600 units each.
    EXPECT_FLOAT_EQ(area->content->Size().x, 1800.0f);
    for (int i = 0; i < 3; ++i) {
        const canvas::Rect& r = view->GetContent(i)->Rect()->GetRect();
        EXPECT_FLOAT_EQ(r.size.x, 600.0f);
        // Measured from the content's left edge, so the result does not depend on the scroll
        // position: 0, 600 and 1200.
        EXPECT_FLOAT_EQ(r.min.x - area->content->GetRect().min.x, 600.0f * static_cast<float>(i));
    }
    EXPECT_EQ(view->GetContent(3), nullptr);
    // Page 0 came on when the view started, as the initial index 0 was delivered.
    EXPECT_EQ(Live(), (std::vector<bool>{true, true, true}));
}

struct NavigationCase {
    const char* name;
    int start;
    std::vector<int> steps;  // +1 next, -1 previous
    // The page index after the last step. An arrow is expected to show when there is a page on its
    // side, so page 1 of three shows both.
    int expected;
    bool prevShown, nextShown;
};

class FocusNavigation : public FocusScrollViewTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(FocusNavigation, MovesWithinThePagesAndShowsTheArrowsThatLeadSomewhere) {
    const NavigationCase& c = GetParam();
    Make(3);
    Frames(1);  // the arrows start
    view->FocusOnImmediately(c.start);
    for (int step : c.steps) {
        if (step > 0) {
            view->FocusOnNext();
        } else {
            view->FocusOnPrev();
        }
        // Long enough for a scroll to end, so a step does not interrupt the one before it.
        Seconds(0.5f);
    }
    EXPECT_EQ(view->FocusingIndex().Value(), c.expected);
    // Three pages have two steps between them, so page 1 lies at 0.5. The divisor must change if
    // the page count does.
    EXPECT_FLOAT_EQ(area->HorizontalNormalizedPosition(), static_cast<float>(c.expected) / 2.0f);
    EXPECT_EQ(prev->ActiveSelf(), c.prevShown);
    EXPECT_EQ(next->ActiveSelf(), c.nextShown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusNavigation,
    ::testing::Values(NavigationCase{"NextOnTheLastDoesNothing", 2, {+1}, 2, true, false},
                      NavigationCase{"PrevOnTheFirstDoesNothing", 0, {-1}, 0, false, true},
                      NavigationCase{"NextThenNext", 0, {+1, +1}, 2, true, false},
                      NavigationCase{"NextPrevNext", 0, {+1, -1, +1}, 1, true, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FocusScrollViewTest, ArrowButtonsTurnThePages) {
    Make(3);
    Frames(1);
    view->FocusOnImmediately(0);
    Click(*next);
    Seconds(0.5f);
    EXPECT_EQ(view->FocusingIndex().Value(), 1);
    Click(*prev);
    Seconds(0.5f);
    EXPECT_EQ(view->FocusingIndex().Value(), 0);
}

TEST_F(FocusScrollViewTest, ASecondFocusStopsTheFirstWhereItIsAndOnlyItFinishes) {
    Make(3);
    view->FocusOnImmediately(0);
    // An immediate focus is reported as finished too, so its entry is removed before the scrolls
    // under test.
    finished.clear();
    view->FocusOn(2);
    Frames(5);
    const float midway = area->HorizontalNormalizedPosition();
    // The scroll must be caught halfway; at either end the comparison below would prove nothing.
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f);
    view->FocusOn(1);
    Frames(1);
    // Continues from where the first scroll was, towards the new page (position 0.5).
    const float after = area->HorizontalNormalizedPosition();
    // Rules out a jump to the new page. From 0.2, for example, a jump to 0.5 moves by 0.3, which
    // is not less than the remaining 0.3, while a single scroll step moves by less.
    EXPECT_LT(std::abs(after - midway), std::abs(0.5f - midway));
    Seconds(1.0f);
    // The interrupted focus on page 2 must leave no entry.
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_FLOAT_EQ(area->HorizontalNormalizedPosition(), 0.5f);
    EXPECT_EQ(Live(), (std::vector<bool>{false, true, false}));
}

TEST_F(FocusScrollViewTest, DuringAScrollOnlyTheOldAndTheTargetPageAreLive) {
    Make(4);
    view->FocusOnImmediately(0);
    EXPECT_EQ(Live(), (std::vector<bool>{true, false, false, false}));
    view->FocusOn(3);
    Frames(3);
    EXPECT_TRUE(view->IsScrolling());
    // Pages 1 and 2 pass through the viewport on the way but stay off; page 0 is switched off once
    // the scroll has ended.
    EXPECT_EQ(Live(), (std::vector<bool>{true, false, false, true}));
    Seconds(0.5f);
    EXPECT_EQ(Live(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(finished, (std::vector<int>{0, 3}));
}

TEST_F(FocusScrollViewTest, RefocusingTheSamePageActivatesItAgain) {
    Make(2);
    view->FocusOnImmediately(1);
    // Switched off behind the view's back, so the check fails if a focus on the current page is
    // ignored. No frame passes in between, so the activation has to happen within the call.
    bodies[1]->SetActive(false);
    view->FocusOn(1);
    EXPECT_TRUE(bodies[1]->ActiveSelf());
}

TEST_F(FocusScrollViewTest, IndicesNeedNotStartAtZero) {
    Make(2, 1);
    EXPECT_EQ(view->MinIdx(), 1);
    EXPECT_EQ(view->MaxIdx(), 2);
    view->FocusOnImmediately(2);
    // The position counts from the lowest index, not from zero: (2 - 1) / (2 - 1) = 1.
    EXPECT_FLOAT_EQ(area->HorizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(Live(), (std::vector<bool>{false, true}));
}

TEST_F(FocusScrollViewTest, AFocusBeyondThePagesLandsOnTheNearestPage) {
    Make(3);
    // Stays in scope to the end of the test, so it spans both calls with an index out of range: 7
    // lands on page 2 and -4 on page 0.
    test_support::ExpectLog noPage(core::LogLevel::Warning, "has no page");
    view->FocusOnImmediately(7);
    EXPECT_EQ(view->FocusingIndex().Value(), 2);
    EXPECT_EQ(Live(), (std::vector<bool>{false, false, true}));
    view->FocusOn(-4);
    Seconds(0.5f);
    EXPECT_EQ(view->FocusingIndex().Value(), 0);
    EXPECT_EQ(Live(), (std::vector<bool>{true, false, false}));
}

TEST_F(FocusScrollViewTest, APageStaysInPlaceWhenTheViewportIsResized) {
    Make(3);
    view->FocusOnImmediately(2);
    // The content becomes 3 x 500 = 1500 wide, and page 2 moves from offset 1200 to 1000. A scroll
    // offset kept in units would no longer show that page.
    view->Object().GetComponent<canvas::RectTransform>()->SetSizeDelta({500.0f, 400.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(area->content->Size().x, 1500.0f);
    EXPECT_FLOAT_EQ(area->HorizontalNormalizedPosition(), 1.0f);
    // Equal left edges show that the page itself is still aligned with the viewport, which the
    // normalized position alone does not prove.
    EXPECT_FLOAT_EQ(view->GetContent(2)->Rect()->GetRect().min.x,
                    view->Object().GetComponent<canvas::RectTransform>()->GetRect().min.x);
}

}  // namespace
}  // namespace brindle
