// The player and vehicles on the hero's template and real physics: choosing the vehicle to
// enter, every way in and out by kind and speed, the seated NPC driver, the driver status, death
// in a vehicle, instant entry and exit, and teleports.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/base_player_action.h"
#include "character/character_sensor.h"
#include "character/cheat_manager.h"
#include "character/player_action_controller.h"
#include "character/player_interactions_manager.h"
#include "character/player_killer.h"
#include "character/player_manager.h"
#include "character/super_kick.h"
#include "character/transformer.h"
#include "character/upgrade_list.h"
#include "contracts/driver_status.h"
#include "core/dev/development_build.h"
#include "core/pool_manager.h"
#include "engine/content/resources.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "services/public_modules.h"
#include "tests/character/movement_fixture.h"
#include "tests/vehicles/test_car.h"
#include "ui/mini_map.h"
#include "vehicles/drivable_aircraft.h"
#include "vehicles/drivable_helicopter.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/drivable_tank.h"
#include "vehicles/install.h"
#include "world/dummy_driver.h"

namespace {

using engine::Vector3;
using Game::Vehicle::DrivableVehicle;

// Writes the triggers it is pulled by.
class RecordingAction : public BasePlayerAction {
 public:
  std::vector<std::string>* out = nullptr;
  std::string label;
  void Act(const std::vector<std::any>& objects) override {
    auto* v = objects.empty() ? nullptr : std::any_cast<contracts::IDrivableVehicle*>(objects[0]);
    if (out) out->push_back(label + (v ? ":vehicle" : ":none"));
  }
};

class InteractionTest : public movement_test::MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    vehicles::Install();
    Build();
  }
  // A fresh world: ground, pool, the hero as the player at the origin facing north, the manager.
  void Build() {
    engine::World::Reset();
    ASSERT_TRUE(PhysicsSettings::Load());
    Ground();
    engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    hero = Spawn({0, 0, 0});
    hero.driver->controller = nullptr;
    player = hero.go->AddComponent<Player>();
    // The body drawn on the hero's own object, as in the game scene.
    body = hero.go->AddComponent<engine::MeshRenderer>();
    hero.controller->player = player;  // the template was set up before the player was added
    player->stats.upgradeValues = engine::Resources::Load<UpgradeList>("Upgrades/PlayerUpgrades");
    player->Ragdoll = engine::Resources::Load<engine::GameObject>("Prefabs/HeroRagdoll");
    player->BlockedLayerMask = engine::LayerMask::GetMask({"ComplexStaticObject"});
    engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    player->Initialization(true, true);
    pim = engine::GameObject::Create("PlayerInteractionsManager")->AddComponent<PlayerInteractionsManager>();
    pim->Player = player;
    pim->GetInVehicleButton = engine::GameObject::Create("GetIn");
    pim->GetOutVehicleButton = engine::GameObject::Create("GetOut");
    // Every trigger records into `pulled`: the template's lists are replaced.
    auto* actions = hero.go->GetComponent<PlayerActionController>();
    ASSERT_NE(actions, nullptr);
    actions->triggers.clear();
    for (auto type : {PlayerActionTriggerTypes::OnVehicleEnterStart, PlayerActionTriggerTypes::OnVehicleEnterEnd,
                      PlayerActionTriggerTypes::OnVehicleExitStart, PlayerActionTriggerTypes::OnVehicleExitEnd}) {
      auto* a = hero.go->AddComponent<RecordingAction>();
      a->out = &pulled;
      a->label = std::string(engine::EnumName(type));
      PlayerActionTrigger t;
      t.triggerType = type;
      t.actions.emplace_back(a);
      actions->triggers.push_back(t);
    }
    actions->Init(nullptr);
    pulled.clear();
    Steps(5);
  }
  template <typename T = DrivableVehicle>
  T* Vehicle(Vector3 pos, float yaw = 0) {
    T* v = test_car::Build<T>(pos, yaw);
    Steps(1);
    return v;
  }
  // Gets in at once through the walk's end: the interaction the door reaches; the body is pulled
  // to its seat.
  void Enter(DrivableVehicle* v) {
    pim->LastDrivableVehicle = v;
    pim->InteractionWithVehicle();
    Steps(30);
  }
  // The get-in clip hands the body over to the seat for tweakTimeOut seconds; then getting out
  // is possible.
  void WaitForTheSeat() {
    for (int i = 0; i < 200 && !pim->IsPossibleGetOut(); ++i) Steps(1);
  }
  void SitIn(DrivableVehicle* v) {
    Enter(v);
    WaitForTheSeat();
  }
  // The trigger around a vehicle the player's sensor reacts to.
  static void GetInTrigger(DrivableVehicle* v) {
    auto* zone = engine::GameObject::Create("GetInTrigger");
    zone->set_layer(engine::LayerMask::NameToLayer("CollisionSensor"));
    zone->transform()->SetParent(v->transform(), false);
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->set_isTrigger(true);
    box->set_center({0, 1, 0});
    box->set_size({4.8f, 2, 7});
  }
  // Moves the vehicle at speed without gravity so that it keeps it.
  static void Coast(DrivableVehicle* v, Vector3 velocity) {
    v->MainRigidbody()->set_useGravity(false);
    v->MainRigidbody()->set_velocity(velocity);
  }
  // Seated, and the body left at the door is not drawn.
  bool Seated(DrivableVehicle* v) const {
    return pim->inVehicle && player->transform()->parent() == v->transform() && !player->enabled() &&
           player->MainRigidbody()->isKinematic() && !body->enabled();
  }

  Hero hero;
  Player* player = nullptr;
  engine::MeshRenderer* body = nullptr;
  PlayerInteractionsManager* pim = nullptr;
  std::vector<std::string> pulled;
};

}  // namespace

// The last candidate in list order no farther than the first one wins; a candidate at 6 m or
// farther is dropped.
TEST_F(InteractionTest, TheNearestVehicleChoice) {
  auto* a = Vehicle({3, 0, 0}, 90);
  auto* b = Vehicle({-2, 0, 0}, 90);
  auto* c = Vehicle({0, 0, 2.5f});
  Steps(1);
  for (auto* v : {a, b, c}) pim->NewNearestVehicle(v);
  pim->NewNearestVehicle(a);  // once only
  ASSERT_EQ(pim->nearestVehicles.size(), 3u);
  pim->ChooseNearestVehicle();
  EXPECT_EQ(pim->LastDrivableVehicle.get(), c);
  EXPECT_TRUE(pim->GetInVehicleButton->activeSelf());
  EXPECT_FALSE(pim->GetOutVehicleButton->activeSelf());

  Build();
  auto* far = Vehicle({6, 0, 0});
  pim->NewNearestVehicle(far);
  pim->ChooseNearestVehicle();
  EXPECT_TRUE(pim->nearestVehicles.empty());
  EXPECT_EQ(pim->LastDrivableVehicle.get(), nullptr);
  EXPECT_FALSE(pim->GetInVehicleButton->activeSelf());

  // Among several, one at 6 m or more goes and one that refuses a driver is not chosen.
  Build();
  auto* near = Vehicle({0, 0, 3});
  auto* moving = Vehicle({0, 0, -2});
  auto* gone = Vehicle({7, 0, 0});
  Coast(moving, {0, 0, 25});
  for (auto* v : {near, moving, gone}) pim->NewNearestVehicle(v);
  pim->ChooseNearestVehicle();
  EXPECT_EQ(pim->LastDrivableVehicle.get(), near);
  EXPECT_EQ(pim->nearestVehicles.size(), 2u);
  // The player's sensor reports the vehicle whose get-in trigger it stays in, and the manager's
  // periodic timer makes the choice by itself; on the way to a car the vehicle is asked to clear
  // a way instead, once.
  Build();
  ASSERT_NE(player->GetComponent<CharacterSensor>(), nullptr);
  auto* parked = Vehicle({0, 0, 3});
  auto* beyond = Vehicle({0, 0, 12});
  for (auto* v : {parked, beyond}) GetInTrigger(v);
  Steps(6);
  EXPECT_EQ(pim->LastDrivableVehicle.get(), parked);
  EXPECT_EQ(pim->nearestVehicles.size(), 1u);
  EXPECT_TRUE(pim->GetInVehicleButton->activeSelf());
  pim->ClearNearestVehicle();
  player->CarToMove = parked->VehiclePoints.EnterPoint(0);
  player->MoveToCar = true;
  Steps(3);
  ASSERT_TRUE(player->MoveToCar);
  EXPECT_TRUE(pim->nearestVehicles.empty());
  EXPECT_NE(parked->obstacle.get(), nullptr);
  EXPECT_EQ(pim->vehiclesWithObstacles.size(), 1u);
  EXPECT_EQ(beyond->obstacle.get(), nullptr);
  player->MoveToCar = false;
}

TEST_F(InteractionTest, GettingInIsRefusedInTheAirAndWithoutAChosenVehicle) {
  pim->GetIntoVehicle();  // nothing chosen
  EXPECT_FALSE(player->MoveToCar);
  auto* v = Vehicle({0, 0, 3}, 90);
  pim->LastDrivableVehicle = v;
  player->animController->AnimOnGround = false;
  pim->GetIntoVehicle();
  EXPECT_FALSE(player->MoveToCar);
  player->animController->AnimOnGround = true;
  Coast(v, {0, 0, 21});
  pim->GetIntoVehicle();
  EXPECT_FALSE(player->MoveToCar);
  Coast(v, {0, 0, 0});
  SuperKick::isInKickState = true;  // a kick on its way
  pim->GetIntoVehicle();
  EXPECT_FALSE(player->MoveToCar);
  SuperKick::isInKickState = false;
  pim->GetIntoVehicle();
  EXPECT_TRUE(player->MoveToCar);
  EXPECT_EQ(player->CarToMove.get(), v->VehiclePoints.EnterPoint(0));
  EXPECT_NE(v->obstacle.get(), nullptr);  // a way cleared for the walk
}

// The walk to the door without a navigation agent gets in after the 10 s timeout, the
// animated way: the player is pulled to the door seat, parented and switched off, with its
// driver status in the vehicle, and the triggers fire with the vehicle.
TEST_F(InteractionTest, TheWalkTimesOutIntoTheCar) {
  auto* v = Vehicle({0, 0, 4}, 90);
  pim->LastDrivableVehicle = v;
  pim->GetIntoVehicle();
  ASSERT_TRUE(player->MoveToCar);
  Steps(450);  // 9 s
  EXPECT_FALSE(pim->inVehicle);
  Steps(100);
  ASSERT_TRUE(pim->inVehicle);
  EXPECT_FALSE(player->MoveToCar);
  EXPECT_EQ(v->obstacle.get(), nullptr);  // the obstacles went with the interaction
  Steps(30);
  EXPECT_TRUE(Seated(v));
  EXPECT_TRUE(pim->sitInVehicle);
  Vector3 seat = v->VehiclePoints.EnterPoint(0)->position();
  EXPECT_NEAR((player->transform()->position() - seat).magnitude(), 0, 1e-3f);
  ASSERT_NE(v->controller.get(), nullptr);
  DriverStatus* status = v->CurrentDriver.get();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->IsPlayer);
  EXPECT_EQ(status->transform()->parent(), v->transform());
  EXPECT_EQ(v->GetVehicleStatus()->Faction, Faction::Player);
  EXPECT_EQ(PlayerManager::Instance()->PlayerAsTarget(), status);
  EXPECT_FALSE(pim->GetInVehicleButton->activeSelf());
  EXPECT_EQ(pulled, (std::vector<std::string>{"OnVehicleEnterStart:vehicle", "OnVehicleEnterEnd:vehicle"}));
  Steps(260);  // the buttons follow after 5 s
  EXPECT_TRUE(pim->GetOutVehicleButton->activeSelf());
}

// The get-in clip's event starts the hand-over of the skeleton while the movement controller is
// off: the hips join the seat rig at its pose, each bone takes its namesake's rotation, the
// animator stops, and getting out waits until the hand-over ends tweakTimeOut seconds later.
TEST_F(InteractionTest, TheGetInClipHandsTheSkeletonOverToTheSeatRig) {
  auto* v = Vehicle({0, 0, 4}, 90);
  auto bone = [](const char* name, engine::Transform* parent, Vector3 at, engine::Quaternion turn) {
    engine::Transform* t = engine::GameObject::Create(name)->transform();
    t->SetParent(parent, false);
    t->SetLocalPositionAndRotation(at, turn);
    return t;
  };
  const engine::Quaternion none = engine::Quaternion::identity();
  engine::Transform* rig = bone("metarig", player->transform(), {}, none);
  engine::Transform* hips = bone("hips", rig, {0, 0.9f, 0}, none);
  engine::Transform* spine = bone("spine", hips, {0, 0.2f, 0}, none);
  auto* skin = spine->gameObject()->AddComponent<engine::MeshRenderer>();  // drawn where the rig is
  player->metarig = rig;
  engine::Transform* seat = bone("Seat", v->transform(), {-0.4f, 0.5f, 0.3f}, none);
  engine::Transform* seatRig = bone("metarig", seat, {}, none);
  engine::Transform* seatHips = bone("hips", seatRig, {0, 0.3f, 0}, engine::Quaternion::Euler(0, 20, 0));
  engine::Transform* seatSpine = bone("spine", seatHips, {0, 0.2f, 0}, engine::Quaternion::Euler(30, 0, 0));
  v->VehicleSpecificPrefab->Skeleton = seat;
  v->ToSitPositionLerpTic = 1;

  Enter(v);  // 0.6 s: the clip's event came at 0.3 s
  AnimationController* ac = player->animController.get();
  EXPECT_FALSE(ac->enabled());
  ASSERT_TRUE(ac->getInOut.tweakStart);
  EXPECT_FALSE(ac->MainAnimator->enabled());
  EXPECT_EQ(hips->parent(), seatRig);
  EXPECT_NEAR((hips->position() - seatHips->position()).magnitude(), 0, 1e-4f);
  EXPECT_NEAR(engine::Quaternion::Angle(hips->rotation(), seatHips->rotation()), 0, 0.1f);
  EXPECT_NEAR(engine::Quaternion::Angle(spine->rotation(), seatSpine->rotation()), 0, 0.1f);
  EXPECT_TRUE(skin->enabled());  // the rig's body is drawn in the seat, the object's own one not
  EXPECT_FALSE(body->enabled());
  pim->GetOutFromVehicle(false);  // refused while the hand-over runs
  EXPECT_TRUE(pim->inVehicle);

  int steps = 0;
  for (; steps < 200 && !pim->IsPossibleGetOut(); ++steps) Steps(1);
  EXPECT_FALSE(ac->getInOut.tweakStart);
  EXPECT_NEAR(0.6f + steps * 0.02f, 0.3f + pim->tweakTimeOut, 0.1f);  // tweakTimeOut after the event
  pim->GetOutFromVehicle(false);
  EXPECT_FALSE(pim->inVehicle);
  EXPECT_EQ(hips->parent(), rig);  // the hips went back to the player's rig
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(skin->enabled());
}

// A living NPC driver is pulled out: the player takes the forced-entry seat and the NPC stands
// beside the car; on a motorbike the player's driver status waits 2 s.
TEST_F(InteractionTest, TheNpcDriverIsPulledOut) {
  for (bool moto : {false, true}) {
    SCOPED_TRACE(moto ? "motorbike" : "car");
    Build();
    DrivableVehicle* v = moto ? Vehicle<Game::Vehicle::DrivableMotorcycle>({0, 0, 4}, 90) : Vehicle({0, 0, 4}, 90);
    auto* npc = engine::GameObject::Create("Npc");
    auto* npcStatus = npc->AddComponent<HitEntity>();
    npcStatus->Health.Current = 40;
    auto* seated = test_car::Point(v->transform(), "Dummy", {})->gameObject()->AddComponent<DummyDriver>();
    seated->DriverNPC = npc;
    Steps(40);
    ASSERT_EQ(v->DummyDriver.get(), seated);
    ASSERT_NE(v->CurrentDriver.get(), nullptr);
    EXPECT_FLOAT_EQ(v->CurrentDriver->Health.Current, 40);
    EXPECT_FALSE(v->CurrentDriver->IsPlayer);
    EXPECT_FALSE(npc->activeSelf());
    Enter(v);
    EXPECT_TRUE(pim->forceEnter);
    EXPECT_TRUE(npc->activeSelf());
    EXPECT_FALSE(seated->HaveDriver);
    EXPECT_EQ(v->DummyDriver.get(), nullptr);
    EXPECT_EQ(npcStatus->LastHitOwner.get(), player);
    Vector3 beside = v->transform()->position() + v->transform()->right() * 2;
    EXPECT_NEAR((npc->transform()->position() - beside).magnitude(), 0, 0.05f);
    size_t seatIndex = moto ? 0 : 3;  // the motorbike entered from its left keeps its door seat
    Vector3 seat = v->VehiclePoints.EnterPoint(seatIndex)->position();
    EXPECT_NEAR((player->transform()->position() - seat).magnitude(), 0, 0.05f);
    DriverStatus* mine = v->CurrentDriver.get();
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->IsPlayer);
    EXPECT_EQ(mine->gameObject()->activeSelf(), !moto);
    Steps(80);
    EXPECT_TRUE(mine->gameObject()->activeSelf());
    WaitForTheSeat();
    EXPECT_NEAR((player->transform()->position() - seat).magnitude(), 0, 0.05f);
  }
}

// Getting out by kind and speed: a normal exit at the door, a jump-out, or a jump-out that ends
// as a ragdoll.
TEST_F(InteractionTest, GettingOutByKindAndSpeed) {
  enum Kind { Car, Moto, Heli, Plane };
  enum Way { Door, JumpOut, Ragdoll };
  struct Case {
    const char* what;
    Kind kind;
    float speed;
    bool airborne;
    Way way;
  } cases[] = {
      {"car standing", Car, 0, false, Door},
      {"car at 14.9", Car, 14.9f, false, Door},
      {"car at 15", Car, 15, false, Ragdoll},
      {"motorbike at 6.9", Moto, 6.9f, false, Door},
      {"motorbike at 7", Moto, 7, false, JumpOut},
      {"motorbike at 20", Moto, 20, false, Ragdoll},
      {"landed helicopter", Heli, 0, false, Door},
      {"flying helicopter", Heli, 0, true, JumpOut},
      {"landed aircraft at 6.9", Plane, 6.9f, false, Door},
      {"landed aircraft rolling at 7", Plane, 7, false, JumpOut},
      {"aircraft in the air", Plane, 0, true, JumpOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    DrivableVehicle* v = nullptr;
    switch (c.kind) {
      case Car: v = Vehicle({0, 0, 4}, 90); break;
      case Moto: v = Vehicle<Game::Vehicle::DrivableMotorcycle>({0, 0, 4}, 90); break;
      case Heli: v = Vehicle<Game::Vehicle::DrivableHelicopter>({0, 0, 4}, 90); break;
      case Plane: {
        auto* plane = Vehicle<Game::Vehicle::DrivableAircraft>({0, 0, 4}, 90);
        plane->referenceWheel = plane->GetComponentInChildren<engine::WheelCollider>(true);
        v = plane;
        break;
      }
    }
    Steps(40);  // settles on its wheels
    SitIn(v);
    ASSERT_TRUE(Seated(v));
    if (auto* heli = dynamic_cast<Game::Vehicle::DrivableHelicopter*>(v)) heli->IsGrounded = !c.airborne;
    if (c.airborne) v->transform()->set_position(v->transform()->position() + Vector3(0, 30, 0));
    Coast(v, {0, 0, c.speed});
    if (c.airborne) Steps(2);
    pulled.clear();
    pim->GetOutFromVehicle(false);
    EXPECT_FALSE(pim->inVehicle);
    Steps(1);
    EXPECT_TRUE(body->enabled());  // drawn again from the start of the way out
    EXPECT_EQ(v->controller.get(), nullptr);
    EXPECT_EQ(v->CurrentDriver.get(), nullptr);
    EXPECT_EQ(pulled, (std::vector<std::string>{"OnVehicleExitStart:vehicle", "OnVehicleExitEnd:vehicle"}));
    v->MainRigidbody()->set_velocity(Vector3::zero());
    v->MainRigidbody()->set_isKinematic(true);
    Steps(5);
    if (c.way == Door) {
      // At the free left door, on its feet.
      Vector3 door = v->VehiclePoints.EnterPoint(0)->position();
      EXPECT_NEAR(player->transform()->position().x - door.x, 0, 0.3f);
      EXPECT_NEAR(player->transform()->position().z - door.z, 0, 0.3f);
      Steps(70);  // the exit ends 0.7 x the clip playing when it starts (the 2 s idle after the seat)
      EXPECT_TRUE(player->enabled());
      EXPECT_EQ(player->transform()->parent(), nullptr);
      EXPECT_EQ(player->CurrentRagdoll(), nullptr);
      EXPECT_FALSE(player->MainRigidbody()->isKinematic());
      EXPECT_TRUE(body->isActiveAndEnabled());
      continue;
    }
    float length = c.kind == Car ? 1.05f : c.kind == Moto ? 0.2f : c.kind == Heli ? 2.7f : 1.05f;
    EXPECT_TRUE(player->IsJumpingOut());
    Steps(static_cast<int>(length / 0.02f) - 8);
    EXPECT_TRUE(player->IsJumpingOut());  // still within the jump-out
    Steps(20);
    EXPECT_FALSE(player->IsJumpingOut());
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_EQ(player->CurrentRagdoll() != nullptr, c.way == Ragdoll);
    EXPECT_TRUE(body->enabled());
    EXPECT_EQ(body->isActiveAndEnabled(), c.way != Ragdoll);  // the ragdoll stands in for the body
  }
}

// A blocked door or a controller that refuses a normal exit puts the player out on the free
// side at once.
TEST_F(InteractionTest, ABlockedDoorPutsThePlayerOutOnTheOtherSide) {
  auto* v = Vehicle({0, 0, 4}, 90);  // right axis -z: the left door looks at +z
  auto* wall = engine::GameObject::Create("Wall");
  wall->set_layer(engine::LayerMask::NameToLayer("ComplexStaticObject"));
  wall->transform()->set_position({0, 0.8f, 5.8f});
  wall->AddComponent<engine::BoxCollider>()->set_size({6, 1.6f, 0.2f});
  Steps(40);
  SitIn(v);
  ASSERT_TRUE(Seated(v));
  pim->GetOutFromVehicle(false);
  Vector3 expected = v->transform()->position() + Vector3(0, 0, -2);  // right x 2
  EXPECT_NEAR(player->transform()->position().x, expected.x, 0.05f);
  EXPECT_NEAR(player->transform()->position().z, expected.z, 0.05f);
  EXPECT_TRUE(player->enabled());
  EXPECT_TRUE(body->isActiveAndEnabled());
  EXPECT_EQ(player->transform()->parent(), nullptr);
  EXPECT_FALSE(v->AnimateGetInOut);
}

TEST_F(InteractionTest, DeathInACarThrowsOutTheBody) {
  auto* v = Vehicle({0, 0, 4}, 90);
  Steps(40);
  SitIn(v);
  ASSERT_TRUE(Seated(v));
  DriverStatus* status = v->CurrentDriver.get();
  status->OnHit(DamageType::Bullet, nullptr, 500, {}, {}, 0);  // the driver status hands hits to the player
  EXPECT_TRUE(player->Dead);
  EXPECT_FALSE(pim->inVehicle);
  EXPECT_FALSE(pim->MovePlayerToVehicle);
  Steps(70);
  EXPECT_NE(player->CurrentRagdoll(), nullptr);
  EXPECT_EQ(player->transform()->parent(), nullptr);
  player->Resurrect(true);
  EXPECT_TRUE(body->isActiveAndEnabled());

  // Dead in a helicopter sunk deep in water: no ragdoll, the body is shown where it floats.
  Build();
  auto* heli = Vehicle<Game::Vehicle::DrivableHelicopter>({0, 0, 4}, 90);
  Steps(40);
  SitIn(heli);
  ASSERT_TRUE(Seated(heli));
  heli->DeepInWater = true;
  heli->CurrentDriver->OnHit(DamageType::Bullet, nullptr, 500, {}, {}, 0);
  EXPECT_TRUE(player->Dead);
  EXPECT_FALSE(pim->inVehicle);
  EXPECT_EQ(player->CurrentRagdoll(), nullptr);
  EXPECT_TRUE(body->isActiveAndEnabled());
}

// Instant entry and exit skip the walk and the animations; a teleport leaves the vehicle first,
// and a second teleport replaces a running one.
TEST_F(InteractionTest, InstantEntryExitAndTeleports) {
  auto* v = Vehicle({0, 0, 4}, 90);
  Steps(40);
  pim->InstantEnterVehicle(v, false);
  EXPECT_TRUE(pim->inVehicle);
  EXPECT_EQ(pim->LastDrivableVehicle.get(), v);
  EXPECT_NE(v->controller.get(), nullptr);
  EXPECT_NE(v->CurrentDriver.get(), nullptr);
  EXPECT_EQ(pulled, (std::vector<std::string>{"OnVehicleEnterStart:vehicle"}));
  EXPECT_TRUE(player->transform()->IsChildOf(v->transform()));
  EXPECT_FALSE(body->enabled());
  EXPECT_EQ(pim->InstantExitVehicle(false), v);
  EXPECT_FALSE(pim->inVehicle);
  EXPECT_TRUE(body->isActiveAndEnabled());
  EXPECT_EQ(player->transform()->parent(), nullptr);
  EXPECT_EQ(v->controller.get(), nullptr);
  EXPECT_EQ(v->CurrentDriver.get(), nullptr);

  pim->InstantEnterVehicle(v, false);
  ASSERT_TRUE(pim->TeleportPlayerToPosition({50, 1, 50}));
  ASSERT_TRUE(pim->TeleportPlayerToPosition({-40, 1, 20}));
  EXPECT_FALSE(pim->inVehicle);
  for (int i = 0; i < 300 && pim->IsTeleporting(); ++i) Steps(1);  // waits out the get-out animation
  EXPECT_FALSE(pim->IsTeleporting());
  EXPECT_TRUE(player->gameObject()->activeSelf());
  EXPECT_NEAR(player->transform()->position().x, -40, 0.5f);
  EXPECT_NEAR(player->transform()->position().z, 20, 0.5f);
  EXPECT_NEAR(pim->GetPlayerPosition().x, -40, 0.5f);
}

// The cheats reach a driving player: the teleport goes through the interaction manager, which
// takes the player out of the vehicle first; the kill key kills the driver seat's status, which
// hands the death to the player.
TEST_F(InteractionTest, TheCheatsTeleportAndKillADrivingPlayer) {
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the cheats act only in a development build";
  auto* v = Vehicle({0, 0, 4}, 90);
  Steps(40);
  auto* map = engine::GameObject::Create("MiniMap")->AddComponent<MiniMap>();
  map->UserMark = engine::GameObject::Create("Mark");
  map->UserMark->transform()->set_position({20, 0, -20});
  auto* holder = engine::GameObject::Create("Cheats");
  auto* cheats = holder->AddComponent<CheatManager>();
  auto* killer = holder->AddComponent<PlayerKiller>();
  Steps(1);

  pim->InstantEnterVehicle(v, false);
  ASSERT_TRUE(pim->inVehicle);
  cheats->Teleport();
  for (int i = 0; i < 300 && pim->IsTeleporting(); ++i) Steps(1);
  EXPECT_FALSE(pim->inVehicle);
  EXPECT_EQ(player->transform()->parent(), nullptr);
  EXPECT_TRUE(player->gameObject()->activeSelf());
  EXPECT_NEAR(player->transform()->position().x, 20, 0.5f);
  EXPECT_NEAR(player->transform()->position().z, -20, 0.5f);
  EXPECT_EQ(v->CurrentDriver.get(), nullptr);

  pim->InstantEnterVehicle(v, false);
  ASSERT_TRUE(pim->inVehicle);
  DriverStatus* seat = v->CurrentDriver.get();
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(PlayerManager::Instance()->PlayerAsTarget(), seat);
  killer->KillPlayer();
  EXPECT_TRUE(player->Dead);
  EXPECT_FALSE(pim->inVehicle);
  Steps(70);
  EXPECT_NE(player->CurrentRagdoll(), nullptr);
  EXPECT_EQ(player->transform()->parent(), nullptr);
}

namespace {

// The hero in robot form with a car of the hand-built kind as its other form.
class RobotFormTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    auto* templ = test_car::Build({0, -50, 0});
    templ->gameObject()->SetActive(false);
    carTemplate = templ->gameObject();
    auto* col = engine::GameObject::Create("TransformationCollider");
    col->transform()->SetParent(hero.go->transform(), false);
    auto* box = col->AddComponent<engine::BoxCollider>();
    box->set_size({2, 1.4f, 4.4f});
    box->set_center({0, 0.9f, 0});
    robot = hero.go->AddComponent<Transformer>();
    robot->isPlayer = true;
    robot->carPrefab = carTemplate;
    robot->transformationCollider = box;
    robot->robotModel = hero.go->transform()->Find("Model")->gameObject();
    robot->SpaceCheckMask = engine::LayerMask::GetMask({"ComplexStaticObject", "Terrain"});
    robot->timeToTPose = 0.2f;
    robot->timeToTransformation = 0.5f;
    robot->transformationTryCD = 1;
    player->IsTransformer = true;
    player->Transformer = robot;
    Steps(2);
  }
  engine::GameObject* Block(Vector3 centre, Vector3 size) {
    auto* go = engine::GameObject::Create("Block");
    go->set_layer(engine::LayerMask::NameToLayer("ComplexStaticObject"));
    go->transform()->set_position(centre);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    engine::Physics::SyncTransforms();
    return go;
  }
  DrivableVehicle* Car() const { return dynamic_cast<DrivableVehicle*>(robot->CurrentCar()); }

  engine::GameObject* carTemplate = nullptr;
  Transformer* robot = nullptr;
};

}  // namespace

// To a car and back: the car shows the robot's health and a hit on the car lowers it; the player
// rides the car as its driver, then stands where it was.
TEST_F(RobotFormTest, TurnsIntoItsCarAndBack) {
  player->Health.Current = 60;
  robot->Transform();
  EXPECT_TRUE(robot->transformating);
  Steps(20);
  EXPECT_EQ(robot->currentForm, TransformerForm::Robot);  // still playing
  Steps(25);
  ASSERT_EQ(robot->currentForm, TransformerForm::Car);
  EXPECT_FALSE(robot->transformating);
  DrivableVehicle* car = Car();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->gameObject()->activeSelf());
  EXPECT_TRUE(car->isTransformer);
  EXPECT_EQ(player->transform()->parent(), car->transform());
  EXPECT_TRUE(pim->inVehicle);
  EXPECT_NE(car->controller.get(), nullptr);
  Game::Vehicle::VehicleStatus* status = car->GetVehicleStatus();
  EXPECT_NEAR(status->Health.Current, 60, 0.5f);  // with the robot's own slow regeneration
  status->OnHit(DamageType::Collision, nullptr, 10, {}, {}, 0);
  EXPECT_NEAR(player->Health.Current, status->Health.Current, 1e-4f);
  EXPECT_NEAR(player->Health.Current, 50, 0.5f);
  EXPECT_FALSE(robot->robotModel->activeSelf());

  Steps(40);  // the cool-down
  Vector3 carAt = car->transform()->position();
  robot->Transform();
  Steps(30);
  EXPECT_EQ(robot->currentForm, TransformerForm::Robot);
  EXPECT_FALSE(robot->transformating);
  EXPECT_FALSE(car->gameObject()->activeSelf());  // back in the pool
  EXPECT_FALSE(pim->inVehicle);
  EXPECT_EQ(player->transform()->parent(), nullptr);
  EXPECT_NEAR((player->transform()->position() - carAt).magnitude(), 0, 0.5f);
  EXPECT_TRUE(robot->robotModel->activeSelf());
  EXPECT_FALSE(player->MainRigidbody()->isKinematic());
  EXPECT_NEAR(player->Health.Current, 50, 1);
}

// No room for the car, or a ceiling lower than 4 m over it, refuses the change; a second try
// within the cool-down does nothing even after a refusal.
TEST_F(RobotFormTest, BlockedChangesAndTheCoolDown) {
  auto* wall = Block({0.5f, 1, 0}, {1, 2, 1});  // inside the car's box
  robot->Transform();
  EXPECT_FALSE(robot->transformating);
  engine::Object::DestroyImmediate(wall);
  engine::Physics::SyncTransforms();
  Steps(10);
  robot->Transform();  // within the cool-down of the refused try
  EXPECT_FALSE(robot->transformating);
  Steps(45);
  robot->Transform();
  EXPECT_TRUE(robot->transformating);
  Steps(40);
  ASSERT_EQ(robot->currentForm, TransformerForm::Car);

  Vector3 at = Car()->transform()->position();
  auto* ceiling = Block(at + Vector3(0, 3.5f, 0), {6, 0.2f, 6});
  Steps(50);
  robot->Transform();
  EXPECT_FALSE(robot->transformating);
  EXPECT_EQ(robot->currentForm, TransformerForm::Car);
  ceiling->transform()->set_position(at + Vector3(0, 5, 0));
  engine::Physics::SyncTransforms();
  Steps(50);
  robot->Transform();
  EXPECT_TRUE(robot->transformating);
  Steps(30);
  EXPECT_EQ(robot->currentForm, TransformerForm::Robot);
}

// Getting in and out keeps the player's vehicle kind for the statistics and asks the ads hub for
// an interstitial at each of the two placements.
TEST_F(InteractionTest, GettingInAndOutSetsTheStatisticsStateAndAsksForInterstitials) {
  auto dir = std::filesystem::temp_directory_path() / ("interaction-ads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Platform::SetPersistentDataPath(dir);
  engine::Prefs::DeleteAll();
  auto* hub = engine::GameObject::Create("PublicModules")->AddComponent<PublicModules>();
  engine::Prefs::SetInt(PublicModules::KEY_SET_INTER_ADS_SHOW, 1);
  auto placement = [] { return engine::Prefs::GetString(PublicModules::KEY_CURRENT_UI_NAME_CLICKED_REWARD_ADS); };

  auto* v = Vehicle({0, 0, 4}, 90);
  pim->LastDrivableVehicle = v;
  pim->GetIntoVehicle();
  ASSERT_TRUE(player->MoveToCar);
  EXPECT_EQ(hub->currentPlayerState, VehicleType::Car);
  EXPECT_EQ(placement(), "GetIntoVehicle");
  SitIn(v);
  ASSERT_TRUE(pim->inVehicle);
  pim->GetOutFromVehicle(false);
  EXPECT_FALSE(pim->inVehicle);
  EXPECT_EQ(hub->currentPlayerState, VehicleType::None);
  EXPECT_EQ(placement(), "GetOutFromVehicle");

  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath({});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
