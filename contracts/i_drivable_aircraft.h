#pragma once
// An aircraft (Game::Vehicle::DrivableAircraft), as other subsystems see it: cast from its
// drivable vehicle.
namespace contracts {

class IDrivableAircraft {
 public:
  virtual ~IDrivableAircraft() = default;
  // Whether its reference wheel touches the ground.
  virtual bool IsGrounded() const = 0;
};

}  // namespace contracts
