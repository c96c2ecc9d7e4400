#pragma once
// How projectiles and explosive objects start the explosion they leave.
#include "engine/math/vector3.h"

class HitEntity;
namespace engine {
class GameObject;
}

namespace combat {
// Takes the template from the pool at the point and starts its explosion (owner, maximum damage,
// range, force; force < 0: the template's own force); nothing without a template.
void SpawnExplosion(const engine::GameObject* prefab, engine::Vector3 point, HitEntity* owner, float damage,
                    float range, float force);
}  // namespace combat
