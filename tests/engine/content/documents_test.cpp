/*
 * Checks the JSON documents for scenes, assets and object trees by writing live objects, reading
 * the documents back and comparing the results. Reading has two steps: ObjectDocumentBuild takes
 * all the roots first and applies their fields afterwards. The tests also cover the messages for
 * malformed documents, the field listing of the inspector, and templates that are loaded once and
 * then copied. Helpers in the fixture load the Town scene and rebuild a document for the round
 * trip.
 */
#include "engine/content/field_listing.h"
#include "engine/content/object_document.h"
#include "engine/content/scene_manager.h"
#include "tests/engine/content/content_fixture.h"

namespace {
using namespace content_test;
using engine::GameObject;
using engine::Json;
using engine::Resources;

class DocumentTest : public ContentTest {
 protected:
  std::vector<GameObject*> TownRoots() {
    engine::SceneManager::LoadScene("Town");
    Frames(1);
    return engine::SceneManager::GetActiveScene()->GetRootGameObjects();
  }
  // Builds the document's objects off-world and writes them out again.
  Json Rebuild(const Json& doc) {
    engine::ObjectDocumentBuild build("rebuilt");
    for (const Json& o : doc["objects"]) EXPECT_TRUE(build.AddRoot(o)) << build.error();
    // Fields wait until all roots are in, since a reference may name an object of a later root, as
    // the Player's target does with Enemies/Boss.
    EXPECT_TRUE(build.ApplyFields()) << build.error();
    std::string error;
    Json again = engine::SaveObjectsDocument(build.roots(), error);
    EXPECT_EQ(error, "");
    return again;
  }
};

TEST_F(DocumentTest, SceneRoundTripsThroughTheRegistry) {
  auto roots = TownRoots();
  std::string error;
  Json saved = engine::SaveObjectsDocument(roots, error);
  ASSERT_EQ(error, "");
  const Json& player = saved["objects"][0];
  EXPECT_EQ(player["name"], "Player");
  EXPECT_EQ(player["layer"], 8);
  const Json& mover = player["components"][1];
  EXPECT_EQ(mover["$type"], "Test.Mover");
  // An object is referred to by its path from the root. A reference to a component adds an index
  // to that path, and a resource is written as the name it is loaded by.
  EXPECT_EQ(mover["target"], (Json{{"object", "Enemies/Boss"}}));
  EXPECT_EQ(mover["spinner"], (Json{{"object", "Enemies/Boss"}, {"index", 1}}));
  EXPECT_EQ(mover["bullet"], (Json{{"resource", "Prefabs/Bullet"}}));
  EXPECT_EQ(mover["item"], (Json{{"resource", "Items/Sword"}}));
  EXPECT_EQ(mover["mode"], "Run");
  // A disabled component and an inactive object have to be written, or they would come back
  // switched on.
  EXPECT_EQ(player["children"][0]["components"][1]["enabled"], false);
  EXPECT_EQ(saved["objects"][1]["children"][0]["active"], false);
  EXPECT_EQ(saved["objects"][2]["components"][1]["onClick"][0],
            (Json{{"object", "Enemies/Boss"}, {"component", "Test.Spinner"}, {"method", "Spin"}}));
  // Reading the written document and writing it again changes nothing.
  EXPECT_EQ(Rebuild(saved), saved);
}

TEST_F(DocumentTest, AssetsAndTemplatesRoundTrip) {
  auto* sword = Resources::Load<Item>("Items/Sword");
  ASSERT_NE(sword, nullptr);
  std::string error;
  Json doc = engine::SaveAssetDocument(*sword, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(doc, Json::parse(R"({"$type":"Test.Item","price":120,"prefab":{"resource":"Prefabs/Bullet"},
                                 "upgrade":{"resource":"Items/Axe"}})"));
  // The fields are read into an object the caller already has, here a local, so nothing is loaded
  // or registered as a resource for it.
  Item copy;
  engine::ReadAssetFields(doc, copy, *engine::TypeRegistry::Find<Item>());
  EXPECT_EQ(copy.price, 120);
  // A resource reference resolves to the same shared object that Load returns, so comparing
  // pointers is enough.
  EXPECT_EQ(copy.upgrade.get(), Resources::Load<Item>("Items/Axe"));

  GameObject* bullet = Resources::Load<GameObject>("Prefabs/Bullet");
  ASSERT_NE(bullet, nullptr);
  Json t = engine::SaveObjectDocument(*bullet, error);
  ASSERT_EQ(error, "");
  // The child's reference to the template's root is written as a path within the document, not as
  // the resource Prefabs/Bullet.
  EXPECT_EQ(t["children"][0]["components"][1]["target"], (Json{{"object", "Bullet"}}));
}

TEST_F(DocumentTest, MalformedObjectsAreRejectedAndNothingStays) {
  struct Case {
    const char* doc;
    // A part of the message, searched for with find, so a case may leave out the leading document
    // and object names.
    const char* error;
  };
  const Case cases[] = {
      {R"({"name":"A","colour":1})", "doc.json: object 'A': field 'colour': unknown member of an object"},
      {R"({"name":"A","layer":40})", "doc.json: object 'A': field 'layer': expected a layer number 0..31, got 40"},
      {R"({"name":"A","components":[{"speed":1}]})", "doc.json: object 'A': field 'components[0].$type': a component needs its type name"},
      {R"({"name":"A","components":[{"$type":"Test.Nothing"}]})", "doc.json: object 'A': field 'components[0].$type': unknown type 'Test.Nothing'"},
      {R"({"name":"A","components":[{"$type":"Test.Item"}]})", "field 'components[0].$type': type 'Test.Item' is not a component"},
      {R"({"name":"A","components":[{"$type":"Transform","enabled":false}]})", "field 'Transform.enabled': only behaviours have an enabled flag"},
      {R"({"name":"A","children":[{"name":"B","components":[{"$type":"Test.Mover","sped":2}]}]})",
       "doc.json: object 'A/B': component 'Test.Mover': field 'sped': Test.Mover has no such field"},
      {R"({"name":"A","components":[{"$type":"Test.Mover","mode":"Fly"}]})", "field 'mode': 'Fly' is not a member of Test.MoveMode"},
      {R"({"name":"A","components":[{"$type":"Test.Mover","waypoints":[{"x":1,"y":2,"z":"3"}]}]})", "field 'waypoints[0].z': expected a number"},
      {R"({"name":"A","components":[{"$type":"Test.Mover","spinner":{"object":"A"}}]})", "field 'spinner': object 'A' has no Test.Spinner component"},
      {R"({"name":"A","components":[{"$type":"Test.Mover","item":{"resource":"Items/Nothing"}}]})", "field 'item': no resource 'Items/Nothing' of type Test.Item"},
      {R"({"name":"A","components":[{"$type":"Test.Mover","item":{"resource":"Prefabs/Bullet"}}]})", "field 'item': no resource 'Prefabs/Bullet'"},
      {R"({"name":"A","components":[{"$type":"Test.Mover","target":"A"}]})", "field 'target': expected a reference"},
      {R"({"name":"A","components":[{"$type":"Test.Clicker","onClick":[{"object":"A","method":"Jump"}]}]})", "field 'onClick[0]': 'A' has no component with the method 'Jump'"},
  };
  Resources::Load<GameObject>("Prefabs/Bullet");  // loaded resources are not part of the count
  size_t before = world().objectCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    engine::ObjectDocumentBuild build("doc.json");
    // A document that fails in AddRoot never reaches ApplyFields; the error then comes from
    // whichever step failed.
    bool ok = build.AddRoot(Json::parse(c.doc)) && build.ApplyFields();
    EXPECT_FALSE(ok);
    EXPECT_NE(build.error().find(c.error), std::string::npos) << build.error();
    EXPECT_TRUE(build.roots().empty());
    // Checked while build is still alive, so the objects must be gone as soon as the step fails
    // and not just when build is destroyed.
    EXPECT_EQ(world().objectCount(), before);
  }
}

TEST_F(DocumentTest, InspectorListsFieldsWithValues) {
  auto roots = TownRoots();
  auto* mover = roots[0]->GetComponent<Mover>();
  auto fields = engine::InspectFields(*mover);
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[0].name, "speed");
  EXPECT_EQ(fields[0].value, "3.5");
  // Values are listed as JSON text, which is why strings carry their quotes.
  EXPECT_EQ(fields[1].value, "\"Run\"");
  // An object reference is listed by the object's bare name, not by the path Enemies/Boss that a
  // document would use.
  EXPECT_EQ(fields[2].value, "\"Boss\"");
  EXPECT_EQ(fields[6].value, R"([{"x":0.0,"y":0.0,"z":1.0},{"x":0.0,"y":0.0,"z":2.0}])");
  auto t = engine::InspectFields(*roots[0]->transform());
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].value, R"({"x":1.0,"y":2.0,"z":3.0})");
  EXPECT_TRUE(engine::InspectFields(*GameObject::Create("Plain")).empty());
}

TEST_F(DocumentTest, TemplatesAreSharedAndCopiesRemapInnerReferences) {
  GameObject* bullet = Resources::Load<GameObject>("Prefabs/Bullet");
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Bullet"), bullet);
  EXPECT_TRUE(bullet->isTemplate());
  // Asking for a component type gives the component on the template's root, not a separate copy.
  EXPECT_EQ(Resources::Load<Spinner>("Prefabs/Bullet"), bullet->GetComponent<Spinner>());
  EXPECT_EQ(Resources::Load<Mover>("Prefabs/Bullet"), nullptr);  // only the root's components
  EXPECT_EQ(Journal(), std::vector<std::string>{});                // templates do not wake
  GameObject* copy = engine::Instantiate(bullet);
  auto* trail = copy->transform()->Find("Trail")->gameObject()->GetComponent<Mover>();
  // In the template this reference points at the template's own root. Left as it was, the copied
  // trail would refer to the shared template instead of the new object.
  EXPECT_EQ(trail->target.get(), copy);
  EXPECT_EQ(copy->GetComponent<Spinner>()->turns, 3);
  EXPECT_EQ(Journal(), std::vector<std::string>{"Awake Bullet(Clone)"});
}

}  // namespace

namespace {
TEST_F(DocumentTest, ASavedInnerObjectRefersToItsOwnTreeByDocumentPaths) {
  GameObject* root = GameObject::Create("Root");
  GameObject* inner = GameObject::Create("Inner");
  GameObject* deep = GameObject::Create("Deep");
  inner->transform()->SetParent(root->transform());
  deep->transform()->SetParent(inner->transform());
  auto* mover = inner->AddComponent<Mover>();
  // The saved object becomes the root of its document, so this target is written as Inner/Deep
  // although its place in the world is Root/Inner/Deep.
  mover->target = deep;
  std::string error;
  Json doc = engine::SaveObjectDocument(*inner, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(doc["components"][1]["target"], (Json{{"object", "Inner/Deep"}}));
  // A reference out of the saved tree is neither in the document nor a resource.
  mover->target = root;
  engine::SaveObjectDocument(*inner, error);
  EXPECT_NE(error.find("neither in the document nor a resource"), std::string::npos);
}

TEST_F(DocumentTest, SavedHierarchyIsReadableOrRefused) {
  // Each level of objects costs two levels of JSON, the children array and the object in it. Below
  // the document object and its objects array, L0 sits at depth 3, so with 100 levels the last
  // object is at 3 + 2 * 99 = 201. With 128 it is at 3 + 2 * 127 = 257, past the limit of 256.
  for (int levels : {100, 128}) {
    SCOPED_TRACE(levels);
    GameObject* root = GameObject::Create("L0");
    GameObject* last = root;
    for (int i = 1; i < levels; ++i) {
      GameObject* child = GameObject::Create(std::to_string(i).insert(0, "L"));
      child->transform()->SetParent(last->transform());
      last = child;
    }
    std::string error;
    Json doc = engine::SaveObjectsDocument({root}, error);
    if (levels == 100) {
      ASSERT_EQ(error, "");
      std::string readError;
      // Parsing the written text shows that a document the writer accepts is within the reader's
      // limit too.
      EXPECT_TRUE(engine::ParseJson(engine::WriteJson(doc), readError)) << readError;
    } else {
      EXPECT_NE(error.find("more than the 256 a reader accepts"), std::string::npos) << error;
      // A refused save returns null rather than a document cut off at the limit.
      EXPECT_TRUE(doc.is_null());
    }
    engine::Object::DestroyImmediate(root);
  }
}
}  // namespace
