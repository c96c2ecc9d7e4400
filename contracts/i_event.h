/*
 * Declares one callback per gameplay fact, passing the details of each as arguments. All of them
 * are pure virtual, so a concrete listener has to override each one, even with an empty body.
 * IGameEventManager::Event() hands out the sink and gives null while no quest engine is connected,
 * so a caller tests the pointer before raising a fact.
 */
#pragma once
// Gameplay facts that quests and achievements listen to.
#include <string>

#include "contracts/faction.h"
#include "engine/math/vector3.h"
#include "contracts/qwest_pickup_type.h"
#include "contracts/suicide_achievment.h"

class HitEntity;
class BaseTask;
class GameItem;
namespace Game::Vehicle {
class DrivableVehicle;
}

// Stays outside namespace contracts: i_game_event_manager.h forward-declares it globally, and
// moving it would make that a different type.
class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual void PlayerDeadEvent(SuicideAchievment::DethType type) = 0;
  virtual void NpcKilledEvent(engine::Vector3 position, Faction npcFaction, HitEntity* victim, HitEntity* killer) = 0;
  virtual void PickedQwestItemEvent(engine::Vector3 position, QwestPickupType pickupType, BaseTask* relatedTask) = 0;
  virtual void PointReachedEvent(engine::Vector3 position, BaseTask* task) = 0;
  virtual void PointReachedByVehicleEvent(engine::Vector3 position, BaseTask* task,
                                          Game::Vehicle::DrivableVehicle* vehicle) = 0;
  virtual void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) = 0;
  virtual void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) = 0;
  virtual void PickUpCollectionEvent(const std::string& collectionName) = 0;
  virtual void GetLevelEvent(int level) = 0;
  virtual void GetShopEvent() = 0;
  virtual void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle* vehicle) = 0;
  virtual void BuyItemEvent(GameItem* item) = 0;
  virtual void ToFarFromQuestTargetEvent() = 0;
  virtual void QuestTimerEvent() = 0;
  virtual void QuestAreaPlayerPresenceEvent(bool present) = 0;
};
