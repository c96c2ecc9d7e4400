/*
 * Checks how touches and mouse input become pointer events, and which object receives them. Probe
 * components write "object.event" strings to one shared journal; a test plays input frame by
 * frame, then takes the journal and compares the full sequence, so both missing and extra events
 * fail. The fixture places two overlapping boxes, and most cases turn on which of them, or which
 * parent, gets the press. The last tests cover raycast order across canvases and how buttons
 * respond to input and state.
 */
#include "engine/ui/event_system.h"

#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// A static shared by the handlers in this file, so it outlives a single test and has to be emptied
// in SetUp.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Records every pointer event under its object's name.
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
 public:
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begindrag", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("enddrag", e); }
  // Keeps a copy of the event data, so a test can examine it after the frame is over. The journal
  // holds only the name and the kind of event.
  void Note(const char* what, const PointerEventData& e) {
    Journal().push_back(name() + "." + what);
    last = e;
  }
  PointerEventData last;
};

// Only presses and clicks (a button-like element).
class Clicker : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Journal().push_back(name() + ".down"); }
  void OnPointerUp(PointerEventData&) override { Journal().push_back(name() + ".up"); }
  void OnPointerClick(PointerEventData&) override { Journal().push_back(name() + ".click"); }
};

class PointerTest : public UITest {
 protected:
  // The back box covers 100 to 500 on both axes and the front box 300 to 700, so (400, 400) lies
  // in both, (150, 150) only in back and (650, 650) only in front.
  void SetUp() override {
    UITest::SetUp();
    Journal().clear();
    back = Box("back", {100, 100, 400, 400});
    front = Box("front", {300, 300, 400, 400});  // drawn later: on top where they overlap
    backProbe = back->AddComponent<Probe>();
    frontProbe = front->AddComponent<Probe>();
  }
  // Lands, optionally moves, lifts; one frame each.
  void Tap(Vector2 p, int finger = 0) {
    InputSimulator::BeginTouch(finger, p);
    Frame();
    InputSimulator::EndTouch(finger);
    Frame();
  }
  // Empties the journal as it hands it over, so a later call returns only what happened in
  // between.
  std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
  using V = std::vector<std::string>;
  GameObject *back, *front;
  Probe *backProbe, *frontProbe;
};

// In the overlap only the front box gets events; the one below does not even get an enter. Lifting
// a finger also ends its hover, so the exit follows the click without a further move.
TEST_F(PointerTest, TapGoesToTheTopmostElementUnderThePointer) {
  struct Case {
    Vector2 at;
    V expected;
  };
  const Case cases[] = {
      {{400, 400}, {"front.enter", "front.down", "front.up", "front.click", "front.exit"}},
      {{150, 150}, {"back.enter", "back.down", "back.up", "back.click", "back.exit"}},
      {{650, 650}, {"front.enter", "front.down", "front.up", "front.click", "front.exit"}},
      {{900, 100}, {}},
  };
  for (const Case& c : cases) {
    Tap(c.at);
    EXPECT_EQ(Take(), c.expected) << c.at.x << "," << c.at.y;
  }
}

TEST_F(PointerTest, GroupsAndTargetsThatLetPointersThrough) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* receiver;
  };
  const Case cases[] = {
      {"group not blocking", [&] { front->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "back"},
      {"image not a target", [&] { front->GetComponent<Image>()->raycastTarget = false; }, "back"},
      {"image disabled", [&] { front->GetComponent<Image>()->set_enabled(false); }, "back"},
      {"object inactive", [&] { front->SetActive(false); }, "back"},
      {"parent group not blocking", [&] {
         auto* holder = CreateUIObject("holder", canvasGo->transform());
         holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         Rt(front)->SetParent(Rt(holder), true);
       }, "back"},
      {"group ignoring a non-blocking parent", [&] {
         auto* holder = CreateUIObject("holder", canvasGo->transform());
         holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // The front box must still cover (400, 400) after changing parent, or the tap would miss
         // it and the case would fail for another reason.
         Rt(front)->SetParent(Rt(holder), true);
         front->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       }, "front"},
      {"faded but blocking group", [&] { front->AddComponent<CanvasGroup>()->set_alpha(0); }, "front"},
  };
  for (const Case& c : cases) {
    // The fixture is rebuilt by hand for each case, so one setup does not leak into the next. The
    // setups read front only when they run, and therefore see the newly built box.
    TearDown();
    SetUp();
    c.setup();
    Tap({400, 400});
    auto j = Take();
    ASSERT_FALSE(j.empty()) << c.what;
    // Entry 0 is the enter, so the press that names the receiver is entry 1.
    EXPECT_EQ(j[1], std::string(c.receiver) + ".down") << c.what;
  }
}

TEST_F(PointerTest, ReleaseOutsideSendsUpWithoutClick) {
  InputSimulator::BeginTouch(0, {400, 400});
  Frame();
  // A move of 2 px stays under the threshold and leaves no trace in the journal.
  InputSimulator::MoveTouch(0, {400, 402});
  Frame();
  // Leaving the box and passing the threshold fall into the same frame, so exit, begindrag and
  // drag arrive together. The front box remains the drag's owner and still gets the up and the
  // enddrag.
  InputSimulator::MoveTouch(0, {900, 50});
  Frame();
  InputSimulator::EndTouch(0);
  Frame();
  // Dragging starts past the 10 px threshold.
  EXPECT_EQ(Take(), (V{"front.enter", "front.down", "front.exit", "front.begindrag", "front.drag", "front.up",
                       "front.enddrag"}));
}

TEST_F(PointerTest, DragEventsCarryPositionsAndDeltas) {
  // Finger 7 shows that the touch's id is passed on as pointerId.
  InputSimulator::BeginTouch(7, {350, 350});
  Frame();
  InputSimulator::MoveTouch(7, {380, 360});
  Frame();
  InputSimulator::MoveTouch(7, {390, 370});
  Frame();
  EXPECT_EQ(frontProbe->last.pointerId, 7);
  EXPECT_EQ(frontProbe->last.position, Vector2(390, 370));
  // The delta counts from the previous frame, (380, 360) to (390, 370), while pressPosition stays
  // where the finger landed.
  EXPECT_EQ(frontProbe->last.delta, Vector2(10, 10));
  EXPECT_EQ(frontProbe->last.pressPosition, Vector2(350, 350));
  EXPECT_TRUE(frontProbe->last.dragging);
  InputSimulator::EndTouch(7);
  Frame();
  // The click still comes after a drag here, because the pressed object owns the drag itself and
  // the finger is lifted over it.
  EXPECT_EQ(Take(), (V{"front.enter", "front.down", "front.begindrag", "front.drag", "front.drag", "front.up",
                       "front.click", "front.enddrag", "front.exit"}));
}

TEST_F(PointerTest, DragOwnedByAParentCancelsTheChildsClick) {
  auto* list = Box("list", {0, 0, 1000, 800});
  list->GetComponent<Image>()->raycastTarget = false;
  class DragOnly : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
   public:
    void OnBeginDrag(PointerEventData&) override { Journal().push_back("list.begindrag"); }
    void OnDrag(PointerEventData&) override { Journal().push_back("list.drag"); }
    void OnEndDrag(PointerEventData&) override { Journal().push_back("list.enddrag"); }
  };
  list->AddComponent<DragOnly>();
  // The item handles presses but not drags, so the drag goes up to the list. As it begins, the
  // item gets its up early, and no click follows when the finger is lifted.
  auto* item = Box("item", {800, 600, 100, 100}, list->transform());
  item->AddComponent<Clicker>();
  InputSimulator::BeginTouch(0, {850, 650});
  Frame();
  InputSimulator::MoveTouch(0, {850, 690});
  Frame();
  InputSimulator::EndTouch(0);
  Frame();
  EXPECT_EQ(Take(), (V{"item.down", "list.begindrag", "item.up", "list.drag", "list.enddrag"}));
}

TEST_F(PointerTest, TwoFingersPressTwoElementsIndependently) {
  InputSimulator::BeginTouch(0, {150, 150});
  InputSimulator::BeginTouch(1, {650, 650});
  Frame();
  // Lifting the second finger completes only its own press; the first stays down until its own
  // release.
  InputSimulator::EndTouch(1);
  Frame();
  InputSimulator::EndTouch(0);
  Frame();
  EXPECT_EQ(Take(), (V{"back.enter", "back.down", "front.enter", "front.down", "front.up", "front.click",
                       "front.exit", "back.up", "back.click", "back.exit"}));
}

TEST_F(PointerTest, HandlerOnAParentReceivesForItsChildren) {
  auto* panel = Box("panel", {0, 0, 300, 300});
  panel->AddComponent<Clicker>();
  auto* icon = Box("icon", {50, 50, 40, 40}, panel->transform());
  (void)icon;
  // The tap hits the icon, which has no handler, so the events go up to the panel.
  Tap({60, 60});
  EXPECT_EQ(Take(), (V{"panel.down", "panel.up", "panel.click"}));
}

TEST_F(PointerTest, MouseHoverAndClick) {
  InputSimulator::SetMousePosition({150, 150});
  Frame();
  InputSimulator::SetMousePosition({400, 400});
  Frame();
  InputSimulator::PressMouseButton(0);
  Frame();
  InputSimulator::ReleaseMouseButton(0);
  Frame();
  // The mouse goes on hovering after its button is released, unlike a finger, so front's exit
  // comes only with this move.
  InputSimulator::SetMousePosition({950, 50});
  Frame();
  EXPECT_EQ(Take(), (V{"back.enter", "back.exit", "front.enter", "front.down", "front.up", "front.click",
                       "front.exit"}));
  EXPECT_EQ(frontProbe->last.pointerId, -1);
}

TEST_F(PointerTest, RightMouseButtonPressesWithItsOwnPointer) {
  InputSimulator::SetMousePosition({400, 400});
  InputSimulator::PressMouseButton(1);
  Frame();
  // Mouse buttons have negative ids, apart from finger ids: -1 for the left and -2 for the right.
  EXPECT_EQ(frontProbe->last.pointerId, -2);
  EXPECT_EQ(frontProbe->last.button, PointerEventData::InputButton::Right);
}

TEST_F(PointerTest, DisablingTheEventSystemReleasesPresses) {
  InputSimulator::BeginTouch(0, {400, 400});
  Frame();
  Take();
  // The releases must come from the disabling itself, with no frame in between. The pressed object
  // gets an up and an exit, but no click.
  EventSystem::current()->set_enabled(false);
  EXPECT_EQ(Take(), (V{"front.up", "front.exit"}));
  EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(PointerTest, DestroyedTargetDuringPressIsSkipped) {
  InputSimulator::BeginTouch(0, {400, 400});
  Frame();
  // The finger now rests over the back box, yet the release sends it nothing, since the press did
  // not begin there.
  Object::DestroyImmediate(front);
  InputSimulator::EndTouch(0);
  Frame();
  EXPECT_EQ(Take(), (V{"front.enter", "front.down"}));
}

TEST_F(PointerTest, RaycastAllOrdersTopmostFirstAcrossCanvases) {
  auto* overlayGo = CreateUIObject("Overlay");
  auto* overlay = overlayGo->AddComponent<Canvas>();
  overlay->sortingOrder = 5;
  overlayGo->AddComponent<GraphicRaycaster>();
  Box("popup", {350, 350, 10, 10}, overlayGo->transform());
  // Brings the new canvas up to date without a frame, so the raycast below can find the popup.
  Canvas::ForceUpdateCanvases();
  PointerEventData e;
  e.position = {355, 355};
  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll(e, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name(), "popup");
  EXPECT_EQ(hits[1].gameObject->name(), "front");
  EXPECT_EQ(hits[2].gameObject->name(), "back");
  // A specific raycaster only sees its own canvas.
  hits.clear();
  // The hits were cleared first so that the count covers this raycaster alone; the popup is
  // missing because it belongs to the overlay canvas.
  canvasGo->GetComponent<GraphicRaycaster>()->Raycast(e, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "front");
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(-1) == false);
}

TEST_F(PointerTest, ButtonsClickOnlyWhenInteractable) {
  auto* button = front->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Tap({400, 400});
  EXPECT_EQ(clicks, 1);
  button->set_interactable(false);
  Tap({400, 400});
  EXPECT_EQ(clicks, 1);
  button->set_interactable(true);
  auto* group = front->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({400, 400});
  EXPECT_EQ(clicks, 1) << "a non-interactable group disables its buttons";
  group->interactable = true;
  // A direct invoke brings the count to 2. The submit event below goes through the button, which
  // is interactable again, and brings it to 3.
  button->onClick.Invoke();
  PointerEventData submit;
  ExecuteEvents::Execute<ISubmitHandler>(front, submit, &ExecuteEvents::submit);
  EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, ButtonColourFollowsItsState) {
  auto* button = front->AddComponent<Button>();
  Image* img = front->GetComponent<Image>();
  button->targetGraphic = img;
  // Without a fade the tint must match the state's colour at once, so no extra frames are needed
  // before the checks.
  button->colors.fadeDuration = 0;
  InputSimulator::BeginTouch(0, {400, 400});
  Frame();
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  EXPECT_EQ(img->canvasRendererColor(), button->colors.pressedColor);
  InputSimulator::EndTouch(0);
  Frame();
  EXPECT_EQ(img->canvasRendererColor(), button->colors.normalColor);
  // The disabled colour has to appear from the setter alone; no frame runs before the check.
  button->set_interactable(false);
  EXPECT_EQ(img->canvasRendererColor(), button->colors.disabledColor);
}

}  // namespace
