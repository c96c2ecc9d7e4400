/*
 * Checks the camera's parameter stores: their modes and values, the blend between modes, the JSON
 * documents and the editing window. A store keeps stored parameters per mode in Params and a
 * separate blended set; SetCameraMode picks the target, and Advance moves the blended floats and
 * vectors towards it. Getters that name a mode read the stored values, while GetFloat and
 * GetVector3 without a mode read the blended ones. Tests that need exact starting values use
 * BareStore, the others wake the real stores on the game's content folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "camera/config/car_config.h"
#include "camera/config/collision_config.h"
#include "camera/config/dead_config.h"
#include "camera/config/debug_config.h"
#include "camera/config/empty_config.h"
#include "camera/config/fly_config.h"
#include "camera/config/fps_config.h"
#include "camera/config/look_at_config.h"
#include "camera/config/orbit_config.h"
#include "camera/config/rpg_config.h"
#include "camera/config/rts_config.h"
#include "camera/config/third_person_config.h"
#include "camera/config/third_person_config_big.h"
#include "engine/scene/game_object.h"
#include "engine/ui/gui.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;

namespace {

// A store without documents: the class name points at no file and no resource.
class BareStore : public Config {
 public:
  std::string_view ClassName() const override { return "NoSuchStoreDocument"; }
  void LoadDefault() override {
    // The first callback gives the modes the same keys in the same order; the second then changes
    // single values, here FOV for Aim and Offset for Far. Default keeps what the first callback
    // set.
    BuildModes({"Default", "Aim", "Far"}, [](ParamMap& m) {
      // The order is value, minimum, maximum.
      m.Add("FOV", std::make_unique<RangeParam>(60, 20, 100));
      m.Add("Offset", std::make_unique<Vector3Param>(engine::Vector3(0, 1, 0)));
      m.Add("Ortho", std::make_unique<BoolParam>(false));
      m.Add("Algo", std::make_unique<SelectionParam>(0, std::vector<std::string>{"Simple", "Spherical"}));
      m.Add("Tag", std::make_unique<StringParam>("Player"));
    }, [](const std::string& mode, ParamMap& m) {
      // The static casts are unchecked and rely on the kinds added above: if FOV stopped being a
      // RangeParam, this would be undefined behaviour.
      if (mode == "Aim") static_cast<RangeParam&>(*m.At("FOV")).value = 40;
      if (mode == "Far") static_cast<Vector3Param&>(*m.At("Offset")).value = engine::Vector3(2, 3, 4);
    });
  }
  // Builds the modes in code and reads no document, so tests can merge their own on top of known
  // values.
  void Awake() override { LoadDefault(); }
};

// The object is active when the component is added, so Awake has already run on return and the
// modes can be used at once. Anything a store reads on waking must be in place before this call.
template <typename T>
T* Wake() {
  return engine::GameObject::Create("Store")->AddComponent<T>();
}

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The base fixture points the data root at the game's content, so a store that loads its document
// on waking, as DeadConfig does, starts with the shipped values.
class ConfigTest : public CameraSceneTest {};

TEST_F(ConfigTest, StoresHaveTheirModesInOrder) {
  struct Case {
    Config* store;
    std::vector<std::string> modes;
    // The number of parameters in each single mode, not in the whole store.
    size_t params;
  };
  std::vector<std::string> tp = {"Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim", "WallClimb",
                                 "BigFoot", "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"};
  Case cases[] = {
      {Wake<ThirdPersonConfig>(), tp, 13},
      {Wake<ThirdPersonConfigBIG>(), tp, 13},
      {Wake<CarConfig>(), {"Default", "Bike", "Tank", "Helicopter", "Aircraft"}, 20},
      {Wake<FlyConfig>(), {"Default", "Glide"}, 19},
      {Wake<FPSConfig>(), {"Default", "Crouch"}, 8},
      {Wake<RPGConfig>(), {"Default", "Interior"}, 17},
      {Wake<RTSConfig>(), {"Default"}, 28},
      {Wake<OrbitConfig>(), {"Default"}, 16},
      {Wake<DeadConfig>(), {"Default"}, 7},
      {Wake<DebugConfig>(), {"Default"}, 5},
      {Wake<LookAtConfig>(), {"Default"}, 3},
      {Wake<EmptyConfig>(), {"Default"}, 1},
      {Wake<CollisionConfig>(), {"Default", "Transformer"}, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store->ClassName()));
    std::vector<std::string> modes;
    for (const auto& [m, params] : c.store->Params) {
      modes.push_back(m);
      EXPECT_EQ(params.size(), c.params) << m;
      // Every mode has the reference mode's names and kinds, in the same order.
      auto ref = c.store->Params.front().second.begin();
      for (const auto& [k, v] : params) {
        EXPECT_EQ(k, ref->first);
        EXPECT_EQ(v->Type(), ref->second->Type());
        ++ref;
      }
      // 0.25 is the transition time in seconds; the blend tests below rely on it when they treat a
      // step of 0.125 as half way.
      EXPECT_FLOAT_EQ(c.store->Transitions.At(m), 0.25f);
    }
    // Comparing the lists checks the order too. It matters because the first mode is the reference
    // for the others and the editing window picks modes by number.
    EXPECT_EQ(modes, c.modes);
    EXPECT_EQ(c.store->GetCurrentMode(), "Default");
  }
}

TEST_F(ConfigTest, DefaultValuesAndModeDifferences) {
  auto* tp = Wake<ThirdPersonConfig>();
  auto* car = Wake<CarConfig>();
  auto* fly = Wake<FlyConfig>();
  auto* col = Wake<CollisionConfig>();
  struct Case {
    Config* store;
    const char* mode;
    const char* key;
    float value, min, max;
  };
  // The rows mostly take modes that depart from their store's Default, along with limits that
  // differ between stores: AutoTurnAcceleration may reach 1000 in the car store but only 10 in the
  // fly store.
  Case cases[] = {
      {tp, "Default", "FOV", 60, 20, 100},
      {tp, "Aim", "FOV", 40, 20, 100},
      {tp, "MeleeAim", "FollowCoef", 0, 0, 10},
      {tp, "Crouch", "FollowCoef", 1, 0, 10},
      {tp, "SuperFly", "FollowCoef", 0, 0, 10},
      {tp, "SuperFlyNearWalls", "RotationYMax", 50, 0, 80},
      {tp, "SuperFlyNearWalls", "RotationYMin", -50, -80, 0},
      {tp, "Sprint", "RotationYMin", -80, -80, 0},
      {car, "Aircraft", "Distance", 2, 0, 100},
      {car, "Default", "AutoTurnAcceleration", 1.1f, 1, 1000},
      {car, "Default", "SpeedRollback", 0.03f, 0.001f, 1},
      {fly, "Glide", "Distance", 2, 0, 10},
      {fly, "Default", "AutoTurnAcceleration", 1.1f, 1, 10},
      {col, "Default", "ConeSegments", 3, 3, 10},
      {col, "Transformer", "HeadOffset", 1.6f, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store->ClassName()) + " " + c.mode + " " + c.key);
    EXPECT_FLOAT_EQ(c.store->GetFloat(c.mode, c.key), c.value);
    EXPECT_FLOAT_EQ(c.store->GetFloatMin(c.mode, c.key), c.min);
    EXPECT_FLOAT_EQ(c.store->GetFloatMax(c.mode, c.key), c.max);
  }
  // Find gives null for an absent key, so a store can be asked about a parameter it does not have
  // without an exception.
  EXPECT_EQ(fly->Params.At("Default").Find("DefaultYRotation"), nullptr);
  // Without a mode name the getter uses the current mode, which is Default right after waking.
  EXPECT_EQ(col->GetSelection("CollisionAlgorithm"), "Simple");
  EXPECT_EQ(col->GetString("IgnoreCollisionTag"), "Player");
  EXPECT_EQ(col->GetVector2("Default", "ConeRadius").y, 1.0f);
  EXPECT_TRUE(car->GetBool("Default", "AutoReset"));
  EXPECT_EQ(Wake<RTSConfig>()->GetVector2("Default", "MapSize").x, 100.0f);
}

TEST_F(ConfigTest, SwitchToAimGlidesTheFieldOfView) {
  auto* tp = Wake<ThirdPersonConfig>();
  EXPECT_FLOAT_EQ(tp->GetFloat("FOV"), 60);
  // Crouch equals Default: nothing moves.
  ASSERT_TRUE(tp->SetCameraMode("Crouch"));
  tp->Advance(0.1f);
  EXPECT_FLOAT_EQ(tp->GetFloat("FOV"), 60);
  ASSERT_TRUE(tp->SetCameraMode("Aim"));
  // Half of the 0.25 s transition gives the weight 0.625, not 0.5, so the blend is not linear: 60
  // + 0.625 * (40 - 60) = 47.5.
  tp->Advance(0.125f);  // t = 0.5, w = 0.625
  EXPECT_FLOAT_EQ(tp->GetFloat("FOV"), 47.5f);
  // Despite its name, this returns the finished share of the transition, not seconds: 0.125 / 0.25
  // = 0.5.
  EXPECT_FLOAT_EQ(tp->GetTransitionTime("Aim"), 0.5f);
  tp->Advance(0.125f);
  EXPECT_FLOAT_EQ(tp->GetFloat("FOV"), 40);
  // After the blend the values follow the stored ones.
  tp->SetFloat("Aim", "FOV", 30);
  // The setter changed only the stored value of Aim; the blended one that this getter reads takes
  // it over at the next Advance.
  EXPECT_FLOAT_EQ(tp->GetFloat("FOV"), 40);
  tp->Advance(0.02f);
  EXPECT_FLOAT_EQ(tp->GetFloat("FOV"), 30);
  // A setter with an unknown mode does nothing: it neither throws nor creates the mode.
  tp->SetFloat("NoMode", "FOV", 10);
  tp->Advance(0.02f);
  EXPECT_FLOAT_EQ(tp->GetFloat("FOV"), 30);
}

TEST_F(ConfigTest, ModeSwitchRules) {
  auto* s = Wake<BareStore>();
  std::vector<std::pair<std::string, std::string>> starts;
  std::vector<float> transits;
  // Both callbacks record what they receive, so the comparisons further down also prove that
  // refused switches and finished blends report nothing.
  s->TransitionStartCallback = [&](const std::string& a, const std::string& b) { starts.emplace_back(a, b); };
  s->TransitCallback = [&](const std::string&, float t) { transits.push_back(t); };

  // A switch to the current mode is refused in the same way as one to an unknown mode, so false
  // does not tell the two apart.
  EXPECT_FALSE(s->SetCameraMode("Default"));
  EXPECT_FALSE(s->SetCameraMode("Missing"));
  ASSERT_TRUE(s->SetCameraMode("Aim"));
  s->Advance(0.125f);
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 47.5f);
  // The same mode again does not restart the blend.
  EXPECT_FALSE(s->SetCameraMode("Aim"));
  EXPECT_FLOAT_EQ(s->GetTransitionTime("Aim"), 0.5f);
  // Back to Default half way: the blend starts from 47.5.
  ASSERT_TRUE(s->SetCameraMode("Default"));
  s->Advance(0.125f);
  // The start is the blended value at the moment of the switch, not the stored 40 of Aim: 47.5 +
  // 0.625 * 12.5 = 55.3125. Starting from 40 would make the view jump.
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 47.5f + 0.625f * (60 - 47.5f));
  s->Advance(0.2f);
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 60);
  EXPECT_EQ(starts, (std::vector<std::pair<std::string, std::string>>{{"Default", "Aim"}, {"Aim", "Default"}}));
  // Three steps were advanced but only two are reported. The third brings the time to 0.325 s,
  // past the 0.25 s transition, and the step that ends a blend does not call TransitCallback.
  EXPECT_EQ(transits, (std::vector<float>{0.5f, 0.5f}));

  // Bool, String and Selection take the target at once; vectors blend.
  s->SetBool("Far", "Ortho", true);
  s->SetSelection("Far", "Algo", 1);
  s->SetString("Far", "Tag", "Robot");
  ASSERT_TRUE(s->SetCameraMode("Far"));
  s->Advance(0.125f);
  const auto& blended = s->blendedParams();
  EXPECT_TRUE(static_cast<const Config::BoolParam&>(*blended.At("Ortho")).value);
  EXPECT_EQ(static_cast<const Config::SelectionParam&>(*blended.At("Algo")).index, 1);
  EXPECT_EQ(static_cast<const Config::StringParam&>(*blended.At("Tag")).value, "Robot");
  // Offset starts from Default's (0, 1, 0) and goes to (2, 3, 4), so its z is 2.5 at this point.
  EXPECT_FLOAT_EQ(s->GetVector3("Offset").z, 0.625f * 4);

  // A mode whose transition entry is gone blends over the default time instead of failing.
  s->Transitions.Erase("Far");
  // Far is still the current mode, so it has to be left first; otherwise the next switch would be
  // refused and no new blend would start.
  ASSERT_TRUE(s->SetCameraMode("Aim"));
  ASSERT_TRUE(s->SetCameraMode("Far"));
  s->Advance(0.125f);
  EXPECT_FLOAT_EQ(s->GetTransitionTime("Far"), 0.5f);

  // A zero transition reaches the target as soon as any time passed.
  s->Transitions.Put("Aim", 0);
  ASSERT_TRUE(s->SetCameraMode("Aim"));
  // The switch itself does not finish even a transition of zero length; that takes an Advance.
  EXPECT_FLOAT_EQ(s->GetTransitionTime("Aim"), 0);
  s->Advance(0.001f);
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 40);
}

// Naming a mode makes a missing mode or key harmless: the getter returns -1, false, a zero vector
// or no value. GetFloat without a mode throws for a missing key instead. A key of the wrong kind
// throws bad_cast in both forms, and in SetFloat too.
TEST_F(ConfigTest, GettersAndSettersOnMissingOrWrongKeys) {
  auto* s = Wake<BareStore>();
  EXPECT_THROW(s->GetFloat("Missing"), std::out_of_range);
  EXPECT_FLOAT_EQ(s->GetFloat("Default", "Missing"), -1);
  EXPECT_FLOAT_EQ(s->GetFloat("NoMode", "FOV"), -1);
  EXPECT_FALSE(s->GetBool("NoMode", "Ortho"));
  EXPECT_EQ(s->GetVector3("NoMode", "Offset"), engine::Vector3());
  EXPECT_EQ(s->GetString("NoMode", "Tag"), std::nullopt);
  EXPECT_THROW(s->GetFloat("Ortho"), std::bad_cast);
  EXPECT_THROW(s->GetBool("Default", "FOV"), std::bad_cast);
  EXPECT_THROW(s->SetFloat("Default", "Ortho", 1), std::bad_cast);
  EXPECT_TRUE(s->IsFloat("Ortho"));  // no kind test
  EXPECT_TRUE(s->IsBool("Ortho"));
  EXPECT_FALSE(s->IsBool("Missing"));

  // An option name that is not in the list leaves the selection as it was, here at index 0.
  s->SetSelection("Default", "Algo", "Unknown");
  EXPECT_EQ(s->GetSelection("Default", "Algo"), "Simple");
  s->SetSelection("Default", "Algo", "Spherical");
  EXPECT_EQ(s->GetSelection("Default", "Algo"), "Spherical");
  // An index is stored without a range check. The list has two options, so 7 shows up only when
  // the name is read.
  s->SetSelection("Default", "Algo", 7);
  EXPECT_THROW(s->GetSelection("Default", "Algo"), std::out_of_range);

  // Adding an existing mode throws and does not overwrite it. A new mode starts with the reference
  // values, such as FOV 60, and the default transition.
  EXPECT_THROW(s->AddMode("Aim"), std::invalid_argument);
  s->AddMode("Extra");
  EXPECT_FLOAT_EQ(s->GetFloat("Extra", "FOV"), 60);
  EXPECT_FLOAT_EQ(s->Transitions.At("Extra"), 0.25f);
  s->ModeIndex = 3;
  s->DeleteMode("NoSuchMode");
  // DeleteMode sets ModeIndex back to 0 even when there was no such mode to delete.
  EXPECT_EQ(s->ModeIndex, 0);
  s->DeleteMode("Extra");
  EXPECT_FALSE(s->Params.Contains("Extra"));
  EXPECT_FALSE(s->Transitions.Contains("Extra"));
}

TEST_F(ConfigTest, ReadsFollowChangesOfKeysModesAndMaps) {
  auto* s = Wake<BareStore>();
  // One key buffer holding another key of the same length.
  std::string key = "Tag";
  EXPECT_EQ(s->GetString(key), "Player");
  // The string keeps its buffer and length while its text changes, so a lookup that remembers keys
  // by address and length would still find Tag here.
  key = "FOV";
  EXPECT_FLOAT_EQ(s->GetFloatMax(key), 100);
  EXPECT_FLOAT_EQ(s->GetFloat(key), 60);
  EXPECT_THROW(s->GetString(key), std::bad_cast);

  // The current mode's values through mode switches, a deleted and re-added mode, keys going and coming.
  s->SetBool("Far", "Ortho", true);
  EXPECT_FALSE(s->GetBool("Ortho"));
  ASSERT_TRUE(s->SetCameraMode("Far"));
  // No Advance is needed: GetBool without a mode reads the current mode's stored value, unlike
  // GetFloat, which reads the blended one.
  EXPECT_TRUE(s->GetBool("Ortho"));
  // Deleting the current mode does not switch to another. Reads for it come back false or empty,
  // and they work again once a mode of that name is added.
  s->DeleteMode("Far");
  EXPECT_FALSE(s->IsBool("Ortho"));
  EXPECT_EQ(s->GetSelection("Algo"), std::nullopt);
  // The extra modes grow the map before Far returns, so a place remembered for the old Far must
  // not be used for the new one.
  for (int i = 0; i < 20; ++i) s->AddMode("More" + std::to_string(i));
  s->AddMode("Far");
  EXPECT_TRUE(s->IsBool("Ortho"));
  // The new Far has the default false; the true set before the deletion went with the old mode.
  EXPECT_FALSE(s->GetBool("Ortho"));
  EXPECT_EQ(s->GetSelection("Algo"), "Simple");
  s->Params.At("Far").Erase("Tag");
  EXPECT_EQ(s->GetString("Tag"), std::nullopt);
  s->Params.At("Far").Add("Tag", std::make_unique<Config::StringParam>("Robot"));
  EXPECT_EQ(s->GetString("Tag"), "Robot");

  // The blend towards a target whose value object, key set or whole map is replaced.
  ASSERT_TRUE(s->SetCameraMode("Aim"));
  // One second is well past the transition, so from here on each Advance simply copies the
  // target's values.
  s->Advance(1);
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 40);
  // Put swaps the value object behind the key. A pointer kept from the finished blend would no
  // longer be valid, so Advance has to find the new object.
  s->Params.At("Aim").Put("FOV", std::make_unique<Config::RangeParam>(30, 20, 100));
  s->Advance(0.1f);
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 30);
  s->Params.At("Aim").Erase("FOV");
  s->SetVector3("Aim", "Offset", engine::Vector3(0, 5, 0));
  s->Advance(0.1f);
  // With FOV gone from the target, its blended value stays at the last 30, while Offset goes on
  // following the mode.
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 30);
  EXPECT_EQ(s->GetVector3("Offset"), engine::Vector3(0, 5, 0));
  // The new map holds FOV alone, so Offset keeps its last blended value after the replacement.
  Config::ParamMap replacement;
  replacement.Add("FOV", std::make_unique<Config::RangeParam>(80, 20, 100));
  s->Params.At("Aim") = std::move(replacement);
  s->Advance(0.1f);
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 80);
  EXPECT_EQ(s->GetVector3("Offset"), engine::Vector3(0, 5, 0));
  // A key the reference mode loses is no longer blended.
  s->Params.At("Aim").Put("FOV", std::make_unique<Config::RangeParam>(90, 20, 100));
  s->Params.At("Default").Erase("FOV");
  s->Advance(0.1f);
  // The target says 90, but the blend takes its keys from the reference mode Default, which no
  // longer has FOV, so the value stays at 80.
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 80);
}

// Fixes the written form to the letter: a parameter is an array that starts with its kind, each
// item carries its own type tag, and whole floats keep their decimal, as in 60.0.
TEST_F(ConfigTest, DocumentEncodingOfTheDeadStore) {
  auto* dead = Wake<DeadConfig>();
  std::string text = dead->SerializeToText();
  EXPECT_NE(text.find(R"("FOV":{"$content":[{"$content":"Range","$type":"System.String"},{"$content":60.0,"$type":"System.Single"},{"$content":20.0,"$type":"System.Single"},{"$content":100.0,"$type":"System.Single"}],"$type":"System.Object[]"})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("Collision":{"$content":[{"$content":"Bool","$type":"System.String"},{"$content":true,"$type":"System.Boolean"}],"$type":"System.Object[]"})"),
            std::string::npos);
  // All transitions of this store have the default 0.25 and the section is left out. A changed one
  // is kept, as the next test shows with 0.6.
  EXPECT_EQ(text.find("Transitions"), std::string::npos);
  std::string tail = R"(},"$type":"System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]"})";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(ConfigTest, WriteAndReadBackKeepsValuesAndTransitions) {
  auto* a = Wake<CollisionConfig>();
  a->SetFloat("Transformer", "HeadOffset", 2.75f);
  a->SetSelection("Transformer", "CollisionAlgorithm", "Volumetric");
  // The quotes check that text is escaped on writing and restored on reading.
  a->SetString("Default", "IgnoreCollisionTag", "Hero \"one\"");
  a->Transitions.Put("Transformer", 0.6f);
  std::string path = (dir_ / "out.json").string();
  ASSERT_TRUE(a->Serialize(path));

  auto* b = Wake<CollisionConfig>();
  ASSERT_TRUE(b->Deserialize(path));
  // The second store started without the changes, so equal text means that all of them came from
  // the file, including those not checked one by one below.
  EXPECT_EQ(b->SerializeToText(), ReadAll(path));
  EXPECT_FLOAT_EQ(b->GetFloat("Transformer", "HeadOffset"), 2.75f);
  EXPECT_EQ(b->GetSelection("Transformer", "CollisionAlgorithm"), "Volumetric");
  EXPECT_EQ(b->GetString("Default", "IgnoreCollisionTag"), "Hero \"one\"");
  EXPECT_FLOAT_EQ(b->Transitions.At("Transformer"), 0.6f);
}

TEST_F(ConfigTest, DocumentAddsModesAndParameters) {
  auto* s = Wake<BareStore>();
  // Transitions for a mode the store lacks add only the entry; a new mode without a transition
  // and without every parameter still blends, with the default transition.
  s->MergeDocument(R"({
    "Transitions": {"Ghost": {"$content": 0.5, "$type": "System.Single"}, "$type": "System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]"},
    "Zoomed": {"FOV": [ "Range", 25, 10, 50 ]},
    "Aim": {"FOV": {"$content":[{"$content":"Range","$type":"System.String"},{"$content":35.0,"$type":"System.Single"},{"$content":20,"$type":"System.Int32"},{"$content":100.0,"$type":"System.Single"}],"$type":"System.Object[]"}}
  })");
  // The document mixes two spellings: Zoomed has plain arrays, Aim has items wrapped with type
  // tags. Both are accepted, and Aim's minimum may be tagged as an integer although the others are
  // floats.
  EXPECT_FLOAT_EQ(s->Transitions.At("Ghost"), 0.5f);
  EXPECT_FALSE(s->Params.Contains("Ghost"));
  EXPECT_FLOAT_EQ(s->GetFloat("Aim", "FOV"), 35);
  ASSERT_TRUE(s->Params.Contains("Zoomed"));
  // The document gives Zoomed only FOV; the other four parameters are filled in, which lets a
  // blend find every key.
  EXPECT_EQ(s->Params.At("Zoomed").size(), 5u);
  EXPECT_FLOAT_EQ(s->Transitions.At("Zoomed"), 0.25f);
  ASSERT_TRUE(s->SetCameraMode("Zoomed"));
  s->Advance(0.125f);
  // 60 + 0.625 * (25 - 60) = 38.125, reached half way through the default transition.
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 60 - 0.625f * 35);
  s->Advance(0.125f);
  EXPECT_FLOAT_EQ(s->GetFloat("FOV"), 25);
  EXPECT_EQ(s->GetVector3("Offset"), engine::Vector3(0, 1, 0));
}

TEST_F(ConfigTest, MalformedDocumentsAreRefusedWhole) {
  struct Case {
    const char* name;
    const char* text;
    // A part of the error text that leads the reader to the faulty spot in the document.
    const char* place;
  };
  Case cases[] = {
      {"not json", "{\"Aim\": {\"FOV\": [\"Range\", 30, 0, 1]},\n  oops}", "line 2, column 3"},
      {"top is an array", "[1, 2]", "not a map of modes"},
      {"mode is a number", R"({"Aim": 4})", "mode 'Aim': expected a map"},
      {"unknown kind", R"({"Aim": {"FOV": ["Float", 1]}})", "mode 'Aim': parameter 'FOV': unknown kind 'Float'"},
      {"lower-case kind", R"({"Aim": {"FOV": ["range", 1, 2, 3]}})", "unknown kind 'range'"},
      {"short range", R"({"Aim": {"FOV": ["Range", 30, 20]}})", "parameter 'FOV': expected 4 items, got 3"},
      {"text for a number", R"({"Aim": {"FOV": ["Range", "30", 20, 100]}})", "item 1: expected a number"},
      {"unknown item tag", R"({"Aim": {"FOV": ["Range", {"$content": 30, "$type": "System.Decimal"}, 20, 100]}})",
       "unknown type tag 'System.Decimal'"},
      {"unknown array tag", R"({"Aim": {"FOV": {"$content": ["Range", 30, 20, 100], "$type": "System.Int32[]"}}})",
       "unknown type tag 'System.Int32[]'"},
      {"unknown map tag", R"({"Aim": {"FOV": ["Range", 1, 2, 3], "$type": "Evil.Type"}})", "unknown type tag 'Evil.Type'"},
      {"kind changed", R"({"Far": {"FOV": ["Bool", true]}})", "kind Bool where the store has Range"},
      {"fraction index", R"({"Aim": {"Algo": ["Selection", 1.5, "A"]}})", "expected a 32-bit integer"},
      {"negative transition", R"({"Transitions": {"Aim": -1}})", "\"Transitions\": 'Aim'"},
      {"good mode then bad mode", R"({"Aim": {"FOV": ["Range", 33, 0, 90]}, "Far": {"Ortho": ["Bool", 1]}})",
       "mode 'Far': parameter 'Ortho': item 1: expected a boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case keeps one document from influencing the result of the next.
    auto* s = Wake<BareStore>();
    std::string before = s->SerializeToText();
    std::string path = WriteFile("BareStore.json", c.text);
    test_support::LogCapture capture;
    EXPECT_FALSE(s->Deserialize(path));
    // The whole text is compared because a document must be taken completely or not at all. In the
    // last case Aim is valid and comes first, yet its FOV must not become 33 once Far fails.
    EXPECT_EQ(s->SerializeToText(), before);
    // One error line per refused document, with the file's path in front. The local capture counts
    // this case alone, while the fixture's log spans all of them.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, path + ": "), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, c.place), 1) << (capture.lines().empty() ? "" : capture.lines().back().text);
  }
}

TEST_F(ConfigTest, MissingFileFallsBackToTheResourceThenToTheDefaults) {
  std::filesystem::create_directories(dir_ / "Config");
  std::ofstream(dir_ / "Config" / "DeadConfig.json") << R"({"Default": {"Angle": ["Range", 30, 0, 80]}})";
  // The document must be written and the root changed before the store wakes, since that is when
  // it reads. TearDown puts the root back.
  engine::Resources::SetDataRoot(dir_.string());
  auto* dead = Wake<DeadConfig>();
  EXPECT_FLOAT_EQ(dead->GetFloat("Default", "Angle"), 30);
  EXPECT_TRUE(log().Contains("Get json data " + (dir_ / "Config" / "DeadConfig.json").string()));
  // No document at all: the defaults.
  auto* fly = Wake<FlyConfig>();
  // The scratch folder has no document for this store, and that is not a failure: it keeps the
  // values built in code.
  EXPECT_FLOAT_EQ(fly->GetFloat("Default", "FOV"), 60);
  // A resource assigned on the object serves when the file is missing.
  auto* s = Wake<BareStore>();
  engine::TextAsset asset(R"({"Aim": {"FOV": ["Range", 22, 0, 90]}})");
  // The store is given only a pointer, so the asset has to live until Deserialize has read it.
  s->ResourceAsset = &asset;
  EXPECT_TRUE(s->Deserialize((dir_ / "absent.json").string()));
  EXPECT_FLOAT_EQ(s->GetFloat("Aim", "FOV"), 22);
}

// Each woken store must write exactly the bytes of its shipped document. A parameter or mode added
// in code, or a change in number format or order, fails here until the document is written again.
TEST_F(ConfigTest, ShippedDocumentsReadBackIdentically) {
  Config* stores[] = {Wake<ThirdPersonConfig>(), Wake<ThirdPersonConfigBIG>(), Wake<CarConfig>(),
                      Wake<CollisionConfig>(),   Wake<FlyConfig>(),            Wake<FPSConfig>(),
                      Wake<DeadConfig>(),        Wake<DebugConfig>(),          Wake<EmptyConfig>(),
                      Wake<LookAtConfig>(),      Wake<OrbitConfig>(),          Wake<RPGConfig>(),
                      Wake<RTSConfig>()};
  for (Config* s : stores) {
    SCOPED_TRACE(std::string(s->ClassName()));
    std::string path = s->DefaultConfigPath();
    EXPECT_EQ(path, std::string(GAME_DATA_DIR) + "/Config/" + std::string(s->ClassName()) + ".json");
    std::string shipped = ReadAll(path);
    // A missing file reads as empty text, so this stops with a clear message before the
    // comparison.
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(s->SerializeToText(), shipped);
  }
  // A refused document would log its path, which contains Config, so none of the stores got here
  // by falling back.
  EXPECT_EQ(log().Count(engine::LogLevel::Error, "Config"), 0);
}

namespace {
// Draws a store's editing window every GUI frame.
class WindowHost : public engine::GuiBehaviour {
 public:
  // Must be set before the first step, because OnGUI uses it without a null check.
  Config* store = nullptr;
  void OnGUI() override { store->GUIWindow(0); }
};

// Returns the texts of one kind of drawing command from the last GUI frame, so a world step has to
// come first and later steps replace the result.
std::vector<std::string> Texts(engine::GuiCommand::Kind kind) {
  std::vector<std::string> out;
  for (const auto& c : engine::GUI::lastFrame())
    if (c.kind == kind) out.push_back(c.text);
  return out;
}
}  // namespace

TEST_F(ConfigTest, EditingWindowListsModesParametersAndTransitions) {
  auto* s = Wake<BareStore>();
  auto* host = engine::GameObject::Create("Host")->AddComponent<WindowHost>();
  host->store = s;
  world().Step(0.02f);
  auto labels = Texts(engine::GuiCommand::Kind::Label);
  auto boxes = Texts(engine::GuiCommand::Kind::Box);
  for (const char* mode : {"Default", "Aim", "Far"})
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), mode), boxes.end()) << mode;
  EXPECT_NE(std::find(labels.begin(), labels.end(), "FOV"), labels.end());
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Offset"), 3);  // one row per mode
  EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "Transitions"), boxes.end());
  // Only the chosen mode, and the transitions when asked for.
  s->set_shownMode(2);
  s->set_showTransitions(true);
  world().Step(0.02f);
  labels = Texts(engine::GuiCommand::Kind::Label);
  boxes = Texts(engine::GuiCommand::Kind::Box);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Offset"), 1);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Aim"), boxes.end());
  EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "Far"), boxes.end());
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Transitions"), boxes.end());
  // Far's own box is hidden now, so this label can come only from the transitions part, which
  // still lists modes that are not shown.
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Far"), 1);  // its transition slider row
}
