#pragma once
// A ragdoll's bone that takes hits for its ragdoll (RagdollDamageReciever), found on the bone's
// object: GetComponent<contracts::IRagdollDamageReciever>().
class HitEntity;

namespace contracts {

class IRagdollDamageReciever {
 public:
  virtual ~IRagdollDamageReciever() = default;
  // The bone as a damageable entity.
  virtual HitEntity& Reciever() = 0;
};

}  // namespace contracts
