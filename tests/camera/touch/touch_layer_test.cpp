/*
 * Drives the touch layer with simulated fingers and compares the reported axes, buttons, pan, zoom
 * and rotation with values worked out by hand. Most tests change a finger and then let a frame
 * pass, because the change is read back only after the layer has run. After a lift they usually
 * wait another frame so that the ended touch is cleared before the next gesture. The remaining
 * tests send layouts through their text form, feed in broken ones, load the shipped ones and step
 * the mouse simulation on records of their own.
 */
#include <fstream>
#include <sstream>

#include "game_paths.h"
#include "tests/camera/touch/touch_fixture.h"

TEST_F(TouchTest, FingerRecordsEndForOneFrameAndTrackTwoFingers) {
  Start();
  // A reference taken once and read after each frame: the record for a finger is updated in place.
  SimTouch& t0 = layer->touchProcessor()->GetTouch(0);
  Down(0, 100, 100);
  Frames(1);
  EXPECT_EQ(t0.Status, TouchStatus::Start);
  Move(0, 100.3f, 100);
  Frames(1);
  EXPECT_EQ(t0.Status, TouchStatus::Stationary);
  // This is 0.3 px from the last position but 0.6 px from where the finger landed. A step too
  // small to count does not shift the reference point, so the reported delta is the full 0.6.
  Move(0, 100.6f, 100);
  Frames(1);
  EXPECT_EQ(t0.Status, TouchStatus::Moving) << "the small moves add up past the threshold";
  EXPECT_NEAR(t0.DeltaPosition.x, 0.6f, 1e-4);
  Up(0);
  Frames(1);
  EXPECT_EQ(t0.Status, TouchStatus::End);
  Frames(1);
  EXPECT_EQ(t0.Status, TouchStatus::Invalid);
  Down(1, 5, 5);
  Frames(1);
  // One frame after cancelling the record is already Invalid, whereas a lifted finger spends that
  // frame in End.
  engine::InputSimulator::CancelTouch(1);
  Frames(1);
  EXPECT_EQ(layer->touchProcessor()->GetTouch(1).Status, TouchStatus::Invalid) << "a cancelled finger";
  Down(0, 1, 1);
  Down(1, 2, 2);
  Down(2, 3, 3);
  Frames(1);
  EXPECT_EQ(layer->touchProcessor()->GetTouchCount(), 2);
  EXPECT_EQ(layer->touchProcessor()->GetActiveTouchCount(), 2) << "a third finger is not tracked";
}

TEST_F(TouchTest, ALeftStickTakesOnlyAFingerThatLandsOnTheLeftHalf) {
  Stick* stick = Add<Stick>();
  stick->Side = ControlSide::Left;
  stick->InputKey0 = "Horizontal";
  stick->InputKey1 = "Vertical";
  Start();
  // The screen is 1000 wide, so the left half ends at x = 500. Finger 0 stays down at 800 while
  // finger 1 lands, which shows that a refused finger does not block a later one.
  Down(0, 800, 200);  // right half
  Frames(1);
  EXPECT_EQ(stick->TouchIndex, -1);
  Down(1, 200, 200);
  Frames(1);
  EXPECT_EQ(stick->TouchIndex, 1);
  Move(1, 232, 200);  // R = 64: a drag of 32 reads 0.25
  Frames(1);
  EXPECT_NEAR(layer->GetAxis("Horizontal"), 0.25f, 1e-5);
  EXPECT_NEAR(layer->GetAxis("Vertical"), 0.0f, 1e-5);
  EXPECT_FLOAT_EQ(layer->GetAxis("Unknown"), 0.0f);
  EXPECT_FALSE(layer->GetButton("Horizontal")) << "a stick is no button";
}

TEST_F(TouchTest, StickResponse) {
  struct Case {
    float sensitivity, dx, dy, x, y;
  };
  // With sensitivity 1 the values fit the square of drag / 64, capped at 1: a drag of 32 gives 0.5
  // * 0.5 = 0.25, and 200 still gives 1. The diagonal drag has length 45.2548 * 1.4142 = 64, so
  // the pair has length 1 and each axis reads 0.7071. Sensitivity 0 turns a full sideways drag
  // wholly onto the second axis.
  const Case cases[] = {
      {1, 32, 0, 0.25f, 0},
      {1, 64, 0, 1, 0},
      {1, 200, 0, 1, 0},
      {1, 45.2548f, 45.2548f, 0.7071f, 0.7071f},  // 64 at 45 degrees
      {0, 64, 0, 0, 1},                          // bent straight up
  };
  Stick* stick = Add<Stick>();
  stick->Side = ControlSide::Arbitrary;
  stick->InputKey0 = "X";
  stick->InputKey1 = "Y";
  Start();
  for (const Case& c : cases) {
    // Changed on the running stick between gestures, while no finger is down.
    stick->Sensitivity = c.sensitivity;
    Down(0, 300, 200);
    Frames(1);
    Move(0, 300 + c.dx, 200 + c.dy);
    Frames(1);
    EXPECT_NEAR(layer->GetAxis("X"), c.x, 1e-3) << c.dx;
    EXPECT_NEAR(layer->GetAxis("Y"), c.y, 1e-3) << c.dx;
    Up(0);
    // One frame for End and one for the record to become Invalid, so finger 0 can land afresh in
    // the next case.
    Frames(2);
  }
}

TEST_F(TouchTest, ButtonTapsHoldsDragsAndToggles) {
  Button* b = Add<Button>();
  b->Position = {0.1f, 0.1f};  // from the top left: x 100..300, y 50..150 from the top
  b->Size = {0.2f, 0.2f};
  b->InputKey0 = "Jump";
  Start();
  std::vector<Button::ButtonState> states;
  // Records the state after each frame of 0.05 s, so the tap below can be checked as a whole
  // sequence and not just by its last state.
  auto frame = [&] {
    Frames(1, 0.05f);
    states.push_back(b->State);
  };
  // A quick tap (y 400 from the bottom is 100 from the top).
  Down(0, 150, 400);
  frame();
  EXPECT_TRUE(layer->GetButtonDown("Jump"));
  EXPECT_TRUE(layer->GetButton("Jump"));
  frame();
  Up(0);
  frame();
  EXPECT_TRUE(layer->GetButtonUp("Jump"));
  EXPECT_FALSE(layer->GetButton("Jump"));
  // The tap lasts three frames, 0.15 s, and passes through each state once.
  EXPECT_EQ(states, (std::vector<Button::ButtonState>{Button::ButtonState::Begin, Button::ButtonState::Pressed, Button::ButtonState::End}));
  Frames(2);
  // Held 0.4 s: no click at the end.
  Down(0, 150, 400);
  Frames(1, 0.05f);
  Frames(8, 0.05f);
  Up(0);
  Frames(1, 0.05f);
  // The long press ends in None and skips End, which is the state that counts as a click.
  EXPECT_EQ(b->State, Button::ButtonState::None);
  Frames(2);
  // With HoldDrag the long press still clicks.
  b->HoldDrag = true;
  Down(0, 150, 400);
  // The same nine frames as the long press above, so only HoldDrag accounts for the different
  // ending.
  Frames(9, 0.05f);
  Up(0);
  Frames(1, 0.05f);
  EXPECT_EQ(b->State, Button::ButtonState::End);
  Frames(2);
  // Dragging: 3 px keeps the press, 4 px cancels it.
  b->HoldDrag = false;
  b->InvalidateOnDrag = true;
  // The 3.5 in the checks only tells the two cases apart; the button's limit lies somewhere above
  // 3 px and at or below 4 px.
  for (float d : {3.0f, 4.0f}) {
    Down(0, 150, 400);
    Frames(1);
    Move(0, 150 + d, 400);
    Frames(1);
    EXPECT_EQ(b->IsPressed(), d < 3.5f) << d;
    Up(0);
    Frames(1);
    EXPECT_EQ(b->State, d < 3.5f ? Button::ButtonState::End : Button::ButtonState::None) << d;
    Frames(2);
  }
  // A toggle: pressed after the first press and release, unpressed after the second.
  b->InvalidateOnDrag = false;
  b->Toggle = true;
  // Both reads happen with the finger already lifted, so IsPressed reports the latched state and
  // not the touch. The second pass starts from the state the first one left.
  for (bool expected : {true, false}) {
    Down(0, 150, 400);
    Frames(1);
    Up(0);
    Frames(2);
    EXPECT_EQ(b->IsPressed(), expected);
  }
  // A press outside the button does nothing.
  Down(0, 600, 400);
  Frames(1);
  EXPECT_EQ(b->State, Button::ButtonState::None);
}

TEST_F(TouchTest, CameraPanelSmoothsTheDrag) {
  CameraPanel* p = Add<CameraPanel>();
  p->Side = ControlSide::Right;
  p->InputKey0 = "Mouse X";
  p->InputKey1 = "Mouse Y";
  Start();
  Down(0, 700, 200);
  Frames(1);
  // The finger moves 10 px sideways and 4 px up. The checks only bound the result, because
  // smoothing passes on part of the raw sample in the first frame.
  Move(0, 710, 204);
  Frames(1);
  EXPECT_GT(layer->GetAxis("Mouse X"), 0.0f);
  EXPECT_LT(layer->GetAxis("Mouse X"), 5.0f) << "a share of the 5 a raw sample gives";
  EXPECT_GT(layer->GetAxis("Mouse Y"), 0.0f);
}

TEST_F(TouchTest, PanReportsOneFingerAtOnceAndTwoMovingTogetherLater) {
  Pan* pan = Add<Pan>();
  // Pan and zoom both cover the whole screen, so they compete for the same two fingers.
  pan->Size = {1, 1};
  pan->InputKey0 = "Pan";
  Zoom* zoom = Add<Zoom>();
  zoom->Size = {1, 1};
  zoom->InputKey0 = "Zoom";
  Start();
  EXPECT_EQ(pan->Priority, 2);
  Down(0, 100, 100);
  Frames(1);
  Move(0, 110, 100);
  Frames(1);
  // The pan reports where the finger is, x = 110, not the 10 px it travelled.
  EXPECT_FLOAT_EQ(layer->GetPan("Pan").x, 110);
  EXPECT_TRUE(layer->isPanning);
  Up(0);
  Frames(2);
  // Two fingers in parallel: counted after several frames of moving together.
  Down(0, 100, 100);
  Down(1, 300, 100);
  Frames(1);
  // Stays -1 if no pan is reported within 30 frames, which also fails the check after the loop. A
  // value of 3 stands for the fourth frame of movement.
  int firstReport = -1;
  for (int i = 0; i < 30 && firstReport < 0; ++i) {
    // Positions are counted from the landing point, so each finger moves 5 px a frame and the
    // distance between them stays 200.
    Move(0, 100 + 5.0f * (i + 1), 100);
    Move(1, 300 + 5.0f * (i + 1), 100);
    Frames(1);
    if (layer->GetPan("Pan") != engine::Vector2{}) firstReport = i;
  }
  EXPECT_GE(firstReport, 3);
  EXPECT_EQ(layer->GetZoom("Zoom"), 0.0f) << "no zoom while panning";
  Up(0);
  Up(1);
  Frames(3);
  // Fingers moving together (a pinch) block the pan.
  Down(0, 100, 100);
  Down(1, 500, 100);
  Frames(1);
  for (int i = 0; i < 20; ++i) {
    // The fingers approach by 10 px a frame in total, from 400 px apart down to 200 after 20
    // frames. Such movement must not be taken for a pan in any of those frames.
    Move(0, 100 + 5.0f * (i + 1), 100);
    Move(1, 500 - 5.0f * (i + 1), 100);
    Frames(1);
    EXPECT_EQ(layer->GetPan("Pan"), engine::Vector2{}) << i;
  }
  EXPECT_FALSE(layer->isPanning);
  EXPECT_NE(layer->GetZoom("Zoom"), 0.0f) << "the zoom reads again";
}

TEST_F(TouchTest, ZoomDeltaFromTheAcquisitionDistanceAndResetWithOneFinger) {
  Zoom* z = Add<Zoom>();
  z->Size = {1, 1};
  z->InputKey0 = "Zoom";
  Start();
  Down(0, 100, 100);
  Down(1, 300, 100);
  Frames(1, 0.05f);
  EXPECT_TRUE(z->Active);
  EXPECT_FLOAT_EQ(z->ZoomDelta, 0.0f) << "the acquisition distance equals the distance";
  Move(1, 400, 100);
  Frames(1, 0.05f);
  // 200 -> 200 + (300 - 200) * 0.5 = 250: (200 - 250) * 0.01 = -0.5 (fingers apart: negative).
  EXPECT_NEAR(layer->GetZoom("Zoom"), -0.5f, 1e-4);
  z->ReverseZoom = true;
  // The finger stays at 400, yet the smoothed distance still goes halfway to 300, from 250 to 275.
  // The step of -25 gives -0.25, and ReverseZoom flips the sign.
  Move(1, 400, 100);
  Frames(1, 0.05f);
  EXPECT_NEAR(z->ZoomDelta, 0.25f, 1e-4);  // -(250 - 275) * 0.01
  // With one finger left there is no distance to measure, so the zoom turns inactive and its delta
  // returns to zero.
  Up(1);
  Frames(2);
  EXPECT_FALSE(z->Active);
  EXPECT_FLOAT_EQ(z->ZoomDelta, 0.0f);
}

// A twist crossing the direction straight left turns by a small angle, not by a full turn.
TEST_F(TouchTest, RotateWrapsItsTurnIntoAHalfTurn) {
  Rotate* r = Add<Rotate>();
  r->Size = {1, 1};
  r->InputKey0 = "Rotate";
  Start();
  Down(0, 500, 250);
  Down(1, 400, 251);  // second finger a bit above straight left
  Frames(1);
  EXPECT_FLOAT_EQ(r->RotateAngle, 0);
  Move(1, 400, 249);  // now a bit below: crossed pi
  Frames(1);
  // The two angles are about 3.13 and -3.13, so their plain difference is near -6.26. Adding a
  // full turn leaves about 0.02, which times 20 gives 0.4. Without the wrap the result would be
  // around -125 and fail the bound below.
  const float turn = std::atan2(-1.0f, -100.0f) - std::atan2(1.0f, -100.0f) + 2 * 3.14159265f;
  EXPECT_NEAR(layer->GetRotation("Rotate"), turn * 20, 1e-3);
  EXPECT_LT(std::fabs(r->RotateAngle), 1.0f);
}

TEST_F(TouchTest, LayoutsRoundTripThroughTheirDocument) {
  Stick* s = Add<Stick>();
  s->Position = {0.05f, 0.5f};
  s->Size = {0.4f, 0.45f};
  s->Side = ControlSide::Left;
  s->InputKey0 = "Horizontal";
  s->InputKey1 = "Vertical";
  s->CircleSize = 200;
  Button* b = Add<Button>();
  b->InputKey0 = "Jump";
  b->Toggle = true;
  b->HoldTimeout = 0.25f;
  b->DisableInputGroup = 1;
  Add<Pan>()->InputKey0 = "Pan";
  Add<Rotate>()->InputKey0 = "Rotate";
  Add<Zoom>()->InputKey0 = "Zoom";
  Add<CameraPanel>()->InputKey0 = "Mouse X";
  Start();
  // Set after Start and stored with the rest, so that the copy can be checked for a touch index
  // that came from the document.
  b->TouchIndexAux = 1;
  const std::string text = MobileControls::EncodeLayout(layer->Serialize());
  // Entries are keyed by their index written as a string, and typed values carry .NET type names,
  // which the text has to reproduce exactly.
  EXPECT_NE(text.find("\"0\""), std::string::npos);
  EXPECT_NE(text.find("System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]"), std::string::npos);

  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* copy = other->AddComponent<MobileControls>();
  // This zoom is not part of the document. The count of six below, and not seven, shows that
  // loading replaces the existing controls.
  other->AddComponent<Zoom>();
  copy->Deserialize(MobileControls::DecodeLayout(text));
  std::vector<BaseControl*> controls = copy->GetControls();
  ASSERT_EQ(controls.size(), 6u);
  // The order in which the controls were added, which the numbered entries have to preserve.
  const ControlType kinds[] = {ControlType::Stick, ControlType::Button, ControlType::Pan, ControlType::Rotate, ControlType::Zoom, ControlType::CameraPanel};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(controls[i]->Type(), kinds[i]) << i;
  auto* s2 = dynamic_cast<Stick*>(controls[0]);
  EXPECT_FLOAT_EQ(s2->Position.y, 0.5f);
  EXPECT_FLOAT_EQ(s2->Size.x, 0.4f);
  EXPECT_EQ(s2->InputKey1, "Vertical");
  EXPECT_FLOAT_EQ(s2->CircleSize, 200);
  auto* b2 = dynamic_cast<Button*>(controls[1]);
  EXPECT_TRUE(b2->Toggle);
  EXPECT_FLOAT_EQ(b2->HoldTimeout, 0.25f);
  EXPECT_EQ(b2->DisableInputGroup, 1);
  EXPECT_EQ(b2->TouchIndexAux, 1) << "touch indices read back as stored";
  EXPECT_EQ(b2->InputKey0, "Jump");
  // Encoding the copy again must give identical text, which also covers stored values not compared
  // one by one above.
  EXPECT_EQ(MobileControls::EncodeLayout(copy->Serialize()), text);
}

TEST_F(TouchTest, LayoutEntriesOfUnknownTypeAreSkippedAndABrokenLayoutIsRefusedWhole) {
  Stick* s = Add<Stick>();
  Start();
  LayoutEntry stick = s->SerializeJSON();
  // A copy that differs from a valid entry in its type alone, so nothing else can be the cause of
  // its being skipped.
  LayoutEntry none = stick;
  none.Set("Type", 0);
  layer->Deserialize({stick, none, stick});
  EXPECT_EQ(layer->GetControls().size(), 2u) << "type 0 skipped, two sticks";
  struct Case {
    std::string text, place;
  };
  const std::string good = MobileControls::EncodeLayout({stick});
  // Builds two entries: a complete stick, then one with a single key left out. The error must name
  // entry 1, and since entry 0 is valid, a loader that applied entries as it read them would
  // already have changed the controls.
  auto without = [&](const std::string& key) {
    LayoutEntry e;
    for (auto& kv : stick.values)
      if (kv.first != key) e.values.push_back(kv);
    return MobileControls::EncodeLayout({stick, e});
  };
  const Case cases[] = {
      {"{\"0\": ", "line 1"},
      {"[]", "the document: expected a map"},
      {"{\"0\": 3}", "entry \"0\": expected a map"},
      {"{\"0\": {\"PositionX\": 0.5}}", "entry \"0\": \"PositionX\": expected a typed value"},
      {"{\"0\": {\"PositionX\": {\"$content\": \"x\", \"$type\": \"System.Single\"}}}", "\"PositionX\": a System.Single value of the wrong kind"},
      {without("HitSize"), "entry 1: missing key \"HitSize\""},
      {without("Type"), "entry 1: missing key \"Type\""},
  };
  for (const Case& c : cases) {
    // The inner catch checks that the message names the faulty place, then rethrows so that
    // EXPECT_THROW still sees the error. Decoding and loading stand in one statement, as either
    // may be the step that refuses the text.
    EXPECT_THROW(
        {
          try {
            layer->Deserialize(MobileControls::DecodeLayout(c.text));
          } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
            throw;
          }
        },
        LayoutError)
        << c.text;
    EXPECT_EQ(layer->GetControls().size(), 2u) << "the controls stay";
  }
  EXPECT_NO_THROW(layer->Deserialize(MobileControls::DecodeLayout(good)));
}

TEST_F(TouchTest, ShippedLayoutsLoadFromTheirResources) {
  Start();
  EXPECT_EQ(MobileControls::LayoutResource(MobileControls::Layout::ThirdPerson), "Config/MobileLayouts/ThirdPersonLayout");
  for (auto l : {MobileControls::Layout::ThirdPerson, MobileControls::Layout::FPS, MobileControls::Layout::Orbit,
                 MobileControls::Layout::RPG, MobileControls::Layout::RTS}) {
    EXPECT_TRUE(layer->LoadLayout(l)) << MobileControls::LayoutResource(l);
    EXPECT_FALSE(layer->GetControls().empty());
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
  // The third-person layout's button finds its textures.
  layer->LoadLayout(MobileControls::Layout::ThirdPerson);
  BaseControl* jump = nullptr;
  // An assertion that stops the test, because the next line dereferences the control it finds.
  ASSERT_TRUE(layer->TryGetControl("Jump", jump));
  EXPECT_NE(dynamic_cast<Button*>(jump)->TextureDefault.get(), nullptr);
  // A missing layout changes nothing.
  size_t n = layer->GetControls().size();
  // A failed load returns false and must leave the controls of the third-person layout in place.
  EXPECT_FALSE(layer->LoadLayout(MobileControls::Layout::Empty));
  EXPECT_EQ(layer->GetControls().size(), n);
}

// The desktop simulation: the left button is finger 0; with the simulation key held a second
// record repeats the first finger's last state where it was (a frozen second finger).
TEST_F(TouchTest, MouseSimulationDrivesTheRecords) {
  Start();
  // Records made by the test itself, numbered 0 and 1, and not those of the layer. They are
  // updated after each frame so that they read the input of that frame.
  SimTouch first(0), second(1);
  auto step = [&] {
    Frames(1);
    first.UpdateTouchSim();
    second.UpdateTouchSim();
  };
  engine::InputSimulator::SetMousePosition({100, 100});
  engine::InputSimulator::PressMouseButton(0);
  step();
  EXPECT_EQ(first.Status, TouchStatus::Start);
  EXPECT_EQ(second.Status, TouchStatus::Invalid) << "no second finger without the key";
  engine::InputSimulator::SetMousePosition({110, 100});
  step();
  EXPECT_EQ(first.Status, TouchStatus::Moving);
  engine::InputSimulator::ReleaseMouseButton(0);
  step();
  EXPECT_EQ(first.Status, TouchStatus::End);
  EXPECT_GE(first.TapCount, 1);
  step();
  EXPECT_EQ(first.Status, TouchStatus::Invalid);
  // The key held while pressing: the second record follows the button too, then freezes.
  engine::InputSimulator::SetKey(SimTouch::SimulationKey, true);
  engine::InputSimulator::PressMouseButton(0);
  step();
  EXPECT_EQ(second.Status, TouchStatus::Start);
  step();
  EXPECT_EQ(second.Status, TouchStatus::Stationary);
  // Taken once the second record has come to rest. The mouse then jumps to 300, 300: the first
  // record follows it while the second keeps this position.
  engine::Vector2 frozen = second.Position;
  engine::InputSimulator::SetMousePosition({300, 300});
  step();
  EXPECT_EQ(second.Position, frozen);
  EXPECT_EQ(first.Status, TouchStatus::Moving);
  // Key and button are let go before the same step, and the second record still passes through
  // End.
  engine::InputSimulator::SetKey(SimTouch::SimulationKey, false);
  engine::InputSimulator::ReleaseMouseButton(0);
  step();
  EXPECT_EQ(second.Status, TouchStatus::End);
}
