/*
 * Lets the core find, hurt and knock down the player through plain engine components. The finder's
 * result is passed back into the other calls, which cast it to the character type they need and do
 * nothing when the cast fails.
 */
#include "character/player_test_target.h"

#include "character/human.h"
#include "core/seams.h"

namespace character {
namespace {
class PlayerTestTarget final : public core::IPlayerTestTarget {
 public:
  engine::Component* FindPlayerHitEntity() override {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    return player ? player->GetComponent<HitEntity>() : nullptr;
  }
  void Damage(engine::Component& entity, float damage) override {
    if (auto* hit = dynamic_cast<HitEntity*>(&entity))
      hit->OnHit(DamageType::Instant, nullptr, damage, hit->transform()->position(), engine::Vector3{}, 0.0f);
  }
  bool ReplaceOnRagdoll(engine::Component& entity, bool canWakeUp) override {
    auto* human = dynamic_cast<Human*>(&entity);
    if (!human) return false;
    human->ReplaceOnRagdoll(canWakeUp, false);
    return true;
  }
  // The help-offer manager is not built yet.
  void TouchHelpOffers() override {}
};
}  // namespace

void ConnectPlayerTestTarget() {
  // Static because the seam is given its address, which must stay valid after this function
  // returns.
  static PlayerTestTarget target;
  core::Seam<core::IPlayerTestTarget>::Connect(&target);
}

}  // namespace character
