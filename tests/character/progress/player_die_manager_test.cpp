/*
 * Follows the player's death from the fatal hit to the return: the place and price are chosen from
 * the cause, the screen and message run, the player is moved, and the price is taken or waived for
 * a rewarded video. Most tests kill the player through Kill and then step until the sequence is
 * over, then read money, position, log lines and raised events. The waits for the message run in
 * real time, so the fixture sets them to 0 and the one test about typing sets them again. A
 * video's payout arrives on another thread and takes effect only when the main thread runs its
 * queue.
 */
#include "character/player_die_manager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "combat/factions_manager.h"
#include "combat/relation_manager.h"
#include "core/main_thread_executer.h"
#include "core/props/dont_go_through_things.h"
#include "progress_fixture.h"
#include "quests/game_event_manager.h"
#include "services/ads_manager.h"
#include "services/firebase_analytics_manager.h"
#include "services/helpfull_ads_manager.h"
#include "services/public_modules.h"
#include "ui/in_game_log_manager.h"

using engine::Vector3;

namespace {
// A rewarded video that is always ready and pays out when told.
class FakeAds : public IAdsController {
 public:
  void ShowInterstitial() override { ++interstitials; }
  bool IsRewardReady() const override { return true; }
  // Keeps the callback instead of calling it, so a test decides when, and on which thread, the
  // video pays out.
  void ShowRewarded(std::function<void()> onPaid) override { pending = std::move(onPaid); }
  int interstitials = 0;
  std::function<void()> pending;
};

class DeathTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    info = Info();
    quests = Make<GameEventManager>("GameEventManager");
    log = Make<InGameLogManager>("InGameLogManager");
    Make<MainThreadExecuter>("MainThreadExecuter");
    hub = Make<PublicModules>("PublicModules");
    analytics = Make<FirebaseAnalyticsManager>("Analytics");
    analytics->firebaseInitialized = true;
    help = Make<HelpfullAdsManager>("HelpfullAdsManager");
    // Only resurrection has an offer text; asking for another kind of help is therefore an error,
    // which one test relies on.
    help->helps = {{HelpfullAdsType::Ressurect, "free resurrection?"}};
    player = Make<Player>("Player");
    player->Health.Setup(100, 100);
    player->transform()->set_position({0, 0, 0});
    Make<PlayerInteractionsManager>("PlayerInteractionsManager")->Player = player;
    police = Make<HitEntity>("Cop");
    police->Faction = Faction::Police;
    gang = Make<HitEntity>("Gangster");
    gang->Faction = Faction::Gang;
    die = Make<PlayerDieManager>("PlayerDieManager");
    // The places lie far apart on different axes, so the player's final position alone tells which
    // one was chosen.
    die->HospitalRessurectPoint = Point("Hospital", {100, 0, 0});
    die->PoliceRessurectPoint = Point("Police", {0, 0, 100});
    die->Ports = {Point("PortA", {50, 0, 0}), Point("PortB", {-20, 0, 0}), Point("PortC", {20, 0, 0})};
    die->DeadMessage = "WASTED";
    // The message waits are in real time: none here, so a sequence takes a known number of frames.
    die->TextTypingDelay = 0;
    die->WaitingTime = 0;
    die->PlayerDiedEvent.Add([this](float) { ++deaths; });
  }
  void TearDown() override {
    // The controller is kept outside the fixture and would otherwise offer videos in the next test
    // as well.
    AdsManager::SetController(nullptr);
    ProgressTest::TearDown();
  }
  static engine::Transform* Point(const std::string& name, Vector3 p) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->set_position(p);
    return go->transform();
  }
  // The player's own death starts the sequence (without a black screen to fade, it brings the
  // player back at once).
  void Kill(DamageType type, HitEntity* by) {
    // The hit of 1000 is far more than the 100 health. Checking for exactly one more death means
    // the sequence has begun by the time OnHit returns. A failed ASSERT leaves only this helper,
    // not the test that called it.
    const int before = deaths;
    player->OnHit(type, by, 1000, {}, {}, 0);
    ASSERT_EQ(deaths, before + 1);
  }
  // Picks the causes out of the raised events in order. The length matters as much as the content,
  // as one death must report one cause.
  std::vector<SuicideAchievment::DethType> Reported() const {
    std::vector<SuicideAchievment::DethType> out;
    for (const auto& e : quests->Events().RaisedEvents())
      if (e.name == "PlayerDeadEvent") out.push_back(e.dethType);
    return out;
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    for (const auto& l : log->Lines()) out.push_back(l.text);
    return out;
  }

  PlayerInfoManager* info = nullptr;
  GameEventManager* quests = nullptr;
  InGameLogManager* log = nullptr;
  PublicModules* hub = nullptr;
  FirebaseAnalyticsManager* analytics = nullptr;
  HelpfullAdsManager* help = nullptr;
  Player* player = nullptr;
  HitEntity* police = nullptr;
  HitEntity* gang = nullptr;
  PlayerDieManager* die = nullptr;
  int deaths = 0;
};
}  // namespace

TEST_F(DeathTest, EachCauseChoosesItsPlaceAndPrice) {
  // The killer and the cause decide separately. The police double the price to 1000 and cost the
  // player the weapon, but drowning takes the place and price away from them: a port and 500, with
  // the weapon still lost.
  struct Case {
    const char* name;
    DamageType type;
    bool byPolice;
    Vector3 place;
    int cost;
    bool weaponLost;
  } cases[] = {
      {"shot by a gang", DamageType::Bullet, false, {100, 0, 0}, 500, false},
      {"shot by the police", DamageType::Bullet, true, {0, 0, 100}, 1000, true},
      {"drowned: nearest port, hospital price", DamageType::Water, true, {20, 0, 0}, 500, true},
      {"fell", DamageType::Collision, false, {100, 0, 0}, 500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From x = 15 the ports at 50, -20 and 20 are 35, 35 and 5 away, so the third one is nearest
    // and being first in the list does not help.
    player->transform()->set_position({15, 0, 0});
    player->LastDamageType = c.type;
    player->LastHitOwner = c.byPolice ? police : gang;
    // Cleared so that a result left by the previous row cannot pass for this one.
    die->currentRessurectInfo = {};
    die->ChangeRessurectInfo();
    ASSERT_TRUE(die->currentRessurectInfo.RessurectTransform);
    EXPECT_EQ(die->currentRessurectInfo.RessurectTransform->position(), c.place);
    EXPECT_EQ(die->currentRessurectInfo.RessurectCost, c.cost);
    EXPECT_EQ(die->currentRessurectInfo.WeaponLost, c.weaponLost);
  }
  // Ports at equal distance: the first stays.
  die->Ports = {Point("P1", {10, 0, 0}), Point("P2", {20, 0, 0})};
  player->LastDamageType = DamageType::Water;
  die->ChangeRessurectInfo();
  EXPECT_EQ(die->currentRessurectInfo.RessurectTransform->position(), Vector3(10, 0, 0));
}

TEST_F(DeathTest, ThePriceIsTakenOrOfferedForAVideo) {
  auto ads = std::make_shared<FakeAds>();
  AdsManager::SetController(ads);
  // The offer is made only when the player has at least half the price: 200 is under 250 and is
  // simply taken, while 300 is enough to be asked. A payment never goes below zero, so declining
  // with 300 costs 300, not 500.
  struct Case {
    const char* name;
    int money;
    bool byPolice;
    bool offered;
    bool watch;
    int moneyAfter;
    const char* logged;
  } cases[] = {
      {"below half the price: paid at once", 200, false, false, false, 0, "-200"},
      {"half or more: offered, declined", 300, false, true, false, 0, "-300"},
      {"police price, declined", 5000, true, true, false, 4000, "-1000"},
      {"police price, video watched", 5000, true, true, true, 5000, nullptr},
      {"no money", 0, false, false, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    info->SetInfoValue(PlayerInfoType::Money, c.money);
    // Rows share one log, so new lines are counted from here.
    size_t lines = log->Lines().size();
    help->HelpTimerLength = -1;  // every case may be offered
    player->transform()->set_position({1, 0, 0});
    Kill(DamageType::Bullet, c.byPolice ? police : gang);
    Steps(200);  // the whole sequence but the answer
    // The player is back on their feet at the chosen place even while the offer is still open;
    // only the payment waits for the answer.
    EXPECT_FALSE(player->Dead);
    EXPECT_EQ(player->transform()->position(), c.byPolice ? Vector3(0, 0, 100) : Vector3(100, 0, 0));
    EXPECT_EQ(help->OfferShown(), c.offered);
    if (c.offered) {
      EXPECT_EQ(PlayerInfoManager::Money(), c.money);  // nothing taken while the offer is open
      help->SelectionChoosed(c.watch);
      if (c.watch) {
        ASSERT_TRUE(ads->pending);
        // Joining makes sure the payout call has finished before the next check. The price must
        // nevertheless be unchanged at that point, because the call only queues the work for the
        // main thread.
        std::thread([&] { ads->pending(); }).join();  // the payout arrives on another thread
        ads->pending = nullptr;
        EXPECT_EQ(die->currentRessurectInfo.RessurectCost, c.byPolice ? 1000 : 500);
        Steps(1);  // the main-thread queue runs it
      }
    }
    EXPECT_EQ(PlayerInfoManager::Money(), c.moneyAfter);
    // A cost of 0 marks the matter as settled, whether by paying or by watching.
    EXPECT_EQ(die->currentRessurectInfo.RessurectCost, 0);
    if (c.logged) {
      ASSERT_EQ(log->Lines().size(), lines + 1);
      EXPECT_EQ(log->Lines().back().text, c.logged);
      EXPECT_EQ(log->Lines().back().type, MessageType::NegativeMoney);
    } else {
      // Nothing is logged when nothing was taken, so neither the video nor an empty purse leaves a
      // "-0" line.
      EXPECT_EQ(log->Lines().size(), lines);
    }
  }
}

TEST_F(DeathTest, WithoutAReadyVideoThePriceIsPaidAtOnce) {
  // No ads controller is set here. The player could be asked, having far more than half of 500,
  // but with no video to show the price is taken: 2000 - 500 = 1500.
  info->SetInfoValue(PlayerInfoType::Money, 2000);
  Kill(DamageType::Bullet, gang);
  Steps(200);
  EXPECT_FALSE(help->OfferShown());
  EXPECT_EQ(PlayerInfoManager::Money(), 1500);
  // A help type with no offer configured is an error.
  AdsManager::SetController(std::make_shared<FakeAds>());
  help->HelpTimerLength = -1;
  EXPECT_THROW(help->OfferAssistance(HelpfullAdsType::Heal, nullptr), std::runtime_error);
}

TEST_F(DeathTest, TheSequenceRunsOnceReportsTheCauseAndTheDeathCount) {
  std::vector<float> died, resurrected;
  die->PlayerDiedEvent.Add([&](float t) { died.push_back(t); });
  die->PlayerResurrectEvent.Add([&](float t) { resurrected.push_back(t); });
  // With a message to type, the sequence takes a while.
  die->Links.DeadMessageText = engine::GameObject::Create("Message")->AddComponent<engine::Text>();
  // The car flag outranks the damage type: this explosion is reported as a car accident. It is
  // used up by the death, so the explosion on foot in the table below is reported as an explosion.
  die->dieInCar = true;
  Kill(DamageType::Explosion, gang);
  die->OnPlayerDie();  // ignored while the sequence runs
  Steps(200);
  EXPECT_EQ(died.size(), 1u);
  EXPECT_EQ(resurrected.size(), 1u);
  ASSERT_EQ(Reported(), (std::vector<SuicideAchievment::DethType>{SuicideAchievment::DethType::CarAccident}));
  EXPECT_FALSE(die->dieInCar);
  // The property holds the deaths before this one, so the first reports 0. After the five in the
  // table, six in all, it reads 5.
  EXPECT_EQ(analytics->UserProperties().at("die_count"), "0");
  EXPECT_EQ(analytics->UserProperties().at("game_count"), "0");

  // A type without a cause of its own, such as a melee hit, is still reported, as None.
  struct Case {
    DamageType type;
    SuicideAchievment::DethType cause;
  } cases[] = {
      {DamageType::Water, SuicideAchievment::DethType::Drowing},
      {DamageType::Collision, SuicideAchievment::DethType::Falling},
      {DamageType::Explosion, SuicideAchievment::DethType::Explosion},
      {DamageType::Bullet, SuicideAchievment::DethType::Shooting},
      {DamageType::MeleeHit, SuicideAchievment::DethType::None},
  };
  for (const auto& c : cases) {
    // The events pile up over the test, so they are emptied to leave only this death's report.
    quests->Events().ClearRaisedEvents();
    Kill(c.type, gang);
    Steps(200);
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0], c.cause) << engine::EnumToString(c.type);
  }
  EXPECT_EQ(analytics->UserProperties().at("die_count"), "5");
}

TEST_F(DeathTest, TheScreenDarkensTheMessageIsTypedAndThePanelsComeBack) {
  auto* canvas = engine::GameObject::Create("Canvas");
  auto* black = engine::GameObject::Create("Black")->AddComponent<engine::Image>();
  auto* text = engine::GameObject::Create("Message")->AddComponent<engine::Text>();
  black->transform()->SetParent(canvas->transform(), false);
  text->transform()->SetParent(canvas->transform(), false);
  die->Links.BlackScreen = black;
  die->Links.DeadMessageText = text;
  // Fading stops at this alpha, not at full black.
  die->BlackScreenLevel = 0.5f;
  die->TextTypingDelay = 0.1f;
  die->WaitingTime = 1;
  Kill(DamageType::Bullet, gang);
  // This first step is already done inside Kill, before a frame has run.
  EXPECT_FLOAT_EQ(black->color().a, 0.1f);  // cleared, then the first fade step
  Steps(2);
  EXPECT_GT(black->color().a, 0.2f);
  Steps(4);
  // Six more steps have been run since the death, which must be enough to reach the 0.5 level.
  EXPECT_GE(black->color().a, 0.5f);
  EXPECT_FALSE(player->Dead);  // brought back behind the dark screen
  // Typing and erasing wait in real time: step until the message is gone (at most 10 s).
  std::vector<std::string> shown;
  // The deadline is taken from the wall clock because the waits are; counting steps would end the
  // loop too early on a fast machine. It also keeps a message that never disappears from hanging
  // the run.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    Steps(1);
    // Only changes are kept, so the list is the history of what could be read on the screen,
    // however many frames each text stayed.
    if (shown.empty() || shown.back() != text->text()) shown.push_back(text->text());
    // An empty text ends the loop only after something else was seen, so a blank start would not
    // be mistaken for the erased message.
    if (shown.size() > 1 && text->text().empty()) break;
  }
  EXPECT_EQ(shown.front(), "W");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "WASTED"), shown.end());
  EXPECT_EQ(shown.back(), "");
  // The screen clears after the message has gone; 200 steps give it 4 s of game time.
  Steps(200);
  EXPECT_FLOAT_EQ(black->color().a, 0);
  EXPECT_EQ(Reported().size(), 1u);
}

TEST_F(DeathTest, ADeathCalmsThePoliceAndTheAntiTunnellingGuardStartsAtThePlace) {
  // The police and its friends (civilians) are hostile to the player before the death.
  RelationManager relations;
  NpcRelationsList defaults;
  PlayerRelationsList playerDefaults;
  // This friendship is what links civilians to the police here. Without it, only the police would
  // have a reason to calm down.
  defaults.Add(NpcRelations{Faction::Police, Faction::Civilian, Relations::Friendly});
  relations.m_DefaultNPCRelations = &defaults;
  relations.m_DefaultPlayerRaltions = &playerDefaults;
  // Called by hand, since this object is not attached to anything in the scene, and only after
  // both default lists are set, because it works from them.
  relations.OnEnable();
  auto* fgo = engine::GameObject::Create("FactionsManager");
  fgo->SetActive(false);
  auto* factions = fgo->AddComponent<FactionsManager>();
  factions->m_RelationManager = &relations;
  fgo->SetActive(true);
  factions->ChangePlayerRelations(Faction::Police, Relations::Hostile);
  factions->ChangePlayerRelations(Faction::Civilian, Relations::Hostile);
  auto* guard = player->gameObject()->AddComponent<DontGoThroughThings>();

  Kill(DamageType::Bullet, gang);
  die->OnPlayerDie();
  // Checked before a single step has run: the hostility ends with the death itself, not with the
  // return at the end of the sequence.
  EXPECT_EQ(factions->GetPlayerRelations(Faction::Police), Relations::Neutral);
  EXPECT_EQ(factions->GetPlayerRelations(Faction::Civilian), Relations::Neutral);
  Steps(200);
  EXPECT_EQ(player->transform()->position(), Vector3(100, 0, 0));
  // The guard compares positions between frames. Had it kept the place of death, (0, 0, 0), it
  // would take the jump of 100 for one fast movement and sweep along it.
  EXPECT_EQ(guard->previousPosition, Vector3(100, 0, 0));  // no sweep back from the body
  // The manager points at the relation objects on this function's stack, so it has to go before
  // they do.
  engine::Object::DestroyImmediate(fgo);
}
