/*
 * Loads content by folder path without extension and compares the results with the test data.
 * Pointer comparisons show that repeated loads share one object. Refused loads must return null,
 * with their errors read back through LogCapture. The last test follows data assets through load,
 * enable, unload and reload by way of the shared Journal.
 */
#include "tests/engine/content/content_fixture.h"

namespace {
using namespace content_test;
using engine::Resources;

class ResourcesTest : public ContentTest {};

TEST_F(ResourcesTest, TextAndMediaByPathWithoutExtension) {
  engine::TextAsset* config = Resources::LoadText("Config/TestConfig");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->text(), "{\"Default\": {\"FOV\": 60}}\n");
  EXPECT_EQ(config->name(), "TestConfig");
  EXPECT_EQ(Resources::LoadText("Config/TestConfig"), config);
  ASSERT_NE(Resources::LoadText("Config/Words"), nullptr);
  EXPECT_EQ(Resources::LoadText("Config/Words")->text(), "key;text\n");
  EXPECT_EQ(Resources::LoadText("Config/Nothing"), nullptr);
  EXPECT_EQ(Resources::PathOf(*config), "Config/TestConfig");

  // One path serves several types: Texture and Texture2D give the same object, while Sprite gives
  // a separate object that refers to that texture.
  auto* tex = Resources::Load<engine::Texture>("Art/Icon");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width, 4);
  EXPECT_EQ(tex->height, 2);
  EXPECT_EQ(Resources::Load<engine::Texture2D>("Art/Icon"), tex);
  auto* sprite = Resources::Load<engine::Sprite>("Art/Icon");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture.get(), tex);
  EXPECT_EQ(sprite->rect.width, 4.0f);
  auto* clip = Resources::Load<engine::AudioClip>("Art/Beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->name(), "Beep");

  // Materials are authored documents of the registered type "Material".
  auto* red = Resources::Load<engine::Material>("Materials/Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->shaderName(), "Standard");
  EXPECT_EQ(red->name(), "Red");
}

TEST_F(ResourcesTest, PathsOutsideTheContentFolderAreRefused) {
  test_support::LogCapture log;
  // The third path starts in a real folder but climbs one level above the root. The last names a
  // file that loads with a forward slash, so the backslash alone gets it refused.
  for (const char* p : {"../CMakeLists", "/etc/passwd", "Config/../../CMakeLists", "Config\\TestConfig"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Resources::LoadText(p), nullptr);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not a path inside the content folder"), 4);
}

TEST_F(ResourcesTest, DataAssetsLoadOnceEnableAndDisable) {
  test_support::LogCapture log;
  auto items = Resources::LoadAll<Item>("Items");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->name(), "Axe");
  EXPECT_EQ(items[1]->name(), "Sword");
  // Axe and Sword name each other as upgrade, so loading has to cope with a cycle and still enable
  // each item once.
  EXPECT_EQ(items[1]->upgrade.get(), items[0]);
  EXPECT_EQ(items[0]->upgrade.get(), items[1]);
  EXPECT_EQ(Resources::Load<Item>("Items/Sword"), items[1]);
  EXPECT_TRUE(log.Contains("Items/Cheap.asset.json: object 'Cheap': field 'price': expected a whole number, got a string"));
  EXPECT_EQ(Resources::Load<Item>("Items/Cheap"), nullptr);
  // Each asset enabled once, after its fields were set.
  int enables = 0;
  // A match at position 0 is a prefix test, and its bool result adds 0 or 1.
  for (const auto& line : Journal()) enables += line.rfind("Enable ", 0) == 0;
  EXPECT_EQ(enables, 2);
  EXPECT_EQ(Resources::Load<engine::GameObject>("Items/Sword"), nullptr);  // not a template

  // UnloadAll ends the life of the items, so the raw pointers must not be used after it; the
  // handle turns false instead.
  engine::Handle<Item> sword = items[1];
  Journal().clear();
  Resources::UnloadAll();
  EXPECT_EQ(Journal().size(), 2u);
  EXPECT_FALSE(sword);
  // Loaded anew afterwards.
  EXPECT_NE(Resources::Load<Item>("Items/Sword"), nullptr);
}

}  // namespace
