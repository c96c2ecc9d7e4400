#pragma once
// The humanoid body (Human), found on objects.
#include "engine/math/vector3.h"

class HitEntity;

namespace contracts {

class IHuman {
 public:
  virtual ~IHuman() = default;
  // The body as a damageable entity.
  virtual HitEntity& Body() = 0;
  // Driven from elsewhere (not the local player).
  virtual bool IsRemote() const = 0;
  // Explosions do not knock it down.
  virtual bool RDExpInvul() const = 0;
  // Seconds a ragdoll of the body stays before it goes.
  virtual float RagdollDestroyTime() const = 0;
  virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) = 0;
  virtual void ReplaceOnRagdoll(bool canWakeUp, engine::Vector3 forceVector, bool isDrowning) = 0;
  virtual void ClearCurrentRagdoll() = 0;
  virtual void CheckReloadOnWakeUp() = 0;
};

}  // namespace contracts
