/*
 * Turns touches and mouse buttons into enter, exit, press, click, drag, drop and scroll calls on
 * scene objects. Each frame Process updates one stored record per finger or mouse button, finds
 * what lies under it and runs the press step before the drag step, because the press chooses the
 * drag target. The records stay in pointers_ between frames, which is how a release is matched to
 * its press. Raycasters register with the UI module; their hits are merged and sorted, and the
 * front one becomes the pointer's target.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <functional>

#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_module.h"
#include "engine/serialization/type_registry.h"

namespace engine {

namespace detail {
// A behaviour must be enabled as well as on an active object; other components have no enabled
// state here, so the object alone decides.
bool HandlerActive(const Component* c) {
  if (auto* b = ComponentCast<const Behaviour>(const_cast<Component*>(c))) return b->isActiveAndEnabled();
  return c->gameObject() && c->gameObject()->activeInHierarchy();
}
}  // namespace detail

// ---- raycasters ----

void BaseRaycaster::OnEnable() { detail::UI().raycasters.push_back(this); }
void BaseRaycaster::OnDisable() {
  if (auto* ui = detail::FindUI()) detail::UIModule::Remove(ui->raycasters, this);
}

Canvas* GraphicRaycaster::canvas() const { return gameObject()->GetComponent<Canvas>(); }

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* c = canvas();
  return c ? c->renderOrder() : 0;
}

void GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) {
  Canvas* cv = canvas();
  if (!cv || !cv->isActiveAndEnabled() || cv->renderMode == RenderMode::WorldSpace) return;
  // Collected apart from results, so the depth sort below leaves other raycasters' hits where they
  // are.
  std::vector<RaycastResult> hits;
  int depth = 0;
  std::function<void(Transform*, bool)> visit = [&](Transform* t, bool top) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // The starting canvas is exempt, since it would otherwise find its own raycaster and return at
    // once.
    if (!top) {
      // A nested canvas with a raycaster of its own answers for its graphics.
      if (auto* nested = go->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled()) {
        auto* r = go->GetComponent<GraphicRaycaster>();
        if (r && r->isActiveAndEnabled()) return;
      }
    }
    for (auto& comp : go->components()) {
      auto* g = ComponentCast<Graphic>(comp.get());
      if (!g || !g->enabled()) continue;
      // Counted for each enabled graphic, even one that takes no hits, so depth follows the
      // drawing order and a higher number lies on top.
      int d = depth++;
      if (!g->raycastTarget || !g->Raycast(e.position)) continue;
      if (!CanvasGroup::GroupsBlockRaycasts(go)) continue;
      Vector3 fwd = g->transform()->rotation() * Vector3::forward();
      // Drops graphics turned away or edge-on: a half turn about the y axis gives a dot product of
      // -1.
      if (ignoreReversedGraphics && Vector3::Dot(fwd, Vector3::forward()) <= 0) continue;
      RaycastResult r;
      r.gameObject = go;
      r.module = this;
      r.depth = d;
      r.sortingOrder = cv->renderOrder();
      r.screenPosition = e.position;
      r.worldPosition = Vector3(e.position.x, e.position.y, g->transform()->position().z);
      r.worldNormal = -fwd;
      hits.push_back(r);
    }
    for (Transform* c : t->children()) visit(c, false);
  };
  visit(cv->transform(), true);
  // Highest depth first, so the topmost graphic leads.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  results.insert(results.end(), hits.begin(), hits.end());
}

// ---- EventSystem ----

EventSystem* EventSystem::current() {
  auto* ui = detail::FindUI();
  if (!ui) return nullptr;
  // Searched from the back, so the most recently enabled system wins and an earlier one takes over
  // when it goes.
  for (auto it = ui->eventSystems.rbegin(); it != ui->eventSystems.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return *it;
  return nullptr;
}

void EventSystem::OnEnable() { detail::UI().eventSystems.push_back(this); }

void EventSystem::OnDisable() {
  // Done before leaving the list, so pressed, dragged and hovered objects get their closing calls.
  ReleaseAll();
  if (auto* ui = detail::FindUI()) detail::UIModule::Remove(ui->eventSystems, this);
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) {
  results.clear();
  auto* ui = detail::FindUI();
  if (!ui) return;
  // Iterates over a copy, so the list may change while raycasters run.
  auto list = ui->raycasters;
  for (BaseRaycaster* r : list)
    if (r->isActiveAndEnabled()) r->Raycast(e, results);
  // Raycaster priority decides first, then sorting order. Depth is compared only within one
  // raycaster, because each starts counting from 0. A hit on a canvas of order 5 therefore beats
  // one of order 1 whatever their depths.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module) {
      int pa = a.module ? a.module->sortOrderPriority() : 0, pb = b.module ? b.module->sortOrderPriority() : 0;
      if (pa != pb) return pa > pb;
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
  // Numbered after sorting, so index is the position in the final order.
  for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // The result points into pointers_, so it must not be kept past the release of a touch, which
  // erases its entry.
  return it == pointers_.end() ? nullptr : &it->second;
}

// created tells the caller that there is no earlier position to measure movement from.
PointerEventData& EventSystem::Pointer(int id, bool& created) {
  auto it = pointers_.find(id);
  created = it == pointers_.end();
  if (created) {
    it = pointers_.emplace(id, PointerEventData()).first;
    it->second.pointerId = id;
  }
  return it->second;
}

void EventSystem::Raycast(PointerEventData& d) {
  std::vector<RaycastResult> hits;
  RaycastAll(d, hits);
  // With no hits an empty result replaces the old one, so the last frame's target does not linger.
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  const auto& touches = Input::touches();
  // While there are touches the mouse is not processed at all.
  if (!touches.empty()) {
    std::vector<Touch> list = touches;
    for (const Touch& t : list) {
      bool created = false;
      PointerEventData& d = Pointer(t.fingerId, created);
      d.Reset();
      // Has to come before the position is overwritten: going from x = 100 to 110 gives a delta of
      // 10. A new pointer has no past, so its delta is zero.
      d.delta = created ? Vector2() : t.position - d.position;
      d.position = t.position;
      d.button = PointerEventData::InputButton::Left;
      bool pressed = t.phase == TouchPhase::Began;
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      if (pressed) d.delta = Vector2();
      Raycast(d);
      ProcessPress(d, pressed, released, true);
      if (!released) {
        ProcessMove(d);
        ProcessDrag(d);
      } else {
        // Erased only after the release has been handled; a later touch with the same finger id
        // starts with fresh data.
        pointers_.erase(t.fingerId);
      }
    }
    return;
  }
  if (!Input::mousePresent()) return;
  Vector2 mouse(Input::mousePosition().x, Input::mousePosition().y);
  bool anyButton = false;
  for (int b = 0; b < 3; ++b)
    anyButton = anyButton || Input::GetMouseButton(b) || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b);
  // The mouse takes part once it has moved or pressed in this world.
  if (!mouseSeen_ && !anyButton && mouse.x == 0 && mouse.y == 0) return;
  mouseSeen_ = true;
  RaycastResult hit;
  for (int b = 0; b < 3; ++b) {
    bool created = false;
    // Buttons 0, 1 and 2 use the pointer ids -1, -2 and -3, each with its own press and drag
    // state.
    PointerEventData& d = Pointer(-1 - b, created);
    d.Reset();
    d.delta = created ? Vector2() : mouse - d.position;
    d.position = mouse;
    d.button = static_cast<PointerEventData::InputButton>(b);
    // Scrolling is given to button 0 alone, so one wheel movement is not reported three times.
    d.scrollDelta = b == 0 ? Input::mouseScrollDelta() : Vector2();
    if (b == 0) {
      Raycast(d);
      hit = d.pointerCurrentRaycast;
    } else {
      // All buttons share one position, so the raycast made for button 0 serves the others.
      d.pointerCurrentRaycast = hit;
    }
    ProcessPress(d, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), false);
    // Following the hover for one button keeps plain movement from sending each enter and exit
    // three times.
    if (b == 0) ProcessMove(d);
    ProcessDrag(d);
    if (b == 0 && d.scrollDelta.sqrMagnitude() > 0)
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.gameObject.get(), d, &ExecuteEvents::scroll);
  }
}

void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, bool isTouch) {
  GameObject* over = d.pointerCurrentRaycast.gameObject.get();
  // Press and release are separate tests, not alternatives, so a tap that begins and ends within
  // one frame goes through both.
  if (pressed) {
    d.eligibleForClick = true;
    d.delta = Vector2();
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // A touch has had no hover before this, so the object gets its enter call ahead of the press.
    if (d.pointerEnter.get() != over) {
      HandleExitAndEnter(d, over);
      d.pointerEnter = over;
    }
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, d, &ExecuteEvents::pointerDown);
    // An object that handles clicks but not presses still becomes the pressed object, so it can be
    // clicked on release.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    float now = Time::unscaledTime();
    // Counts repeated presses on the same object less than 0.3 seconds apart. Presses at 1.0, 1.2
    // and 1.6 give counts of 1, 2 and 1, as each is measured from the one before.
    if (press && press == d.lastPress.get() && now - d.clickTime < 0.3f)
      ++d.clickCount;
    else
      d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = press;
    d.rawPointerPress = over;
    // Pressing where nothing handles it leaves the selection as it was.
    if (press) selected_ = press;
    // Chosen once at the press; the drag stays with this object wherever the pointer goes.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (d.pointerDrag)
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(d.pointerDrag.get(), d,
                                                              &ExecuteEvents::initializePotentialDrag);
  }
  if (released) {
    GameObject* press = d.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, d, &ExecuteEvents::pointerUp);
    // A click needs the release to be over the same handler that was pressed. Otherwise, if a drag
    // is under way, the object below receives a drop.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (press && press == clickHandler && d.eligibleForClick)
      ExecuteEvents::Execute<IPointerClickHandler>(press, d, &ExecuteEvents::pointerClick);
    else if (d.pointerDrag && d.dragging)
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d, &ExecuteEvents::drop);
    d.eligibleForClick = false;
    // Kept past the release so that the next press can be recognised as a repeat.
    d.lastPress = press;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // Runs after the drop and before the drag fields are cleared, so both handlers still see the
    // drag data.
    if (d.pointerDrag && d.dragging) ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &ExecuteEvents::endDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A lifted finger hovers over nothing, so everything it was over gets an exit; the mouse moves
    // its hover to whatever is below it.
    if (isTouch) {
      HandleExitAndEnter(d, nullptr);
      d.pointerEnter = nullptr;
    } else if (over != d.pointerEnter.get()) {
      HandleExitAndEnter(d, over);
    }
  }
}

void EventSystem::ProcessMove(PointerEventData& d) { HandleExitAndEnter(d, d.pointerCurrentRaycast.gameObject.get()); }

void EventSystem::ProcessDrag(PointerEventData& d) {
  if (!d.IsPointerMoving() || !d.pointerDrag) return;
  if (!d.dragging) {
    float t = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    if (!d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= t * t) {
      ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(), d, &ExecuteEvents::beginDrag);
      d.dragging = true;
    }
  }
  // The target is tested again because the begin-drag handler may have destroyed it.
  if (d.dragging && d.pointerDrag) {
    // When the drag belongs to a different object, such as a list around a button, the pressed one
    // is released and loses its click.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
      ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &ExecuteEvents::pointerUp);
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), d, &ExecuteEvents::drag);
  }
}

void EventSystem::HandleExitAndEnter(PointerEventData& d, GameObject* newEnter) {
  // With nothing new to enter, or an old object that no longer exists, there is no path to climb,
  // so the stored hover list says who must get an exit.
  if (!newEnter || !d.pointerEnter) {
    // Copied so that exit handlers may alter the list while it is being walked.
    auto hovered = d.hovered;
    for (auto& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), d, &ExecuteEvents::pointerExit);
    d.hovered.clear();
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  GameObject* old = d.pointerEnter.get();
  if (old == newEnter) return;
  // The nearest object that both are under keeps its hover.
  GameObject* common = nullptr;
  // Going from one child of a panel to another makes the panel the common object: the first child
  // exits, the second enters and the panel hears nothing. Without a shared parent, both climbs go
  // to the root.
  if (old)
    for (Transform* a = old->transform(); a && !common; a = a->parent())
      for (Transform* b = newEnter->transform(); b; b = b->parent())
        if (a == b) {
          common = a->gameObject();
          break;
        }
  if (old) {
    for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent()) {
      GameObject* go = t->gameObject();
      ExecuteEvents::Execute<IPointerExitHandler>(go, d, &ExecuteEvents::pointerExit);
      // Also drops handles to objects that have since been destroyed.
      std::erase_if(d.hovered, [go](const Handle<GameObject>& h) { return h.get() == go || !h; });
    }
  }
  d.pointerEnter = newEnter;
  // Enters from the innermost object outwards and records each one, so a later exit can reach it
  // even if the hovered object is gone.
  for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), d, &ExecuteEvents::pointerEnter);
    d.hovered.emplace_back(t->gameObject());
  }
}

void EventSystem::ReleaseAll() {
  // The records move to a local before any handler runs, so handlers find no pointers left. The
  // clear makes sure of that, since a moved-from container need not be empty.
  auto pointers = std::move(pointers_);
  pointers_.clear();
  for (auto& [id, d] : pointers) {
    // Gets the release but no click, because the press was cut short rather than finished.
    if (d.pointerPress) ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &ExecuteEvents::pointerUp);
    if (d.pointerDrag && d.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &ExecuteEvents::endDrag);
    auto hovered = d.hovered;
    for (auto& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), d, &ExecuteEvents::pointerExit);
  }
}

}  // namespace engine

void engine::GraphicRaycaster::Bind() {
  RegisterType<GraphicRaycaster>("GraphicRaycaster").Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

void engine::EventSystem::Bind() {
  // Registers settings only; pointers and the selection are run-time state and stay out.
  RegisterType<EventSystem>("EventSystem")
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}
