/*
 * Parses an object description, builds a template from it and checks that the values reached the
 * components, nested and child ones included. The template is then saved and built a second time
 * to compare a default value, and finally a copy of it is simulated. Type registration comes
 * first, because the description names its components by type. Each build adds its root before
 * applying fields, and components are read only after both have succeeded.
 */
#include "engine/content/engine_types.h"
#include "engine/content/object_document.h"
#include "engine/physics/physics_registration.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

// A physics template written as a document, copied into the world and simulated.
TEST_F(PhysicsTest, DocumentBuiltBodiesSimulateAndRoundTrip) {
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  std::string error;
  auto doc = ParseJson(R"({"name": "Crate", "layer": 0, "components": [
      {"$type": "Transform", "localPosition": {"x": 0, "y": 3, "z": 0}},
      {"$type": "BoxCollider", "size": {"x": 1, "y": 1, "z": 1},
       "sharedMaterial": {"name": "Rubber", "bounciness": 0.5}},
      {"$type": "Rigidbody", "mass": 5, "drag": 0.1},
      {"$type": "FixedJoint", "breakForce": 200}],
    "children": [{"name": "Wheel", "components": [
      {"$type": "Transform", "localPosition": {"x": 0, "y": -0.5, "z": 0}},
      {"$type": "WheelCollider", "radius": 0.3,
       "suspensionSpring": {"spring": 20000, "damper": 2000, "targetPosition": 0.4}}]}]})",
                       error);
  ASSERT_TRUE(doc) << error;
  ObjectDocumentBuild build("crate.json");
  ASSERT_TRUE(build.AddRoot(*doc)) << build.error();
  ASSERT_TRUE(build.ApplyFields()) << build.error();
  GameObject* tpl = build.roots().at(0);
  auto* rb = tpl->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 5);
  auto* box = tpl->GetComponent<BoxCollider>();
  ASSERT_TRUE(box->sharedMaterial());
  EXPECT_FLOAT_EQ(box->sharedMaterial()->bounciness, 0.5f);
  EXPECT_FLOAT_EQ(tpl->GetComponent<FixedJoint>()->breakForce(), 200);
  auto* wheel = tpl->GetComponentInChildren<WheelCollider>(true);
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring().spring, 20000);
  // Written out again, the default (infinite) break torque stays readable.
  Json saved = SaveObjectDocument(*tpl, error);
  EXPECT_EQ(error, "");
  ObjectDocumentBuild again("again.json");
  ASSERT_TRUE(again.AddRoot(saved)) << again.error();
  ASSERT_TRUE(again.ApplyFields()) << again.error();
  // The description sets only breakForce, so this value is the default. JSON has no number for
  // infinity, which makes it the field most easily lost in saving.
  EXPECT_EQ(again.roots().at(0)->GetComponent<FixedJoint>()->breakTorque(), Mathf::Infinity);
  // A live copy (without the joint) falls and comes to rest on its wheel or its side, while the
  // template stays put.
  Object::DestroyImmediate(tpl->GetComponent<FixedJoint>());
  GameObject* copy = Instantiate(tpl);
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Steps(100);
  // Lying on the box puts the centre at half its height, 0.5, less a little slack. Standing on the
  // wheel holds it higher, and the upper limit shows that the copy did fall from 3.
  EXPECT_GT(copy->transform()->position().y, 0.45f);
  EXPECT_LT(copy->transform()->position().y, 1.0f);
  EXPECT_LT(copy->GetComponent<Rigidbody>()->velocity().magnitude(), 0.2f);
  EXPECT_FLOAT_EQ(tpl->transform()->position().y, 3);
}
