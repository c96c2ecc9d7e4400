/*
 * Components opt in to an event by implementing a small handler interface; ExecuteEvents looks for
 * it with dynamic_cast, so there is no list of listeners to maintain. Raycasters turn a pointer
 * position into RaycastResults, and EventSystem keeps a PointerEventData per pointer id between
 * Process calls. Handlers get that object by reference, so what one changes the next one sees.
 * Targets are held as handles because a handler may destroy objects during delivery.
 */
#pragma once
// Pointer events for UI elements: ray tests against graphics, and down, up, click, drag, end of
// drag, enter and exit delivered to the topmost hit element's handlers.
#include <functional>
#include <map>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

class BaseRaycaster;
class Canvas;

// isValid looks at the object alone, so a result can be valid with a null module.
struct RaycastResult {
  Handle<GameObject> gameObject;
  BaseRaycaster* module = nullptr;
  float distance = 0;
  int index = 0;
  int depth = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = -1;  // finger id, or -1 / -2 / -3 for the mouse buttons
  Vector2 position;    // pixels, origin bottom left
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;
  int clickCount = 0;
  float clickTime = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  // Handles, not pointers, since this state is kept between calls and the objects may be destroyed
  // in the meantime; check get() for null before use.
  Handle<GameObject> pointerEnter;
  Handle<GameObject> pointerPress;
  Handle<GameObject> lastPress;
  Handle<GameObject> rawPointerPress;
  Handle<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Handle<GameObject>> hovered;

  // Execute does not test this mark, so components after the one that called Use() still receive
  // the event; the mark stays until Reset().
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }

 private:
  bool used_ = false;
};

// Handlers inherit this virtually, so a component with several of them, such as down and click,
// holds one shared base and still converts to it without ambiguity.
struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
  virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
  virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISubmitHandler : virtual IEventSystemHandler {
  virtual void OnSubmit(PointerEventData& e) = 0;
};

// Sends an event to the handler components of an object.
class ExecuteEvents {
 public:
  template <typename H>
  using Fn = void (*)(H&, PointerEventData&);

  // Every enabled component of go implementing H receives the event; false when none did.
  template <typename H>
  static bool Execute(GameObject* go, PointerEventData& e, Fn<H> fn);
  // The first of go and its parents with an H handler receives it; returns that object.
  template <typename H>
  static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, Fn<H> fn);
  template <typename H>
  static GameObject* GetEventHandler(GameObject* go);
  template <typename H>
  static bool CanHandle(const GameObject* go);

  // These adapters tie an interface to its method and let the compiler deduce H: passing
  // ExecuteEvents::drag to Execute selects IDragHandler. A new event needs an interface above and
  // an adapter here.
  static void pointerEnter(IPointerEnterHandler& h, PointerEventData& e) { h.OnPointerEnter(e); }
  static void pointerExit(IPointerExitHandler& h, PointerEventData& e) { h.OnPointerExit(e); }
  static void pointerDown(IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); }
  static void pointerUp(IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); }
  static void pointerClick(IPointerClickHandler& h, PointerEventData& e) { h.OnPointerClick(e); }
  static void initializePotentialDrag(IInitializePotentialDragHandler& h, PointerEventData& e) {
    h.OnInitializePotentialDrag(e);
  }
  static void beginDrag(IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); }
  static void drag(IDragHandler& h, PointerEventData& e) { h.OnDrag(e); }
  static void endDrag(IEndDragHandler& h, PointerEventData& e) { h.OnEndDrag(e); }
  static void drop(IDropHandler& h, PointerEventData& e) { h.OnDrop(e); }
  static void scroll(IScrollHandler& h, PointerEventData& e) { h.OnScroll(e); }
  static void submit(ISubmitHandler& h, PointerEventData& e) { h.OnSubmit(e); }
};

class BaseRaycaster : public Behaviour {
 public:
  virtual void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) = 0;
  virtual int sortOrderPriority() const { return 0; }
  void OnEnable() override;
  void OnDisable() override;
};

// Ray tests against the graphics of the canvas on its object.
class GraphicRaycaster : public BaseRaycaster {
 public:
  static void Bind();
  bool ignoreReversedGraphics = true;
  Canvas* canvas() const;
  void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) override;
  int sortOrderPriority() const override;
};

class EventSystem : public Behaviour {
 public:
  static void Bind();
  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;

  static EventSystem* current();

  // Every enabled raycaster's hits, topmost first.
  void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results);
  // Whether the pointer (-1: the mouse) is over a UI element.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Only stores the object; neither the old nor the new selection is sent an event. Null clears
  // the selection.
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }
  // The pointer's state, or null when it is not tracked.
  const PointerEventData* GetPointerData(int pointerId) const;

  // Runs pointer processing from Input (the UI does this once a frame, after input sampling).
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  PointerEventData& Pointer(int id, bool& created);
  void ProcessPress(PointerEventData& d, bool pressed, bool released, bool isTouch);
  void ProcessMove(PointerEventData& d);
  void ProcessDrag(PointerEventData& d);
  void HandleExitAndEnter(PointerEventData& d, GameObject* newEnter);
  void Raycast(PointerEventData& d);
  void ReleaseAll();

  // References to a std::map element survive inserting and erasing other ids, so a
  // PointerEventData& into this map stays good while another pointer comes or goes.
  std::map<int, PointerEventData> pointers_;
  Handle<GameObject> selected_;
  bool mouseSeen_ = false;
};

// ---- template definitions ----

namespace detail {
bool HandlerActive(const Component* c);
}

// Works in two passes: collect the matching components, then call them. A handler may add or
// remove components, which would upset a direct loop over components().
template <typename H>
bool ExecuteEvents::Execute(GameObject* go, PointerEventData& e, Fn<H> fn) {
  if (!go || !go->activeInHierarchy()) return false;
  std::vector<Handle<Component>> targets;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && detail::HandlerActive(c.get())) targets.emplace_back(c.get());
  for (auto& t : targets) {
    Component* c = t.get();
    // Checked again just before the call, since an earlier handler may have destroyed or disabled
    // this one. With A and B both collected, A disabling B means B is skipped.
    if (!c || !detail::HandlerActive(c)) continue;
    // The cast needs no null check: the same cast succeeded on this component when it was
    // collected.
    World::Guard(c, [&] { fn(*dynamic_cast<H*>(c), e); });
  }
  return !targets.empty();
}

// Uses the same tests as the collecting pass in Execute; keep the two alike, because
// ExecuteHierarchy picks its object with this one and then relies on Execute finding a target
// there.
template <typename H>
bool ExecuteEvents::CanHandle(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && detail::HandlerActive(c.get())) return true;
  return false;
}

// Starts at go itself and climbs. An inactive object or one without a handler is passed over, so a
// hit on a label inside a button yields the button if only that handles H. A null go gives null.
template <typename H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (CanHandle<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Delivery stops at the object found: handlers further up do not see the event, whether or not it
// was marked used.
template <typename H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* go, PointerEventData& e, Fn<H> fn) {
  GameObject* h = GetEventHandler<H>(go);
  if (h) Execute<H>(h, e, fn);
  return h;
}

}  // namespace engine
