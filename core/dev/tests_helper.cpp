/*
 * Forwards test actions to the player through the IPlayerTestTarget seam. Awake looks the hit
 * entity up once and keeps a handle to it, and the damage and ragdoll actions work on that entity.
 */
#include "core/dev/tests_helper.h"

#include <stdexcept>

#include "core/seams.h"
#include "engine/serialization/type_registry.h"

namespace {
core::IPlayerTestTarget& Target() { return core::Seam<core::IPlayerTestTarget>::Get(); }
}  // namespace

// The lookup is not repeated, so a player entity that appears later is not picked up.
void TestsHelper::Awake() { hitEntity_ = engine::Handle<engine::Component>(Target().FindPlayerHitEntity()); }

void TestsHelper::SetDamage() {
  // Null when Awake found no entity or when it was destroyed since; both cases end in the throw.
  engine::Component* entity = hitEntity_.get();
  if (!entity) throw std::runtime_error("Don't have hit entity for set damage");
  Target().Damage(*entity, dmg);
}

void TestsHelper::ChangeOnRagdoll() {
  engine::Component* entity = hitEntity_.get();
  if (!entity) throw std::runtime_error("Don't have hit entity for change on ragdoll");
  if (!Target().ReplaceOnRagdoll(*entity, CanWakeUp)) throw std::runtime_error("Can't change on ragdoll");
}

void TestsHelper::HelpfulAds() { Target().TouchHelpOffers(); }

void TestsHelper::Bind() {
  engine::RegisterType<TestsHelper>("TestsHelper")
      .Field("dmg", &TestsHelper::dmg)
      .Field("CanWakeUp", &TestsHelper::CanWakeUp)
      .Method("SetDamage", &TestsHelper::SetDamage)
      .Method("ChangeOnRagdoll", &TestsHelper::ChangeOnRagdoll)
      .Method("HelpfulAds", &TestsHelper::HelpfulAds);
}
