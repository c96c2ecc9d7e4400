#pragma once
// How projectiles start the explosion they leave: the explosions install themselves here. The
// template is taken from the pool at the point either way.
#include <functional>

#include "engine/math/vector3.h"

class HitEntity;
namespace engine {
class GameObject;
}

namespace combat {
// (explosion object taken from the pool, owner, maximum damage, range, force; force < 0: the
// explosion template's own force).
using ExplosionStarter = std::function<void(engine::GameObject*, HitEntity*, float, float, float)>;
ExplosionStarter& ExplosionStart();
// Takes the template from the pool at the point and starts it; nothing without a template.
void SpawnExplosion(const engine::GameObject* prefab, engine::Vector3 point, HitEntity* owner, float damage,
                    float range, float force);
}  // namespace combat
