// The water and surface readings of the sensors and the player's trigger detectors, on real physics.
#include <algorithm>

#include "character/character_sensor.h"
#include "character/character_water_sensor.h"
#include "contracts/hit_entity.h"
#include "character/player_detector.h"
#include "tests/character/movement_fixture.h"

namespace movement_test {
namespace {

// Drives the water and surface sensors and the player detector against pools, slabs and trigger
// volumes built in code. The helpers make a pool of known height and a small body carrying
// whichever sensor a test needs. Some tests hand trigger events to a sensor or call CheckSurface
// themselves, so a reading belongs to one known event; others let bodies fall through 0.02 s
// physics steps and read the result afterwards. Expected heights follow from where the boxes were
// placed.
class SensorTest : public MovementTest {
 protected:
  static int Layer(const char* n) { return engine::LayerMask::NameToLayer(n); }
  // A water volume whose origin is its surface.
  static engine::Collider* Water(const std::string& name, float surface, Vector3 centre = {0, 0, 0}) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(Layer("Water"));
    go->transform()->set_position({centre.x, surface, centre.z});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->set_size({10, 4, 10});
    // The 4 m high box is centred 2 m below the origin, which puts its top at the origin: a
    // surface of -0.4 gives water from -4.4 to -0.4.
    box->set_center({0, -2, 0});
    box->set_isTrigger(true);
    return box;
  }
  // A small body carrying a sensor of type T, held in place (kinematic) unless falling.
  template <typename T>
  static T* Probe(Vector3 pos, bool falling = false) {
    auto* go = engine::GameObject::Create("Probe");
    // Inactive until collider, body and sensor are all attached, so the sensor goes live on a
    // finished probe.
    go->SetActive(false);
    go->transform()->set_position(pos);
    go->AddComponent<engine::SphereCollider>()->set_radius(0.2f);
    go->AddComponent<engine::Rigidbody>()->set_isKinematic(!falling);
    T* s = go->AddComponent<T>();
    go->SetActive(true);
    return s;
  }
};

TEST_F(SensorTest, WaterTriggersAreCountedOnceAndTheCountNeverGoesNegative) {
  auto* a = Water("PoolA", -0.4f);
  auto* b = Water("PoolB", 2.0f, {30, 0, 0});
  auto* s = Probe<WaterSensor>({0, 50, 0});
  struct Step {
    const char* what;
    bool enter;
    engine::Collider* trigger;
    int count;
    float height;
  };
  // The height follows the last pool entered and outlives it: after both pools are left the count
  // is 0 but the height is still 2.0, until A is entered again and brings back -0.4.
  const Step steps[] = {
      {"enter A", true, a, 1, -0.4f},      {"enter A again", true, a, 1, -0.4f},
      {"enter B", true, b, 2, 2.0f},       {"leave A", false, a, 1, 2.0f},
      {"leave B", false, b, 0, 2.0f},      {"leave B again", false, b, 0, 2.0f},
      {"leave A again", false, a, 0, 2.0f}, {"enter A after", true, a, 1, -0.4f},
  };
  for (const Step& st : steps) {
    if (st.enter)
      s->OnTriggerEnter(*st.trigger);
    else
      s->OnTriggerExit(*st.trigger);
    s->CheckSurface();
    EXPECT_EQ(s->waterTriggersCount, st.count) << st.what;
    EXPECT_EQ(s->InWater(), st.count > 0) << st.what;
    EXPECT_FLOAT_EQ(s->CurrWaterSurfaceHeight(), st.height) << st.what;
  }
  s->Reset();
  EXPECT_EQ(s->waterTriggersCount, 0);
  EXPECT_FLOAT_EQ(s->CurrWaterSurfaceHeight(), WaterSensor::defaultSurfaceHeight);
}

TEST_F(SensorTest, ASurfaceSensorFallingIntoThePoolSeesTheWaterBelowThenReportsInWaterOnly) {
  Block("PoolFloor", {0, -4, 0}, {20, 1, 20});
  Water("PoolWater", -0.4f);
  auto* s = Probe<SurfaceSensor>({0, 1.5f, 0}, true);
  s->SurfaceLayerMask = engine::LayerMask::GetMask({"Terrain", "Water"});
  s->CheckSurface();
  // 1.9 m above the surface: the ray finds the water, the floor is beyond its 3 m.
  EXPECT_TRUE(s->AboveWater());
  EXPECT_FALSE(s->AboveGround());
  EXPECT_FALSE(s->InWater());
  EXPECT_NEAR(s->CurrWaterSurfaceHeight(), -0.4f, 1e-3f);
  // 1.2 s of free fall covers about 7 m, more than the 5 m from the start at 1.5 down to the
  // floor's top at -3.5, so the probe ends up on the floor, under water.
  Steps(60);
  EXPECT_LT(s->transform()->position().y, -1.0f);
  EXPECT_TRUE(s->InWater());
  EXPECT_FALSE(s->AboveWater());
  EXPECT_TRUE(s->AboveGround());
  EXPECT_NEAR(s->CurrGroundSurfaceHeight(), -3.5f, 0.05f);
  EXPECT_FLOAT_EQ(s->CurrWaterSurfaceHeight(), -0.4f);
}

TEST_F(SensorTest, OnlyTheFirstTenSurfacesBelowCount) {
  // The lowest slab's top is at -2.175, 2.675 m below the probe and within the 3 m ray, so it is
  // the limit of ten, not the reach, that drops two of the twelve.
  for (int i = 0; i < 12; ++i) Block("Slab" + std::to_string(i), {0, -0.2f * i, 0}, {2, 0.05f, 2});
  auto* s = Probe<SurfaceSensor>({0, 0.5f, 0});
  s->SurfaceLayerMask = engine::LayerMask::GetMask({"Terrain"});
  s->CheckSurface();
  EXPECT_EQ(s->surfaceRaycastHits.size(), 10u);
  EXPECT_TRUE(s->AboveGround());
  // The ground height is the highest of the hits kept, whichever ones the query returned first.
  float highest = -1000;
  for (const auto& h : s->surfaceRaycastHits) highest = std::max(highest, h.point.y);
  EXPECT_FLOAT_EQ(s->CurrGroundSurfaceHeight(), highest);
}

class DrowningEntity : public HitEntity {
 public:
  int drownings = 0;
  float drownHeight = 0;
  void Drowning(float waterHeight, float) override {
    ++drownings;
    drownHeight = waterHeight;
  }
};

TEST_F(SensorTest, ABodyDrownsFromOnePointSixBelowTheSurfaceAndIsOutOfWaterAtOnePointFive) {
  struct Case {
    float depth;
    bool drowns;
  };
  for (Case c : {Case{1.6f, true}, Case{1.7f, true}, Case{1.5f, false}}) {
    engine::World::Reset();
    auto* pool = Water("Pool", 0.0f);
    auto* s = Probe<CharacterWaterSensor>({0, -c.depth, 0});
    auto* e = s->gameObject()->AddComponent<DrowningEntity>();
    // Starts as true so that the 1.5 m case passes only if the sensor clears it.
    e->IsInWater = true;
    s->Init(e);
    s->OnTriggerEnter(*pool);
    Steps(1);
    EXPECT_EQ(e->drownings > 0, c.drowns) << c.depth;
    EXPECT_EQ(e->IsInWater, c.drowns) << c.depth;
    if (c.drowns) {
      EXPECT_NEAR(e->drownHeight, -1.6f, 1e-5f);
      // The check runs four times a second.
      int before = e->drownings;
      // 38 steps are 0.76 s, just enough for three checks 0.25 s apart.
      Steps(38);
      EXPECT_EQ(e->drownings - before, 3) << c.depth;
    }
  }
}

TEST_F(SensorTest, APlayerDetectorReactsOnlyToCollidersThatCarryACharacterSensor) {
  auto* volume = engine::GameObject::Create("Detector");
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->set_size({4, 4, 4});
  box->set_isTrigger(true);
  auto* detector = volume->AddComponent<PlayerDetector>();
  int entered = 0;
  detector->onCharacterEnter.Add([&] { ++entered; });
  auto* stranger = Probe<WaterSensor>({0, 4, 0}, true);
  Steps(60);
  // The volume's top is at y = 2, so this shows that the stranger really fell into it and the
  // count of 0 is not merely a miss.
  EXPECT_LT(stranger->transform()->position().y, 2.0f);
  EXPECT_EQ(entered, 0);
  auto* hero = Probe<CharacterSensor>({0, 4, 0}, true);
  Steps(60);
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(PlayerDetector::IsPlayer(*hero->GetComponent<engine::Collider>()));
}

}  // namespace
}  // namespace movement_test
