/*
 * A plain data component: it carries references and settings for other code to read and has no
 * behaviour of its own here.
 */
#pragma once
// The parts of an NPC's model and its combat settings.
#include <vector>

#include "contracts/action_type.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class Collider;
}
class WeaponForSmartHumanoidNPC;

class SpecificNPCLinks : public engine::Behaviour {
 public:
  static void Bind();
  // The handles have no target until they are filled, so check each one before use.
  engine::Handle<engine::GameObject> Hips;
  engine::Handle<engine::GameObject> Head;
  engine::Handle<engine::GameObject> LeftHand;
  engine::Handle<engine::GameObject> RightHand;
  std::vector<engine::Handle<engine::Collider>> ModelColliders;
  engine::Handle<WeaponForSmartHumanoidNPC> UsingWeapons;
  ActionType SmartActionType = ActionType::Neutral;
  float SmartSprintTime = 2;
};
