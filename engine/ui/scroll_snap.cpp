/*
 * Turns the scroll view on the same object into pages. GoToScreen sets a target that LateUpdate
 * eases towards, while SetScreen writes the position at once; both rebuild the layout first,
 * because TargetFor reads the pages' actual places. While easing runs, the scroll view's own
 * velocity is held at zero so that the two do not compete, and a new drag cancels the easing. Page
 * changes go through Report, which drops repeats.
 */
#include "engine/ui/scroll_snap.h"

#include <cmath>
#include <limits>

#include "engine/scene/time.h"
#include "engine/ui/layout.h"
#include "engine/serialization/type_registry.h"

namespace engine {

// Gathered anew on each call in child order. Inactive children are left out, so hiding a page
// renumbers those after it.
std::vector<RectTransform*> ScrollSnap::Pages() const {
  std::vector<RectTransform*> out;
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.get() : nullptr;
  if (!content) return out;
  for (Transform* c : content->children())
    if (auto* rc = dynamic_cast<RectTransform*>(c); rc && rc->gameObject()->activeInHierarchy()) out.push_back(rc);
  return out;
}

int ScrollSnap::pageCount() const { return static_cast<int>(Pages().size()); }

// Finds the content position that brings the page's centre onto the view's centre along the paging
// axis; the other axis keeps its value. Example: view centre 400, page centre 1200, content at 0
// and an unscaled parent give -800. On false, out is untouched.
bool ScrollSnap::TargetFor(int page, Vector2& out) const {
  ScrollRect* s = scroll();
  auto pages = Pages();
  if (!s || !s->content || page < 0 || page >= static_cast<int>(pages.size())) return false;
  RectTransform* view = s->viewRect();
  RectTransform* content = s->content.get();
  Vector3 pageCentre = pages[page]->TransformPoint({pages[page]->rect().center().x, pages[page]->rect().center().y, 0});
  Vector3 viewCentre = view->TransformPoint({view->rect().center().x, view->rect().center().y, 0});
  Vector3 delta = viewCentre - pageCentre;
  // The anchored position is in the parent's units: under a parent scaled by 2, a world distance
  // of 200 becomes 100.
  if (Transform* p = content->parent()) delta = p->InverseTransformVector(delta);
  out = content->anchoredPosition();
  int a = static_cast<int>(direction);
  out[a] += a == 0 ? delta.x : delta.y;
  return true;
}

int ScrollSnap::NearestPage() const {
  ScrollRect* s = scroll();
  auto pages = Pages();
  if (!s || pages.empty()) return 0;
  RectTransform* view = s->viewRect();
  Vector3 viewCentre = view->TransformPoint({view->rect().center().x, view->rect().center().y, 0});
  int best = 0;
  float bestDist = std::numeric_limits<float>::max();
  for (size_t i = 0; i < pages.size(); ++i) {
    Vector3 c = pages[i]->TransformPoint({pages[i]->rect().center().x, pages[i]->rect().center().y, 0});
    float d = direction == Direction::Horizontal ? std::fabs(c.x - viewCentre.x) : std::fabs(c.y - viewCentre.y);
    // The strict comparison gives a tie to the lower page number.
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void ScrollSnap::GoToScreen(int page) {
  // Pages may have been added or resized since the last layout.
  if (ScrollRect* s = scroll(); s && s->content) LayoutRebuilder::ForceRebuildLayoutImmediate(s->content.get());
  int n = pageCount();
  if (n == 0) return;
  page = std::clamp(page, 0, n - 1);
  if (!TargetFor(page, target_)) return;
  // The page counts as current before the easing ends, so a second NextScreen during the move
  // advances one page further.
  current_ = page;
  moving_ = true;
  if (ScrollRect* s = scroll()) s->StopMovement();
  Report();
}

void ScrollSnap::SetScreen(int page) {
  if (ScrollRect* s = scroll(); s && s->content) LayoutRebuilder::ForceRebuildLayoutImmediate(s->content.get());
  int n = pageCount();
  if (n == 0) return;
  page = std::clamp(page, 0, n - 1);
  Vector2 t;
  if (!TargetFor(page, t)) return;
  scroll()->content->set_anchoredPosition(t);
  scroll()->StopMovement();
  // Drops any easing under way, which would otherwise pull the content off to the old target.
  moving_ = false;
  current_ = page;
  Report();
}

// reported_ starts at -1, so the first page shown is reported even when it is page 0.
void ScrollSnap::Start() { SetScreen(startingScreen); }

void ScrollSnap::OnBeginDrag(PointerEventData& e) {
  moving_ = false;
  dragging_ = true;
  // Measuring from the press position counts the distance moved before the drag was recognised.
  dragStart_ = e.pressPosition;
  dragStartPage_ = NearestPage();
}

void ScrollSnap::OnEndDrag(PointerEventData& e) {
  if (!dragging_) return;
  dragging_ = false;
  int page = NearestPage();
  float moved = direction == Direction::Horizontal ? e.position.x - dragStart_.x : e.position.y - dragStart_.y;
  // A fast swipe adds a page only if the drag has not already brought another one nearest. With
  // threshold 100, a horizontal move of -120 from page 2 that still leaves 2 nearest goes to page
  // 3. GoToScreen clamps a step past either end.
  if (useFastSwipe && page == dragStartPage_ && std::fabs(moved) >= fastSwipeThreshold) {
    // Dragging the content left (or up) brings the next page.
    bool forward = direction == Direction::Horizontal ? moved < 0 : moved > 0;
    page += forward ? 1 : -1;
  }
  GoToScreen(page);
}

void ScrollSnap::LateUpdate() {
  ScrollRect* s = scroll();
  if (!s || !s->content) return;
  if (moving_) {
    s->StopMovement();
    Vector2 p = s->content->anchoredPosition();
    // Each frame covers a share of the remaining way: at dt 0.02 and speed 7.5 it is 0.15, so 800
    // left becomes 680. The clamp keeps a long frame from overshooting.
    float k = Mathf::Clamp01(Time::unscaledDeltaTime() * transitionSpeed);
    Vector2 next = Vector2::LerpUnclamped(p, target_, k);
    // Easing by shares would only approach the target, so the last quarter unit (0.25 squared is
    // 0.0625) is jumped.
    if ((next - target_).sqrMagnitude() < 0.0625f) {
      next = target_;
      moving_ = false;
    }
    s->content->set_anchoredPosition(next);
  } else if (dragging_) {
    // During a drag the current page follows the nearest one, so listeners hear of it before
    // release.
    int page = NearestPage();
    if (page != current_) {
      current_ = page;
      Report();
    }
  }
}

void ScrollSnap::Report() {
  if (current_ == reported_) return;
  // Recorded before the call, so a listener that asks for the same page again raises no second
  // event.
  reported_ = current_;
  onPageChanged.Invoke(current_);
}

}  // namespace engine

void engine::ScrollSnap::Bind() {
  RegisterType<ScrollSnap>("ScrollSnap")
      .Field("direction", &ScrollSnap::direction)
      .Field("startingScreen", &ScrollSnap::startingScreen)
      .Field("transitionSpeed", &ScrollSnap::transitionSpeed)
      .Field("useFastSwipe", &ScrollSnap::useFastSwipe)
      .Field("fastSwipeThreshold", &ScrollSnap::fastSwipeThreshold)
      .Field("onPageChanged", &ScrollSnap::onPageChanged);
}
