/*
 * Drives the VirtualInput registry through its static calls and checks what named axes and buttons
 * read back. The registry is shared by name, so the fixture resets the World around each test,
 * which empties it again. Axis values are written through the axis object or by name, and both
 * ways must reach the same value. Button tests step the World, because the down and up readings
 * depend on the frame in which the button changed. Captured error lines tell a refused call from
 * one that quietly succeeds.
 */
#include "engine/input/virtual_input.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// gtest builds a new fixture for each test, so each starts with its own log. The reset in SetUp
// clears what an earlier user of the World left, and the one in TearDown keeps this test's names
// from leaking further.
class VirtualInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
  }
  void TearDown() override {
    World::Reset();
  }
  void Frame() { World::Current().Step(0.02f); }
  // The error lines logged during the test.
  std::vector<std::string> errors() const { return log.Texts(LogLevel::Error); }
  test_support::LogCapture log;
};

// The read comes first, so the AxisExists check also shows that reading a missing axis does not
// create it, unlike a button query.
TEST_F(VirtualInputTest, UnregisteredAxisReadsZero) {
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Horizontal"), nullptr);
}

TEST_F(VirtualInputTest, RegisteredAxisReadsItsValueUntilUnregistered) {
  auto axis = VirtualInput::CreateAxis("Horizontal");
  axis->Update(0.75f);
  EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.75f);
  VirtualInput::SetAxis("Horizontal", -0.5f);
  EXPECT_FLOAT_EQ(axis->GetValue(), -0.5f);
  axis->Remove();
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(errors().empty());
}

TEST_F(VirtualInputTest, SecondRegistrationLogsAndKeepsTheFirst) {
  auto first = VirtualInput::CreateAxis("MapZoom");
  first->Update(1.0f);
  auto second = VirtualInput::CreateAxis("MapZoom");
  // CreateAxis returns a usable object even when the name is taken. This write stays in the
  // refused axis and only shows once it is registered below.
  second->Update(0.5f);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "There is already a virtual axis named MapZoom registered.");
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("MapZoom"), 1.0f) << "the second axis is read by nobody";
  EXPECT_EQ(VirtualInput::VirtualAxisReference("MapZoom"), first);
  // Removal has to compare the axis itself and not just its name, or this call would drop the
  // first axis.
  second->Remove();
  EXPECT_TRUE(VirtualInput::AxisExists("MapZoom")) << "removing the refused axis keeps the first";
  VirtualInput::UnRegisterVirtualAxis("MapZoom");
  EXPECT_FALSE(VirtualInput::AxisExists("MapZoom"));
  EXPECT_TRUE(VirtualInput::RegisterVirtualAxis(second)) << "the name is free again";
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("MapZoom"), 0.5f);
}

// Whatever a source writes, an axis holds a value in [-1, 1]: a huge one is clamped, one that is
// not a number reads 0.
TEST_F(VirtualInputTest, AnAxisHoldsItsValueClampedAndNonFiniteValuesReadZero) {
  const float inf = std::numeric_limits<float>::infinity();
  // 3e38 is still a finite float and clamps to 1, while infinity reads 0. The finiteness test
  // therefore has to come before the clamp, which would turn infinity into 1.
  const struct {
    float written, read;
  } cases[] = {{0.25f, 0.25f}, {-1.0f, -1.0f}, {1.5f, 1.0f}, {3e38f, 1.0f}, {-3e38f, -1.0f},
               {inf, 0.0f},    {-inf, 0.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  auto axis = VirtualInput::CreateAxis("Vertical");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // Starts each row from 0.5, so a non-finite write that was merely ignored would read 0.5 and
    // fail.
    axis->Update(0.5f);
    axis->Update(c.written);
    EXPECT_EQ(axis->GetValue(), c.read);
    EXPECT_EQ(VirtualInput::GetAxisRaw("Vertical"), c.read);
    VirtualInput::SetAxis("Vertical", c.written);
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), c.read);
  }
}

// A stand-in gives its name up to the next registration, which takes its value; it never pushes a
// registered axis aside.
TEST_F(VirtualInputTest, AStandInAxisGivesItsNameUpToTheNextRegistration) {
  auto standIn = VirtualInput::CreateStandInAxis("Vertical");
  standIn->Update(0.75f);
  auto stick = VirtualInput::CreateAxis("Vertical");
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Vertical"), stick);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.75f);
  stick->Update(-0.25f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), -0.25f);
  standIn->Remove();
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Vertical"), stick) << "the replaced stand-in removes nothing";

  auto late = VirtualInput::CreateStandInAxis("Vertical");
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Vertical"), stick) << "a stand-in never replaces an axis";
  stick->Remove();
  auto first = VirtualInput::CreateStandInAxis("Vertical");
  auto second = VirtualInput::CreateStandInAxis("Vertical");
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Vertical"), first) << "nor another stand-in";
  EXPECT_EQ(errors().size(), 2u);
}

TEST_F(VirtualInputTest, SettingAnUnknownAxisLogsAndChangesNothing) {
  VirtualInput::SetAxis("Lean", 1.0f);
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_FALSE(VirtualInput::AxisExists("Lean"));
}

TEST_F(VirtualInputTest, ButtonIsCreatedOnFirstQueryAndReadsReleased) {
  // Has to run before the queries below, since the first of them creates the button.
  EXPECT_FALSE(VirtualInput::ButtonExists("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
  EXPECT_FALSE(VirtualInput::GetButtonUp("Jump"));
  EXPECT_TRUE(VirtualInput::ButtonExists("Jump"));
  EXPECT_TRUE(errors().empty());
}

TEST_F(VirtualInputTest, ButtonDownAndUpHoldForTheFrameOfTheChange) {
  Frame();
  VirtualInput::SetButtonDown("Fire");
  EXPECT_TRUE(VirtualInput::GetButton("Fire"));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Fire"));
  EXPECT_FALSE(VirtualInput::GetButtonUp("Fire"));
  VirtualInput::SetButtonDown("Fire");  // pressing a held button is no new press
  Frame();
  EXPECT_TRUE(VirtualInput::GetButton("Fire"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Fire"));
  VirtualInput::SetButtonUp("Fire");
  EXPECT_FALSE(VirtualInput::GetButton("Fire"));
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire"));
  Frame();
  EXPECT_FALSE(VirtualInput::GetButtonUp("Fire"));
  // Still the frame after the release. If this call counted as a new release, GetButtonUp would
  // turn true again.
  VirtualInput::SetButtonUp("Fire");
  EXPECT_FALSE(VirtualInput::GetButtonUp("Fire")) << "releasing a released button is no release";
}

// Presser calls SetButtonDown in both frames, but only the first call finds the button released.
// LateUpdate runs after Update, so it sees the press in frame one and a merely held button in
// frame two.
TEST_F(VirtualInputTest, ButtonPressedInAnUpdateHookIsSeenAsDownByLaterHooksOfTheFrame) {
  struct Presser : Behaviour {
    void Update() override { VirtualInput::SetButtonDown("Aim"); }
  };
  struct Reader : Behaviour {
    std::vector<bool> seen;
    void LateUpdate() override { seen.push_back(VirtualInput::GetButtonDown("Aim")); }
  };
  GameObject::Create("p")->AddComponent<Presser>();
  auto* r = GameObject::Create("r")->AddComponent<Reader>();
  Frame();
  Frame();
  EXPECT_EQ(r->seen, (std::vector<bool>{true, false}));
}

TEST_F(VirtualInputTest, RegistryStartsEmptyInAFreshWorld) {
  VirtualInput::CreateAxis("Vertical")->Update(1);
  VirtualInput::SetButtonDown("Jump");
  World::Reset();
  EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
  // The query creates a new, released button in the fresh world; the press made before the reset
  // is gone.
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

}  // namespace
