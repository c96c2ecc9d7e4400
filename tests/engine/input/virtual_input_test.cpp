#include "engine/input/virtual_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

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
  second->Update(5.0f);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "There is already a virtual axis named MapZoom registered.");
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("MapZoom"), 1.0f) << "the second axis is read by nobody";
  EXPECT_EQ(VirtualInput::VirtualAxisReference("MapZoom"), first);
  second->Remove();
  EXPECT_TRUE(VirtualInput::AxisExists("MapZoom")) << "removing the refused axis keeps the first";
  VirtualInput::UnRegisterVirtualAxis("MapZoom");
  EXPECT_FALSE(VirtualInput::AxisExists("MapZoom"));
  EXPECT_TRUE(VirtualInput::RegisterVirtualAxis(second)) << "the name is free again";
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("MapZoom"), 5.0f);
}

TEST_F(VirtualInputTest, SettingAnUnknownAxisLogsAndChangesNothing) {
  VirtualInput::SetAxis("Lean", 1.0f);
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_FALSE(VirtualInput::AxisExists("Lean"));
}

TEST_F(VirtualInputTest, ButtonIsCreatedOnFirstQueryAndReadsReleased) {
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
  VirtualInput::SetButtonUp("Fire");
  EXPECT_FALSE(VirtualInput::GetButtonUp("Fire")) << "releasing a released button is no release";
}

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
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

}  // namespace
