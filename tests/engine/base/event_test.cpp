/*
 * Exercises a multicast event whose handlers can be member functions, free functions or lambdas,
 * above all while its handler list changes during a run. In the fixture tests every handler
 * appends a string to one vector, so a single comparison shows which handlers ran, in what order
 * and with what argument. The free functions reach that vector through a global pointer which the
 * fixture sets before a test and clears after it. Separate tests cover handlers bound to destroyed
 * engine objects and an event shared between threads.
 */
#include "engine/base/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

using engine::Delegate;
using engine::Event;

namespace {
// A plain function cannot capture the fixture, so FreeA and FreeB go through this pointer. It is
// null outside a running fixture test, and calling either function then would dereference null.
std::vector<std::string>* gCalls = nullptr;
void FreeA(int v) { gCalls->push_back("freeA" + std::to_string(v)); }
void FreeB(int v) { gCalls->push_back("freeB" + std::to_string(v)); }

// The two methods share a signature, so removal has to tell them apart by method as well as by
// object. With the name "a" and the value 1 they record "a1" and "aother1".
struct Listener {
  std::string name;
  std::vector<std::string>* calls;
  void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
  void OnOther(int v) { calls->push_back(name + "other" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  // Declared after calls and so destroyed before it: the handlers it holds go before the vector
  // they write to.
  Event<int> event;
};
}  // namespace

TEST_F(EventTest, RunsHandlersInSubscriptionOrder) {
  Listener a{"a", &calls};
  event.Add(&a, &Listener::OnValue);
  event += [this](int v) { calls.push_back("lambda" + std::to_string(v)); };
  event += FreeA;
  event.Invoke(1);
  // The call operator starts the same kind of run as Invoke, with the handlers in the same order.
  event(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "lambda1", "freeA1", "a2", "lambda2", "freeA2"}));
}

TEST_F(EventTest, RemovesBoundMembersByObjectAndMethod) {
  Listener a{"a", &calls}, b{"b", &calls};
  event.Add(&a, &Listener::OnValue);
  event.Add(&a, &Listener::OnOther);
  event.Add(&b, &Listener::OnValue);
  // Object and method must both match, so the other method of a and the same method of b stay
  // subscribed.
  EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
  EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));  // already gone
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"aother1", "b1"}));
  // A freshly bound delegate is equal to the one that was added.
  EXPECT_TRUE(Delegate<void(int)>::Bind(&b, &Listener::OnValue) == Delegate<void(int)>::Bind(&b, &Listener::OnValue));
  event -= Delegate<void(int)>::Bind(&b, &Listener::OnValue);
  EXPECT_EQ(event.size(), 1u);
}

TEST_F(EventTest, RemovesFreeFunctionsByAddressLastAddedFirst) {
  event += FreeA;
  event += FreeB;
  event += FreeA;
  // The list is A, B, A and the last match goes, which leaves A, B. Had the first one gone, the
  // run would record freeB1 before freeA1.
  EXPECT_TRUE(event.Remove(FreeA));
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"freeA1", "freeB1"}));
  // This takes the remaining FreeA, so the next removal finds nothing and FreeB is the one handler
  // left.
  EXPECT_TRUE(event.Remove(FreeA));
  EXPECT_FALSE(event.Remove(FreeA));
  EXPECT_EQ(event.size(), 1u);
}

TEST_F(EventTest, LambdasAreRemovedThroughTheReturnedDelegate) {
  auto body = [this](int v) { calls.push_back("l" + std::to_string(v)); };
  // Two lambdas cannot be compared, so a handler made from one is identified by the delegate that
  // Add returns. Keep it if the handler has to be removed later.
  auto first = event.Add(body);
  auto second = event.Add(body);  // the same lambda added again is a different handler
  EXPECT_FALSE(first == second);
  EXPECT_FALSE(event.Remove(Delegate<void(int)>(body)));  // a new wrapper is not the one added
  EXPECT_TRUE(event.Remove(first));
  EXPECT_FALSE(event.Remove(first));
  event.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"l7"}));
}

TEST_F(EventTest, HandlerRemovingItselfDuringARun) {
  // Declared ahead of the lambda, which captures it by reference. It gets its value when Add
  // returns, before any run can read it.
  Delegate<void(int)> self;
  event += [this](int v) { calls.push_back("before" + std::to_string(v)); };
  self = event.Add([this, &self](int v) {
    calls.push_back("self" + std::to_string(v));
    // Removing the running handler must not make the run skip the next one: "after1" is still
    // recorded, and from the second run on "self" is missing.
    event.Remove(self);
  });
  event += [this](int v) { calls.push_back("after" + std::to_string(v)); };
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"before1", "self1", "after1", "before2", "after2"}));
}

TEST_F(EventTest, HandlerRemovingALaterHandlerDuringARun) {
  Listener later{"later", &calls};
  event += [this, &later](int) {
    calls.push_back("remover");
    // The later handler was present when the run began but has not had its turn, so removing it
    // here keeps it from being called in this same run.
    event.Remove(&later, &Listener::OnValue);
  };
  event.Add(&later, &Listener::OnValue);
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
}

TEST_F(EventTest, HandlerAddedDuringARunStartsWithTheNextRun) {
  bool added = false;
  event += [this, &added](int v) {
    calls.push_back("adder" + std::to_string(v));
    // The flag limits this to one added handler; without it the second run would add another.
    if (!added) {
      added = true;
      // Appended during the run with 1 but first called in the run with 2, hence "new2" and no
      // "new1".
      event += [this](int w) { calls.push_back("new" + std::to_string(w)); };
    }
  };
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder1", "adder2", "new2"}));
}

TEST_F(EventTest, ClearDuringARunStopsTheRest) {
  event += [this](int) {
    calls.push_back("clearer");
    // Clearing also drops the handler that is running, so the second run records nothing.
    event.Clear();
  };
  event += FreeA;
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"clearer"}));
  EXPECT_TRUE(event.empty());
}

TEST_F(EventTest, AnExceptionEndsTheRun) {
  // The exception leaves Invoke and reaches the caller, and FreeA, next in the list, is not
  // called.
  event += [](int) { throw std::runtime_error("boom"); };
  event += FreeA;
  EXPECT_THROW(event.Invoke(1), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, EmptyDelegatesAreNotAdded) {
  event.Add(Delegate<void(int)>());
  // A null function pointer counts as empty, just like a default-constructed delegate.
  void (*none)(int) = nullptr;
  event += none;
  EXPECT_TRUE(event.empty());
  EXPECT_NO_THROW(event.Invoke(1));
}

// Handlers stay with the event they were added to: a copy has none and an assigned event keeps
// its own; a moved event takes them along.
TEST_F(EventTest, CopiesHaveNoHandlersAndMovesTakeThemAlong) {
  struct Case {
    const char* name;
    // The event is passed by non-const reference so that the move cases can take its handlers.
    std::function<Event<int>(Event<int>&)> make;  // from the event with FreeA
    std::vector<std::string> calls;  // the original run with 1, the result with 2
  };
  const Case cases[] = {
      {"copy", [](Event<int>& e) { return Event<int>(e); }, {"freeA1"}},
      {"assigned", [](Event<int>& e) {
         Event<int> target;
         // A handler of its own lets the result show whether assignment keeps or replaces it: here
         // the target still runs FreeB, giving "freeB2".
         target += FreeB;
         target = e;
         // Returning a local moves or elides it, so its handlers survive; returning a copy would
         // lose them.
         return target;
       }, {"freeA1", "freeB2"}},
      {"moved", [](Event<int>& e) { return Event<int>(std::move(e)); }, {"freeA2"}},
      {"move-assigned", [](Event<int>& e) {
         Event<int> target;
         // Unlike copy assignment, move assignment replaces this handler: the result runs FreeA
         // alone, and the original, now empty, adds nothing when run with 1.
         target += FreeB;
         target = std::move(e);
         return target;
       }, {"freeA2"}},
  };
  for (const Case& c : cases) {
    Event<int> original;
    original += FreeA;
    Event<int> result = c.make(original);
    calls.clear();
    original.Invoke(1);
    result.Invoke(2);
    EXPECT_EQ(calls, c.calls) << c.name;
  }
}

namespace {
class IValueListener {
 public:
  virtual ~IValueListener() = default;
  virtual int OnValue(int v) = 0;
};
// IValueListener is not an engine type, so a delegate bound through it must still find out that
// the engine object behind it is gone. The methods add v and 100 * v, so the sum in seen shows
// which of them ran.
class ListeningPart : public engine::Behaviour, public IValueListener {
 public:
  int OnValue(int v) override { return seen += v; }
  void OnOther(int v) { seen += 100 * v; }
  int seen = 0;
};
}  // namespace

// A member function bound to an engine object, directly or through an interface of it, is skipped
// once the object is destroyed (a result is then the default one); its identity stays.
TEST(Delegate, BoundToADestroyedEngineObjectIsSkipped) {
  engine::World::Reset();
  for (bool throughInterface : {false, true}) {
    auto* part = engine::GameObject::Create("Listener")->AddComponent<ListeningPart>();
    Event<int> event;
    event.Add(part, &ListeningPart::OnOther);
    Delegate<int(int)> bound = throughInterface
                                   ? Delegate<int(int)>::Bind(static_cast<IValueListener*>(part), &IValueListener::OnValue)
                                   : Delegate<int(int)>::Bind(part, &ListeningPart::OnValue);
    // OnOther(1) brings seen to 100, and bound(2) then adds 2 through OnValue and returns 102.
    event.Invoke(1);
    EXPECT_EQ(bound(2), 102) << throughInterface;
    // The component goes with its game object. From here on part serves just to identify the
    // handler.
    engine::Object::DestroyImmediate(part->gameObject());
    event.Invoke(1);
    EXPECT_EQ(bound(2), 0) << throughInterface;
    // The handler of the destroyed object was skipped but not dropped, so it can still be found
    // and removed.
    EXPECT_TRUE(event.Remove(part, &ListeningPart::OnOther)) << throughInterface;
  }
  engine::World::Reset();
}

// A run inside a run (a handler running its own event again) and a handler destroying the event:
// every run sees the handlers present at its start, minus those removed meanwhile.
TEST_F(EventTest, NestedRunsAndAnEventDestroyedByItsHandler) {
  int depth = 0;
  Delegate<void(int)> later;
  event += [&](int v) {
    calls.push_back("outer" + std::to_string(v));
    // The post-increment lets just the first call start a nested run; without it the handler would
    // recurse without end.
    if (depth++ == 0) {
      event.Invoke(v + 1);  // runs both; the second one removes itself there
      event += FreeB;       // from the next run on
    }
  };
  later = event.Add([&](int v) {
    calls.push_back("later" + std::to_string(v));
    event.Remove(later);
  });
  // The outer run records outer1, and the nested run records outer2 and later2. As "later" has
  // removed itself by then, the outer run no longer calls it, and FreeB, added meanwhile, waits
  // for the run with 5.
  event.Invoke(1);
  event.Invoke(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer2", "later2", "outer5", "freeB5"}));
  EXPECT_EQ(event.size(), 2u);

  calls.clear();
  auto owned = std::make_unique<Event<int>>();
  *owned += [&](int v) {
    calls.push_back("destroyer" + std::to_string(v));
    // This destroys the event in the middle of its own Invoke. The run has to end without touching
    // the event again, so FreeA is not called.
    owned.reset();
  };
  *owned += FreeA;
  owned->Invoke(3);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"destroyer3"}));
}

TEST(Event, AddRemoveAndRunFromSeveralThreads) {
  engine::SharedEvent<int> event;
  std::atomic<int> runs{0};
  // This handler stays for the whole test, so the 2000 runs count at least 2000 calls. The
  // handlers added by the other thread may or may not be caught by a run, which is why the check
  // sets a lower bound.
  auto keep = event.Add([&runs](int) { runs.fetch_add(1); });
  std::thread changer([&event, &runs] {
    for (int i = 0; i < 2000; ++i) {
      auto d = event.Add([&runs](int) { runs.fetch_add(1); });
      event.Remove(d);
    }
  });
  for (int i = 0; i < 2000; ++i) event.Invoke(i);
  // The thread uses event and runs by reference, so it must end before they are destroyed and
  // before the size is final.
  changer.join();
  EXPECT_GE(runs.load(), 2000);
  EXPECT_EQ(event.size(), 1u);
}
