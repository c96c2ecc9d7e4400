#pragma once
// A bicycle (Game::Vehicle::DrivableBike), as other subsystems see it: cast from its drivable
// vehicle.
namespace engine {
class Animator;
class Transform;
}

namespace contracts {

class IDrivableBike {
 public:
  virtual ~IDrivableBike() = default;
  // The bike's own rig, the seat rig of its rider; none when unset.
  virtual engine::Transform* GetRig() const = 0;
  virtual engine::Animator* GetAnimator() const = 0;
};

}  // namespace contracts
