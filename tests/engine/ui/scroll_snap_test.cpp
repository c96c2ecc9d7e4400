/*
 * Drives a three-page pager by code and by simulated touches. The content hangs from the view's
 * left edge, so its anchored x is 0, -300 or -600 when a page is in place. The listener records
 * page changes in pages, which shows missing and repeated events alike.
 */
#include "engine/ui/scroll_snap.h"

#include "engine/ui/layout.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// A 300 x 200 view at (100, 100) over three 300-wide pages side by side.
class ScrollSnapTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto* view = Box("pager", {100, 100, 300, 200});
    auto* s = view->AddComponent<ScrollRect>();
    s->vertical = false;
    auto* content = Rt(CreateUIObject("content", view->transform()));
    content->set_anchorMin({0, 0});
    content->set_anchorMax({0, 1});
    content->set_pivot({0, 0.5f});
    content->set_sizeDelta({900, 0});
    auto* h = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    (void)h;
    // The pages ask for no size, so the group shares the 900 px out as 300 each.
    for (int i = 0; i < 3; ++i) CreateUIObject("page" + std::to_string(i), content->transform());
    s->content = content;
    snap = view->AddComponent<ScrollSnap>();
    // Added before the first frame, so the starting page 0 is recorded too.
    snap->onPageChanged.Add([this](int p) { pages.push_back(p); });
    this->content = content;
    Frame();
  }
  // Spreads the way evenly over the steps, one frame each: -200 in four steps moves 50 px a frame.
  void Swipe(float dx, int steps = 4) {
    InputSimulator::BeginTouch(0, {300, 200});
    Frame();
    for (int i = 1; i <= steps; ++i) {
      InputSimulator::MoveTouch(0, {300 + dx * i / steps, 200});
      Frame();
    }
    InputSimulator::EndTouch(0);
    Frame();
  }
  void Settle() {
    // Stops once the motion ends; the limit keeps a pager that never rests from hanging the test.
    for (int i = 0; i < 200 && snap->isMoving(); ++i) Frame();
  }
  ScrollSnap* snap;
  RectTransform* content;
  std::vector<int> pages;
};

TEST_F(ScrollSnapTest, StartsOnTheStartingPageAndEasesToAPageAsked) {
  EXPECT_EQ(snap->pageCount(), 3);
  EXPECT_EQ(snap->currentPage(), 0);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
  snap->GoToScreen(2);
  Frame();
  EXPECT_LT(content->anchoredPosition().x, 0);
  EXPECT_GT(content->anchoredPosition().x, -600) << "eases rather than jumps";
  Settle();
  EXPECT_NEAR(content->anchoredPosition().x, -600, 1e-3f);
  snap->GoToScreen(10);
  Settle();
  EXPECT_EQ(snap->currentPage(), 2) << "clamped";
  // Page 1 is passed without an event, and the clamped request for the current page adds none.
  EXPECT_EQ(pages, (std::vector<int>{0, 2}));
}

TEST_F(ScrollSnapTest, DragSnapsToTheNearestPageOrTurnsOneOnAFastSwipe) {
  Swipe(-200);  // past half a page: the nearest is the next one
  Settle();
  EXPECT_EQ(snap->currentPage(), 1);
  EXPECT_NEAR(content->anchoredPosition().x, -300, 1e-3f);
  // Half a page is 150 px, so distance alone would bring this one back to page 1.
  Swipe(-120);  // less than half, but a swipe over the threshold
  Settle();
  EXPECT_EQ(snap->currentPage(), 2);
  Swipe(60);  // a short drag back comes back
  Settle();
  EXPECT_EQ(snap->currentPage(), 2);
  EXPECT_NEAR(content->anchoredPosition().x, -600, 1e-3f);
  Swipe(-200);  // nothing after the last page
  Settle();
  EXPECT_EQ(snap->currentPage(), 2);
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
}

}  // namespace
