// The typed object-graph serializer, over a small model with inheritance, shared and weak links,
// links through a getter/setter pair, lists, maps, enumerations and vectors.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/serialization/json_serializer.h"
#include "fuzz/targets.h"

namespace fuzz_graph {

// The gap between 1 and 7 means that a value cannot be treated as a position in the list of names.
enum class Kind { Plain = 0, Fancy = 1, Odd = 7 };
ENUM_NAMES(Kind, "Fuzz.Kind", {Kind::Plain, "Plain"}, {Kind::Fancy, "Fancy"}, {Kind::Odd, "Odd"});

// The virtual destructor makes the type polymorphic, so a Leaf held through a Node pointer can be
// recognised at run time and is destroyed as a Leaf.
struct Node {
  virtual ~Node() = default;
  std::string name;
  int32_t count = 0;
  uint8_t small = 0;
  float weight = 0;
  double exact = 0;
  bool on = false;
  Kind kind = Kind::Plain;
  engine::Vector3 at;
  engine::Quaternion turn;
  engine::Color32 tint;
  std::shared_ptr<Node> next;
  // Does not keep its target alive; the node must also be owned through a shared link.
  std::weak_ptr<Node> back;
  std::vector<std::shared_ptr<Node>> children;
  std::map<std::string, std::shared_ptr<Node>> named;
  std::vector<int64_t> numbers;
  std::shared_ptr<Node> linked;
  std::shared_ptr<Node> GetLinked() const { return linked; }
  void SetLinked(std::shared_ptr<Node> n) { linked = std::move(n); }
};

struct Leaf : Node {
  std::vector<std::string> words;
};

// first may point to a node that is also in nodes, which gives the serializer one object reached
// by two paths.
struct Root {
  std::vector<std::shared_ptr<Node>> nodes;
  std::shared_ptr<Node> first;
};

void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterType<Node>("Fuzz.Node")
      .Field("name", &Node::name)
      .Field("count", &Node::count)
      .Field("small", &Node::small)
      .Field("weight", &Node::weight)
      .Field("exact", &Node::exact)
      .Field("on", &Node::on)
      .Field("kind", &Node::kind)
      .Field("at", &Node::at)
      .Field("turn", &Node::turn)
      .Field("tint", &Node::tint)
      .Field("next", &Node::next)
      .Field("back", &Node::back)
      .Field("children", &Node::children)
      .Field("named", &Node::named)
      .Field("numbers", &Node::numbers)
      .Property("linked", &Node::GetLinked, &Node::SetLinked);
  // Names Node as its base, so it follows Node's registration.
  engine::RegisterType<Leaf>("Fuzz.Leaf").Base<Node>().Field("words", &Leaf::words);
  engine::RegisterType<Root>("Fuzz.Root").Field("nodes", &Root::nodes).Field("first", &Root::first);
}

}  // namespace fuzz_graph

namespace fuzz {

int ObjectGraph(const uint8_t* data, size_t size) {
  Init();
  fuzz_graph::Register();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz_graph::Root root;
  try {
    engine::JsonSerializer::Deserialize(text, root);
  } catch (const engine::SerializationError&) {
    // Refusing arbitrary input is a valid outcome; a partly filled root is simply dropped.
    return 0;
  }
  // What was read is written, and what is written reads back.
  std::string written;
  try {
    written = engine::JsonSerializer::Serialize(root);
  } catch (const engine::SerializationError&) {
    // Refused only as too deep to be read back.
    return 0;
  }
  // A fresh root, so nothing from the first read can hide a value lost in writing.
  fuzz_graph::Root again;
  try {
    engine::JsonSerializer::Deserialize(written, again);
  } catch (const engine::SerializationError& e) {
    // Here a refusal is a failure, unlike in the first read, because the text came from the
    // serializer itself.
    Check(false, e.what());
  }
  // Compares the two written texts, not the input, which may have been laid out differently.
  Check(engine::JsonSerializer::Serialize(again) == written, "a written graph writes the same again");
  return 0;
}

}  // namespace fuzz
