/*
 * Steps an input manager with fake presets and checks which records come out valid, with what
 * values, and which preset ran. In a step the current preset clears the records if it is set to, a
 * requested preset change takes effect, and the preset then current writes its values. Records of
 * a disabled group stay invalid through this. Most tests call GameUpdate by hand, so the presets'
 * step counters show exactly which one was driven.
 */
#include "camera/input/input_manager.h"

#include <stdexcept>
#include <variant>

#include "camera/input/input_wrapper.h"
#include "tests/camera/camera_fixture.h"

using namespace Game::Character::Input;
using engine::GameObject;
using engine::Vector2;

namespace {
// Writes every record but InputLast each step: buttons true, vectors (1, 2), Zoom 3, and counts
// its steps.
template <InputPreset kType>
class FakePreset : public GameInput {
 public:
  InputPreset PresetType() const override { return kType; }
  void UpdateInput(InputArray& inputs) override {
    ++steps;
    // Stops one short of the end, so the last record is never written and can serve as the one
    // that stays invalid after a step.
    for (int i = 0; i < kInputCount - 1; ++i) {
      auto type = static_cast<InputType>(i);
      switch (type) {
        case InputType::Pan:
        case InputType::Rotate:
        case InputType::Move: SetInput(inputs, type, Vector2(1, 2)); break;
        case InputType::Zoom: SetInput(inputs, type, 3.0f); break;
        case InputType::WaypointPos: SetInput(inputs, type, engine::Vector3(1, 2, 3)); break;
        default: SetInput(inputs, type, true); break;
      }
    }
  }
  int steps = 0;
};
using FakeThirdPerson = FakePreset<InputPreset::ThirdPerson>;
// Writes nothing and keeps its records between steps, as the custom preset does.
class FakeCustom : public GameInput {
 public:
  InputPreset PresetType() const override { return InputPreset::Custom; }
  // Set on waking, so clearing is already off by the first step that begins with this preset
  // current.
  void Awake() override { ResetInputArray = false; }
  void UpdateInput(InputArray&) override { ++steps; }
  int steps = 0;
};
}  // namespace

class InputManagerTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    go = GameObject::Create("CameraInput");
    // The preset is added before the manager so that it is there to be picked up when the manager
    // wakes.
    third = go->AddComponent<FakeThirdPerson>();
    manager = go->AddComponent<InputManager>();
  }
  // Both ends are included, and each Valid flag adds 0 or 1. The range must stay within 0 to 18,
  // since GetInput throws outside it.
  int ValidCount(int first, int last) {
    int n = 0;
    for (int i = first; i <= last; ++i) n += manager->GetInput(static_cast<InputType>(i)).Valid;
    return n;
  }
  GameObject* go = nullptr;
  FakeThirdPerson* third = nullptr;
  InputManager* manager = nullptr;
};

TEST_F(InputManagerTest, AfterWakingAllRecordsExistEnabledInvalidAndEmpty) {
  const InputArray& records = manager->GetInputArray();
  ASSERT_EQ(records.size(), 19u);
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(static_cast<int>(records[i].Type), i);
    EXPECT_TRUE(records[i].Enabled);
    EXPECT_FALSE(records[i].Valid);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(records[i].Value));
  }
  // Both defaults are tried, because a record that is not valid must hand back the caller's value
  // and not a fixed false.
  EXPECT_FALSE(manager->GetInput<bool>(InputType::Jump, false));
  EXPECT_TRUE(manager->GetInput<bool>(InputType::Jump, true));
  EXPECT_EQ(manager->GetInputPresetCurrent(), third);
  EXPECT_EQ(InputManager::Instance(), manager);
}

TEST_F(InputManagerTest, ABadTypeOrAWrongKindIsAnError) {
  EXPECT_THROW(manager->GetInput(static_cast<InputType>(19)), std::out_of_range);
  EXPECT_THROW(manager->GetInput(static_cast<InputType>(-1)), std::out_of_range);
  manager->GameUpdate();
  // After the step Move is valid and holds a Vector2, so asking for a bool reaches the variant and
  // throws instead of falling back to the default.
  EXPECT_THROW(manager->GetInput<bool>(InputType::Move, false), std::bad_variant_access);
  EXPECT_EQ(manager->GetInput<Vector2>(InputType::Move, Vector2()), Vector2(1, 2));
  // Not valid: the default, whatever kind is asked.
  EXPECT_FALSE(manager->GetInput<bool>(InputType::InputLast, false));
}

TEST_F(InputManagerTest, ADisabledGroupStaysInvalidUntilEnabledAgain) {
  manager->EnableInputGroup(InputGroup::CameraMove, false);
  manager->GameUpdate();
  // The camera group is records 0 to 5 and the character group 6 to 17. The fake preset writes all
  // 18 every step, so zero here means the writes to disabled records did not make them valid.
  EXPECT_EQ(ValidCount(0, 5), 0);
  EXPECT_EQ(ValidCount(6, 17), 12);
  EXPECT_EQ(manager->GetInput<Vector2>(InputType::Move, Vector2(9, 9)), Vector2(9, 9));
  EXPECT_TRUE(manager->IsValid);

  manager->EnableInputGroup(InputGroup::CameraMove, true);
  // Enabling alone brings no value back; the records become valid only when the next step writes
  // them.
  EXPECT_EQ(ValidCount(0, 5), 0);
  manager->GameUpdate();
  EXPECT_EQ(ValidCount(0, 5), 6);

  manager->EnableInputGroup(InputGroup::Character, false);
  manager->GameUpdate();
  EXPECT_EQ(ValidCount(0, 5), 6);
  EXPECT_EQ(ValidCount(6, 17), 0);
}

TEST_F(InputManagerTest, GroupNoneChangesNothingAndAllCoversEveryRecord) {
  manager->EnableInputGroup(InputGroup::None, false);
  // A value that names no group is ignored just like None.
  manager->EnableInputGroup(static_cast<InputGroup>(7), false);
  for (const auto& r : manager->GetInputArray()) EXPECT_TRUE(r.Enabled);
  manager->EnableInputGroup(InputGroup::All, false);
  for (const auto& r : manager->GetInputArray()) EXPECT_FALSE(r.Enabled);
  manager->GameUpdate();
  EXPECT_EQ(ValidCount(0, 18), 0);
}

TEST_F(InputManagerTest, SwitchingToCustomHappensBeforeTheStepsUpdateAndStopsClearing) {
  auto* custom = go->AddComponent<FakeCustom>();
  manager->GameUpdate();
  EXPECT_EQ(third->steps, 1);
  EXPECT_EQ(ValidCount(0, 17), 18);

  manager->InputPreset = InputPreset::Custom;
  // The change is picked up inside this step, so the custom preset gets its first update now and
  // the old one gets none.
  manager->GameUpdate();
  EXPECT_EQ(manager->GetInputPresetCurrent(), custom);
  EXPECT_EQ(custom->steps, 1);
  EXPECT_EQ(third->steps, 1);
  // The switching step was cleared by the preset that was current when it began.
  EXPECT_EQ(ValidCount(0, 17), 0);

  // The custom preset writes nothing, so this hand-set flag can outlast the next step only because
  // clearing is off. The explicit ResetInputArray call below clears it regardless of that setting.
  manager->GetInput(InputType::Jump).Valid = true;
  manager->GameUpdate();
  EXPECT_TRUE(manager->GetInput(InputType::Jump).Valid);
  manager->ResetInputArray();
  EXPECT_FALSE(manager->GetInput(InputType::Jump).Valid);
}

TEST_F(InputManagerTest, APresetWithoutAComponentLeavesThePreviousOneRunning) {
  manager->InputPreset = InputPreset::RTS;
  // The field keeps the request for RTS, but with no such component to switch to, the third-person
  // preset runs all three steps.
  for (int i = 0; i < 3; ++i) manager->GameUpdate();
  EXPECT_EQ(third->steps, 3);
  EXPECT_EQ(manager->GetInputPresetCurrent(), third);
  EXPECT_EQ(manager->InputPreset, InputPreset::RTS);

  // Unlike writing the field directly, this call leaves the field unchanged when the preset has no
  // component.
  manager->SetInputPreset(InputPreset::Orbit);
  EXPECT_EQ(manager->InputPreset, InputPreset::RTS);
  EXPECT_EQ(manager->GetInputPresetCurrent(), third);
}

TEST_F(InputManagerTest, WithoutAnyPresetTheStepRunsNothingAndPresetsAddedLaterAreFound) {
  auto* bare = GameObject::Create("Bare")->AddComponent<InputManager>();
  bare->GameUpdate();
  EXPECT_EQ(bare->GetInputPresetCurrent(), nullptr);
  EXPECT_TRUE(bare->IsValid);
  EXPECT_EQ(InputManager::Instance(), bare);  // the last one to wake is published

  // No call announces the new component; the next step finds it and already runs it once.
  auto* late = bare->gameObject()->AddComponent<FakeThirdPerson>();
  bare->GameUpdate();
  EXPECT_EQ(bare->GetInputPresetCurrent(), late);
  EXPECT_EQ(late->steps, 1);
}

TEST_F(InputManagerTest, TheStepCopiesMobileInputToTheWrapperAndStartForcesTouch) {
  manager->MobileInput = false;
  manager->GameUpdate();
  EXPECT_FALSE(InputWrapper::Mobile);
  // Start turns MobileInput on but the wrapper changes only in a step, hence the GameUpdate call
  // before it is checked.
  Frames(1);  // Start
  EXPECT_TRUE(manager->MobileInput);
  manager->GameUpdate();
  EXPECT_TRUE(InputWrapper::Mobile);
  // The flag is static and outlives the fixture, so a value left true would carry over into later
  // tests in the same process.
  InputWrapper::Mobile = false;
}
