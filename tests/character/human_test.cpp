/*
 * Puts a human body through collisions, landings, water, deaths, a rope pull and weapon changes,
 * and checks the health it loses and when a ragdoll takes its place. A typical test builds a body
 * with MakeBody, sets it or a thrown ball in motion, advances physics with Steps, then reads
 * Health, KnockedDown and the ragdoll. Several tests share one ragdoll double between their cases,
 * so tables start over with Restart or clean up by hand before the next body is made. Two small
 * behaviours stand in for a control loop and call Swim, Drowning or Footsteps from FixedUpdate.
 */
#include <cmath>

#include "character/super_landing_ability.h"
#include "tests/character/human_fixture.h"
#include "contracts/driver_status.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// A ball thrown at the body with no gravity or drag, so its speed at the contact is exact.
GameObject* Throw(const char* name, Vector3 from, Vector3 velocity, int layer) {
  auto* go = GameObject::Create(name);
  go->set_layer(layer);
  go->transform()->set_position(from);
  go->AddComponent<engine::SphereCollider>()->set_radius(0.3f);
  auto* rb = go->AddComponent<engine::Rigidbody>();
  // The mass is the same for all throws, so differences in damage between cases come from speed,
  // side and layer alone.
  rb->set_mass(2000);
  rb->set_useGravity(false);
  rb->set_velocity(velocity);
  return go;
}
}  // namespace

TEST_F(HumanTest, LayersAreLookedUpByName) {
  auto* body = MakeBody({0, 1, 0});
  EXPECT_EQ(Human::CharacterLayerNumber, Layer("Character"));
  EXPECT_EQ(Human::BigDynamicLayerNumber, Layer("BigDynamic"));
  EXPECT_EQ(WaterSensor::WaterLayerNumber, Layer("Water"));
  // Two lookups that both failed could still compare equal above, so this asks for a real number
  // of 8 or more.
  EXPECT_GE(Human::BigDynamicLayerNumber, 8);
  EXPECT_EQ(body->gameObject()->layer(), 11);
}

// Collisions count the relative velocity along the contact normal, doubled from behind and
// tripled for a big dynamic object hitting a body that is not the player.
TEST_F(HumanTest, CollisionsKnockDownExactlyAtTheThreshold) {
  // speed is the ball's own speed, while damage is the health lost from 100 after the factor is
  // applied. From behind, 5.01 x 2 = 10.02 passes the threshold of 10 and costs all of 10.02, but
  // 4.99 x 2 = 9.98 costs nothing at all. For a big dynamic object, 3.34 x 3 = 10.02 knocks a
  // human down, and the player, who gets no factor, stays up at 3.34.
  struct Case {
    const char* what;
    float speed;
    bool fromBehind, bigDynamic, player, wakeUp;
    bool knocked;
    float damage;
  } cases[] = {
      {"head-on just above 10", 10.02f, false, false, true, true, true, 10.02f},
      {"head-on just below 10", 9.98f, false, false, true, true, false, 0},
      {"12 head-on", 12, false, false, true, true, true, 12},
      {"12 from behind counts 24", 12, true, false, true, true, true, 24},
      {"from behind counts twice", 5.01f, true, false, true, true, true, 10.02f},
      {"from behind below", 4.99f, true, false, true, true, false, 0},
      {"big dynamic triples for a human", 3.34f, false, true, false, true, true, 10.02f},
      {"big dynamic below for a human", 3.32f, false, true, false, true, false, 0},
      {"big dynamic does not triple for the player", 3.34f, false, true, true, true, false, 0},
      {"without a wake-up template nothing counts", 30, false, false, false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may leave a ball, an inactive body and an active ragdoll behind, so the
    // scene is started over before the next body is made.
    Restart();
    // The last argument turns gravity off. The body then hangs at y = 5, level with the ball, and
    // the contact normal runs along z, so the full speed counts.
    Human* body = c.player ? MakeBody<Player>({0, 5, 0}, c.wakeUp, false) : MakeBody<Human>({0, 5, 0}, c.wakeUp, false);
    // The body faces +z; "from behind" comes from -z.
    float side = c.fromBehind ? -1.0f : 1.0f;
    body->animController->forwardAmount = 0.5f;  // a reset of the controller puts it back to 0
    // The ball starts 1.5 m away on the chosen side and flies back toward the body. From behind,
    // side is -1, which gives a start at z = -1.5 and a velocity of +speed.
    Throw("Ball", {0, 5, side * 1.5f}, {0, 0, -side * c.speed}, c.bigDynamic ? Layer("BigDynamic") : Layer("Default"));
    // Thirty steps of 0.02 s are enough for the slowest ball: 3.32 x 0.6 s is about 2 m, more than
    // the 1.5 m between the centres. Stopping as soon as the body is inactive keeps the ragdoll
    // where it was placed, so its position can be compared with the body's below.
    for (int i = 0; i < 30 && body->gameObject()->activeSelf(); ++i) Steps(1);
    EXPECT_EQ(KnockedDown(body), c.knocked);
    EXPECT_NEAR(100 - body->Health.Current, c.damage, 0.01f);
    if (c.knocked) {
      EXPECT_EQ(body->LastDamageType, DamageType::Collision);
      EXPECT_TRUE(ragdoll->activeSelf());
      EXPECT_EQ(ragdoll->transform()->position(), body->transform()->position());
      // The argument true includes inactive children in the search.
      auto* wake = ragdoll->GetComponentInChildren<RagdollWakeUper>(true);
      ASSERT_NE(wake, nullptr);
      EXPECT_EQ(wake->transform()->parent()->gameObject()->name(), "hips");
      EXPECT_EQ(wake->MainObject(), body->gameObject());
      ASSERT_NE(wake->Status(), nullptr);
      // The ragdoll carries a status of its own, which has to start from the health left after the
      // hit and not from full health.
      EXPECT_FLOAT_EQ(wake->Status()->Health.Current, body->Health.Current);
      EXPECT_EQ(body->animController->GetForwardAmount(), 0.0f);  // the controller was reset
    }
  }
}

// With the super landing only heavy vehicles and the like knock the player about.
TEST_F(HumanTest, WithTheSuperLandingOnlyBigDynamicBodiesKnockThePlayerDown) {
  // The ball flies at 15, above the threshold of 10 without any factor, so the ability and the
  // ball's layer alone decide the outcome.
  struct Case {
    const char* what;
    bool superLanding, bigDynamic, knocked;
  } cases[] = {
      {"a plain body, no super landing", false, false, true},
      {"a plain body with the super landing", true, false, false},
      {"a big dynamic body with the super landing", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // The flag is static and outlives Restart. It is set before the body is made and put back
    // after the steps, so that no later case or test inherits it.
    SuperLandingAbility::isEnabled = c.superLanding;
    Player* body = MakeBody<Player>({0, 5, 0}, true, false);
    Throw("Ball", {0, 5, 1.5f}, {0, 0, -15}, c.bigDynamic ? Layer("BigDynamic") : Layer("Default"));
    for (int i = 0; i < 30 && body->gameObject()->activeSelf(); ++i) Steps(1);
    SuperLandingAbility::isEnabled = false;
    EXPECT_EQ(KnockedDown(body), c.knocked);
  }
}

TEST_F(HumanTest, ALandingKnocksDownExactlyAtTheThreshold) {
  Ground();
  // Moving straight down onto the ground at a set speed (no gravity, so the speed is exact),
  // then real falls from two heights (about 10.8 and 8.9 at the ground).
  struct Case {
    const char* what;
    // y is the height of the body's position, which is 0.9 when it stands on the ground. The drop
    // from 6.9 is therefore 6 m and ends at sqrt(2 x 9.81 x 6) = 10.85, above the threshold, while
    // 4.9 gives 4 m and 8.86, below it.
    float y, speed;
    bool gravity, knocked;
  } cases[] = {
      {"10.02 down", 1.5f, 10.02f, false, true},
      {"9.98 down", 1.5f, 9.98f, false, false},
      {"fall from 6 m", 6.9f, 0, true, true},
      {"fall from 4 m", 4.9f, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Human* body = MakeBody({0, c.y, 0}, true, c.gravity);
    body->MainRigidbody()->set_velocity({0, -c.speed, 0});
    // Eighty steps are 1.6 s. The longest fall, 6 m, takes about 1.1 s, so the landing has
    // happened in all cases.
    Steps(80);
    EXPECT_EQ(KnockedDown(body), c.knocked);
    EXPECT_EQ(body->Health.Current < 100, c.knocked);
    // The ground is made once before the loop, so the case clears up by hand and does not call
    // Restart. The body has to go at once, or the next one would share the scene with it, and the
    // ragdoll is switched off so that it does not lie where the next body comes down.
    engine::Object::DestroyImmediate(body->gameObject());
    ragdoll->SetActive(false);
  }
}

TEST_F(HumanTest, ImmunityStopsTheKnockDownButNotTheDamage) {
  Human* body = MakeBody({0, 5, 0}, true, false);
  // Immunity behaves as a counter: two grants and one withdrawal leave 1, so the body is still
  // immune when the ball arrives.
  body->RDCollInvul(true);
  body->RDCollInvul(true);
  body->RDCollInvul(false);
  EXPECT_TRUE(body->RDCollInvul());
  Throw("Ball", {0, 5, 1.5f}, {0, 0, -15}, Layer("Default"));
  Steps(20);
  EXPECT_FALSE(KnockedDown(body));
  // The hit of 15 is charged in full, 100 - 15 = 85, although the knock-down is refused.
  EXPECT_NEAR(body->Health.Current, 85, 0.01f);
  body->RDCollInvul(false);
  body->RDCollInvul(false);  // never below 0
  EXPECT_FALSE(body->RDCollInvul());
  // One grant must be enough here. Had the extra withdrawal above taken the count to -1, this call
  // would bring it back to 0 and the body would not be immune.
  body->RDCollInvul(true);
  EXPECT_TRUE(body->RDCollInvul());
  // Full immunity takes back what it gave and no more. The collision grant made before it survives
  // the switch-off, while explosion immunity, which was not granted separately, is gone again.
  body->RDFullInvul(true);
  EXPECT_TRUE(body->RDFullInvul());
  body->RDFullInvul(false);
  EXPECT_TRUE(body->RDCollInvul());
  EXPECT_FALSE(body->RDExpInvul());
}

TEST_F(HumanTest, AVehicleHitNamesItsDriverAndRaisesTheAlarm) {
  Human* body = MakeBody({0, 5, 0}, true, false);
  GameObject* car = Throw("Car", {0, 5, 1.5f}, {0, 0, -20}, Layer("BigDynamic"));
  auto* vehicle = car->AddComponent<Game::Vehicle::DrivableVehicle>();
  auto* status = car->AddComponent<Game::Vehicle::VehicleStatus>();
  // The hit object's status points to the vehicle and the vehicle to its driver. These links let a
  // collision with the car be credited to a person.
  status->rootDrivableVehicle = vehicle;
  auto* driver = Make<DriverStatus>("Driver");
  vehicle->CurrentDriver = driver;
  for (int i = 0; i < 30 && body->gameObject()->activeSelf(); ++i) Steps(1);
  // A fatal assertion, because the owner, health and alarm checks below mean nothing if the car
  // missed.
  ASSERT_TRUE(KnockedDown(body));
  EXPECT_EQ(body->LastHitOwner.get(), driver);
  EXPECT_NEAR(body->Health.Current, 40, 0.05f);  // 20 x 3 for a human hit by a big body
  // The driver raised a broadcast alarm just now.
  ASSERT_TRUE(registry->LastAlarmTime(driver).has_value());
  // The alarm's time is compared with the current time with half a second to spare, which tells an
  // alarm raised by this hit from an older one.
  EXPECT_NEAR(*registry->LastAlarmTime(driver), engine::Time::time(), 0.5f);
}

// Horizontal speed is measured once a second from positions; the first two seconds after an
// enable never count.
TEST_F(HumanTest, HorizontalSpeedKnocksDownAfterTheGracePeriod) {
  // The limit lies between 21 and 25 and applies to horizontal movement, so 25 straight down
  // passes. Immunity to collisions covers this kind of knock-down too.
  struct Case {
    const char* what;
    Vector3 velocity;
    bool immune;
    bool knocked;
  } cases[] = {
      {"25 horizontally", {25, 0, 0}, false, true},
      {"21 horizontally", {0, 0, 21}, false, false},
      {"25 straight down", {0, -25, 0}, false, false},
      {"25 horizontally while immune", {25, 0, 0}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // Without gravity the set velocity stays constant, and 500 m of height keeps the body off any
    // ground: at 25 down for the 208 steps it sinks about 104 m.
    Human* body = MakeBody({0, 500, 0}, true, false);
    body->MainRigidbody()->set_velocity(c.velocity);
    if (c.immune) body->RDCollInvul(true);
    Steps(98);  // 1.96 s: two checks, both inside the grace period
    EXPECT_FALSE(KnockedDown(body));
    Steps(10);  // the third check at 2 s
    EXPECT_EQ(KnockedDown(body), c.knocked);
    // Two more seconds bring further checks. A body that passed the first one that counts has to
    // pass these as well, and one that was knocked down must stay down.
    Steps(100);
    EXPECT_EQ(KnockedDown(body), c.knocked);
  }
}

TEST_F(HumanTest, TeleportingRestartsTheGracePeriod) {
  Human* body = MakeBody({0, 500, 0}, true, false);
  // Three seconds take the body past its first grace period, so the later result depends on a new
  // one starting with the enable.
  Steps(150);
  // A jump in position right after an enable is not speed.
  body->gameObject()->SetActive(false);
  // The jump is made while the body is inactive. If the old position were still used, 300 m within
  // a second would be far above the limit.
  body->transform()->set_position({300, 500, 0});
  body->gameObject()->SetActive(true);
  // 1.2 s is long enough for at least one check a second to run, and still inside the new grace
  // period of two seconds.
  Steps(60);
  EXPECT_FALSE(KnockedDown(body));
}

namespace {
// Stands in for the player's control loop: swims while in water, or holds the body under and
// lets it drown.
class WaterDriver : public engine::Behaviour {
 public:
  Human* body = nullptr;
  bool holdUnder = false;
  float multiplier = 1;
  // Does nothing until a body is assigned and that body is in water, so a test can drop the body
  // in first and let the driver take over at the surface.
  void FixedUpdate() override {
    if (!body || !body->IsInWater) return;
    SurfaceSensor* sensor = body->animController->SurfaceSensor.get();
    if (holdUnder) {
      // Speed and position are both reset on each step. The depth therefore stays at -5 whatever
      // gravity or the water does, and the damage depends on time and the multiplier alone.
      body->MainRigidbody()->set_velocity(Vector3::zero());
      body->transform()->set_position({0, -5, 0});
      body->Drowning(sensor->CurrWaterSurfaceHeight(), multiplier);
    } else {
      // The vertical speed is removed before Swim so that the speed of the fall into the water
      // does not carry on. The horizontal part is kept.
      Vector3 v = body->MainRigidbody()->velocity();
      body->MainRigidbody()->set_velocity({v.x, 0, v.z});
      body->Swim();
    }
  }
};

GameObject* Water() {
  auto* water = GameObject::Create("Lake");
  water->set_layer(engine::LayerMask::NameToLayer("Water"));
  water->transform()->set_position({0, 0, 0});  // the surface
  auto* box = water->AddComponent<engine::BoxCollider>();
  // The box is 20 m high and its centre lies 10 m below the object, so its top is exactly at the
  // object's y of 0 and its bottom at -20.
  box->set_center({0, -10, 0});
  box->set_size({100, 20, 100});
  box->set_isTrigger(true);
  return water;
}
}  // namespace

TEST_F(HumanTest, ABodyInWaterSwimsBelowTheSurface) {
  Water();
  Human* body = MakeBody({0, 2, 0});
  auto* fists = body->gameObject()->AddComponent<MeleeWeapon>();
  fists->Name = "Fists";
  auto* gun = body->gameObject()->AddComponent<RangedWeapon>();
  body->GetComponent<WeaponController>()->Weapons = {fists, gun};
  // The gun is made current so that a switch to the fists can be seen. With the fists in hand from
  // the start, the weapon check below would prove nothing.
  body->GetComponent<WeaponController>()->CurrentWeapon = gun;
  Make<WaterDriver>("Driver")->body = body;
  // Four seconds let the body fall from y = 2, enter the water and settle at its swimming depth of
  // about 1.6 m.
  Steps(200);
  EXPECT_TRUE(body->IsInWater);
  EXPECT_NEAR(body->transform()->position().y, -1.6f, 0.05f);
  EXPECT_FALSE(KnockedDown(body));
  EXPECT_EQ(body->weaponController->GetCurrentWeapon(), fists);
  EXPECT_FLOAT_EQ(body->Health.Current, 100);
}

TEST_F(HumanTest, ABodyHeldUnderDrownsAtTenPerSecondTimesTheMultiplier) {
  for (float mult : {1.0f, 2.5f}) {
    SCOPED_TRACE(mult);
    Restart();
    Water();
    Human* body = MakeBody({0, 2, 0});
    auto* driver = Make<WaterDriver>("Driver");
    driver->body = body;
    driver->holdUnder = true;
    driver->multiplier = mult;
    // The body starts above the surface and has to fall in. The bound of 100 steps ends the wait
    // if it does not, and the assertion after it then fails the test.
    for (int i = 0; i < 100 && !body->IsInWater; ++i) Steps(1);
    ASSERT_TRUE(body->IsInWater);
    // Taken after the body is in the water, since the driver starts the drowning there.
    float before = body->Health.Current;
    // 100 steps x 0.02 s x 10 per second cost 20 at a multiplier of 1 and 50 at 2.5, which leaves
    // the body alive for the next part.
    Steps(100);  // 2 s held under
    EXPECT_NEAR(before - body->Health.Current, 20 * mult, 0.01f);
    EXPECT_EQ(body->LastDamageType, DamageType::Water);
    // Held until dead: the ragdoll sinks in the same water and the body goes.
    for (int i = 0; i < 5000 && !body->Dead; ++i) Steps(1);
    ASSERT_TRUE(body->Dead);
    EXPECT_FALSE(body->gameObject()->activeSelf());
    auto* sinking = ragdoll->GetComponent<RagdollDrowning>();
    ASSERT_NE(sinking, nullptr);
    EXPECT_FLOAT_EQ(sinking->waterHight, 0);
    EXPECT_EQ(sinking->hips->gameObject()->name(), "hips");
    body->ClearCurrentRagdoll();
    // Removing a component may wait until the end of a step, so one step runs before the check
    // that it is gone.
    Steps(1);
    EXPECT_EQ(ragdoll->GetComponent<RagdollDrowning>(), nullptr);
    EXPECT_FALSE(ragdoll->activeSelf());
  }
}

TEST_F(HumanTest, WaterBodiesIgnoreCollisions) {
  Water();
  // At y = -3 without gravity the body stays well under the surface. A head-on hit at 30 would
  // otherwise cost 30 and knock it down.
  Human* body = MakeBody({0, -3, 0}, true, false);
  Steps(2);
  ASSERT_TRUE(body->IsInWater);
  Throw("Ball", {0, -3, 1.5f}, {0, 0, -30}, Layer("Default"));
  Steps(20);
  EXPECT_FALSE(KnockedDown(body));
  EXPECT_FLOAT_EQ(body->Health.Current, 100);
}

// The ragdoll takes the model's pose bone by bone, the ragdoll layer and the capped hit velocity.
TEST_F(HumanTest, RagdollReplacementCopiesThePoseRecursively) {
  // The body is placed off the origin and turned, so the copied pose has to match in world space.
  // A copy that ignored the body's own place or rotation would fail.
  Human* body = MakeBody({4, 1, -2});
  body->transform()->set_rotation(engine::Quaternion::Euler(0, 30, 0));
  engine::Transform* hips = body->rootModel->transform()->Find("metarig/hips");
  engine::Transform* spine = hips->Find("spine");
  // Turning the hips also moves the spine below them. The spine's world pose is therefore right
  // only if parent and child are both carried over.
  hips->set_localRotation(engine::Quaternion::Euler(20, 0, 0));
  spine->set_localPosition({0.1f, 0.5f, 0});
  spine->set_localScale({1, 2, 1});
  // The cape exists in the ragdoll but not in the model. Its layer is noted first, because the
  // replacement changes the layers of the bones it matches.
  engine::Transform* cape = ragdoll->transform()->Find("cape");
  int capeLayer = cape->gameObject()->layer();
  body->LastHitVector = {0, 0, 1};
  // A damage of 200 is cut to 35, and all copied bones then leave at 7 along the hit vector, one
  // fifth of the capped value. Without the cap a strong hit would fling the ragdoll much faster.
  body->LastDamage = 200;
  body->ReplaceOnRagdoll(true, false);
  EXPECT_FLOAT_EQ(body->LastDamage, 35);
  engine::Transform* rHips = ragdoll->transform()->Find("metarig/hips");
  engine::Transform* rSpine = rHips->Find("spine");
  for (auto [model, rag] : {std::pair{hips, rHips}, std::pair{spine, rSpine}}) {
    EXPECT_LT((model->position() - rag->position()).magnitude(), 1e-5f) << rag->gameObject()->name();
    EXPECT_LT(engine::Quaternion::Angle(model->rotation(), rag->rotation()), 1e-3f);
    EXPECT_EQ(rag->localScale(), model->localScale());
    EXPECT_EQ(rag->gameObject()->layer(), 12);
    EXPECT_EQ(rag->GetComponent<engine::Rigidbody>()->velocity(), Vector3(0, 0, 7));
  }
  EXPECT_EQ(ragdoll->layer(), 12);
  EXPECT_EQ(cape->gameObject()->layer(), capeLayer);  // no bone of that name in the model
  EXPECT_EQ(ragdoll->transform()->parent(), body->transform()->parent());
  EXPECT_FALSE(body->gameObject()->activeSelf());
  // The ragdoll flies off with the hit.
  Steps(5);
  // At 7 m/s, five steps cover about 0.7 m. The model's hips stay behind as a reference because
  // the body is inactive.
  EXPECT_GT(rHips->position().z, hips->position().z + 0.5f);
}

TEST_F(HumanTest, FatalExplosionUsesThePooledSpecificRagdoll) {
  auto* die = Make<PlayerDieManager>("PlayerDieManager");
  GameObject* burnt = GameObject::CreateTemplate("BurntRagdoll");
  Skeleton(burnt, true);
  // The first entry is for another damage type and holds no ragdoll, so the choice has to go by
  // type and not take the first in the list.
  die->RagdolChangers = {{DamageType::Bullet, nullptr}, {DamageType::Explosion, burnt}};
  Human* body = MakeBody({0, 1, 0});
  body->DestroyTime = 3;
  // 500 damage against 100 health kills at once, which selects the fatal path with its specific
  // ragdoll.
  body->OnHit(DamageType::Explosion, nullptr, 500, {}, {1, 0, 0}, 0);
  ASSERT_TRUE(body->Dead);
  GameObject* used = body->CurrentRagdoll();
  ASSERT_NE(used, nullptr);
  EXPECT_NE(used, ragdoll);
  EXPECT_TRUE(PoolManager::Instance().IsInUse(used));
  EXPECT_EQ(PoolManager::Instance().PrefabOf(used), burnt);
  EXPECT_EQ(used->GetComponentInChildren<RagdollWakeUper>(true), nullptr);  // a fatal fall does not wake
  // The body's own step removes it once DestroyTime has passed; the body is inactive while it
  // lies there, so that is its first step after coming back.
  Steps(160);
  // 160 steps are 3.2 s, past the DestroyTime of 3, yet the ragdoll is still there because an
  // inactive body runs no step that could remove it.
  EXPECT_EQ(body->CurrentRagdoll(), used);
  body->gameObject()->SetActive(true);
  Steps(1);
  EXPECT_EQ(body->CurrentRagdoll(), nullptr);
  EXPECT_FALSE(PoolManager::Instance().IsInUse(used));
  EXPECT_EQ(body->specificRagdoll.get(), nullptr);
}

TEST_F(HumanTest, OtherDeathsReuseTheSingleDoubleAndOnlyDeactivateIt) {
  // This manager lists no ragdolls by damage type, so the death falls back to the shared double.
  // That object has to survive its removal, since later knock-downs use it again.
  Make<PlayerDieManager>("PlayerDieManager");
  Human* body = MakeBody({0, 1, 0});
  body->OnHit(DamageType::Bullet, nullptr, 500, {}, {1, 0, 0}, 0);
  EXPECT_EQ(body->CurrentRagdoll(), ragdoll);
  EXPECT_TRUE(ragdoll->activeSelf());
  body->ClearCurrentRagdoll();
  EXPECT_FALSE(ragdoll->activeSelf());
  EXPECT_TRUE(ragdoll->alive());
}

TEST_F(HumanTest, DeathDropsMoneyBehindAndAmmoOrAHealthPackInFront) {
  struct Case {
    const char* what;
    bool ranged;
    float playerHealth;
    int drops;
    // Kind of the second drop. It is not read for the melee case, which expects the money alone.
    PickUpManager::DropKind front;
  } cases[] = {
      {"ranged weapon, healthy player", true, 80, 2, PickUpManager::DropKind::Bullets},
      {"ranged weapon, wounded player", true, 50, 2, PickUpManager::DropKind::HealthPack},
      {"melee weapon, healthy player", false, 80, 1, PickUpManager::DropKind::Money},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Ground();
    Player* player = MakeBody<Player>({10, 1, 0});
    // The choice between ammo and a health pack depends on this player's health: 80 gives bullets
    // and 50 gives a pack.
    interactions->Player = player;
    player->Health.Current = c.playerHealth;
    Human* body = MakeBody({0, 0.9f, 0});
    Weapon* w = body->gameObject()->AddComponent<MeleeWeapon>();
    if (c.ranged) {
      w = body->gameObject()->AddComponent<RangedWeapon>();
      w->AmmoType = AmmoTypes::mm9;
    }
    body->GetComponent<WeaponController>()->CurrentWeapon = w;
    // The body faces +z, so the drop at z = -1 lies behind it and the one at z = +1 in front.
    body->OnHit(DamageType::Bullet, player, 500, {}, {0, 0, 1}, 0);
    ASSERT_TRUE(body->Dead);
    const auto& drops = pickups->Drops();
    ASSERT_EQ(static_cast<int>(drops.size()), c.drops);
    EXPECT_EQ(drops[0].kind, PickUpManager::DropKind::Money);
    EXPECT_LT((drops[0].position - Vector3(0, 0.9f, -1)).magnitude(), 0.05f);
    if (c.drops > 1) {
      EXPECT_EQ(drops[1].kind, c.front);
      EXPECT_LT((drops[1].position - Vector3(0, 0.9f, 1)).magnitude(), 0.05f);
      if (c.front == PickUpManager::DropKind::Bullets) {
        EXPECT_EQ(drops[1].ammo, AmmoTypes::mm9);
      }
      if (c.front == PickUpManager::DropKind::HealthPack) {
        EXPECT_EQ(drops[1].healthPack, PickUpManager::HealthPackType::Random);
      }
    }
    EXPECT_EQ(body->CurrentRagdoll(), ragdoll);
    // The player itself drops nothing.
    player->OnHit(DamageType::Bullet, nullptr, 500, {}, {}, 0);
    EXPECT_EQ(static_cast<int>(pickups->Drops().size()), c.drops);
  }
}

TEST_F(HumanTest, APooledCopyDyingInsideThePoolDropsNothing) {
  Human* body = MakeBody({0, 1, 0});
  // Being a child of the pool marks the body as a stored copy. It still dies, but leaves neither
  // drops nor a ragdoll behind.
  body->transform()->SetParent(PoolManager::Instance().transform());
  body->OnHit(DamageType::Bullet, nullptr, 500, {}, {}, 0);
  EXPECT_TRUE(body->Dead);
  EXPECT_TRUE(pickups->Drops().empty());
  EXPECT_EQ(body->CurrentRagdoll(), nullptr);
}

TEST_F(HumanTest, TheRopeDragKnocksDownAndPullsTheRagdollTowardThePlayer) {
  Human* body = MakeBody({0, 1, 0});
  auto* player = engine::GameObject::Create("Puller");
  player->transform()->set_position({0, 1, -10});
  auto* source = player->AddComponent<engine::Rigidbody>();
  engine::RaycastHit hit;
  hit.point = {0, 1, 0};
  body->Drag(hit, source);
  EXPECT_TRUE(KnockedDown(body));
  GameObject* ragdoll = body->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr);
  // The first rigidbody found from the top of the ragdoll is the hips, and the pull is expected on
  // that one. The velocity is read before any step runs, so gravity has not yet reduced the lift.
  auto* hips = ragdoll->GetComponentInChildren<engine::Rigidbody>();
  ASSERT_NE(hips, nullptr);
  EXPECT_EQ(hips->gameObject()->name(), "hips");
  // 10 m away: a pull of (10 - 1 - 1) x 6 toward the player and a lift of 5 x 6.
  Vector3 v = hips->velocity();
  EXPECT_NEAR(v.x, 0, 1e-3f);
  EXPECT_NEAR(v.y, 30, 1e-3f);
  EXPECT_NEAR(v.z, -48, 1e-3f);
}

TEST_F(HumanTest, ThePlayerBakesAPoseOntoItsModelBoneByBone) {
  auto* player = MakeBody<Player>({0, 1, 0}, true, false);
  auto* pose = engine::GameObject::Create("Pose");
  // The pose needs the same bone names as the model, because the copy pairs the bones by name.
  Skeleton(pose, false);
  engine::Transform* poseHips = pose->transform()->Find("metarig/hips");
  ASSERT_NE(poseHips, nullptr);
  poseHips->set_position({2, 0.3f, 5});
  poseHips->set_rotation(engine::Quaternion::Euler(30, 40, 0));
  player->BakeRootModelOnPose(pose);
  engine::Transform* hips = player->rootModel->transform()->Find("metarig/hips");
  ASSERT_NE(hips, nullptr);
  EXPECT_LT(Vector3::Distance(hips->position(), {2, 0.3f, 5}), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(hips->rotation(), engine::Quaternion::Euler(30, 40, 0)), 0.1f);
  player->BakeRootModelOnPose(nullptr);  // nothing to copy
}

TEST_F(HumanTest, HealingAKnockedDownPlayerHealsTheRagdollItLiesAs) {
  Ground();
  auto* player = MakeBody<Player>({0, 1, 0});
  Steps(5);
  player->Health.Current = 50;
  // Done at 50 health, so the ragdoll's status starts at 50 and the heal of 20 has to bring both
  // records to 70.
  player->ReplaceOnRagdoll(true, false);
  ASSERT_TRUE(KnockedDown(player));
  auto* wake = player->CurrentRagdoll()->GetComponentInChildren<RagdollWakeUper>(true);
  ASSERT_NE(wake, nullptr);
  ASSERT_NE(wake->Status(), nullptr);
  ASSERT_FLOAT_EQ(wake->Status()->Health.Current, 50);
  player->AddHealth(20);
  EXPECT_FLOAT_EQ(player->Health.Current, 70);
  EXPECT_FLOAT_EQ(wake->Status()->Health.Current, 70) << "the ragdoll's health is the one that counts now";
  // Healing by more than is missing stops at the maximum.
  player->AddHealth(500);
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
}

TEST_F(HumanTest, AKnockedDownPlayerThatDiesNeverGetsUp) {
  Ground();
  auto* player = MakeBody<Player>({0, 1, 0});
  Steps(5);
  player->ReplaceOnRagdoll(true, false);
  ASSERT_TRUE(KnockedDown(player));
  auto* wake = player->CurrentRagdoll()->GetComponentInChildren<RagdollWakeUper>(true);
  ASSERT_NE(wake, nullptr);
  // The player dies while it already lies as a ragdoll that could wake. Dying has to cut the link
  // to the body, or the ragdoll could bring a dead player back.
  player->Die();
  EXPECT_TRUE(player->Dead);
  EXPECT_EQ(wake->MainObject(), nullptr) << "the get-up is called off";
  Steps(300);
  EXPECT_FALSE(player->gameObject()->activeSelf()) << "the dead stay down";
}

TEST_F(HumanTest, RobotsOnlyGoDownForGood) {
  Human* robot = MakeBody({0, 1, 0});
  robot->IsTransformer = true;
  // The first argument says whether the body may get up again. A robot refuses both forms of such
  // a knock-down and accepts the permanent one below.
  robot->ReplaceOnRagdoll(true, false);
  robot->ReplaceOnRagdoll(true, Vector3(0, 5, 0), false);
  EXPECT_FALSE(KnockedDown(robot));
  robot->ReplaceOnRagdoll(false, false);
  EXPECT_TRUE(KnockedDown(robot));
}

TEST_F(HumanTest, AttackStateFollowsTheCurrentWeapon) {
  Human* body = MakeBody({0, 1, 0});
  auto* gun = body->gameObject()->AddComponent<RangedWeapon>();
  gun->RangedWeaponType = RangedWeaponType::Shotgun;
  auto* knife = body->gameObject()->AddComponent<MeleeWeapon>();
  knife->MeleeType = MeleeWeapon::MeleeWeaponType::Knife;
  // A delay of 1 s on both weapons lets lastAttackTime alone decide between ready and on cooldown.
  gun->AttackDelay = 1;
  knife->AttackDelay = 1;
  struct Case {
    const char* what;
    Weapon* weapon;
    bool attack;
    RangedAttackState rangedState;  // Shoot: a loaded gun; Recharge: a recharge running
    MeleeAttackState meleeState;    // the knife's one animation; None: no animations
    bool cooldown;
    AttackState expected;
  } cases[] = {
      {"no attack with a gun", gun, false, RangedAttackState::Shoot, MeleeAttackState::None, false,
       {MeleeAttackState::None, RangedAttackState::None, RangedWeaponType::Shotgun, MeleeWeapon::MeleeWeaponType::Hand, false, false}},
      {"gun shooting", gun, true, RangedAttackState::Shoot, MeleeAttackState::None, false,
       {MeleeAttackState::None, RangedAttackState::Shoot, RangedWeaponType::Shotgun, MeleeWeapon::MeleeWeaponType::Hand, true, true}},
      {"gun recharging", gun, true, RangedAttackState::Recharge, MeleeAttackState::None, false,
       {MeleeAttackState::None, RangedAttackState::Recharge, RangedWeaponType::Shotgun, MeleeWeapon::MeleeWeaponType::Hand, true, false}},
      {"knife on cooldown", knife, true, RangedAttackState::None, MeleeAttackState::StabRight2, true,
       {MeleeAttackState::Idle, RangedAttackState::None, RangedWeaponType::None, MeleeWeapon::MeleeWeaponType::Knife, true, false}},
      {"knife stabbing", knife, true, RangedAttackState::None, MeleeAttackState::StabRight2, false,
       {MeleeAttackState::StabRight2, RangedAttackState::None, RangedWeaponType::None, MeleeWeapon::MeleeWeaponType::Knife, true, true}},
      {"knife without animations", knife, true, RangedAttackState::None, MeleeAttackState::None, false,
       {MeleeAttackState::None, RangedAttackState::None, RangedWeaponType::None, MeleeWeapon::MeleeWeaponType::Knife, false, false}},
      {"no weapon", nullptr, true, RangedAttackState::None, MeleeAttackState::None, false,
       {MeleeAttackState::None, RangedAttackState::None, RangedWeaponType::None, MeleeWeapon::MeleeWeaponType::Hand, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    body->GetComponent<WeaponController>()->CurrentWeapon = c.weapon;
    // Gun and knife are shared by all cases, so their ammo, recharge, animations and last attack
    // are set anew each time. A last attack at -100 is long past the delay, and one at the current
    // time is still within it.
    gun->ammoInCartridgeCount = c.rangedState == RangedAttackState::Shoot ? 1 : 0;
    gun->IsRecharging = c.rangedState == RangedAttackState::Recharge;
    gun->lastAttackTime = -100;
    knife->MeleeAnimations.clear();
    if (c.meleeState != MeleeAttackState::None) knife->MeleeAnimations.push_back({c.meleeState, nullptr, 0.5f});
    knife->lastAttackTime = c.cooldown ? engine::Time::time() : -100;
    AttackState s = body->UpdateAttackState(c.attack);
    EXPECT_EQ(s.MeleeAttackState, c.expected.MeleeAttackState);
    EXPECT_EQ(s.RangedAttackState, c.expected.RangedAttackState);
    EXPECT_EQ(s.RangedWeaponType, c.expected.RangedWeaponType);
    EXPECT_EQ(s.MeleeWeaponType, c.expected.MeleeWeaponType);
    EXPECT_EQ(s.Aim, c.expected.Aim);
    EXPECT_EQ(s.CanAttack, c.expected.CanAttack);
  }
  // A new record holds zeros.
  AttackState fresh;
  EXPECT_EQ(static_cast<int>(fresh.MeleeAttackState), 0);
  EXPECT_EQ(static_cast<int>(fresh.RangedWeaponType), 0);
  // The last case left no weapon in hand, which counts as melee.
  EXPECT_EQ(body->GetWeaponType(), WeaponArchetype::Melee);
  body->GetComponent<WeaponController>()->CurrentWeapon = gun;
  EXPECT_EQ(body->GetWeaponType(), WeaponArchetype::Ranged);
  // The last case also emptied the gun's cartridge, so a single round is what turns the answer to
  // true below.
  EXPECT_FALSE(body->CheckWeaponAmmoExist());
  gun->ammoInCartridgeCount = 1;
  EXPECT_TRUE(body->CheckWeaponAmmoExist());
}

namespace {
class StepDriver : public engine::Behaviour {
 public:
  Human* body = nullptr;
  void FixedUpdate() override {
    if (body) body->Footsteps();
  }
};
}  // namespace

TEST_F(HumanTest, FootstepsFollowThePaceAndCycleTheClips) {
  Ground();
  Human* body = MakeBody({0, 0.9f, 0});
  auto clip = [](const char* name) { return engine::AudioClip::Create(name, 22050, 1, 44100); };  // 0.5 s
  body->footsteps = {clip("step0"), clip("step1")};
  body->SwimSplashes = {clip("splash0")};
  Steps(2);
  // Standing still or creeping plays nothing.
  body->animController->forwardAmount = 0.2f;  // pace 0.4 / 4 = 0.1
  auto* driver = Make<StepDriver>("Driver");
  driver->body = body;
  Steps(5);
  EXPECT_FALSE(body->AudioSource->isPlaying());
  // Running: the first clip starts, and after its length at pace 2 the next plays over it.
  body->animController->forwardAmount = 1;
  Steps(1);
  ASSERT_TRUE(body->AudioSource->isPlaying());
  EXPECT_EQ(body->AudioSource->clip(), body->footsteps[0]);
  EXPECT_FLOAT_EQ(body->timeToClipEnd, 0.5f);
  // This uses up 0.48 of the clip's 0.5 s, so the index has not moved. The next step takes another
  // 0.04 and passes the end.
  Steps(12);  // 12 x 2 x 0.02 = 0.48
  EXPECT_EQ(body->footstepIndex, 0);
  Steps(1);
  EXPECT_EQ(body->footstepIndex, 1);
  // The splash index moves along with the footstep index. With one clip in its list, it goes from
  // 0 back to 0.
  EXPECT_EQ(body->SplashIndex, 0);  // wrapped past its single clip
  // The first clip was started on the source itself and the second played as a one-shot on top,
  // which leaves the first free to ring out.
  EXPECT_EQ(body->AudioSource->oneShotCount(), 1);
}
