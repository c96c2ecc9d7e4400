// The player's action lists, the accessories hidden in vehicles and shown again, the cape's cloth
// restart, the left hand on the gun and the ground marker, on the hero's template where it
// carries them.
#include <memory>
#include <string>
#include <vector>

#include "character/ai_controller.h"
#include "character/cloak_resetter.h"
#include "character/hide_accessorys.h"
#include "character/player_action_controller.h"
#include "character/player_interactions_manager.h"
#include "character/player_manager.h"
#include "character/rts_projector.h"
#include "character/shootin_ik_handler.h"
#include "character/show_accessorys.h"
#include "character/simple_player_context.h"
#include "character/upgrade_list.h"
#include "core/pool_manager.h"
#include "engine/content/resources.h"
#include "engine/physics/cloth.h"
#include "tests/character/movement_fixture.h"
#include "tests/vehicles/test_car.h"
#include "ui/install.h"
#include "ui/items_manager.h"
#include "contracts/loadout.h"
#include "contracts/player_store_profile.h"
#include "contracts/stuff_helper.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/install.h"

namespace {

using engine::Vector3;
using Game::Vehicle::DrivableVehicle;
using Trigger = PlayerActionTriggerTypes;

// Counts its initialisations and writes its label when it acts.
class CountingAction : public BasePlayerAction {
 public:
  std::vector<std::string>* out = nullptr;
  std::string label;
  int inits = 0;
  void Init(IPlayerContext* c) override {
    BasePlayerAction::Init(c);
    ++inits;
  }
  void Act(const std::vector<std::any>&) override { out->push_back(label); }
};

class AccessoriesTest : public movement_test::MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    vehicles::Install();
    ui::Install();
    PlayerStoreProfile::CurrentLoadout() = Loadout();
  }
  void TearDown() override {
    PlayerStoreProfile::CurrentLoadout() = Loadout();
    MovementTest::TearDown();
  }

  // The accessories of the test database worn: a hat hidden in every vehicle, a visor kept in the
  // Cervo and the Jeep, a mask never hidden, a plain item on the left bracelet, nothing on the right.
  static void Wear() {
    auto* go = engine::GameObject::Create("ItemsManager");
    go->SetActive(false);
    go->AddComponent<ItemsManager>()->DatabasePath = "test/Items/Accessories";
    go->SetActive(true);
    ASSERT_EQ(ItemsManager::Instance()->Items().size(), 4u);
    Loadout& l = PlayerStoreProfile::CurrentLoadout();
    l.Skin[Loadout::KeyFromSkinSlot(SkinSlot::Hat)] = 901;
    l.Skin[Loadout::KeyFromSkinSlot(SkinSlot::Glass)] = 902;
    l.Skin[Loadout::KeyFromSkinSlot(SkinSlot::Mask)] = 903;
    l.Skin[Loadout::KeyFromSkinSlot(SkinSlot::LeftBracelet)] = 904;
  }

  static constexpr SkinSlot kSlots[] = {SkinSlot::Hat, SkinSlot::Glass, SkinSlot::Mask, SkinSlot::LeftBracelet,
                                        SkinSlot::RightBracelet};

  static std::vector<bool> Shown(StuffHelper* helper) {
    std::vector<bool> out;
    for (SkinSlot s : kSlots) out.push_back(helper->GetPlaceholder(s)->gameObject()->activeSelf());
    return out;
  }
  static void ShowAll(StuffHelper* helper) {
    for (SkinSlot s : kSlots) helper->GetPlaceholder(s)->gameObject()->SetActive(true);
  }
};

}  // namespace

// The hero's template holds its equipment holder with an attachment point per accessory slot, the
// context handing it to the actions, and the lists that hide on entry and show on exit.
TEST_F(AccessoriesTest, TheHerosTemplateCarriesItsAccessoryPointsAndActionLists) {
  Ground();
  Hero hero = Spawn();
  auto* helper = hero.go->GetComponent<StuffHelper>();
  ASSERT_NE(helper, nullptr);
  const std::pair<SkinSlot, const char*> places[] = {
      {SkinSlot::Hat, "Hat"},           {SkinSlot::Glass, "Glass"},
      {SkinSlot::Mask, "Mask"},         {SkinSlot::LeftBracelet, "LeftBracelet"},
      {SkinSlot::RightBracelet, "RightBracelet"}, {SkinSlot::LeftHuckle, "LeftHuckle"},
      {SkinSlot::RightHuckle, "RightHuckle"},     {SkinSlot::LeftPalm, "LeftPalm"},
      {SkinSlot::RightPalm, "RightPalm"},         {SkinSlot::LeftToe, "LeftToe"},
      {SkinSlot::RightToe, "RightToe"}};
  for (const auto& [slot, name] : places) {
    engine::Transform* t = helper->GetPlaceholder(slot);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->gameObject()->name(), name);
    EXPECT_TRUE(t->IsChildOf(hero.go->transform()));
  }
  for (SkinSlot body : {SkinSlot::Head, SkinSlot::Body, SkinSlot::ExternalForearms})
    EXPECT_EQ(helper->GetPlaceholder(body), nullptr) << engine::EnumName(body);

  auto* actions = hero.go->GetComponent<PlayerActionController>();
  ASSERT_NE(actions, nullptr);
  ASSERT_EQ(actions->triggersMap.size(), 2u);
  const auto& enter = actions->triggersMap.at(Trigger::OnVehicleEnterStart)->GetActions();
  const auto& exit = actions->triggersMap.at(Trigger::OnVehicleExitEnd)->GetActions();
  ASSERT_EQ(enter.size(), 1u);
  ASSERT_EQ(exit.size(), 1u);
  auto* hide = dynamic_cast<HideAccessorys*>(enter[0]);
  auto* show = dynamic_cast<ShowAccessorys*>(exit[0]);
  ASSERT_NE(hide, nullptr);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(hide->slots, show->slots);
  // Actions of the copy belong to the copy and are given its context.
  EXPECT_TRUE(hide->gameObject() == hero.go);
  ASSERT_NE(hide->context, nullptr);
  EXPECT_EQ(hide->context->GetStuffHelper(), helper);
  EXPECT_EQ(show->context, hide->context);
}

// Which worn accessories a vehicle hides: only an accessory with HideInVehicles, not in a model
// its list keeps, not on a motorbike; empty slots and other items are skipped; without a vehicle
// nothing changes.
TEST_F(AccessoriesTest, AccessoriesAreHiddenByVehicleKindAndModel) {
  Ground();
  Wear();
  Hero hero = Spawn();
  auto* helper = hero.go->GetComponent<StuffHelper>();
  auto* actions = hero.go->GetComponent<PlayerActionController>();
  auto* hide = dynamic_cast<HideAccessorys*>(actions->triggersMap.at(Trigger::OnVehicleEnterStart)->GetActions()[0]);
  hide->slots.assign(std::begin(kSlots), std::end(kSlots));

  enum class Arg { Vehicle, Nothing, NoArguments, NotAVehicle };
  struct Case {
    const char* what;
    bool motorbike;
    VehicleList model;
    Arg arg;
    std::vector<bool> shown;  // Hat, Glass, Mask, LeftBracelet, RightBracelet
  };
  const Case cases[] = {
      {"a taxi hides the hat and the visor", false, VehicleList::Taxi, Arg::Vehicle, {false, false, true, true, true}},
      {"the Cervo keeps the visor", false, VehicleList::Cervo, Arg::Vehicle, {false, true, true, true, true}},
      {"the Jeep keeps the visor", false, VehicleList::Jeep, Arg::Vehicle, {false, true, true, true, true}},
      {"a motorbike hides nothing", true, VehicleList::Bike, Arg::Vehicle, {true, true, true, true, true}},
      // Without model settings the vehicle is in no list.
      {"a car without its settings hides the visor too", false, VehicleList::None, Arg::Vehicle,
       {false, false, true, true, true}},
      {"a null vehicle changes nothing", false, VehicleList::Taxi, Arg::Nothing, {true, true, true, true, true}},
      {"no arguments change nothing", false, VehicleList::Taxi, Arg::NoArguments, {true, true, true, true, true}},
      {"another object changes nothing", false, VehicleList::Taxi, Arg::NotAVehicle, {true, true, true, true, true}},
  };
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowAll(helper);
    x += 10;
    DrivableVehicle* v = c.motorbike ? test_car::Build<Game::Vehicle::DrivableMotorcycle>({x, 0, 20})
                                     : test_car::Build<DrivableVehicle>({x, 0, 20});
    if (c.model == VehicleList::None)
      v->VehicleSpecificPrefab = nullptr;
    else
      v->VehicleSpecificPrefab->Name = c.model;
    std::vector<std::any> args;
    switch (c.arg) {
      case Arg::Vehicle: args = {std::any(static_cast<contracts::IDrivableVehicle*>(v))}; break;
      case Arg::Nothing: args = {std::any(static_cast<contracts::IDrivableVehicle*>(nullptr))}; break;
      case Arg::NoArguments: break;
      case Arg::NotAVehicle: args = {std::any(hero.go)}; break;
    }
    actions->PullActionTrigger(Trigger::OnVehicleEnterStart, args);
    EXPECT_EQ(Shown(helper), c.shown);
    EXPECT_EQ(hide->accessoryToCheck, nullptr);
  }
}

// Showing reactivates every listed slot's point whatever was hidden and whatever is worn; slots
// not listed stay as they are.
TEST_F(AccessoriesTest, ShowingReactivatesEveryListedSlot) {
  Ground();
  Hero hero = Spawn();
  auto* helper = hero.go->GetComponent<StuffHelper>();
  for (SkinSlot s : {SkinSlot::Hat, SkinSlot::Mask, SkinSlot::LeftToe}) helper->GetPlaceholder(s)->gameObject()->SetActive(false);
  hero.go->GetComponent<PlayerActionController>()->PullActionTrigger(Trigger::OnVehicleExitEnd, {});
  for (SkinSlot s : {SkinSlot::Hat, SkinSlot::Glass, SkinSlot::Mask})
    EXPECT_TRUE(helper->GetPlaceholder(s)->gameObject()->activeSelf()) << engine::EnumName(s);
  EXPECT_FALSE(helper->GetPlaceholder(SkinSlot::LeftToe)->gameObject()->activeSelf());
}

// The real way in and out: the hat goes when the player starts getting into a car and comes back
// when the player is out.
TEST_F(AccessoriesTest, GettingInHidesTheHatAndGettingOutShowsIt) {
  Ground();
  Wear();
  engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
  Hero hero = Spawn();
  hero.driver->controller = nullptr;
  auto* player = hero.go->AddComponent<Player>();
  hero.controller->player = player;
  player->stats.upgradeValues = engine::Resources::Load<UpgradeList>("Upgrades/PlayerUpgrades");
  player->Ragdoll = engine::Resources::Load<engine::GameObject>("Prefabs/HeroRagdoll");
  engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
  player->Initialization(true, true);
  auto* pim = engine::GameObject::Create("PlayerInteractionsManager")->AddComponent<PlayerInteractionsManager>();
  pim->Player = player;
  pim->GetInVehicleButton = engine::GameObject::Create("GetIn");
  pim->GetOutVehicleButton = engine::GameObject::Create("GetOut");
  Steps(5);
  auto* v = test_car::Build<DrivableVehicle>({0, 0, 4}, 90);
  v->VehicleSpecificPrefab->Name = VehicleList::Taxi;
  Steps(40);
  auto* hat = hero.go->GetComponent<StuffHelper>()->GetPlaceholder(SkinSlot::Hat)->gameObject();

  pim->InstantEnterVehicle(v, false);
  ASSERT_TRUE(pim->inVehicle);
  EXPECT_FALSE(hat->activeSelf());
  ASSERT_EQ(pim->InstantExitVehicle(false), v);
  EXPECT_TRUE(hat->activeSelf());
}

// The trigger map: a type no trigger has does nothing; a later trigger of a type already mapped
// hands its actions to the first, which runs its own and then those, each once; every action is
// initialised once with the object's context.
TEST_F(AccessoriesTest, TriggersOfOneTypeRunInListOrderAndAMissingTypeDoesNothing) {
  auto* go = engine::GameObject::Create("Actor");
  go->SetActive(false);
  auto* context = go->AddComponent<SimplePlayerContext>();
  std::vector<std::string> ran;
  auto action = [&](const char* label) {
    auto* a = go->AddComponent<CountingAction>();
    a->out = &ran;
    a->label = label;
    return a;
  };
  auto* a = action("a");
  auto* b = action("b");
  auto* c = action("c");
  auto* d = action("d");
  auto* controller = go->AddComponent<PlayerActionController>();
  auto trigger = [](Trigger type, std::vector<BasePlayerAction*> list) {
    PlayerActionTrigger t;
    t.triggerType = type;
    for (auto* x : list) t.actions.emplace_back(x);
    return t;
  };
  controller->triggers = {trigger(Trigger::OnVehicleEnterStart, {a, b}), trigger(Trigger::OnVehicleExitEnd, {d}),
                          trigger(Trigger::OnVehicleEnterStart, {c})};
  go->SetActive(true);  // wakes: the map is built with the object's context

  for (auto* x : {a, b, c, d}) {
    EXPECT_EQ(x->inits, 1) << x->label;
    EXPECT_EQ(x->context, context) << x->label;
  }
  controller->PullActionTrigger(Trigger::OnVehicleEnterStart, {});
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  ran.clear();
  controller->PullActionTrigger(Trigger::OnVehicleExitStart, {});
  controller->PullActionTrigger(Trigger::Default, {});
  EXPECT_TRUE(ran.empty());
  controller->PullActionTrigger(Trigger::OnVehicleExitEnd, {});
  EXPECT_EQ(ran, (std::vector<std::string>{"d"}));
}

// The cape's cloth restarts Frames frames after the model is enabled (on the first frame with 0),
// each time it is enabled; the cloth of its own object is taken when none is set.
TEST_F(AccessoriesTest, TheCapesClothRestartsFramesAfterEachEnable) {
  struct Case {
    int frames;
    bool debugLog;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{3, false}}) {
    SCOPED_TRACE(c.frames);
    engine::World::Reset();
    log.Clear();
    auto* cape = engine::GameObject::Create("Cape");
    auto* cloth = cape->AddComponent<engine::Cloth>();
    auto* resetter = cape->AddComponent<CloakResetter>();
    resetter->Frames = c.frames;
    resetter->DebugLog = c.debugLog;
    Steps(1);
    ASSERT_EQ(resetter->cloak.get(), cloth);  // taken at start
    EXPECT_TRUE(cloth->enabled());

    cape->SetActive(false);
    cape->SetActive(true);
    EXPECT_FALSE(cloth->enabled());
    EXPECT_FALSE(resetter->reseted);
    EXPECT_EQ(resetter->framesToWait, c.frames);
    for (int i = 0; i < c.frames; ++i) {
      Steps(1);
      EXPECT_FALSE(cloth->enabled()) << "frame " << i + 1;
    }
    Steps(1);
    EXPECT_TRUE(cloth->enabled());
    EXPECT_TRUE(resetter->reseted);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Cloak reseted"), c.debugLog ? 2 : 0);
  }
}

// While aiming the left hand goes to the point on the gun and the elbow to its hint; without
// aiming, or with the handler's switch off, the hand is left to the animation.
TEST_F(AccessoriesTest, TheLeftHandHoldsTheGunOnlyWhileAiming) {
  Ground();
  struct Case {
    const char* what;
    bool aim;
    bool doIK;
    bool onGun;
  };
  const Case cases[] = {{"aiming", true, true, true},
                        {"not aiming", false, true, false},
                        {"switched off", true, false, false}};
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hero hero = Spawn({x += 5, 0, 0});
    auto* ik = hero.go->GetComponent<ShootinIKHandler>();
    ASSERT_NE(ik, nullptr);
    ik->DoIKAnimation = c.doIK;
    ik->ikWeightHand = 0.8f;
    ik->ikWeightElbow = 0.6f;
    hero.driver->input.AttackState.Aim = c.aim;
    Steps(3);
    EXPECT_EQ(ik->anim.get(), hero.animator());
    EXPECT_EQ(hero.controller->IsAming(), c.aim);
    engine::Animator* a = hero.animator();
    using engine::AvatarIKGoal;
    if (c.onGun) {
      EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.8f);
      EXPECT_FLOAT_EQ(a->GetIKHintPositionWeight(engine::AvatarIKHint::LeftElbow), 0.6f);
      EXPECT_NEAR((a->GetIKPosition(AvatarIKGoal::LeftHand) - ik->leftIKHandTarget->position()).magnitude(), 0, 1e-4f);
      EXPECT_NEAR((a->GetIKHintPosition(engine::AvatarIKHint::LeftElbow) - ik->leftIKHandHint->position()).magnitude(),
                  0, 1e-4f);
    } else {
      EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
      EXPECT_FLOAT_EQ(a->GetIKHintPositionWeight(engine::AvatarIKHint::LeftElbow), 0);
    }
  }
}

namespace {

class MarkerTest : public AccessoriesTest {
 protected:
  void SetUp() override {
    AccessoriesTest::SetUp();
    auto* go = engine::GameObject::Create("RTSProjector");
    auto* p = go->AddComponent<engine::Projector>();
    material = engine::Resources::Load<engine::Material>("Materials/GroundMarker");
    ASSERT_NE(material, nullptr);
    p->material = material;
    p->set_enabled(false);
    marker = go->AddComponent<RTSProjector>();
    marker->AnimTimeout = 1;
    marker->Distance = 4;
    marker->FovMax = 40;
    marker->FovMin = 20;
  }
  float Fov() const { return marker->projector->fieldOfView; }
  engine::Material* material = nullptr;
  RTSProjector* marker = nullptr;
};

}  // namespace

// A projection colours the marker, shows it above the point and shrinks its cone twice from FovMax
// towards FovMin over AnimTimeout; then it stays at FovMax until switched off. A new projection
// during the animation starts it again.
TEST_F(MarkerTest, TheMarkerShrinksTwiceAndStaysUntilSwitchedOff) {
  ASSERT_EQ(RTSProjector::Instance(), marker);
  ASSERT_NE(marker->projector.get(), nullptr);
  marker->Project({3, 0, 5}, engine::Color::red());
  EXPECT_TRUE(marker->projector->enabled());
  EXPECT_EQ(material->color(), engine::Color::red());
  EXPECT_FLOAT_EQ(Fov(), 40);
  EXPECT_NEAR((marker->transform()->position() - Vector3(3, 4, 5)).magnitude(), 0, 1e-5f);

  // Frames of 0.02 s: remaining time 0.8 -> t 0.3; 0.6 -> 0.1; 0.4 -> 0.4; 0.2 -> 0.2.
  const std::pair<int, float> fovs[] = {{10, 32}, {10, 24}, {10, 36}, {10, 28}};
  for (const auto& [frames, fov] : fovs) {
    Steps(frames);
    EXPECT_NEAR(Fov(), fov, 0.05f);
  }
  Steps(11);
  EXPECT_FLOAT_EQ(Fov(), 40);
  Steps(50);
  EXPECT_FLOAT_EQ(Fov(), 40);
  EXPECT_TRUE(marker->projector->enabled());

  marker->Project({0, 0, 0}, engine::Color::green());
  Steps(10);
  marker->Project({-2, 1, 7}, engine::Color::white());
  EXPECT_FLOAT_EQ(Fov(), 40);
  EXPECT_FLOAT_EQ(marker->timeout, 1);
  EXPECT_EQ(material->color(), engine::Color::white());
  EXPECT_NEAR((marker->transform()->position() - Vector3(-2, 5, 7)).magnitude(), 0, 1e-5f);
  Steps(10);
  EXPECT_NEAR(Fov(), 32, 0.05f);

  marker->Disable();
  EXPECT_FALSE(marker->projector->enabled());
  marker->Enable();
  EXPECT_TRUE(marker->projector->enabled());
}

// The AI character controller marks a chosen point in white.
TEST_F(MarkerTest, TheAiControllersChosenPointIsMarkedInWhite) {
  auto* walker = engine::GameObject::Create("Walker");
  auto* ai = walker->AddComponent<AIController>();
  ai->SetTarget({6, 0, 8});
  EXPECT_TRUE(marker->projector->enabled());
  EXPECT_EQ(material->color(), engine::Color::white());
  EXPECT_NEAR((marker->transform()->position() - Vector3(6, 4, 8)).magnitude(), 0, 1e-5f);
  // Without a marker in the scene nothing is marked.
  engine::Object::DestroyImmediate(marker->gameObject());
  EXPECT_EQ(RTSProjector::Instance(), nullptr);
  ai->SetTarget({20, 0, 20});
}
