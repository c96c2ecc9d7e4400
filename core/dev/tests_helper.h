#pragma once
// Test buttons acting on the player's damageable entity, found when the helper wakes.
#include "engine/scene/world.h"

class TestsHelper : public engine::Behaviour {
 public:
  float dmg = 10.0f;
  bool CanWakeUp = true;

  // Throws "Don't have hit entity for set damage" without a player entity.
  void SetDamage();
  // Throws "Don't have hit entity for change on ragdoll" without one, "Can't change on ragdoll"
  // when the entity has no ragdoll form.
  void ChangeOnRagdoll();
  // Reaches the help-offer manager.
  void HelpfulAds();

  engine::Component* hitEntity() const { return hitEntity_.get(); }

  void Awake() override;
  static void Bind();

 private:
  engine::Handle<engine::Component> hitEntity_;
};
