/*
 * Links C++ members to the names that content documents use. RegisterTestTypes has to run before a
 * document naming these types is read, and MakeSceneDocument writes the same type and field names,
 * so a rename must be made in both. Spinner and Item report their lifecycle calls to one shared
 * Journal, which tests read and clear.
 */
#pragma once
// Component and asset types used by the content tests and the scene-load benchmark, and a
// generator of large scene documents.
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/content/assets.h"
#include "engine/content/call_list.h"
#include "engine/content/engine_types.h"
#include "engine/scene/world.h"
#include "engine/serialization/json.h"
#include "engine/serialization/type_registry.h"

namespace content_test {

// A static inside an inline function is one object for the whole program, so entries written in
// one source file are seen in another. They stay until a caller clears them.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

enum class MoveMode { Walk = 0, Run = 1 };
ENUM_NAMES(MoveMode, "Test.MoveMode", {MoveMode::Walk, "Walk"}, {MoveMode::Run, "Run"});

class Spinner : public engine::Behaviour {
 public:
  int turns = 0;
  // Not registered as a field, so it counts only calls made at run time.
  int spins = 0;
  void Spin() { ++spins; }
  void Awake() override { Journal().push_back("Awake " + name()); }
};

class Item : public engine::DataAsset {
 public:
  int price = 0;
  engine::Handle<engine::GameObject> prefab;
  // May form a cycle, as two items can name each other.
  engine::Handle<Item> upgrade;
  void OnEnable() override { Journal().push_back("Enable " + name()); }
  void OnDisable() override { Journal().push_back("Disable " + name()); }
};

class Mover : public engine::Behaviour {
 public:
  // The default differs from the 3.5 expected of Town, so a field that was not loaded is noticed.
  float speed = 1;
  MoveMode mode = MoveMode::Walk;
  engine::Handle<engine::GameObject> target;
  engine::Handle<Spinner> spinner;
  engine::Handle<engine::GameObject> bullet;
  engine::Handle<Item> item;
  std::vector<engine::Vector3> waypoints;
  engine::Color tint;
};

class Clicker : public engine::Behaviour {
 public:
  engine::CallList onClick;
};

inline void RegisterTestTypes() {
  engine::RegisterEngineTypes();
  // Spin is registered by name so that a call list in a document can refer to it.
  engine::RegisterType<Spinner>("Test.Spinner").Field("turns", &Spinner::turns).Method("Spin", &Spinner::Spin);
  engine::RegisterType<Item>("Test.Item")
      .Field("price", &Item::price)
      .Field("prefab", &Item::prefab)
      .Field("upgrade", &Item::upgrade);
  engine::RegisterType<Mover>("Test.Mover")
      .Field("speed", &Mover::speed)
      .Field("mode", &Mover::mode)
      .Field("target", &Mover::target)
      .Field("spinner", &Mover::spinner)
      .Field("bullet", &Mover::bullet)
      .Field("item", &Mover::item)
      .Field("waypoints", &Mover::waypoints)
      .Field("tint", &Mover::tint);
  engine::RegisterType<Clicker>("Test.Clicker").Field("onClick", &Clicker::onClick);
}

// A scene of n objects: groups of ten under a root each, every object with a transform and a
// mover pointing at the previous object of its group.
inline engine::Json MakeSceneDocument(int n) {
  engine::Json roots = engine::Json::array();
  // With n = 25 this makes groups 0, 1 and 2, and the inner loop gives the last one four units, so
  // 10 + 10 + 5 objects. Zero or less gives an empty list.
  for (int g = 0; g * 10 < n; ++g) {
    std::string groupName = "Group" + std::to_string(g);
    // The root counts as the first object of its group and has a transform but no mover.
    engine::Json group{{"name", groupName}, {"components", engine::Json::array({{{"$type", "Transform"}}})}};
    engine::Json children = engine::Json::array();
    for (int i = 1; i < 10 && g * 10 + i < n; ++i) {
      // Unit1 has no unit before it and targets the root by its bare name; Unit3 of Group7 targets
      // Group7/Unit2.
      engine::Json mover{{"$type", "Test.Mover"},
                         {"speed", 0.5 * i},
                         {"mode", i % 2 ? "Run" : "Walk"},
                         {"target", {{"object", i == 1 ? groupName : groupName + "/Unit" + std::to_string(i - 1)}}},
                         {"waypoints", engine::Json::array({{{"x", i}, {"y", 0}, {"z", g}}})}};
      engine::Json transform{{"$type", "Transform"}, {"localPosition", {{"x", i}, {"y", 0.0}, {"z", g * 2.0}}}};
      children.push_back({{"name", "Unit" + std::to_string(i)}, {"components", engine::Json::array({transform, mover})}});
    }
    group["children"] = std::move(children);
    roots.push_back(std::move(group));
  }
  return engine::Json{{"objects", std::move(roots)}};
}

}  // namespace content_test
