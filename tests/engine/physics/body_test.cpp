#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

TEST_F(PhysicsTest, BoxFallsAndRestsOnGround) {
  Ground();
  GameObject* box = Box("Box", {0, 5, 0}, {1, 1, 1}, 2);
  Steps(10);
  float y10 = box->transform()->position().y;
  EXPECT_LT(y10, 5.0f);
  Steps(200);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
}
