#pragma once
// The player component (Player), as other subsystems see it.

namespace contracts {

class IPlayer {
 public:
  virtual ~IPlayer() = default;
  // Adds health within the maximum.
  virtual void AddHealth(float amount) = 0;
  virtual float MaxHealth() const = 0;
};

}  // namespace contracts
