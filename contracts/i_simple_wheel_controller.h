#pragma once
// A wheel's model follower (Game::Vehicle::SimpleWheelController), as other subsystems see it:
// found under the vehicle.
namespace contracts {

class ISimpleWheelController {
 public:
  virtual ~ISimpleWheelController() = default;
  virtual void ResetWheelCollider() = 0;
};

}  // namespace contracts
