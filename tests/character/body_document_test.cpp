/*
 * Builds a Human from JSON text and checks that its fields arrive in the component, then checks
 * that a bad document is refused with a useful error. Both tests take the same path: Doc parses
 * the text, AddRoot takes the result, and ApplyFields runs last, after which the component can be
 * read. BuildScene registers the engine types and installs the character and combat modules before
 * a test body creates its build.
 */
#include "character/human.h"
#include "character/install.h"
#include "combat/install.h"
#include "engine/content/engine_types.h"
#include "engine/content/object_document.h"
#include "tests/character/character_fixture.h"

class BodyDocumentTest : public CharacterTest {
 protected:
  void BuildScene() override {
    engine::RegisterEngineTypes();
    character::Install();
    combat::Install();
  }
  // A parse error is recorded as a non-fatal failure and an empty Json is returned, so the test
  // runs on and the parser's message stays in the output.
  static engine::Json Doc(const char* text) {
    std::string error;
    auto j = engine::ParseJson(text, error);
    EXPECT_TRUE(j) << error;
    return j ? *j : engine::Json();
  }
};

TEST_F(BodyDocumentTest, DesignerDataOfABodyComesFromItsDocument) {
  engine::ObjectDocumentBuild build("Prefabs/Hero.template.json");
  ASSERT_TRUE(build.AddRoot(Doc(R"({"name": "Hero", "components": [
      {"$type": "Human", "Immortal": true, "HitEffect": "Sparks", "Faction": "Police", "SwimOffset": -1.2,
       "DamagePerDrow": 4, "DestroyTime": 5, "OnCollisionKnockingTreshold": 12,
       "Health": {"Name": "Health", "Max": 250, "Current": 0, "RegenPerSecond": 2},
       "Defence": {"MinLimit": 0, "MaxLimit": 1, "defencePrimitives": [
           {"DamageType": "Bullet", "DefenceMultiplier": 0.25}, {"DamageType": "Explosion", "DefenceMultiplier": 0.5}]}}]})")))
      << build.error();
  ASSERT_TRUE(build.ApplyFields()) << build.error();
  Human* h = build.roots()[0]->GetComponent<Human>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->Immortal);
  EXPECT_EQ(h->HitEffect, HitEffectType::Sparks);
  EXPECT_EQ(h->Faction, Faction::Police);
  EXPECT_FLOAT_EQ(h->SwimOffset, -1.2f);
  EXPECT_FLOAT_EQ(h->DamagePerDrow, 4);
  EXPECT_FLOAT_EQ(h->OnCollisionKnockingTreshold, 12);
  EXPECT_FLOAT_EQ(h->Health.Max, 250);
  EXPECT_FLOAT_EQ(h->Defence.GetValue(DamageType::Bullet), 0.25f);
  EXPECT_FLOAT_EQ(h->Defence.GetValue(DamageType::Explosion), 0.5f);
  // The document has no Water entry, and a damage type without an entry reads as 0.
  EXPECT_FLOAT_EQ(h->Defence.GetValue(DamageType::Water), 0);
  // Defaults where the document is silent.
  EXPECT_EQ(h->LayerNumber, 12);
  EXPECT_FLOAT_EQ(h->SwimLerpMult, 5);
}

TEST_F(BodyDocumentTest, ABrokenBodyDocumentIsRefusedNamingTheFileAndField) {
  engine::ObjectDocumentBuild build("Prefabs/Hero.template.json");
  bool ok = build.AddRoot(Doc(R"({"name": "Hero", "components": [
      {"$type": "Human", "Defence": {"defencePrimitives": [{"DamageType": "Fire", "DefenceMultiplier": 1}]}}]})"));
  // The refusal may come from either stage, so both results share one flag, and ApplyFields is
  // skipped once AddRoot has failed.
  if (ok) ok = build.ApplyFields();
  ASSERT_FALSE(ok);
  EXPECT_NE(build.error().find("Prefabs/Hero.template.json"), std::string::npos) << build.error();
  EXPECT_NE(build.error().find("DamageType"), std::string::npos) << build.error();
}
