#pragma once
// A paged scroll view: the pages are the active children of its scroll view's content; after a
// drag the view eases to the nearest page (or the next one after a fast swipe), and it reports
// each change of the current page.
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollSnap : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
 public:
  static void Bind();
  enum class Direction { Horizontal = 0, Vertical = 1 };
  Direction direction = Direction::Horizontal;
  int startingScreen = 0;
  float transitionSpeed = 7.5f;       // fraction of the way per second (unscaled)
  bool useFastSwipe = true;
  float fastSwipeThreshold = 100;     // pixels of drag that turn a page on their own
  UIEvent<int> onPageChanged;

  int pageCount() const;
  int currentPage() const { return current_; }
  // Eases to the page (clamped to the pages there are).
  void GoToScreen(int page);
  void NextScreen() { GoToScreen(current_ + 1); }
  void PreviousScreen() { GoToScreen(current_ - 1); }
  // Jumps without easing.
  void SetScreen(int page);
  bool isMoving() const { return moving_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override { moving_ = false; }

 private:
  ScrollRect* scroll() const { return gameObject()->GetComponent<ScrollRect>(); }
  std::vector<RectTransform*> Pages() const;
  // The content position that centres the page in the view.
  bool TargetFor(int page, Vector2& out) const;
  int NearestPage() const;
  void Report();

  int current_ = 0, reported_ = -1, dragStartPage_ = 0;
  Vector2 dragStart_, target_;
  bool moving_ = false, dragging_ = false;
};

ENUM_NAMES(ScrollSnap::Direction, "ScrollSnap+Direction", {ScrollSnap::Direction::Horizontal, "Horizontal"},
           {ScrollSnap::Direction::Vertical, "Vertical"});

}  // namespace engine
