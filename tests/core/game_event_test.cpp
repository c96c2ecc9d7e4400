/*
 * Checks the order in which a GameEvent calls its listeners and what happens when a response
 * changes the listener list in the middle of a raise. Listeners register when their object is
 * enabled and leave when it is disabled, so the tests steer the list by switching objects on and
 * off. Responses are bound by method name to small components, and Hearer writes its object's name
 * to one shared log. Comparing that log with the expected names shows who was called, in which
 * order and how often.
 */
#include "core/game_event.h"

#include <map>
#include <stdexcept>

#include "core_fixture.h"
#include "engine/serialization/type_registry.h"

using engine::GameObject;

namespace {
// One list for the whole process, so it must be cleared before each use or names from an earlier
// test would show up.
std::vector<std::string>& Heard() {
  static std::vector<std::string> h;
  return h;
}

// A scene component the listeners' responses call.
class Hearer : public engine::Behaviour {
 public:
  bool disableSelf = false;
  bool fail = false;
  // The name is logged first, so a response that disables itself or throws still leaves its entry.
  void Hear() {
    Heard().push_back(name());
    if (disableSelf) gameObject()->SetActive(false);
    if (fail) throw std::runtime_error("response failed");
  }
};

class Disabler : public engine::Behaviour {
 public:
  std::vector<engine::Handle<GameObject>> targets;
  void Go() {
    for (auto& t : targets)
      if (t) t->SetActive(false);
  }
};

class Enabler : public engine::Behaviour {
 public:
  engine::Handle<GameObject> target;
  void Go() {
    if (target) target->SetActive(true);
  }
};
}  // namespace

class GameEventTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Heard().clear();
    // Responses name their method as text, so these types must be registered before Listener or a
    // test binds one.
    engine::RegisterType<Hearer>("Test.Hearer").Method("Hear", &Hearer::Hear);
    engine::RegisterType<Enabler>("Test.Enabler").Method("Go", &Enabler::Go);
    engine::RegisterType<Disabler>("Test.Disabler").Method("Go", &Disabler::Go);
    channel = std::make_unique<GameEvent>();
  }
  // An object whose listener calls its own Hearer; enabled at once unless asked not to.
  GameEventListener* Listener(const std::string& name, bool enable = true) {
    GameObject* go = GameObject::Create(name);
    // Enabling is what registers a listener with its channel, so Event and Response are filled in
    // while the object is inactive.
    go->SetActive(false);
    go->AddComponent<Hearer>();
    auto* l = go->AddComponent<GameEventListener>();
    // The listener holds a plain pointer, so the channel must outlive it. The world is reset in
    // TearDown, before the fixture's channel is destroyed.
    l->Event = channel.get();
    l->Response.Add(go, "Hear");
    if (enable) go->SetActive(true);
    return l;
  }
  std::unique_ptr<GameEvent> channel;
};

TEST_F(GameEventTest, ListenersHearTheRaiseFromTheLastEnabledToTheFirst) {
  Listener("A");
  Listener("B");
  Listener("C");
  channel->Raise();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(GameEventTest, RegisteringTwiceKeepsOneEntryAndDisablingRemovesIt) {
  GameEventListener* a = Listener("A");
  channel->RegisterListener(a);
  EXPECT_EQ(channel->ListenerCount(), 1);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(channel->ListenerCount(), 0);
  channel->Raise();
  EXPECT_TRUE(Heard().empty());
}

TEST_F(GameEventTest, AListenerDisablingItselfDoesNotSkipOrRepeatTheOthers) {
  Listener("A");
  Listener("B")->GetComponent<Hearer>()->disableSelf = true;
  Listener("C");
  channel->Raise();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(channel->ListenerCount(), 2);
}

TEST_F(GameEventTest, AResponseDisablingOtherListenersCallsEachAtMostOnce) {
  struct Case {
    const char* name;
    const char* disabler;
    std::vector<const char*> disabled;
    std::vector<std::string> heard;
  };
  // Calls run C, B, A. In the last case B removes itself and A from [A, B, C], which leaves C at
  // index 0. A plain backward walk by index would then reach C a second time, so the expected log
  // holds C once.
  const Case cases[] = {
      {"an earlier listener not yet called", "C", {"A"}, {"C", "B"}},
      {"two listeners not yet called", "C", {"A", "B"}, {"C"}},
      {"a listener already called", "B", {"C"}, {"C", "B", "A"}},
      {"itself and the next one", "B", {"B", "A"}, {"C", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old listeners still point at the old channel, so they must go before the channel is
    // replaced.
    engine::World::Reset();
    channel = std::make_unique<GameEvent>();
    Heard().clear();
    std::map<std::string, GameEventListener*> byName;
    for (const char* n : {"A", "B", "C"}) byName[n] = Listener(n);
    GameEventListener* d = byName[c.disabler];
    auto* disabler = d->gameObject()->AddComponent<Disabler>();
    for (const char* n : c.disabled) disabler->targets.emplace_back(byName[n]->gameObject());
    // Added after Hear, so the disabling listener logs its own name before it switches anything
    // off.
    d->Response.Add(d->gameObject(), "Go");
    channel->Raise();
    EXPECT_EQ(Heard(), c.heard);
  }
}

TEST_F(GameEventTest, AListenerEnabledDuringARaiseIsNotCalledByIt) {
  Listener("A");
  // Created before Adder but left disabled, so it joins the list last and is the first one called
  // by the second raise.
  GameEventListener* late = Listener("Late", false);
  GameEventListener* adder = Listener("Adder");
  adder->gameObject()->AddComponent<Enabler>()->target = late->gameObject();
  adder->Response.Add(adder->gameObject(), "Go");
  channel->Raise();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Adder", "A"}));
  EXPECT_EQ(channel->ListenerCount(), 3);
  Heard().clear();
  channel->Raise();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Late", "Adder", "A"}));
}

TEST_F(GameEventTest, AnExceptionInAResponseEndsTheRaise) {
  Listener("A");
  Listener("B")->GetComponent<Hearer>()->fail = true;
  Listener("C");
  // The exception reaches the caller of Raise. B has logged its name before throwing, and A is not
  // called.
  EXPECT_THROW(channel->Raise(), std::runtime_error);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"C", "B"}));
}

TEST_F(GameEventTest, ARaiseWithoutListenersDoesNothingAndAListenerWithoutChannelIsAnError) {
  channel->Raise();
  EXPECT_TRUE(Heard().empty());
  GameObject* go = GameObject::Create("Loose");
  // The object is already active, so the listener is enabled at once, before an Event could be
  // set.
  go->AddComponent<GameEventListener>();
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "GameEventListener: the Event to listen to is not set"), 1);
}
