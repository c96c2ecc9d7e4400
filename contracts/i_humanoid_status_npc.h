#pragma once
// The status of a human NPC (HumanoidStatusNPC), as other subsystems see it: found on the NPC's
// object, GetComponent<contracts::IHumanoidStatusNPC>().
class HitEntity;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace contracts {

class IHumanoidStatusNPC {
 public:
  virtual ~IHumanoidStatusNPC() = default;
  // The NPC as a damageable entity.
  virtual HitEntity& Status() = 0;
  // Its NPC switches to the smart controller (it fights back or flees).
  virtual void ChangeControllerToSmart() = 0;
  virtual bool IsRagdollable() const = 0;
  // Down as a ragdoll with the given health left; the ragdoll comes back in initedRagdoll.
  virtual void ReplaceOnRagdoll(float health, engine::GameObject*& initedRagdoll) = 0;
  // The hips of the current ragdoll, or null.
  virtual engine::Transform* GetRagdollHips() const = 0;
};

}  // namespace contracts
