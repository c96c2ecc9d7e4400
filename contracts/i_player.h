#pragma once
// The player component (Player), as other subsystems see it. Found on objects:
// GetComponent<contracts::IPlayer>(), engine::Handle<contracts::IPlayer>.

class CharacterStat;
class HitEntity;
namespace engine {
class GameObject;
}  // namespace engine

namespace contracts {

class IPlayer {
 public:
  virtual ~IPlayer() = default;
  // The player as a hit entity: its object, health, defence and faction.
  virtual HitEntity* Entity() = 0;
  // Adds health within the maximum.
  virtual void AddHealth(float amount) = 0;
  virtual float MaxHealth() const = 0;
  virtual CharacterStat& Stamina() = 0;
  // In a transformer's robot form.
  virtual bool InRobotForm() const = 0;
  // The ragdoll the player lies as, or null.
  virtual engine::GameObject* CurrentRagdoll() const = 0;
  // Upright, keeping the heading.
  virtual void ResetRotation() = 0;
  // When the ragdoll the player lies as goes.
  virtual void SetDestroyRagdollTime(float time) = 0;
};

}  // namespace contracts
