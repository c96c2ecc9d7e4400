/*
 * Records gameplay events and makes the manager reachable by other subsystems. The manager owns
 * one GameEvent dispatcher and publishes it through the Event pointer. Each event method gets a
 * fresh record from Add and fills in just the arguments it received, so the other fields keep
 * their defaults. Awake connects the offer and OnDestroy withdraws it.
 */
#include "quests/game_event_manager.h"

#include "engine/serialization/type_registry.h"

GameEventManager::GameEventManager() : dispatcher_(std::make_unique<GameEvent>()) { Event = dispatcher_.get(); }

// A copy gets its own dispatcher with an empty record list; copying Event instead would leave it
// pointing into the other manager. The quest pointers and arrow count are not carried over, and
// offer_ binds to the new object through its default initialiser.
GameEventManager::GameEventManager(const GameEventManager& o)
    : core::SceneSingleton<GameEventManager>(o),
      gameModeSettings(o.gameModeSettings),
      MassacreTaskActive(o.MassacreTaskActive),
      dispatcher_(std::make_unique<GameEvent>()) {
  Event = dispatcher_.get();
}

void GameEventManager::Awake() {
  SceneSingleton::Awake();
  // The offer is connected rather than the manager itself; it reads the manager's fields on each
  // call, so later changes show through.
  core::Seam<contracts::IGameEventManager>::Connect(&offer_);
}

void GameEventManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::IGameEventManager>::Disconnect(&offer_);
}

void GameEventManager::RefreshQwestArrow() { ++arrowRefreshes_; }

// The returned reference is good only until the next Add, which may shift or reallocate the
// vector.
GameEventManager::GameEvent::Raised& GameEventManager::GameEvent::Add(std::string name) {
  // Makes room before appending, so the list never exceeds KeptEvents: with 256 records held, the
  // next event drops the oldest.
  if (raised_.size() >= KeptEvents) raised_.erase(raised_.begin());
  raised_.push_back({});
  raised_.back().name = std::move(name);
  return raised_.back();
}

void GameEventManager::GameEvent::PlayerDeadEvent(SuicideAchievment::DethType type) {
  Add("PlayerDeadEvent").dethType = type;
}

void GameEventManager::GameEvent::NpcKilledEvent(engine::Vector3 position, Faction npcFaction, HitEntity* victim,
                                                 HitEntity* killer) {
  Raised& r = Add("NpcKilledEvent");
  r.position = position;
  r.faction = npcFaction;
  // Records hold plain pointers and own nothing, so an old record does not keep its entities
  // alive.
  r.victim = victim;
  r.killer = killer;
}

void GameEventManager::GameEvent::PickedQwestItemEvent(engine::Vector3 position, QwestPickupType pickupType,
                                                       BaseTask* relatedTask) {
  Raised& r = Add("PickedQwestItemEvent");
  r.position = position;
  r.pickupType = pickupType;
  r.task = relatedTask;
}

void GameEventManager::GameEvent::PointReachedEvent(engine::Vector3 position, BaseTask* task) {
  Raised& r = Add("PointReachedEvent");
  r.position = position;
  r.task = task;
}

void GameEventManager::GameEvent::PointReachedByVehicleEvent(engine::Vector3 position, BaseTask* task,
                                                             Game::Vehicle::DrivableVehicle* vehicle) {
  Raised& r = Add("PointReachedByVehicleEvent");
  r.position = position;
  r.task = task;
  r.vehicle = vehicle;
}

void GameEventManager::GameEvent::GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) {
  Add("GetIntoVehicleEvent").vehicle = vehicle;
}

void GameEventManager::GameEvent::GetOutVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) {
  Add("GetOutVehicleEvent").vehicle = vehicle;
}

void GameEventManager::GameEvent::PickUpCollectionEvent(const std::string& collectionName) {
  Add("PickUpCollectionEvent").text = collectionName;
}

void GameEventManager::GameEvent::GetLevelEvent(int level) { Add("GetLevelEvent").number = level; }

void GameEventManager::GameEvent::GetShopEvent() { Add("GetShopEvent"); }

void GameEventManager::GameEvent::VehicleDrawingEvent(Game::Vehicle::DrivableVehicle* vehicle) {
  Add("VehicleDrawingEvent").vehicle = vehicle;
}

void GameEventManager::GameEvent::BuyItemEvent(GameItem* item) { Add("BuyItemEvent").item = item; }

void GameEventManager::GameEvent::ToFarFromQuestTargetEvent() { Add("ToFarFromQuestTargetEvent"); }

void GameEventManager::GameEvent::QuestTimerEvent() { Add("QuestTimerEvent"); }

void GameEventManager::GameEvent::QuestAreaPlayerPresenceEvent(bool present) {
  Add("QuestAreaPlayerPresenceEvent").flag = present;
}

void GameEventManager::Bind() {
  engine::RegisterType<GameEventManager>("GameEventManager")
      .Field("gameModeSettings", &GameEventManager::gameModeSettings)
      .Field("MassacreTaskActive", &GameEventManager::MassacreTaskActive);
}
