/*
 * Checks a serializer that turns registered C++ types into JSON and back, keeping shared objects
 * shared. Two small models serve as data: quests with derived types, enums and links in both
 * directions, and graph nodes for long chains and cycles. Their fixtures register the types before
 * each test, as the serializer finds fields and type names through that registration. The tests
 * compare pointers to show that identity survives, check where and why bad text is refused, and
 * test the text parser and writer on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/serialization/json_serializer.h"

namespace quest_model {

enum class Pickup { Phone = 0, Drug = 1, Ball = 3 };
// These names are what the enum is written as, and the type name appears in the message for an
// unknown one. The values have a gap, 0, 1, 3, so a number stands for the enumerator's value and
// not for its place in the list.
ENUM_NAMES(Pickup, "Game.Qwest.Pickup", {Pickup::Phone, "Phone"}, {Pickup::Drug, "Drug"}, {Pickup::Ball, "Ball"});

struct Quest;

struct Task {
  // Makes the type polymorphic, which the dynamic_cast checks need, and lets a derived task be
  // destroyed through a pointer to Task.
  virtual ~Task() = default;
  std::string TaskText;
  std::shared_ptr<Task> NextTask;
  // Weak because the previous task already owns this one through NextTask. Two shared pointers
  // would keep each other alive for good.
  std::weak_ptr<Task> PrevTask;
  float AdditionalTimer = 0;
};

struct ReachPoint : Task {
  engine::Vector3 PointPosition;
  float Radius = 1;
};

struct Collect : Task {
  int Count = 0;
  Pickup Type = Pickup::Phone;
  engine::Quaternion Facing;
};

struct Quest {
  virtual ~Quest() = default;
  std::string Name;
  std::vector<std::shared_ptr<Task>> TasksList;
  // Weak for the same reason as PrevTask: the parent owns its children through QwestTree.
  std::weak_ptr<Quest> ParentQwest;
  std::vector<std::shared_ptr<Quest>> QwestTree;
};

struct BuyQuest : Quest {
  int Price = 0;
};

// The text uses the names given here, not the C++ ones, so changing one changes the format. Task
// and Quest come before the types that name them as a base. The fixture calls this for every test,
// so registering a type again must be accepted.
void Register() {
  engine::RegisterType<Task>("Game.Qwest.BaseTask")
      .Field("TaskText", &Task::TaskText)
      .Field("NextTask", &Task::NextTask)
      .Field("PrevTask", &Task::PrevTask)
      .Field("AdditionalTimer", &Task::AdditionalTimer);
  engine::RegisterType<ReachPoint>("Game.Qwest.ReachPointTask")
      .Base<Task>()
      .Field("PointPosition", &ReachPoint::PointPosition)
      .Field("Radius", &ReachPoint::Radius);
  engine::RegisterType<Collect>("Game.Qwest.CollectItemsTask")
      .Base<Task>()
      .Field("Count", &Collect::Count)
      .Field("Type", &Collect::Type)
      .Field("Facing", &Collect::Facing);
  engine::RegisterType<Quest>("Game.Qwest.Qwest")
      .Field("Name", &Quest::Name)
      .Field("TasksList", &Quest::TasksList)
      .Field("ParentQwest", &Quest::ParentQwest)
      .Field("QwestTree", &Quest::QwestTree);
  engine::RegisterType<BuyQuest>("Game.Qwest.QuestForBuyItem").Base<Quest>().Field("Price", &BuyQuest::Price);
}

}  // namespace quest_model

namespace {
using namespace quest_model;
using engine::JsonSerializer;
using engine::SerializationError;
using QuestSet = std::vector<std::shared_ptr<Quest>>;

class JsonSerializerTest : public ::testing::Test {
 protected:
  void SetUp() override { Register(); }

  // Two quests: the second is a child of the first; tasks chain forward and back.
  static QuestSet MakeSet() {
    auto q1 = std::make_shared<Quest>();
    q1->Name = "Intro";
    auto t1 = std::make_shared<ReachPoint>();
    t1->TaskText = "Go";
    t1->PointPosition = {1.5f, 0, -2};
    auto t2 = std::make_shared<Collect>();
    t2->TaskText = "Collect";
    t2->Count = 3;
    t2->Type = Pickup::Ball;
    t2->Facing = engine::Quaternion(0, 0.7071068f, 0, 0.7071068f);
    // The second task is now reachable in two ways, through this link and through the list below,
    // which is what makes it a shared record.
    t1->NextTask = t2;
    t2->PrevTask = t1;
    q1->TasksList = {t1, t2};
    auto q2 = std::make_shared<BuyQuest>();
    q2->Name = "Shop";
    q2->Price = 250;
    q2->ParentQwest = q1;
    // Likewise the shop quest is held both by this tree and by the returned set.
    q1->QwestTree.push_back(q2);
    return {q1, q2};
  }
};

TEST_F(JsonSerializerTest, SharedReferencesComeBackAsOneObject) {
  QuestSet set = MakeSet();
  std::string text = JsonSerializer::Serialize(set);
  QuestSet back;
  JsonSerializer::Deserialize(text, back);

  ASSERT_EQ(back.size(), 2u);
  const auto& q1 = back[0];
  ASSERT_EQ(q1->TasksList.size(), 2u);
  // The task chain points into the quest's own list, both ways.
  EXPECT_EQ(q1->TasksList[0]->NextTask.get(), q1->TasksList[1].get());
  // The weak link can be locked because the task list owns the first task.
  EXPECT_EQ(q1->TasksList[1]->PrevTask.lock().get(), q1->TasksList[0].get());
  // Parent and tree entries are the very quests of the root list.
  ASSERT_EQ(q1->QwestTree.size(), 1u);
  // Comparing addresses, not contents: two equal copies of the quest would fail here.
  EXPECT_EQ(q1->QwestTree[0].get(), back[1].get());
  EXPECT_EQ(back[1]->ParentQwest.lock().get(), q1.get());

  // Derived types and their values survive.
  auto* reach = dynamic_cast<ReachPoint*>(q1->TasksList[0].get());
  auto* collect = dynamic_cast<Collect*>(q1->TasksList[1].get());
  auto* buy = dynamic_cast<BuyQuest*>(back[1].get());
  // Stops the test if a type was lost, before the null pointer would be dereferenced below.
  ASSERT_TRUE(reach && collect && buy);
  EXPECT_EQ(reach->PointPosition.x, 1.5f);
  EXPECT_EQ(reach->PointPosition.z, -2.0f);
  EXPECT_EQ(collect->Count, 3);
  EXPECT_EQ(collect->Type, Pickup::Ball);
  // Exact comparison is justified, since floats are written with enough digits to give the same
  // value back.
  EXPECT_EQ(collect->Facing.y, 0.7071068f);
  EXPECT_EQ(buy->Price, 250);

  // Writing the copy again gives the same text.
  EXPECT_EQ(JsonSerializer::Serialize(back), text);
}

TEST_F(JsonSerializerTest, WritesTypeTagsOnlyForDerivedObjectsAndIdsOnlyForSharedOnes) {
  QuestSet set = MakeSet();
  engine::Json j = JsonSerializer::ToJson(set);
  const auto& q1 = j[0];
  EXPECT_FALSE(q1.contains("$type"));  // declared type
  EXPECT_TRUE(q1.contains("$id"));     // referenced by the second quest's parent
  const auto& t1 = q1["TasksList"][0];
  EXPECT_EQ(t1["$type"], "Game.Qwest.ReachPointTask");
  // A shared record is written in full at the shallowest place it is reached at.
  const auto& t2 = q1["TasksList"][1];
  // The second task is also reached through the first one's NextTask, but that is one level
  // deeper, so the full record stands here in the list.
  EXPECT_EQ(t2["$type"], "Game.Qwest.CollectItemsTask");
  EXPECT_EQ(t2["Type"], "Ball");
  EXPECT_EQ(t2["PrevTask"], (engine::Json{{"$ref", t1["$id"]}}));
  // A reference may thus precede its record: the first task names an id that appears only in the
  // next list element. The reader has to cope with that.
  EXPECT_EQ(t1["NextTask"], (engine::Json{{"$ref", t2["$id"]}}));
  // Derived members come first, then the base's, then the type tag.
  EXPECT_EQ(t1.begin().key(), "$id");
  EXPECT_EQ(std::next(t1.begin()).key(), "PointPosition");
  EXPECT_EQ((--t1.end()).key(), "$type");
  // An object reached once has no id.
  auto single = std::make_shared<Quest>();
  // The type tag and the id are independent: this task is of a derived type, yet it is reached
  // just once and needs no id.
  single->TasksList.push_back(std::make_shared<ReachPoint>());
  engine::Json s = JsonSerializer::ToJson(single);
  EXPECT_FALSE(s.contains("$id"));
  EXPECT_FALSE(s["TasksList"][0].contains("$id"));
}

TEST_F(JsonSerializerTest, ReadsForwardReferencesAndEnumNumbers) {
  // The first entry refers to "b" before it is defined. The enum is given as the number 1, which
  // is accepted in place of the name "Drug".
  const char* text = R"({"Name":"Q","TasksList":[
      {"$ref":"b"},
      {"$id":"b","$type":"Game.Qwest.CollectItemsTask","Type":1,"Count":2}]})";
  auto q = JsonSerializer::Deserialize<std::shared_ptr<Quest>>(text);
  ASSERT_EQ(q->TasksList.size(), 2u);
  EXPECT_EQ(q->TasksList[0].get(), q->TasksList[1].get());
  // Casting to a reference throws if the object is not a Collect, so a wrong type fails the test.
  EXPECT_EQ(dynamic_cast<Collect&>(*q->TasksList[0]).Type, Pickup::Drug);
}

TEST_F(JsonSerializerTest, RejectsBadTextAndLeavesTheTargetAlone) {
  struct Case {
    const char* text;
    // Empty when the text as a whole cannot be parsed, as there is no field to name then.
    const char* field;   // expected error field path
    const char* reason;  // part of the reason
  };
  // Column 13 in the second case is the closing brace after the comma, the thirteenth character.
  // 4294967296 is 2 to the power of 32, more than the int Count can hold. In the last case the id
  // belongs to the quest itself and is read after the reference to it, so the type mismatch shows
  // up only once the id is known.
  const Case cases[] = {
      {"", "", "empty"},
      {R"({"Name":"Q",})", "", "line 1, column 13"},
      {R"({"Name":5})", "Name", "expected a string"},
      {R"({"Nmae":"Q"})", "Nmae", "no such field"},
      {R"({"TasksList":[{"$type":"Game.Nope"}]})", "TasksList[0]", "unknown type 'Game.Nope'"},
      {R"({"TasksList":[{"$type":"Game.Qwest.QuestForBuyItem"}]})", "TasksList[0]", "is not a Game.Qwest.BaseTask"},
      {R"({"TasksList":[{"$ref":"7"}]})", "TasksList[0]", "'7' names no object"},
      {R"({"TasksList":[{"$id":"a"},{"$id":"a"}]})", "TasksList[1]", "appears twice"},
      {R"({"TasksList":[{"$type":"Game.Qwest.CollectItemsTask","Type":"Bat"}]})", "TasksList[0].Type",
       "'Bat' is not a member of Game.Qwest.Pickup"},
      {R"({"TasksList":[{"$type":"Game.Qwest.CollectItemsTask","Count":2.5}]})", "TasksList[0].Count",
       "whole number"},
      {R"({"TasksList":[{"$type":"Game.Qwest.CollectItemsTask","Count":4294967296}]})", "TasksList[0].Count",
       "out of range"},
      {R"({"TasksList":[{"$type":"Game.Qwest.ReachPointTask","PointPosition":{"x":1,"y":2}}]})",
       "TasksList[0].PointPosition", "missing member \"z\""},
      {R"({"TasksList":[{"$type":"Game.Qwest.ReachPointTask","NextTask":{"$ref":"q"}}],"$id":"q"})",
       "TasksList[0].NextTask", "names a Game.Qwest.Qwest, not a Game.Qwest.BaseTask"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto target = std::make_shared<Quest>();
    target->Name = "kept";
    // Both pointers hold the same quest. After a failed read out must still point to it, and its
    // name must be unchanged, so a partly read result may neither replace the target nor be
    // written into it.
    std::shared_ptr<Quest> out = target;
    try {
      JsonSerializer::Deserialize(c.text, out);
      // Reached only when no exception was thrown.
      ADD_FAILURE() << "no error";
    } catch (const SerializationError& e) {
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
    EXPECT_EQ(out.get(), target.get());
    EXPECT_EQ(out->Name, "kept");
  }
}

TEST_F(JsonSerializerTest, FloatDigitsAndTextRules) {
  struct Case {
    float value;
    int digits;
    const char* text;
  };
  // Zero digits asks for the shortest text that reads back to the same float, so a third takes
  // eight digits, while seven cut it to 0.3333333. Seven is no fixed width, as 2.6 gets no
  // trailing zeros. The largest float keeps eight digits even when seven are asked for, and so
  // still reads back exactly.
  const Case cases[] = {
      {1.0f, 0, "1.0"},
      {0.1f, 0, "0.1"},
      {1.0f / 3.0f, 0, "0.33333334"},
      {1.0f / 3.0f, 7, "0.3333333"},
      {2.6f, 7, "2.6"},
      {1e-5f, 0, "1e-05"},
      {3.4028235e38f, 7, "3.4028235e+38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine::SerializeOptions o;
    o.floatDigits = c.digits;
    EXPECT_EQ(engine::WriteJson(JsonSerializer::ToJson(c.value, o)), c.text);
    // The shortest form reads back to the very same float.
    if (c.digits == 0 || c.value == std::numeric_limits<float>::max()) {
      EXPECT_EQ(JsonSerializer::Deserialize<float>(c.text), c.value);
    }
  }
  // Non-finite floats survive as strings.
  float inf = JsonSerializer::Deserialize<float>(JsonSerializer::Serialize(std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(std::isinf(inf));

  // Replaceable string text, and a reader that accepts the short escapes it writes.
  engine::JsonSerializer::Options o;
  // The function writes the complete string token, so it has to add the quotes itself.
  o.text.writeString = [](std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
      if (ch == '\a') out += "\\a";
      else if (ch == '\0') out += "\\0";
      else out += ch;
    }
    out += '"';
  };
  o.read.shortEscapes = true;
  // The length is needed because the text contains a zero character, at which the constructor
  // would otherwise stop. The five characters are a, the bell, b, the zero and c.
  std::string value("a\ab\0c", 5);
  std::string text = JsonSerializer::Serialize(value, o);
  EXPECT_EQ(text, "\"a\\ab\\0c\"");
  EXPECT_EQ(JsonSerializer::Deserialize<std::string>(text, o), value);
  // Standard JSON has no escapes for the bell or the zero character in this short form, so a
  // reader without the option refuses the text.
  EXPECT_THROW(JsonSerializer::Deserialize<std::string>(text), SerializationError);
}

TEST(JsonTextTest, ParserHandlesEscapesNumbersAndDepth) {
  std::string err;
  auto j = engine::ParseJson(R"(["\u00e9\ud83d\ude00\n", -9223372036854775808, 18446744073709551615, 1e400, 0.5])", err);
  ASSERT_TRUE(j) << err;
  EXPECT_EQ((*j)[0], "\xc3\xa9\xf0\x9f\x98\x80\n");
  EXPECT_EQ((*j)[1].get<int64_t>(), INT64_MIN);
  EXPECT_EQ((*j)[2].get<uint64_t>(), UINT64_MAX);
  EXPECT_TRUE(std::isinf((*j)[3].get<double>()));
  EXPECT_EQ(engine::WriteJson((*j)[4]), "0.5");

  // In order: a trailing comma, a repeated name, a leading zero, half a surrogate pair, text after
  // the value, a raw tab inside a string and a word cut short.
  for (const char* bad : {"[1,]", "{\"a\":1,\"a\":2}", "01", "\"\\ud800\"", "[1] 2", "\"a\tb\"", "tru"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(engine::ParseJson(bad, err));
    EXPECT_NE(err.find("line 1, column"), std::string::npos) << err;
  }
  // The brackets are never closed either, but the depth limit is reached first and decides the
  // message.
  std::string deep(1000, '[');
  EXPECT_FALSE(engine::ParseJson(deep, err));
  EXPECT_NE(err.find("too deep"), std::string::npos);
}

}  // namespace

namespace graph_model {

// A record linked to another through a plain field and through a getter/setter pair.
struct Node {
  int value = 0;
  std::shared_ptr<Node> next;
  std::shared_ptr<Node> viaSetter;
  std::weak_ptr<Node> back;
  // Returns a copy of the pointer, so changing the result does not change the node. A value that
  // becomes known later must go through SetLinked.
  std::shared_ptr<Node> GetLinked() const { return viaSetter; }
  void SetLinked(std::shared_ptr<Node> n) { viaSetter = std::move(n); }
};
using Nodes = std::vector<std::shared_ptr<Node>>;

void Register() {
  engine::RegisterType<Node>("Test.Graph.Node")
      .Field("value", &Node::value)
      .Field("next", &Node::next)
      .Field("back", &Node::back)
      .Property("linked", &Node::GetLinked, &Node::SetLinked);
}

// {"$id":"0","next":{"$ref":"1"}}, ... : a flat list of records each linked to the following one.
std::string FlatChain(int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) {
    if (i) text += ',';
    text += "{\"$id\":\"" + std::to_string(i) + "\",\"value\":" + std::to_string(i);
    // Every link points forward to a record not yet read, and the last record has none. For two
    // records the second part of the first is a "next" with the reference "1", and the second ends
    // after its value.
    if (i + 1 < n) text += ",\"next\":{\"$ref\":\"" + std::to_string(i + 1) + "\"}";
    text += '}';
  }
  return text + "]";
}

}  // namespace graph_model

namespace {
using graph_model::Node;
using graph_model::Nodes;

class ObjectGraphTest : public ::testing::Test {
 protected:
  void SetUp() override { graph_model::Register(); }
};

TEST_F(ObjectGraphTest, LongFlatChainIsWrittenFlatAndReadsBack) {
  // Both lengths are more than the nesting limit, so they pass only if each record is written in
  // its own place in the list and its links as references. Following the links recursively would
  // nest as deep as the chain is long.
  for (int n : {300, 20000}) {
    SCOPED_TRACE(n);
    Nodes nodes = JsonSerializer::Deserialize<Nodes>(graph_model::FlatChain(n));
    ASSERT_EQ(nodes.size(), static_cast<size_t>(n));
    std::string text = JsonSerializer::Serialize(nodes);
    Nodes back = JsonSerializer::Deserialize<Nodes>(text);
    ASSERT_EQ(back.size(), nodes.size());
    // An assertion, so that a broken chain stops at the first wrong link instead of reporting
    // thousands.
    for (int i = 0; i + 1 < n; ++i) ASSERT_EQ(back[i]->next.get(), back[i + 1].get()) << i;
    EXPECT_EQ(back[n - 1]->value, n - 1);
    // Nothing leaks: break the chain links held by the list.
    for (auto* list : {&nodes, &back})
      for (auto& node : *list) node->next.reset();
  }
}

TEST_F(ObjectGraphTest, ChainReachableOnlyThroughItsLinksIsRefusedWhenTooDeep) {
  auto head = std::make_shared<Node>();
  Node* tail = head.get();
  // The same length as the shorter flat chain, but with no list holding the nodes. Each one can be
  // reached only through the one before, so its record would have to be nested inside it.
  for (int i = 0; i < 300; ++i) {
    tail->next = std::make_shared<Node>();
    tail = tail->next.get();
  }
  try {
    (void)JsonSerializer::Serialize(head);
    FAIL() << "a chain nested 300 deep was written";
  } catch (const SerializationError& e) {
    EXPECT_NE(std::string(e.what()).find("nest deeper"), std::string::npos) << e.what();
  }
  // Freed one by one rather than recursively.
  while (head) head = std::move(head->next);
}

TEST_F(ObjectGraphTest, ForwardReferenceThroughASetterReachesTheObject) {
  // The "$ref" comes before its "$id" and is read through the getter/setter pair.
  Nodes nodes = JsonSerializer::Deserialize<Nodes>(
      R"([{"value":1,"linked":{"$ref":"b"}},{"$id":"b","value":2}])");
  ASSERT_EQ(nodes.size(), 2u);
  // The getter hands out a copy, so filling in the reference there would be lost. The setter has
  // to be called once "b" has been read.
  EXPECT_EQ(nodes[0]->viaSetter.get(), nodes[1].get());
}

TEST_F(ObjectGraphTest, StrongCyclesAreRefusedAndWeakOnesRead) {
  struct Case {
    const char* text;
    bool ok;
  };
  // A cycle is refused whether it closes at once, through an enclosing record, through a forward
  // reference or through the getter/setter pair. The last two cases have the same shape but close
  // it with the weak link, so no record keeps itself alive.
  const Case cases[] = {
      {R"({"$id":"a","next":{"$ref":"a"}})", false},                                   // itself
      {R"({"$id":"a","next":{"$id":"b","next":{"$ref":"a"}}})", false},                // back to an enclosing one
      {R"([{"$id":"a","next":{"$ref":"b"}},{"$id":"b","next":{"$ref":"a"}}])", false},  // forward then back
      {R"([{"$id":"a","linked":{"$ref":"b"}},{"$id":"b","next":{"$ref":"a"}}])", false},
      {R"({"$id":"a","next":{"$id":"b","back":{"$ref":"a"}}})", true},                 // weak link back
      {R"([{"$id":"a","next":{"$ref":"b"}},{"$id":"b","back":{"$ref":"a"}}])", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Nodes out;
    // A single object is wrapped in a list, so that all cases can be read into the same type.
    std::string text = c.text[0] == '[' ? std::string(c.text) : "[" + std::string(c.text) + "]";
    if (c.ok) {
      EXPECT_NO_THROW(JsonSerializer::Deserialize(text, out));
      ASSERT_FALSE(out.empty());
      // The way through next and back must end at the first node. A missing next gives null, which
      // fails the comparison instead of crashing.
      EXPECT_EQ(out[0]->next.get() ? out[0]->next->back.lock().get() : nullptr, out[0].get());
    } else {
      try {
        JsonSerializer::Deserialize(text, out);
        ADD_FAILURE() << "a cycle of shared records was read";
      } catch (const SerializationError& e) {
        EXPECT_NE(e.reason().find("cycle"), std::string::npos) << e.what();
      }
      // The list starts empty and must stay so: none of the records read before the cycle was
      // found may be handed over.
      EXPECT_TRUE(out.empty());
    }
  }
  // LeakSanitizer checks at exit that the refused records were freed.
}

TEST(JsonTextTest, WrittenTextIsAlwaysReadable) {
  engine::Json deep = engine::Json::array();
  // The empty array already counts as one level, so kJsonMaxDepth - 1 wraps bring the nesting
  // exactly to the limit, which must still be written and read.
  for (int i = 0; i < engine::kJsonMaxDepth - 1; ++i) deep = engine::Json::array({std::move(deep)});
  std::string err;
  std::string text = engine::WriteJson(deep);
  EXPECT_TRUE(engine::ParseJson(text, err)) << err;
  deep = engine::Json::array({std::move(deep)});
  // The second extra wrap puts the nesting two levels beyond the limit, and the writer refuses it
  // instead of producing text the reader would reject.
  deep = engine::Json::array({std::move(deep)});
  EXPECT_THROW((void)engine::WriteJson(deep), engine::JsonDepthError);
}

TEST(JsonTextTest, ObjectWithManyMembersKeepsOrderAndFindsRepeatedNames) {
  // Reading time is measured in bench/content_bench.cpp (BM_ReadObjectMembers).
  std::string text = "{";
  // The first member gets no comma, so the text starts with "k0":0 and goes on with ,"k1":1.
  for (int i = 0; i < 40000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  std::string err;
  auto j = engine::ParseJson(text, err);
  ASSERT_TRUE(j) << err;
  EXPECT_EQ(j->size(), 40000u);
  EXPECT_EQ(j->begin().key(), "k0");
  EXPECT_EQ((--j->end()).key(), "k39999");
  // Inserted just before the closing brace, so the text stays well formed and the repeated name is
  // its one fault. The first "k5" lies almost 40000 members back and must still be found.
  text.insert(text.size() - 1, ",\"k5\":1");
  EXPECT_FALSE(engine::ParseJson(text, err));
  EXPECT_NE(err.find("duplicate member \"k5\""), std::string::npos) << err;
}

}  // namespace
