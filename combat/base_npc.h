/*
 * Declares the root component of an NPC, which holds a list of controllers by type and remembers
 * the current one. The running controller and its type are two halves of one state, so code that
 * switches must update both. They are private: a subclass reads them through the accessors and
 * switches through ChangeController.
 */
#pragma once
// The root of every pooled NPC: owns the one running behaviour controller and switches it.
#include <memory>
#include <vector>

#include "contracts/npc_controller_type.h"
#include "core/pool_manager.h"
#include "core/slow_update_proc.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class BaseControllerNPC;
class BaseStatusNPC;
class HitEntity;
class SpecificNPCLinks;
class TalkingObject;
namespace contracts {
class IWaterSensor;
}

class BaseNPC : public engine::Behaviour, public IInitable {
 public:
  static void Bind();
  using NPCControllerType = npc_types::NPCControllerType;
  // Pairs a controller type with the component that serves it; a new link starts as None with an
  // empty handle.
  struct NPCControllerLink {
    static void Bind();
    NPCControllerType ControllerType = NPCControllerType::None;
    engine::Handle<BaseControllerNPC> Controller;
  };
  static constexpr float ToCheckSectorTime = 1;

  std::vector<NPCControllerLink> Controllers;
  NPCControllerType QuietControllerType = NPCControllerType::Simple;
  engine::Handle<engine::Rigidbody> NPCRigidbody;
  engine::Handle<engine::Animator> NPCAnimator;
  engine::Handle<engine::GameObject> RootModel;
  engine::Handle<SpecificNPCLinks> SpecificNpcLinks;
  engine::Handle<BaseStatusNPC> StatusNpc;
  engine::Handle<TalkingObject> NPCPhrases;
  engine::Handle<contracts::IWaterSensor> WaterSensor;

  BaseNPC() = default;
  // Written out because the unique_ptr member would otherwise leave the class without a usable
  // copy constructor.
  BaseNPC(const BaseNPC& o);

  void Init() override;
  void DeInit() override {}
  void ChangeController(NPCControllerType type);
  void ChangeController(NPCControllerType type, BaseControllerNPC*& controller);
  BaseControllerNPC* CurrentController() const { return currentNpcController.get(); }
  NPCControllerType CurrentControllerType() const { return currentControllerType; }
  void OnAlarm(HitEntity* disturber);
  void TryTalk(npc_types::PhraseType type);

  void Awake() override;
  void FixedUpdate() override;

 protected:
  void DeInitCurrentController();

 private:
  void SectorCheck();
  NPCControllerType currentControllerType = NPCControllerType::None;
  engine::Handle<BaseControllerNPC> currentNpcController;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  float toCheckSectorTimer = 0;
};
