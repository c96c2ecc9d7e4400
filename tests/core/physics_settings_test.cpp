/*
 * Checks that layers, tags and the layer collision matrix reach the engine's LayerMask and Physics
 * from a JSON document, and that a faulty document changes nothing. Two tests load the project's
 * own document with Load() and compare it with tables of expected values. The third feeds short
 * texts to LoadFromText() and looks at both the resulting state and the log. The results live in
 * static engine state, so the fixture resets the physics settings before and after each test.
 */
#include "core/physics_settings.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "tests/core/core_fixture.h"

using engine::LayerMask;
using engine::Physics;

class PhysicsSettingsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The reset follows the base set-up and, in TearDown, comes before the base tear-down, so it
    // runs while the base fixture is in place.
    Physics::ResetSettings();
  }
  void TearDown() override {
    Physics::ResetSettings();
    CoreTest::TearDown();
  }
};

TEST_F(PhysicsSettingsTest, TheProjectDocumentNamesTheCityLayersAndTags) {
  ASSERT_TRUE(PhysicsSettings::Load());
  struct Case {
    const char* name;
    int layer;
  } cases[] = {{"Water", 4},           {"Terrain", 8},   {"SimpleStaticObject", 9}, {"ComplexStaticObject", 10},
               {"Character", 11},      {"Ragdoll", 12},  {"SmallDynamic", 13},      {"BigDynamic", 14},
               {"TrafficPseudoObstacles", 15}, {"CollisionSensor", 16}, {"MiniMap", 21}};
  for (auto c : cases) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
  }
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  // The order of the names does not matter: layers 8 and 4 give 256 + 16 = 272 either way.
  EXPECT_EQ(LayerMask::GetMask({"Terrain", "Water"}), (1 << 8) | (1 << 4));
  EXPECT_TRUE(PhysicsSettings::IsTag("Player"));
  EXPECT_TRUE(PhysicsSettings::IsTag("Robot"));
  EXPECT_FALSE(PhysicsSettings::IsTag("Enemy"));
}

TEST_F(PhysicsSettingsTest, TheCollisionMatrixSuitsTheCity) {
  ASSERT_TRUE(PhysicsSettings::Load());
  auto collide = [](const char* a, const char* b) {
    // The engine answers whether a pair is ignored, so the result is negated to mean that the two
    // layers collide.
    return !Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer(a), LayerMask::NameToLayer(b));
  };
  struct Case {
    const char *a, *b;
    bool collide;
  } cases[] = {
      {"Character", "Terrain", true},      {"Character", "BigDynamic", true},
      {"Character", "SmallDynamic", true}, {"Ragdoll", "Terrain", true},
      {"Ragdoll", "BigDynamic", true},     {"BigDynamic", "BigDynamic", true},
      {"Character", "Water", true},        {"Ragdoll", "Character", false},
      {"TrafficPseudoObstacles", "BigDynamic", false}, {"TrafficPseudoObstacles", "Character", false},
      {"MiniMap", "Character", false},     {"Terrain", "ComplexStaticObject", false},
  };
  for (auto c : cases) {
    EXPECT_EQ(collide(c.a, c.b), c.collide) << c.a << " / " << c.b;
    EXPECT_EQ(collide(c.b, c.a), c.collide) << c.b << " / " << c.a;
  }
}

TEST_F(PhysicsSettingsTest, BadDocumentsAreRefusedWholeNamingFileAndPlace) {
  ASSERT_TRUE(PhysicsSettings::LoadFromText(R"({"layers": {"8": "Terrain"}, "tags": ["Player"]})", "good.json"));
  struct Case {
    const char* text;
    const char* place;
  } cases[] = {
      {R"({"layers": {"9": "Glass"}, "tags": ["Player", 3]})", "\"tags\"[1]"},
      {R"({"layers": {"9": "Glass"}, "tags": "Player"})", "\"tags\""},
      {R"({"layers": {"9": "Glass"}, "ignoreLayerCollisions": [["Glass", "Nowhere"]]})", "Nowhere"},
      {R"({"layers": {"9": "Glass"}, "colours": 1})", "colours"},
      {R"({"layers": {"9": "Glass"},)", "line 1"},
  };
  for (auto c : cases) {
    ClearLog();
    EXPECT_FALSE(PhysicsSettings::LoadFromText(c.text, "bad.json")) << c.text;
    // The file is named, and the place in the same line or in the engine's line before it.
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "bad.json"), 1) << c.text;
    EXPECT_GE(LogCount(engine::LogLevel::Error, c.place), 1) << c.text;
    // Each bad text names layer 9 correctly before its fault, so finding Glass here would mean
    // that part of a refused document was applied.
    EXPECT_EQ(LayerMask::NameToLayer("Glass"), -1) << c.text;
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), 8);
    EXPECT_TRUE(PhysicsSettings::IsTag("Player"));
  }
  // A document that does not exist is logged as a warning, while a faulty one is an error.
  EXPECT_FALSE(PhysicsSettings::Load("Physics/Missing"));
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "Physics/Missing.json"), 1);
}
