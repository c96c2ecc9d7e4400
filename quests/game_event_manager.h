#pragma once
// The quest engine of the game scene: the sink of gameplay events.
#include <memory>
#include <string>
#include <vector>

#include "contracts/game_mode_data.h"
#include "contracts/i_event.h"
#include "contracts/i_game_event_manager.h"
#include "core/scene_singleton.h"

class Qwest;

class GameEventManager : public core::SceneSingleton<GameEventManager> {
 public:
  static void Bind();
  // The dispatcher behind Event. The newest raised events (up to KeptEvents) are kept as records
  // (name and arguments) so that the raisers' effects can be read back.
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

    static constexpr size_t KeptEvents = 256;
    const std::vector<Raised>& RaisedEvents() const { return raised_; }
    void ClearRaisedEvents() { raised_.clear(); }

   private:
    Raised& Add(std::string name);
    std::vector<Raised> raised_;
  };

  // The live manager, or null.
  static GameEventManager* instance() { return Find(); }
  static GameEventManager* Instance() { return Find(); }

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

  // Registers the manager and offers it to the other subsystems.
  void Awake() override;
  void OnDestroy() override;

 private:
  // The manager as the other subsystems see it.
  class Offer final : public contracts::IGameEventManager {
   public:
    explicit Offer(GameEventManager& m) : m_(m) {}
    IEvent* Event() override { return m_.Event; }
    Qwest* MarkedQwest() override { return m_.MarkedQwest; }
    void RefreshQwestArrow() override { m_.RefreshQwestArrow(); }
    const std::vector<GameModeData>& GameModeSettings() const override { return m_.gameModeSettings; }
    bool MassacreTaskActive() const override { return m_.MassacreTaskActive; }

   private:
    GameEventManager& m_;
  };
  std::unique_ptr<GameEvent> dispatcher_;
  Offer offer_{*this};
  int arrowRefreshes_ = 0;
};
