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
};

}  // namespace contracts
