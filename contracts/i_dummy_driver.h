#pragma once
// The NPC seated in a traffic vehicle (DummyDriver), as other subsystems see it: found on the
// driver's object.
class HitEntity;

namespace contracts {

class IDummyDriver {
 public:
  virtual ~IDummyDriver() = default;
  // The hit entity of the seated NPC, or none.
  virtual HitEntity* DriverNPCStatus() const = 0;
  // The NPC dies in its seat: the vehicle stops.
  virtual void DriverDie() = 0;
  // Whether the NPC still sits in the vehicle, and whether it died there.
  virtual bool HasDriver() const = 0;
  virtual bool IsDriverDead() const = 0;
  // The NPC leaves the vehicle; forced, it is thrown out (as a ragdoll when isReplaceOnRagdoll).
  virtual void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) = 0;
};

}  // namespace contracts
