#pragma once
// An explosion (Explosion), as other subsystems see it. Found on objects:
// GetComponent<contracts::IExplosion>() on a pooled explosion.
#include <vector>

class HitEntity;

namespace engine {
class GameObject;
}

namespace contracts {

class IExplosion {
 public:
  virtual ~IExplosion() = default;
  // Blows up at once with its own damage and range for the initiator; the ignored objects are spared.
  virtual void Init(HitEntity* initiator, const std::vector<engine::GameObject*>& ignoredGameObjects) = 0;
};

}  // namespace contracts
