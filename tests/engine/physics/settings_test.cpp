/*
 * Tests layer names and masks, then loading physics settings from JSON text. A good document must
 * change names, the collision matrix, gravity and the trigger flag, and the matrix must show in
 * how bodies fall. A bad document must be refused whole, leaving the earlier state as it was.
 */
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

TEST_F(PhysicsTest, LayerNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  LayerMask::SetLayerName(8, "Terrain");
  LayerMask::SetLayerName(40, "Bad");  // logged, ignored
  EXPECT_EQ(LayerMask::LayerToName(8), "Terrain");
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // Unknown names add no bit: 256 + 16 = 272.
  EXPECT_EQ(LayerMask::GetMask({"Terrain", "Water", "Unknown"}), (1 << 8) | (1 << 4));
  LayerMask m = LayerMask::GetMask({"Terrain"});
  EXPECT_EQ(m.value, 1 << 8);
}

TEST_F(PhysicsTest, SettingsFromContent) {
  // Layer pairs may use names or numbers, and the names may come from the same document's
  // "layers". [10, 10] stops a layer colliding with itself.
  ASSERT_TRUE(Physics::LoadSettings(R"({
    "layers": {"8": "Terrain", "9": "SmallDynamic", "10": "Ghost"},
    "ignoreLayerCollisions": [["SmallDynamic", "Ghost"], [10, 10]],
    "gravity": [0, -20, 0],
    "queriesHitTriggers": false
  })"));
  EXPECT_EQ(LayerMask::NameToLayer("SmallDynamic"), 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 10));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 10));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
  EXPECT_FALSE(Physics::queriesHitTriggers());
  // The matrix acts on bodies: a Ghost box falls through a SmallDynamic floor, a Terrain one lands.
  Box("Floor", {0, -0.5f, 0}, {50, 1, 50}, 0, 9)->GetComponent<Collider>();
  GameObject* ghost = Box("Ghost", {0, 1, 0}, {1, 1, 1}, 1, 10);
  GameObject* rock = Box("Rock", {5, 1, 0}, {1, 1, 1}, 1, 8);
  Steps(10);
  // Ten steps are 0.2 s, giving 4 m/s downwards. The rock has fallen about 0.4 m of its 0.5 m gap,
  // so it is still in free fall.
  EXPECT_NEAR(rock->GetComponent<Rigidbody>()->velocity().y, -20 * 0.2f, 0.05f);  // loaded gravity
  Steps(50);
  EXPECT_LT(ghost->transform()->position().y, -1);
  // Resting height is half the box's edge above the floor's top at y = 0.
  EXPECT_NEAR(rock->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, BrokenSettingsChangeNothing) {
  // A non-default entry, so a failed load that cleared the matrix would show.
  Physics::IgnoreLayerCollision(3, 4);
  // The numbers probe range checks: 1e39 is too big for a float, 4294967304 is 2^32 + 8 and would
  // wrap to layer 8 in 32 bits, and 2^64 - 1 would turn into -1 if read as signed.
  const char* broken[] = {
      "not json",
      "[1, 2]",
      R"({"layers": {"33": "TooHigh"}})",
      R"({"layers": {"x": "NotANumber"}})",
      R"({"ignoreLayerCollisions": [["Default", "NoSuchLayer"]]})",
      R"({"ignoreLayerCollisions": [["Default"]]})",
      R"({"gravity": [0, "down", 0]})",
      R"({"layers": {"8": "Fine"}, "queriesHitTriggers": "yes"})",
      R"({"gravity": [0, -1e999, 0]})",
      R"({"gravity": [0, 1e39, 0]})",
      R"({"ignoreLayerCollisions": [[4294967304, 0]]})",
      R"({"ignoreLayerCollisions": [[0, 18446744073709551615]]})",
  };
  test_support::LogCapture capture;
  for (const char* doc : broken) {
    EXPECT_FALSE(Physics::LoadSettings(doc)) << doc;
    // Picks out "not json", the one entry starting with 'n', whose syntax error is at the very
    // first character.
    if (doc[0] == 'n') {
      EXPECT_EQ(capture.Count(engine::LogLevel::Error, "line 1, column 1"), 1) << doc;
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4)) << doc;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0)) << doc;
    // "Fine" is valid but shares a document with a bad flag, so nothing may be applied before the
    // whole document is checked.
    EXPECT_EQ(LayerMask::NameToLayer("Fine"), -1) << doc;
    EXPECT_TRUE(Physics::queriesHitTriggers()) << doc;
  }
}
