#pragma once
// Base of the behaviour controllers an NPC runs one at a time; pooled apart from the NPC.
#include "engine/animation/animator.h"
#include "engine/scene/component.h"

class BaseNPC;

class BaseControllerNPC : public engine::Behaviour {
 public:
  static void Bind();
  bool IsInited = false;
  engine::Handle<engine::Animator> AnimatorWithController;
  engine::Handle<BaseNPC> CurrentControlledNpc;

  BaseControllerNPC() = default;
  BaseControllerNPC(const BaseControllerNPC& o) : engine::Behaviour(o), AnimatorWithController(o.AnimatorWithController) {}

  virtual void Init(BaseNPC* controlledNPC);
  virtual void DeInit();
  // Each frame.
  void Update() override {}
};
