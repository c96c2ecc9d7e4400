/*
 * Checks how control panels open, close and replace one another in a small scene rebuilt for each
 * test. The main fixture creates a Controls object with a child for each panel, adds the two
 * managers last and lets one frame pass, so that the first panel is already open when a test body
 * starts. Tests then drive the scene mostly through the static calls of Controls and read the
 * result from the manager's active panel, the active flags of objects and the enabled flags of
 * sticks and pads. Delayed buttons are reached by stepping frames of fixed length. A second, empty
 * fixture covers panels and managers that have not been set up.
 */
#include <stdexcept>

#include "contracts/controls.h"
#include "camera/panels/aircraft_control_panel.h"
#include "camera/panels/bike_control_panel.h"
#include "camera/panels/car_control_panel.h"
#include "camera/panels/controls_panel_manager.h"
#include "camera/panels/helicopter_control_panel.h"
#include "camera/panels/mech_control_panel.h"
#include "camera/panels/sub_character_panel.h"
#include "camera/panels/sub_panels_controller.h"
#include "ui/menu_panel_manager.h"
#include "camera/panels/tank_control_panel.h"
#include "tests/camera/camera_fixture.h"
#include "ui/menu_panel_manager.h"

using engine::GameObject;

namespace {
// Counts its openings and closings.
class CountingPanel : public ControlPanel {
 public:
  void OnOpen() override { ++opened; }
  void OnClose() override { ++closed; }
  int opened = 0, closed = 0;
};

// Returns the new object, so that calls can be nested to build a path from the outside in. The
// active flag is applied after parenting.
GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->SetActive(active);
  return go;
}

// The object is made inactive before any component goes on, and ControlsType is filled in while it
// is still inactive. The panel therefore has its type before it is first shown. The animator is
// added ahead of the panel because it is the handle by which a menu manager refers to a panel.
template <typename P>
P* Panel(GameObject* controls, const std::string& name, ControlsType type) {
  GameObject* go = Child(controls, name, false);
  go->AddComponent<engine::Animator>();
  P* p = go->AddComponent<P>();
  p->ControlsType = type;
  return p;
}
}  // namespace

class PanelsTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // The innermost call is the topmost object: the path is UI, Canvas, Game, Controls, and the
    // field keeps the last of them.
    controls = Child(Child(Child(GameObject::Create("UI"), "Canvas"), "Game"), "Controls");

    character = Panel<SubPanelsController>(controls, "Character", ControlsType::Character);
    // The one panel that starts active, because it is also the menu's FirstOpen below.
    character->gameObject()->SetActive(true);
    // Only the first element names std::pair. The list takes its element type from it, and the
    // other braces convert to that type.
    for (auto [name, type] : {std::pair{"OnFoot", ControlsType::OnFoot}, {"Fly", ControlsType::OnFly}, {"Extra", ControlsType::None}}) {
      // OnFoot alone starts active. The three sub-panels get indices 0 to 2 in the character's
      // list, and subs keeps the same order, so subs[i] is the object behind index i.
      GameObject* sub = Child(character->gameObject(), name, type == ControlsType::OnFoot);
      subs.push_back(sub->AddComponent<SubCharacterPanel>());
      subs.back()->ControlsType = type;
      subs.back()->MoveJoystick = Child(sub, "Move")->AddComponent<Joystick>();
      character->ControlPanels.emplace_back(sub);
    }
    moto = Panel<CountingPanel>(controls, "Moto", ControlsType::Moto);
    car = Panel<CarControlPanel>(controls, "Car", ControlsType::Car);
    // The stick lies two levels down under an inactive holder, while the pad is a direct child.
    // The car test thus shows that the panel finds its controls at different depths and inside
    // inactive objects.
    carStick = Child(Child(car->gameObject(), "Sticks", false), "Stick")->AddComponent<Joystick>();
    carPad = Child(car->gameObject(), "Pad")->AddComponent<JoyPad>();
    heli = Panel<HelicopterControlPanel>(controls, "Copter", ControlsType::Copter);
    heli->AimJoystick = Child(heli->gameObject(), "Aim")->AddComponent<JoyPad>();
    heli->RotatePad = Child(heli->gameObject(), "Rotate")->AddComponent<TouchPad>();
    heli->MoveJoystick = Child(heli->gameObject(), "Move")->AddComponent<Joystick>();
    heli->GetOutButton = Child(heli->gameObject(), "GetOut");
    mech = Panel<MechControlPanel>(controls, "Mech", ControlsType::Mech);
    // The mech, bike and tank get different lengths, 2, 3 and 4 seconds, so that a delay taken
    // from the wrong panel would show. The table in the pending-button test repeats these numbers
    // and must change with them.
    mech->GetInAnimationLength = 2.0f;
    mech->GetOutButton = Child(mech->gameObject(), "GetOut", false);
    mech->RotateLeft = Child(mech->gameObject(), "Left", false);
    mech->RotateRight = Child(mech->gameObject(), "Right", false);

    bike = Panel<BikeControlPanel>(controls, "Bike", ControlsType::Bike);
    bike->GetInAnimationLength = 3.0f;
    bike->GetOutButton = Child(bike->gameObject(), "GetOut", false);
    tank = Panel<TankControlPanel>(controls, "Tank", ControlsType::Tank);
    tank->GetInAnimationLength = 4.0f;
    tank->GetOutButton = Child(tank->gameObject(), "GetOut", false);
    aircraft = Panel<AircraftControlPanel>(controls, "Aircraft", ControlsType::Aircraft);
    aircraft->GetOutButton = Child(aircraft->gameObject(), "GetOut", false);

    // The managers come after the panels so that the whole set is already under Controls, and
    // FirstOpen is set before the frame in which it is read.
    menu = controls->AddComponent<MenuPanelManager>();
    menu->FirstOpen = character->PanelAnimator();
    manager = controls->AddComponent<ControlsPanelManager>();
    Frames(1);  // the menu manager opens its first panel
  }
  ControlPanel* Active() { return ControlsPanelManager::Instance()->ActivePanel(); }

  GameObject* controls = nullptr;
  SubPanelsController* character = nullptr;
  std::vector<SubCharacterPanel*> subs;
  CountingPanel* moto = nullptr;
  CarControlPanel* car = nullptr;
  Joystick* carStick = nullptr;
  JoyPad* carPad = nullptr;
  HelicopterControlPanel* heli = nullptr;
  MechControlPanel* mech = nullptr;
  BikeControlPanel* bike = nullptr;
  TankControlPanel* tank = nullptr;
  AircraftControlPanel* aircraft = nullptr;
  MenuPanelManager* menu = nullptr;
  ControlsPanelManager* manager = nullptr;
};

TEST_F(PanelsTest, TheFirstPanelOfTheMenuManagerOpensAndSubPanelsStayOutOfTheMap) {
  EXPECT_EQ(ControlsPanelManager::Instance(), manager);
  EXPECT_EQ(Active(), character);
  EXPECT_EQ(manager->GetControlPanel(ControlsType::Moto), moto->transform());
  // OnFoot and OnFly belong to sub-panels, which are reached by index through the character panel.
  // Asking the manager for them by type throws, and a switch that throws leaves the active panel
  // as it was.
  EXPECT_THROW(manager->GetControlPanel(ControlsType::OnFoot), std::out_of_range);
  EXPECT_THROW(manager->SwitchPanel(ControlsType::OnFly), std::out_of_range);
  EXPECT_EQ(Active(), character);
}

TEST_F(PanelsTest, VehicleKindsOpenTheirPanelsAndKindsWithoutOneChangeNothing) {
  // These three kinds have no panel here, so the calls must neither throw nor close the character
  // panel.
  Controls::SetControlsByVehicle(VehicleType::Boat);
  Controls::SetControlsByVehicle(VehicleType::Any);
  Controls::SetControlsByVehicle(VehicleType::None);
  EXPECT_EQ(Active(), character);
  Controls::SetControlsByVehicle(VehicleType::Motorbike);
  EXPECT_EQ(Active(), moto);
  EXPECT_TRUE(moto->gameObject()->activeSelf());
  EXPECT_FALSE(character->gameObject()->activeSelf());
  Controls::SetControlsByVehicle(VehicleType::Copter);
  EXPECT_EQ(Active(), heli);
  Controls::SetControlsByVehicle(VehicleType::Mech);
  EXPECT_EQ(Active(), mech);
  Controls::SetControlsByVehicle(VehicleType::Car);
  EXPECT_EQ(Active(), car);
  // The motorbike call opens it once and the copter call closes it once. The later switches to
  // mech and car must not close it again.
  EXPECT_EQ(moto->opened, 1);
  EXPECT_EQ(moto->closed, 1);
}

TEST_F(PanelsTest, SwitchingToTheActivePanelCallsNeitherCloseNorOpen) {
  Controls::SetControlsByType(ControlsType::Moto);
  Controls::SetControlsByType(ControlsType::Moto);
  // Closing and reopening on the second call would give 2 openings and 1 closing.
  EXPECT_EQ(moto->opened, 1);
  EXPECT_EQ(moto->closed, 0);
}

TEST_F(PanelsTest, SubPanelsSwitchOnceAndIgnoreIndicesOutsideTheList) {
  // Enabled by hand first, so that the false read below can only come from closing the sub-panel.
  subs[0]->MoveJoystick->set_enabled(true);
  Controls::SetControlsSubPanel(ControlsType::Character, 1);
  EXPECT_EQ(character->CurrentPanelIndex(), 1);
  EXPECT_FALSE(subs[0]->gameObject()->activeSelf());
  EXPECT_FALSE(subs[0]->MoveJoystick->enabled());
  EXPECT_TRUE(subs[1]->gameObject()->activeSelf());
  EXPECT_TRUE(subs[1]->MoveJoystick->enabled());
  // Turned off as a marker: opening sub-panel 1 again would turn it back on.
  subs[1]->MoveJoystick->set_enabled(false);
  Controls::SetControlsSubPanel(ControlsType::Character, 1);
  EXPECT_FALSE(subs[1]->MoveJoystick->enabled());  // no second opening

  // With three sub-panels, 3 is the first index past the end and -1 the nearest below. The call
  // goes straight to the panel, and the current index has to stay 1.
  for (int bad : {5, 3, -1}) {
    character->OnOpen(bad);
    EXPECT_EQ(character->CurrentPanelIndex(), 1) << bad;
  }
  // Leaving and coming back keeps the sub-panel that was current.
  Controls::SetControlsByType(ControlsType::Moto);
  // One call does two switches: from the motorbike panel back to the character, and from sub-panel
  // 1 to 0.
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  EXPECT_EQ(Active(), character);
  EXPECT_EQ(character->CurrentPanelIndex(), 0);
  EXPECT_TRUE(subs[0]->gameObject()->activeSelf());
}

TEST_F(PanelsTest, TheCarPanelSwitchesEveryStickAndPadAmongItsChildren) {
  // Both start disabled, so the enabled state after opening is the panel's doing.
  carStick->set_enabled(false);
  carPad->set_enabled(false);
  Controls::SetControlsByType(ControlsType::Car);
  EXPECT_TRUE(carStick->enabled());
  EXPECT_TRUE(carPad->enabled());
  Controls::SetControlsByType(ControlsType::Character);
  EXPECT_FALSE(carStick->enabled());
  EXPECT_FALSE(carPad->enabled());
}

TEST_F(PanelsTest, TheHelicopterPanelShowsItsGetOutButtonFiveSecondsAfterOpening) {
  // The aim joystick is enabled beforehand to show that opening turns it off while the other two
  // are turned on.
  heli->AimJoystick->set_enabled(true);
  Controls::SetControlsByVehicle(VehicleType::Copter);
  EXPECT_FALSE(heli->AimJoystick->enabled());
  EXPECT_TRUE(heli->RotatePad->enabled());
  EXPECT_TRUE(heli->MoveJoystick->enabled());
  EXPECT_FALSE(heli->GetOutButton->activeSelf());
  Frames(245, 0.02f);  // 4.9 s
  EXPECT_FALSE(heli->GetOutButton->activeSelf());
  // Ten more frames reach 5.1 s. Checking at 4.9 s and 5.1 s leaves room for rounding in the
  // summed frame times around the 5 s mark.
  Frames(10, 0.02f);
  EXPECT_TRUE(heli->GetOutButton->activeSelf());

  Controls::SetControlsByType(ControlsType::Character);
  EXPECT_FALSE(heli->RotatePad->enabled());
  EXPECT_FALSE(heli->MoveJoystick->enabled());
  EXPECT_FALSE(heli->GetOutButton->activeSelf());
}

TEST_F(PanelsTest, AGetOutButtonPendingWhenThePanelClosesIsNotShownDuringTheNextGetIn) {
  struct Case {
    VehicleType vehicle;
    GameObject* getOut;
    // Seconds from opening to the button's appearance. For the bicycle, tank and mech it equals
    // the GetInAnimationLength given in SetUp; the copter and aircraft use 5 s without such a
    // setting.
    float delay;
  };
  const Case cases[] = {{VehicleType::Copter, heli->GetOutButton.get(), 5.0f},
                        {VehicleType::Aircraft, aircraft->GetOutButton.get(), 5.0f},
                        {VehicleType::Bicycle, bike->GetOutButton.get(), 3.0f},
                        {VehicleType::Tank, tank->GetOutButton.get(), 4.0f},
                        {VehicleType::Mech, mech->GetOutButton.get(), 2.0f}};
  // Adding 0.5 before the cast rounds to the nearest frame, since the division can land just under
  // a whole number and would lose a frame. For example, 0.8 s gives 40 frames.
  auto seconds = [this](float s) { Frames(static_cast<int>(s / 0.02f + 0.5f), 0.02f); };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.vehicle));
    Controls::SetControlsByVehicle(c.vehicle);
    // With a delay of 5 s the panel opens at 0 s, closes at 2 s and reopens at 4 s. The check at 6
    // s lies after the first opening's due time of 5 s but before the second's at 9 s, and the
    // last wait ends at 9.25 s. For the mech's 2 s delay the final margin is only 0.1 s, or five
    // frames.
    seconds(c.delay * 0.4f);  // the player gets out before the button shows
    Controls::SetControlsByType(ControlsType::Character);
    seconds(c.delay * 0.4f);  // and in again
    Controls::SetControlsByVehicle(c.vehicle);
    seconds(c.delay * 0.4f);  // the first opening's show would have come by now
    EXPECT_FALSE(c.getOut->activeSelf());
    seconds(c.delay * 0.65f);
    EXPECT_TRUE(c.getOut->activeSelf());
    // Closing hides the button and also returns to the character panel, from which the next case
    // starts.
    Controls::SetControlsByType(ControlsType::Character);
    EXPECT_FALSE(c.getOut->activeSelf());
  }
}

TEST_F(PanelsTest, TheMechPanelShowsItsSideButtonsOnlyWhenAskedAndHidesThemOnClosing) {
  Controls::SetControlsByVehicle(VehicleType::Mech);
  EXPECT_FALSE(mech->RotateLeft->activeSelf());
  MechControlPanel::Instance()->EnableToSideRotationButtons();
  EXPECT_TRUE(mech->RotateLeft->activeSelf());
  EXPECT_TRUE(mech->RotateRight->activeSelf());
  // 105 frames are 2.1 s, just past the mech's length of 2 s.
  Frames(105, 0.02f);
  EXPECT_TRUE(mech->GetOutButton->activeSelf());
  Controls::SetControlsByType(ControlsType::Character);
  EXPECT_FALSE(mech->RotateLeft->activeSelf());
  EXPECT_FALSE(mech->RotateRight->activeSelf());
  EXPECT_FALSE(mech->GetOutButton->activeSelf());
}

TEST_F(PanelsTest, TwoPanelsOfOneTypeAreRefused) {
  // The manager has already collected its panels by now, so the duplicate is met only when
  // SetUpPanels is called again.
  Panel<CountingPanel>(controls, "Moto2", ControlsType::Moto);
  EXPECT_THROW(manager->SetUpPanels(), std::invalid_argument);
}

class PanelErrorsTest : public CameraTest {};

TEST_F(PanelErrorsTest, VehiclePanelsReadBeforeTheyWakeThrowTheirMessages) {
  // Turns the thrown text into a value that can be compared. Only std::runtime_error is caught, so
  // an exception of another kind escapes and fails the test.
  auto message = [](auto read) -> std::string {
    try {
      read();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(message([] { TankControlPanel::Instance(); }), "TankControlPanel is not initialized");
  EXPECT_EQ(message([] { AircraftControlPanel::Instance(); }), "AircraftControlPanel is not initialized");
  EXPECT_EQ(message([] { HelicopterControlPanel::Instance(); }), "HelicopterControlPanel is not initialized");
  EXPECT_EQ(message([] { MechControlPanel::Instance(); }), "MechControlPanel is not initialized");
  // The instance is available as soon as the component is added, with no frame in between.
  // Destroying the object clears it, and reading it throws the same message as before.
  auto* tank = GameObject::Create("Tank")->AddComponent<TankControlPanel>();
  EXPECT_EQ(TankControlPanel::Instance(), tank);
  engine::Object::DestroyImmediate(tank->gameObject());
  EXPECT_EQ(message([] { TankControlPanel::Instance(); }), "TankControlPanel is not initialized");
}

TEST_F(PanelErrorsTest, NoReachablePanelIsLoggedAndThrown) {
  GameObject* controls = GameObject::Create("Controls");
  GameObject* plain = GameObject::Create("Plain");
  auto* menu = controls->AddComponent<MenuPanelManager>();
  // The search starts from the object that carries the FirstOpen animator. Plain has an animator
  // but neither a panel nor a nested manager, so the search ends there.
  menu->FirstOpen = plain->AddComponent<engine::Animator>();
  EXPECT_THROW(ControlsPanelManager::GetControlPanel(menu), std::invalid_argument);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Check 'Plain' for a ControlPanel or MenuPanelManager component"), 1);
  // A nested manager leading back to itself ends the search too.
  auto* nested = plain->AddComponent<MenuPanelManager>();
  // The nested manager points at the animator on its own object, so following it without a check
  // would never finish.
  nested->FirstOpen = plain->GetComponent<engine::Animator>();
  EXPECT_THROW(ControlsPanelManager::GetControlPanel(menu), std::invalid_argument);
  // Through a nested manager to a panel.
  GameObject* inner = GameObject::Create("Inner");
  auto* panel = inner->AddComponent<CountingPanel>();
  // The chain is now Controls, Plain, Inner: the outer manager leads to the nested one, which
  // leads to the panel.
  nested->FirstOpen = inner->AddComponent<engine::Animator>();
  EXPECT_EQ(ControlsPanelManager::GetControlPanel(menu), panel);
}

TEST_F(PanelErrorsTest, WithoutAPanelManagerTheControlsLogAndChangeNothing) {
  // Here the absent manager yields one logged error and no exception, unlike the vehicle panels'
  // own Instance calls above.
  Controls::SetControlsByType(ControlsType::Car);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "ControlsPanelManager is not initialized"), 1);
}
