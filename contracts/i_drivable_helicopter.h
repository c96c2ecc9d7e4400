#pragma once
// A helicopter (Game::Vehicle::DrivableHelicopter), as other subsystems see it: cast from its
// drivable vehicle.
namespace contracts {

class IDrivableHelicopter {
 public:
  virtual ~IDrivableHelicopter() = default;
  // Whether it stands on the ground, as its controller last wrote.
  virtual bool Grounded() const = 0;
};

}  // namespace contracts
