#pragma once
// The quest engine of the game scene: the sink of gameplay events.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "quests/game_mode_data.h"
#include "contracts/i_event.h"

class Qwest;

class GameEventManager : public engine::Behaviour {
 public:
  static void Bind();
  // The dispatcher behind Event. Each raised event is kept as a record (name and arguments) so
  // that the raisers' effects can be read back.
  class GameEvent : public IEvent {
   public:
    struct Raised {
      std::string name;
      engine::Vector3 position;
      Faction faction = Faction::NoneFaction;
      HitEntity* victim = nullptr;
      HitEntity* killer = nullptr;
      SuicideAchievment::DethType dethType = SuicideAchievment::DethType::None;
      QwestPickupType pickupType = QwestPickupType::Phone;
      BaseTask* task = nullptr;
      Game::Vehicle::DrivableVehicle* vehicle = nullptr;
      GameItem* item = nullptr;
      std::string text;
      int number = 0;
      bool flag = false;
    };

    void PlayerDeadEvent(SuicideAchievment::DethType type) override;
    void NpcKilledEvent(engine::Vector3 position, Faction npcFaction, HitEntity* victim, HitEntity* killer) override;
    void PickedQwestItemEvent(engine::Vector3 position, QwestPickupType pickupType, BaseTask* relatedTask) override;
    void PointReachedEvent(engine::Vector3 position, BaseTask* task) override;
    void PointReachedByVehicleEvent(engine::Vector3 position, BaseTask* task,
                                    Game::Vehicle::DrivableVehicle* vehicle) override;
    void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) override;
    void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) override;
    void PickUpCollectionEvent(const std::string& collectionName) override;
    void GetLevelEvent(int level) override;
    void GetShopEvent() override;
    void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle* vehicle) override;
    void BuyItemEvent(GameItem* item) override;
    void ToFarFromQuestTargetEvent() override;
    void QuestTimerEvent() override;
    void QuestAreaPlayerPresenceEvent(bool present) override;

    const std::vector<Raised>& RaisedEvents() const { return raised_; }
    void ClearRaisedEvents() { raised_.clear(); }

   private:
    Raised& Add(std::string name);
    std::vector<Raised> raised_;
  };

  static GameEventManager* instance();
  static GameEventManager* Instance() { return instance(); }

  IEvent* Event = nullptr;
  std::vector<GameModeData> gameModeSettings;
  Qwest* MarkedQwest = nullptr;
  Qwest* CurrentTimeQwest = nullptr;
  bool MassacreTaskActive = false;

  GameEventManager();
  GameEventManager(const GameEventManager& o);

  bool TimeQwestActive() const { return CurrentTimeQwest != nullptr; }
  bool TaskSelectionAvailable() const { return !MassacreTaskActive; }

  // Aims the quest arrow at the marked quest's current target. The arrow belongs to the screen
  // marks, which this scene does not have yet, so only the request is counted.
  void RefreshQwestArrow();
  int ArrowRefreshCount() const { return arrowRefreshes_; }

  // The dispatcher's records.
  GameEvent& Events() { return *dispatcher_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<GameEvent> dispatcher_;
  int arrowRefreshes_ = 0;
  static engine::Handle<GameEventManager> instance_;
};
