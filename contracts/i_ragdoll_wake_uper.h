#pragma once
// The get-up watcher of a knocked-down ragdoll (RagdollWakeUper), found on objects: a body's
// template of it, GetComponent<contracts::IRagdollWakeUper>() on the ragdoll.
#include "contracts/defence.h"
#include "contracts/faction.h"

namespace engine {
class GameObject;
}

namespace contracts {

class IRagdollWakeUper {
 public:
  virtual ~IRagdollWakeUper() = default;
  // Watches the ragdoll for the replaced character: its object, health, defence and faction.
  virtual void Init(engine::GameObject* root, float maxHp, float currentHp, const ::Defence& defence,
                    ::Faction faction) = 0;
  // Ends the ragdoll: the replaced character comes back at its place.
  virtual void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) = 0;
};

}  // namespace contracts
