/*
 * Runs a death as one coroutine spread over many frames, started by OnPlayerDie and guarded by
 * deadEventTriggered. DeathRoutine calls ChangeRessurectInfo before RessurectPlayer, because the
 * first reads the last hit and the place of death and the second moves the player away. Both work
 * on currentRessurectInfo, whose price stays open after the return until PayRessurectCost settles
 * it. The UI links are tested before use, so a scene lacking the panel, the black screen or the
 * text still gets its player back.
 */
#include "character/player_die_manager.h"

#include <cmath>
#include <limits>

#include "contracts/controls.h"
#include "character/player.h"
#include "character/player_info_manager.h"
#include "character/player_interactions_manager.h"
#include "contracts/i_entity_manager.h"
#include "contracts/i_event.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/i_factions_manager.h"
#include "contracts/i_locations_manager.h"
#include "core/props/dont_go_through_things.h"
#include "core/sector_manager.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/serialization/type_registry.h"
#include "contracts/i_event.h"
#include "contracts/i_firebase_analytics_manager.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/i_helpfull_ads_manager.h"
#include "contracts/i_in_game_log_manager.h"
#include "contracts/i_localization_manager.h"
#include "contracts/i_menu_panel_manager.h"
#include "contracts/i_public_modules.h"

using engine::Vector3;

// Copies the designer's settings and leaves out the running state: the copy has no sequence in
// progress, no pending price and no listeners on its two time events. OnPlayerDieEvent is copied
// because it is a handle to a channel outside this object.
PlayerDieManager::PlayerDieManager(const PlayerDieManager& o)
    : SceneSingleton(o),
      Links(o.Links),
      BlackScreenLevel(o.BlackScreenLevel),
      FadeSpeed(o.FadeSpeed),
      DeadMessage(o.DeadMessage),
      TextTypingDelay(o.TextTypingDelay),
      WaitingTime(o.WaitingTime),
      LostWeaponAfterDead(o.LostWeaponAfterDead),
      HospitalRessurectCost(o.HospitalRessurectCost),
      HospitalRessurectPoint(o.HospitalRessurectPoint),
      PoliceRessurectCost(o.PoliceRessurectCost),
      PoliceRessurectPoint(o.PoliceRessurectPoint),
      Ports(o.Ports),
      RagdolChangers(o.RagdolChangers),
      OnPlayerDieEvent(o.OnPlayerDieEvent) {}

void PlayerDieManager::Awake() {
  SceneSingleton::Awake();
  // Makes the manager reachable through its interface, for callers that don't know this class;
  // OnDestroy takes it back.
  core::Seam<contracts::IPlayerDieManager>::Connect(this);
}

void PlayerDieManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::IPlayerDieManager>::Disconnect(this);
}

::Player* PlayerDieManager::player() const {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  return pim ? pim->Player.get() : nullptr;
}

void PlayerDieManager::ResetPanel() {
  // Alpha 0 is the starting point of the fade in DeathRoutine.
  if (engine::Image* black = Links.BlackScreen.get()) black->set_color(engine::Color(0, 0, 0, 0));
  if (engine::Text* text = Links.DeadMessageText.get()) text->set_text("");
}

void PlayerDieManager::OnPlayerDie() {
  if (deadEventTriggered) return;
  // Set before the event below, so a listener that reports the death again is turned away.
  deadEventTriggered = true;
  ResetPanel();
  // Raised at once, while the OnPlayerDieEvent channel is raised at the end of the sequence.
  PlayerDiedEvent.Invoke(engine::Time::time());
  // The police and its friends calm down.
  if (contracts::IFactionsManager* factions = core::Seam<contracts::IFactionsManager>::Find()) {
    factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
    factions->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
  }
  StartCoroutine(DeathRoutine());
}

void PlayerDieManager::ChangeRessurectInfo() {
  ::Player* p = player();
  // The default price; drowning keeps it and the police branch replaces it.
  currentRessurectInfo.RessurectCost = HospitalRessurectCost;
  // Without a player the choice falls through to the hospital.
  DamageType last = p ? p->LastDamageType : DamageType::Instant;
  HitEntity* attacker = p ? p->LastHitOwner.get() : nullptr;
  if (last == DamageType::Water) {
    engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    Vector3 at = p ? p->transform()->position() : Vector3();
    for (const auto& port : Ports) {
      if (!port) continue;
      float d = Vector3::Distance(at, port->position());
      // The first valid port is taken whatever its distance. With no valid port the place stays
      // null and RessurectPlayer falls back to the hospital.
      if (!nearest || d < best) {
        nearest = port.get();
        best = d;
      }
    }
    currentRessurectInfo.RessurectTransform = nearest;
    if (LostWeaponAfterDead) currentRessurectInfo.WeaponLost = true;
  } else if (attacker && attacker->Faction == Faction::Police) {
    currentRessurectInfo.RessurectTransform = PoliceRessurectPoint;
    currentRessurectInfo.RessurectCost = PoliceRessurectCost;
    if (LostWeaponAfterDead) currentRessurectInfo.WeaponLost = true;
  } else {
    currentRessurectInfo.RessurectTransform = HospitalRessurectPoint;
  }
}

void PlayerDieManager::RessurectPlayer() {
  ::Player* p = player();
  if (!p) return;
  p->Resurrect(true);
  currentRessurectInfo.WeaponLost = false;
  // A missing place is logged but doesn't stop the return. If the hospital point is unset too, the
  // player is revived on the spot.
  if (!currentRessurectInfo.RessurectTransform) {
    engine::Log::Error("Variable RessurectTransform is not assigned.", this);
    currentRessurectInfo.RessurectTransform = HospitalRessurectPoint;
  }
  if (engine::Transform* place = currentRessurectInfo.RessurectTransform.get()) {
    // The anti-tunnelling guard forgets the place of death.
    if (auto* guard = p->GetComponent<DontGoThroughThings>()) guard->SetPrevPostion(place->position());
    p->transform()->set_position(place->position());
    p->transform()->set_rotation(place->rotation());
  }
  // The place serves for one return; another call without ChangeRessurectInfo takes the hospital
  // fallback above.
  currentRessurectInfo.RessurectTransform = nullptr;
  PlayerResurrectEvent.Invoke(engine::Time::time());
}

void PlayerDieManager::PayRessurectCost(bool answer) {
  int cost = currentRessurectInfo.RessurectCost;
  PlayerInfoManager* info = PlayerInfoManager::Instance();
  int money = PlayerInfoManager::Money();
  if (!answer && cost != 0 && money > 0 && info) {
    // The message shows what the player can cover: with 300 money and a price of 500 it reads
    // -300.
    int paid = std::min(money, cost);
    info->ChangeInfoValue(PlayerInfoType::Money, -cost, false);
    if (auto* log = core::Seam<contracts::IInGameLogManager>::Find())
      log->RegisterNewMessage(MessageType::NegativeMoney, std::to_string(-paid));
  }
  // Settles the price whether it was taken or waived, so a second answer finds 0 and charges
  // nothing.
  currentRessurectInfo.RessurectCost = 0;
}

SuicideAchievment::DethType PlayerDieManager::DeathCause() {
  using D = SuicideAchievment::DethType;
  // A car death takes precedence over the damage type. The flag is cleared on reading, so a second
  // call reports by damage type instead.
  if (dieInCar) {
    dieInCar = false;
    return D::CarAccident;
  }
  ::Player* p = player();
  switch (p ? p->LastDamageType : DamageType::Instant) {
    case DamageType::Water:
      return D::Drowing;
    case DamageType::Collision:
      return D::Falling;
    case DamageType::Explosion:
      return D::Explosion;
    case DamageType::Bullet:
      return D::Shooting;
    default:
      return D::None;
  }
}

engine::Routine PlayerDieManager::DeathRoutine() {
  contracts::IMenuPanelManager* menu = Links.MenuManager.get();
  // Remembered so that the panel open before the death can be reopened at the end.
  engine::Handle<engine::Animator> previous = menu ? menu->CurrentPanel() : nullptr;
  if (menu && Links.DeadPanel) menu->OpenPanel(Links.DeadPanel.get());

  auto alpha = [this] { return Links.BlackScreen ? Links.BlackScreen->color().a : 0.0f; };
  auto setAlpha = [this](float a) {
    if (Links.BlackScreen) Links.BlackScreen->set_color(engine::Color(0, 0, 0, a));
  };
  // FadeSpeed is added per frame, not per second: 0.1 takes about ten frames to reach 1. The tests
  // for a missing image and for a speed of 0 keep the loop from running forever.
  while (Links.BlackScreen && alpha() < BlackScreenLevel && FadeSpeed > 0) {
    setAlpha(alpha() + FadeSpeed);
    co_await engine::NextFrame();
  }

  ::Player* p = player();
  // Has to precede RessurectPlayer, since the position is still the place of death here.
  if (contracts::IEntityManager* entities = core::Seam<contracts::IEntityManager>::Find(); entities && p)
    entities->ReturnToPoolAllEnemiesAroundPoint(p->transform()->position(), ClearAroundRadius);
  if (SectorManager* sectors = SectorManager::instance()) sectors->PlayerDieEvent();
  if (auto* locations = core::Seam<contracts::ILocationsManager>::Find()) locations->PlayerDieEvent();

  ChangeRessurectInfo();
  RessurectPlayer();

  std::string message = core::Seam<contracts::ILocalizationManager>::Get().Translate(DeadMessage);
  int deaths = core::Seam<contracts::IPublicModules>::Get().GetGameDieCountAndIncree();
  if (contracts::IFirebaseAnalyticsManager* analytics = core::Seam<contracts::IFirebaseAnalyticsManager>::Find()) {
    analytics->LogEvent_UserProperty("die_count", std::to_string(deaths));
    analytics->LogEvent_UserProperty("game_count", std::to_string(deaths));
  }

  // Without a text object both typing and waiting are skipped. With the default delays a 10-byte
  // message takes 2 s to appear, stays 1 s and takes 1 s to vanish.
  engine::Text* text = Links.DeadMessageText.get();
  if (text) {
    for (size_t i = 1; i <= message.size(); ++i) {
      if (Links.DeadMessageText) Links.DeadMessageText->set_text(message.substr(0, i));
      co_await engine::WaitForSecondsRealtime(TextTypingDelay);
    }
    co_await engine::WaitForSecondsRealtime(WaitingTime);
    for (size_t i = message.size(); i > 0; --i) {
      if (Links.DeadMessageText) Links.DeadMessageText->set_text(message.substr(0, i - 1));
      co_await engine::WaitForSecondsRealtime(TextTypingDelay * 0.5f);
    }
  }

  int cost = currentRessurectInfo.RessurectCost;
  // Help is offered when the player has at least half the price: at 1000, 500 money gets the offer
  // and 499 pays at once. A price of 0 goes through the same call, which charges nothing.
  if (cost <= 0 || PlayerInfoManager::Money() < cost / 2) {
    PayRessurectCost(false);
  } else if (contracts::IHelpfullAdsManager* help = core::Seam<contracts::IHelpfullAdsManager>::Find()) {
    // The answer can arrive after the manager is gone, so the callback holds a handle and checks
    // it instead of capturing this.
    engine::Handle<PlayerDieManager> self = this;
    help->OfferAssistance(HelpfullAdsType::Ressurect, [self](bool watched) {
      if (PlayerDieManager* m = self.get()) m->PayRessurectCost(watched);
    });
  } else {
    // Without the help service there is nobody to waive the price.
    PayRessurectCost(false);
  }
  // From here a new death starts its own sequence, although this one still has to clear the screen
  // and report.
  deadEventTriggered = false;

  while (Links.BlackScreen && alpha() > 0) {
    // Clears at twice the darkening speed, about five frames at 0.1, and max stops alpha at
    // exactly 0 so the loop ends.
    setAlpha(std::max(0.0f, alpha() - 2 * FadeSpeed));
    co_await engine::NextFrame();
    if (FadeSpeed <= 0) break;
  }

  // The handle is tested because the panel may have been destroyed during the sequence.
  if (menu && previous) menu->OpenPanel(previous.get());
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  co_await engine::WaitForSeconds(DeadEventDelay);

  if (GameEvent* channel = OnPlayerDieEvent.get()) channel->Raise();
  // Read once into a variable ahead of the test below, so dieInCar is cleared even when there is
  // no event receiver.
  SuicideAchievment::DethType cause = DeathCause();
  if (IEvent* events = core::Seam<contracts::IGameEventManager>::Get().Event()) events->PlayerDeadEvent(cause);
}

void PlayerDieManager::UILinks::Bind() {
  engine::RegisterType<PlayerDieManager::UILinks>("PlayerDieManager+UILinks")
      .Field("MenuManager", &PlayerDieManager::UILinks::MenuManager)
      .Field("DeadPanel", &PlayerDieManager::UILinks::DeadPanel)
      .Field("BlackScreen", &PlayerDieManager::UILinks::BlackScreen)
      .Field("DeadMessageText", &PlayerDieManager::UILinks::DeadMessageText);
}

void PlayerDieManager::RagdolChanger::Bind() {
  engine::RegisterType<PlayerDieManager::RagdolChanger>("PlayerDieManager+RagdolChanger")
      .Field("LastHitDamageType", &PlayerDieManager::RagdolChanger::LastHitDamageType)
      .Field("ChangedRagdoll", &PlayerDieManager::RagdolChanger::ChangedRagdoll);
}

void PlayerDieManager::Bind() {
  engine::RegisterType<PlayerDieManager>("PlayerDieManager")
      .Field("Links", &PlayerDieManager::Links)
      .Field("RagdolChangers", &PlayerDieManager::RagdolChangers)
      .Field("BlackScreenLevel", &PlayerDieManager::BlackScreenLevel)
      .Field("FadeSpeed", &PlayerDieManager::FadeSpeed)
      .Field("DeadMessage", &PlayerDieManager::DeadMessage)
      .Field("TextTypingDelay", &PlayerDieManager::TextTypingDelay)
      .Field("WaitingTime", &PlayerDieManager::WaitingTime)
      .Field("LostWeaponAfterDead", &PlayerDieManager::LostWeaponAfterDead)
      .Field("HospitalRessurectCost", &PlayerDieManager::HospitalRessurectCost)
      .Field("HospitalRessurectPoint", &PlayerDieManager::HospitalRessurectPoint)
      .Field("PoliceRessurectCost", &PlayerDieManager::PoliceRessurectCost)
      .Field("PoliceRessurectPoint", &PlayerDieManager::PoliceRessurectPoint)
      .Field("Ports", &PlayerDieManager::Ports)
      .Field("OnPlayerDieEvent", &PlayerDieManager::OnPlayerDieEvent);
}
