/*
 * Exercises three developer components in a running world: a frame rate label, a button that
 * clears the stored preferences and a helper that passes commands to the player. The helper
 * reaches the player through a seam, where a fake records the calls and chooses the answers.
 * Errors are checked by their message, which ThrownBy turns into a string.
 */
#include <stdexcept>

#include "core/dev/clear_prefs_button.h"
#include "core/dev/fps_counter.h"
#include "core/dev/tests_helper.h"
#include "engine/ui/graphic.h"
#include "tests/core/quality/quality_fixture.h"

using engine::GameObject;

namespace {
// A null entity stands for a scene without a player, and ragdollForm is the answer to a ragdoll
// request. A refused request is recorded like an accepted one.
struct FakeTarget : core::IPlayerTestTarget {
  engine::Component* entity = nullptr;
  bool ragdollForm = true;
  std::vector<std::string> calls;
  engine::Component* FindPlayerHitEntity() override { return entity; }
  void Damage(engine::Component&, float d) override { calls.push_back("damage " + std::to_string(static_cast<int>(d))); }
  bool ReplaceOnRagdoll(engine::Component&, bool wake) override {
    calls.push_back(std::string("ragdoll ") + (wake ? "wake" : "stay"));
    return ragdollForm;
  }
  void TouchHelpOffers() override { calls.push_back("help"); }
};

// An empty string means that nothing was thrown. Exceptions not derived from std::exception pass
// through and fail the test.
std::string ThrownBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST_F(QualityTest, FpsCounterWritesTheRateEachPeriod) {
  GameObject* go = GameObject::Create("Fps");
  auto* text = go->AddComponent<engine::Text>();
  auto* fps = go->AddComponent<FPSCounter>();
  // 45 frames of 0.01 s make 0.45 s and the next ten reach 0.55 s, so the first period must end
  // between the two.
  Frames(45, 0.01f);
  EXPECT_EQ(text->text(), "") << "not before the first period";
  Frames(10, 0.01f);
  EXPECT_NEAR(fps->currentFps(), 100, 5);
  EXPECT_EQ(text->text(), std::to_string(fps->currentFps()) + " FPS");
  fps->display = "fps: {0}";
  Frames(50, 0.02f);
  EXPECT_NEAR(fps->currentFps(), 50, 2);
  EXPECT_EQ(text->text(), "fps: " + std::to_string(fps->currentFps()));
}

TEST_F(QualityTest, ClearPrefsButtonDeletesEveryKey) {
  // One key goes through the profile and the other straight into the preferences, so clearing has
  // to reach both.
  BaseProfile::StoreValue<int32_t>(8, "QualityLevel");
  engine::Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
  GameObject* go = GameObject::Create("Clear");
  auto* button = go->AddComponent<engine::Button>();
  go->AddComponent<ClearPrefsButton>();
  button->onClick.Invoke();
  EXPECT_FALSE(engine::Prefs::HasKey(BaseProfile::Key("QualityLevel")));
  EXPECT_FALSE(engine::Prefs::HasKey("PrivacyPolicyAcceptedKey"));
}

TEST_F(QualityTest, TestsHelperActsOnThePlayerEntityFoundWhenItWakes) {
  FakeTarget target;
  core::Seam<core::IPlayerTestTarget>::Connect(&target);
  auto* none = GameObject::Create("Helper")->AddComponent<TestsHelper>();
  EXPECT_EQ(ThrownBy([&] { none->SetDamage(); }), "Don't have hit entity for set damage");
  EXPECT_EQ(ThrownBy([&] { none->ChangeOnRagdoll(); }), "Don't have hit entity for change on ragdoll");
  // The helper looks for the player once, on waking. The first helper has already looked in vain,
  // so a second is created after the entity is set.
  target.entity = GameObject::Create("Player")->AddComponent<engine::Text>();
  auto* helper = GameObject::Create("Helper2")->AddComponent<TestsHelper>();
  helper->dmg = 25;
  helper->SetDamage();
  helper->CanWakeUp = false;
  helper->ChangeOnRagdoll();
  target.ragdollForm = false;
  // The target refuses this request but still records it, hence two ragdoll entries in the list
  // below.
  EXPECT_EQ(ThrownBy([&] { helper->ChangeOnRagdoll(); }), "Can't change on ragdoll");
  helper->HelpfulAds();
  EXPECT_EQ(target.calls, (std::vector<std::string>{"damage 25", "ragdoll stay", "ragdoll stay", "help"}));
  // The target is a local variable, so it must leave the seam before the test returns.
  core::Seam<core::IPlayerTestTarget>::Connect(nullptr);
}
