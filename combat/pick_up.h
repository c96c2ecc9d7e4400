#pragma once
// Base of the small rotating objects the player takes by touching them, on foot or in a vehicle
// of the player's faction. Each kind adds its effect and ends with the base take.
#include <memory>

#include "core/pool_manager.h"
#include "core/slow_update_proc.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class PickUp : public engine::Behaviour, public IInitable {
 public:
  static void Bind();
  engine::Handle<engine::GameObject> RotateCenter;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;

  PickUp() = default;
  PickUp(const PickUp& o) : engine::Behaviour(o), RotateCenter(o.RotateCenter) {}

  // The kind's effect, then the manager's take (sound, bookkeeping) and the return to the pool.
  virtual void TakePickUp();
  // Back to the pool; destroyed when the pool does not take it.
  void ReturnPickup();

  void Init() override {}
  void DeInit() override {}
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void SlowUpdate();
};
