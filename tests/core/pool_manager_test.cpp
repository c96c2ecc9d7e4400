/*
 * Tests how a pool manager lends copies of template objects, takes them back and grows its stock.
 * The fixture makes one manager and a Bullet template; the tests take and return copies, then
 * compare the manager's counters, the holder's children and the log. A take activates a copy and
 * runs its Init hooks. A return runs the callbacks registered for that taking, then deactivates
 * the copy and runs DeInit, and the copy ends up under its holder again. Missing stock is queued
 * as fill requests, which are worked off while frames are stepped.
 */
#include "core/pool_manager.h"

#include <memory>
#include <stdexcept>

#include "core/game_manager.h"
#include "core_fixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Records its hooks in two ways: the shared journal gives the order across objects, and the
// counters tell how often one component was called.
class Part : public engine::Behaviour, public IInitable {
 public:
  void OnEnable() override { Journal().push_back("OnEnable"); }
  void OnDisable() override { Journal().push_back("OnDisable"); }
  void Init() override {
    ++inits;
    Journal().push_back("Init");
  }
  void DeInit() override {
    ++deinits;
    Journal().push_back("DeInit");
  }
  int inits = 0;
  int deinits = 0;
};

class Plain : public engine::Behaviour {};

// Sets the debug flag for one scope. The destructor sets it to false whatever it was before, also
// when a failed ASSERT leaves the test early.
struct GameManagerFlag {
  explicit GameManagerFlag(bool on) { GameManager::ShowDebugs = on; }
  ~GameManagerFlag() { GameManager::ShowDebugs = false; }
};
}  // namespace

class PoolManagerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Journal().clear();
    pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    bullet = GameObject::CreateTemplate("Bullet");
    bullet->AddComponent<Part>();
  }
  GameObject* Take(GameObject* tmpl = nullptr) { return pool->GetFromPool(tmpl ? tmpl : bullet); }
  // Gives the object that holds the vacant copies, or null while no pool of that name exists.
  GameObject* Holder(const std::string& name = "Bullet") {
    const auto* cfg = pool->ConfigOf(name);
    return cfg ? cfg->Wrapper() : nullptr;
  }
  // Returns an empty text when f does not throw, so a missing exception shows up as a text
  // mismatch. Anything not derived from std::exception passes through.
  std::string ThrowText(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  PoolManager* pool = nullptr;
  GameObject* bullet = nullptr;
};

TEST_F(PoolManagerTest, FirstTakeMakesTheHolderWithTwoCopiesAndHandsOutTheLast) {
  GameObject* obj = pool->GetFromPool(bullet, Vector3(1, 2, 3), Quaternion::identity());
  GameObject* holder = Holder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "Bullet_Pool");
  EXPECT_EQ(holder->transform()->parent(), pool->transform());
  ASSERT_EQ(holder->transform()->childCount(), 1);
  GameObject* vacant = holder->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(vacant->activeSelf());
  EXPECT_GT(obj->GetInstanceID(), vacant->GetInstanceID());  // the later copy went out
  EXPECT_EQ(obj->name(), "Bullet(Clone)");
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(obj->transform()->parent(), nullptr);
  EXPECT_EQ(obj->transform()->position(), Vector3(1, 2, 3));
  // Two copies were made and one went out. No request is queued while a vacant copy remains.
  EXPECT_EQ(pool->TotalItemsCount, 2);
  EXPECT_EQ(pool->ItemInUseCount, 1);
  EXPECT_EQ(pool->ConfigOf("Bullet")->ItemsInUse(), 1);
  EXPECT_TRUE(pool->FillRequests().empty());
}

TEST_F(PoolManagerTest, TakingTheLastVacantCopyQueuesThreeGrownOnePerFillTick) {
  Take();
  Take();
  // The second take used up the pair made by the first, and that is what queues the request.
  ASSERT_EQ(pool->FillRequests().size(), 1u);
  EXPECT_EQ(pool->FillRequests().front().ToFillCount, 3);
  // The fill timer fires on the first step and then every 0.6 s (30 steps).
  std::vector<int> grewAt;
  int last = 0;
  // Stepping one frame at a time gives the frame of each growth. A step is 0.6 / 30 = 0.02 s, so
  // 100 frames cover 2 s and hold the ticks near frames 1, 31 and 61. An unwanted fourth growth
  // would show up here too, near frame 91.
  for (int frame = 1; frame <= 100; ++frame) {
    Frames(1);
    int now = pool->VacantCount("Bullet");
    if (now != last) {
      EXPECT_EQ(now, last + 1);
      grewAt.push_back(frame);
      last = now;
    }
  }
  ASSERT_EQ(grewAt.size(), 3u);
  EXPECT_EQ(grewAt[0], 1);
  EXPECT_NEAR(grewAt[1], 31, 1);
  EXPECT_NEAR(grewAt[2], 61, 2);
  EXPECT_TRUE(pool->FillRequests().empty());
  EXPECT_EQ(pool->TotalItemsCount, 5);
}

TEST_F(PoolManagerTest, ATakeFromAnEmptyPoolMakesOneCopyAtOnceAndQueuesThreeMore) {
  Take();
  Take();
  GameObject* third = Take();
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(pool->TotalItemsCount, 3);
  EXPECT_EQ(pool->VacantCount("Bullet"), 0);
  // The second take emptied the pool and queued one request. The third made its own copy, left the
  // pool empty again and queued another, so requests for one pool are not merged.
  ASSERT_EQ(pool->FillRequests().size(), 2u);
  EXPECT_EQ(pool->FillRequests().back().ToFillCount, 3);
}

TEST_F(PoolManagerTest, APoolAtItsMaximumWarnsAndThrowsNoSuchPool) {
  for (int i = 0; i < 100; ++i) Take();
  EXPECT_EQ(ThrowText([&] { Take(); }), "No such pool named Bullet");
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "PoolManager: pool, named Bullet exceed maximum object count 100"), 1);
  EXPECT_EQ(pool->ItemInUseCount, 100);
}

TEST_F(PoolManagerTest, FillRequestsOfAFullPoolAreDroppedSoLaterPoolsStillGrow) {
  // A take that leaves the pool empty queues a request, so this builds a long line of Bullet
  // requests ahead of those for Shell.
  for (int i = 0; i < 100; ++i) Take();
  GameObject* other = GameObject::CreateTemplate("Shell");
  pool->GetFromPool(other);
  pool->GetFromPool(other);
  ASSERT_EQ(pool->FillRequests().back().pool, "Shell");
  Frames(220, 0.3f);  // about 66 s of fill ticks: enough to pass every stale request of "Bullet"
  EXPECT_GE(pool->VacantCount("Shell"), 1);
  EXPECT_EQ(pool->ConfigOf("Bullet")->ItemsInUse(), 100);
}

TEST_F(PoolManagerTest, HooksRunEnableBeforeInitAndCallbacksBeforeDisableAndDeInit) {
  GameObject* obj = Take();
  pool->AddBeforeReturnEvent(obj, PoolEventProcessor::PoolEvent([](GameObject* o) {
    Journal().push_back(o->activeSelf() ? "callback(active)" : "callback(inactive)");
  }));
  // Drops what the first take wrote. From here the journal mixes two objects: OnEnable and Init
  // come from the second copy, the rest from the return of the first.
  Journal().clear();
  Take();
  pool->ReturnToPool(obj);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnEnable", "Init", "callback(active)", "OnDisable", "DeInit"}));
}

TEST_F(PoolManagerTest, ReturningTwiceChangesNothingTheSecondTime) {
  GameObject* obj = Take();
  Part* part = obj->GetComponent<Part>();
  ASSERT_TRUE(pool->ReturnToPool(obj));
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(obj->transform()->parent(), Holder()->transform());
  EXPECT_EQ(obj->transform()->position(), Vector3::zero());
  EXPECT_EQ(pool->VacantCount("Bullet"), 2);
  // The object is already vacant, so this answers true but runs no hooks and adds no second vacant
  // entry, which would hand one object to two takers.
  EXPECT_TRUE(pool->ReturnToPool(obj));
  EXPECT_EQ(part->deinits, 1);
  EXPECT_EQ(pool->VacantCount("Bullet"), 2);
  EXPECT_EQ(pool->ItemInUseCount, 0);
}

TEST_F(PoolManagerTest, ReturnAnswersForObjectsNotInUse) {
  EXPECT_FALSE(pool->ReturnToPool(static_cast<GameObject*>(nullptr)));
  EXPECT_FALSE(pool->ReturnToPool(GameObject::Create("Stranger")));
  GameObject* under = GameObject::Create("Under");
  under->transform()->SetParent(pool->transform());
  // The answer tells whether the object is with the pool, not whether this call returned it: an
  // object under the manager's transform, and the manager itself, give true though neither was
  // taken.
  EXPECT_TRUE(pool->ReturnToPool(under));
  EXPECT_TRUE(pool->ReturnToPool(pool->gameObject()));
}

TEST_F(PoolManagerTest, BeforeReturnCallbacksRunNewestFirstOnceAndIsolated) {
  GameObject* obj = Take();
  std::vector<std::string> ran;
  PoolEventProcessor::PoolEvent a([&ran](GameObject*) { ran.push_back("A"); });
  PoolEventProcessor::PoolEvent failing([](GameObject*) -> void { throw std::runtime_error("cleanup failed"); });
  PoolEventProcessor::PoolEvent b([&ran](GameObject*) { ran.push_back("B"); });
  EXPECT_TRUE(pool->AddBeforeReturnEvent(obj, a));
  EXPECT_TRUE(pool->AddBeforeReturnEvent(obj, failing));
  EXPECT_TRUE(pool->AddBeforeReturnEvent(obj, b));
  EXPECT_TRUE(pool->AddBeforeReturnEvent(obj, a));  // already registered: kept once
  EXPECT_TRUE(pool->ReturnToPool(obj));
  // The list is A, failing, B, and it runs from the back. Had the second registration of A moved
  // it to the end, the order would be A, B.
  EXPECT_EQ(ran, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "cleanup failed\n"), 1);
  EXPECT_FALSE(obj->activeSelf());

  ran.clear();
  GameObject* again = Take();
  // The copy returned last is handed out first, so the same object comes back and the test can see
  // that its old callbacks are gone.
  ASSERT_EQ(again, obj);
  pool->ReturnToPool(again);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(pool->AddBeforeReturnEvent(again, a));  // not in use
  EXPECT_FALSE(pool->AddBeforeReturnEvent(static_cast<GameObject*>(nullptr), a));
}

// Callbacks registered by a callback during the return: each registered callback runs once.
TEST_F(PoolManagerTest, CallbacksRegisteredDuringTheReturnRunOnceAfterTheOthers) {
  struct Case {
    const char* name;
    bool addsItself;  // A registers itself again instead of B
    std::vector<std::string> ran;
  };
  // Both cases start with A and then C registered, so C runs first and A second. What A adds comes
  // after that: B gives C, A, B, while A itself has already run and is not run again, which gives
  // C, A.
  for (const Case& c : {Case{"another", false, {"C", "A", "B"}}, Case{"itself", true, {"C", "A"}}}) {
    GameObject* obj = Take();
    std::vector<std::string> ran;
    PoolEventProcessor::PoolEvent b([&ran](GameObject*) { ran.push_back("B"); });
    PoolEventProcessor::PoolEvent a;
    a = PoolEventProcessor::PoolEvent([&](GameObject* o) {
      ran.push_back("A");
      EXPECT_TRUE(pool->AddBeforeReturnEvent(o, c.addsItself ? a : b));
    });
    pool->AddBeforeReturnEvent(obj, a);
    pool->AddBeforeReturnEvent(obj, PoolEventProcessor::PoolEvent([&ran](GameObject*) { ran.push_back("C"); }));
    EXPECT_TRUE(pool->ReturnToPool(obj)) << c.name;
    EXPECT_EQ(ran, c.ran) << c.name;
  }
}

// The callbacks belong to one taking: an object destroyed while in use takes them along once the
// pool sees it gone, so nothing of it reaches an object later taken at the same address.
TEST_F(PoolManagerTest, CallbacksOfAnObjectDestroyedInUseAreDroppedWithItsRecord) {
  GameObject* obj = Take();
  // The callback holds a copy of the token, so the use count tells whether the callback still
  // exists and the value tells whether it ran.
  auto token = std::make_shared<int>(0);
  pool->AddBeforeReturnEvent(obj, PoolEventProcessor::PoolEvent([token](GameObject*) { ++*token; }));
  engine::Object::DestroyImmediate(obj);
  // This call lets the pool see that the object is gone: it refuses the new callback and drops the
  // old record.
  EXPECT_FALSE(pool->AddBeforeReturnEvent(obj, PoolEventProcessor::PoolEvent([](GameObject*) {})));
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(*token, 0);
  EXPECT_EQ(pool->ItemInUseCount, 0);
}

TEST_F(PoolManagerTest, ACallbackReturningItsOwnObjectDoesNotReturnItTwice) {
  GameObject* obj = Take();
  int runs = 0;
  pool->AddBeforeReturnEvent(obj, PoolEventProcessor::PoolEvent([&](GameObject* o) {
    ++runs;
    // The inner return answers true and leaves the work to the outer one, so neither the callback
    // nor DeInit runs again and the object becomes vacant once.
    EXPECT_TRUE(pool->ReturnToPool(o));
  }));
  EXPECT_TRUE(pool->ReturnToPool(obj));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(obj->GetComponent<Part>()->deinits, 1);
  EXPECT_EQ(pool->VacantCount("Bullet"), 2);
}

TEST_F(PoolManagerTest, DelayedReturnHappensAfterTheDelayInGameTime) {
  GameObject* obj = Take();
  EXPECT_TRUE(pool->ReturnToPoolWithDelay(obj, 1.0f));
  // At 0.02 s a step, 45 frames are 0.9 s, just short of the delay, and 10 more make 1.1 s, just
  // past it.
  Frames(45);
  EXPECT_TRUE(pool->IsInUse(obj));
  Frames(10);
  EXPECT_FALSE(pool->IsInUse(obj));
  EXPECT_FALSE(pool->ReturnToPoolWithDelay(obj, 1.0f));  // not in use any more
}

TEST_F(PoolManagerTest, DelayedReturnLeavesAnObjectTakenAgainByANewOwner) {
  GameObject* obj = Take();
  // The pending return belongs to this taking. It must lapse once the object is returned by hand,
  // or it would take the object away from its next owner.
  pool->ReturnToPoolWithDelay(obj, 1.0f);
  pool->ReturnToPool(obj);
  GameObject* again = Take();
  ASSERT_EQ(again, obj);  // vacant lists are stacks
  Frames(60);
  EXPECT_TRUE(pool->IsInUse(again));
  EXPECT_TRUE(again->activeSelf());
}

TEST_F(PoolManagerTest, ATypeRecordedTwiceCallsInitTwiceOnEachComponent) {
  GameObject* twin = GameObject::CreateTemplate("Twin");
  twin->AddComponent<Part>();
  twin->AddComponent<Plain>();
  twin->AddComponent<Part>();
  GameObject* obj = Take(twin);
  // Part is recorded once for each of its two components, and Plain not at all. Each entry reaches
  // every component of its type, so there are 2 x 2 = 4 Init calls, two on each Part.
  EXPECT_EQ(pool->ConfigOf("Twin")->InitableComponents.size(), 2u);
  for (Part* p : obj->GetComponents<Part>()) EXPECT_EQ(p->inits, 2);
  pool->ReturnToPool(obj);
  for (Part* p : obj->GetComponents<Part>()) EXPECT_EQ(p->deinits, 2);
}

TEST_F(PoolManagerTest, ASecondTemplateOfTheSameNameGetsTheFirstOnesCopiesAndIsLogged) {
  Take();
  GameObject* impostor = GameObject::CreateTemplate("Bullet");
  impostor->AddComponent<Plain>();
  GameObject* obj = Take(impostor);
  EXPECT_NE(obj->GetComponent<Part>(), nullptr);
  // Pools are found by the template's name, and the recorded template is the one that made the
  // copy, not the one passed to the take.
  EXPECT_EQ(pool->PrefabOf(obj), bullet);
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "was made from another template of the same name"), 1);
  // Taking from the first again, after the impostor, still finds the first's pool.
  EXPECT_EQ(pool->PrefabOf(Take()), bullet);
}

// A renamed template is a template of another pool from then on; a destroyed one has no pool.
TEST_F(PoolManagerTest, TakingFollowsTheTemplatesNameAndLife) {
  GameObject* first = Take();
  // From here the same template leads to a pool named Shell with two copies of its own, while the
  // copy already taken still belongs to the Bullet pool.
  bullet->set_name("Shell");
  GameObject* second = Take();
  EXPECT_EQ(first->name(), "Bullet(Clone)");
  EXPECT_EQ(second->name(), "Shell(Clone)");
  EXPECT_NE(Holder("Shell"), nullptr);
  EXPECT_EQ(second->transform()->position(), Vector3::zero());
  pool->ReturnToPool(first);
  pool->ReturnToPool(second);
  EXPECT_EQ(pool->VacantCount("Bullet"), 2);
  EXPECT_EQ(pool->VacantCount("Shell"), 2);
  engine::Object::DestroyImmediate(bullet);
  GameObject* other = GameObject::CreateTemplate("Shell");
  other->AddComponent<Plain>();
  // The pool of the name hands out its copies; with its first template gone nothing is reported.
  EXPECT_NE(Take(other)->GetComponent<Part>(), nullptr);
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "was made from another template of the same name"), 0);
}

TEST_F(PoolManagerTest, ErrorTexts) {
  EXPECT_EQ(ThrowText([&] { pool->GetFromPoolNotInitable("Nothing", Vector3(), Quaternion::identity()); }),
            "No such pool named Nothing");
  GameObject* live = engine::Instantiate(bullet);
  EXPECT_EQ(ThrowText([&] { pool->GetFromPool(live); }), "Prefab based objects are only allowed");
  // The object in the scene was refused without a pool being made under its name.
  EXPECT_EQ(pool->ConfigOf("Bullet(Clone)"), nullptr);
  EXPECT_EQ(&PoolManager::Instance(), pool);
  engine::Object::DestroyImmediate(pool->gameObject());
  EXPECT_EQ(ThrowText([] { PoolManager::Instance(); }), "PoolManager is not initialized");
}

TEST_F(PoolManagerTest, ASecondManagerDoesNotReplaceTheFirst) {
  auto* second = GameObject::Create("Second")->AddComponent<PoolManager>();
  EXPECT_EQ(&PoolManager::Instance(), pool);
  EXPECT_TRUE(second->gameObject()->alive());
}

TEST_F(PoolManagerTest, ItemsInUseInTakingOrderAndTheirTemplates) {
  GameObject* plainTemplate = GameObject::CreateTemplate("Crate");
  plainTemplate->AddComponent<Plain>();
  GameObject* a = Take();
  Take(plainTemplate);
  GameObject* c = Take();
  std::vector<Part*> parts(5, nullptr);
  // The result is the number of slots filled. The Crate copy is in use too but has no Part, so the
  // two bullets fill neighbouring slots in taking order.
  EXPECT_EQ(pool->GetItemInUse(parts), 2);
  EXPECT_EQ(parts[0], a->GetComponent<Part>());
  EXPECT_EQ(parts[1], c->GetComponent<Part>());
  std::vector<Part*> one(1, nullptr);
  // The vector's size is the limit: two Parts are in use and only one fits.
  EXPECT_EQ(pool->GetItemInUse(one), 1);
  EXPECT_EQ(pool->PrefabOf(a), bullet);
  EXPECT_EQ(pool->PrefabOf(bullet), nullptr);
  Part* typed = pool->GetFromPool<Part>(bullet);
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(pool->IsInUse(typed->gameObject()));
  EXPECT_TRUE(pool->ReturnToPool(typed));
}

TEST_F(PoolManagerTest, DebugReportListsObjectsInUseWhenDebugOutputIsOn) {
  pool->IsDebug = true;
  // The flag object needs a name: a temporary would end, and clear the flag, before the take.
  GameManagerFlag on(true);
  GameObject* obj = Take();
  Frames(1);
  ASSERT_EQ(pool->DebugArray.size(), 1u);
  EXPECT_EQ(pool->DebugArray[0].get(), obj);
  EXPECT_EQ(LogCount(engine::LogLevel::Info, "Bullet(Clone)"), 1);
}

// Many objects of several pools in use at once, some destroyed from outside: each is found until
// it is returned (in an order unrelated to the taking order), and then no more.
TEST_F(PoolManagerTest, ManyObjectsInUseAreEachFoundUntilReturned) {
  GameObject* templates[] = {bullet, GameObject::CreateTemplate("Shell"), GameObject::CreateTemplate("Spark")};
  std::vector<GameObject*> taken;
  std::vector<GameObject*> from;
  for (int i = 0; i < 60; ++i)
    for (GameObject* t : templates) {
      taken.push_back(Take(t));
      from.push_back(t);
    }
  const size_t n = taken.size();
  std::vector<bool> gone(n, false);
  // Destroys objects 0, 29, 58, 87, 116, 145 and 174 without a return. 29 leaves 2 when divided by
  // 3, so the indices hit all three templates.
  for (size_t i = 0; i < n; i += 29) {
    engine::Object::DestroyImmediate(taken[i]);
    EXPECT_FALSE(pool->IsInUse(taken[i])) << i;
    gone[i] = true;
  }
  for (size_t step = 0; step < n; ++step) {
    const size_t k = step * 7 % n;  // 7 and 180 share no factor: every object once
    if (!gone[k]) {
      EXPECT_TRUE(pool->IsInUse(taken[k])) << k;
      EXPECT_TRUE(pool->ReturnToPool(taken[k])) << k;
      EXPECT_FALSE(pool->IsInUse(taken[k])) << k;
      gone[k] = true;
    }
    // After each step a sample of the objects still out is looked up, to show that removing one
    // record did not spoil another.
    for (size_t j = 0; j < n; j += 11) {
      if (gone[j]) continue;
      EXPECT_EQ(pool->PrefabOf(taken[j]), from[j]) << j;
    }
  }
  std::vector<Part*> parts(4, nullptr);
  EXPECT_EQ(pool->GetItemInUse(parts), 0);
  EXPECT_NE(pool->PrefabOf(Take()), nullptr);
}

namespace {
// Its DeInit runs whatever the test puts in onDeInit, so test code can act in the middle of a
// return.
class Busy : public engine::Behaviour, public IInitable {
 public:
  void Init() override {}
  void DeInit() override {
    if (onDeInit) onDeInit();
  }
  std::function<void()> onDeInit;
};
}  // namespace

// DeInit hooks that take and return other objects, and callbacks registered anew on each taking:
// the object being returned still ends up vacant and the others stay as the hooks left them.
TEST_F(PoolManagerTest, HooksThatTakeAndReturnOthersDuringAReturnLeaveEveryRecordRight) {
  GameObject* busyTemplate = GameObject::CreateTemplate("Busy");
  busyTemplate->AddComponent<Busy>();
  for (int round = 0; round < 3; ++round) {
    GameObject* keeper = Take();
    GameObject* obj = pool->GetFromPool(busyTemplate);
    int called = 0;
    EXPECT_TRUE(pool->AddBeforeReturnEvent(obj, PoolEventProcessor::PoolEvent([&](GameObject*) { ++called; })));
    std::vector<GameObject*> takenByHook;
    obj->GetComponent<Busy>()->onDeInit = [&] {
      for (int i = 0; i < 40; ++i) takenByHook.push_back(Take());  // enough to regrow the records
      pool->ReturnToPool(keeper);
    };
    EXPECT_TRUE(pool->ReturnToPool(obj)) << round;
    EXPECT_EQ(called, 1) << round;
    EXPECT_FALSE(pool->IsInUse(obj)) << round;
    EXPECT_FALSE(pool->IsInUse(keeper)) << round;
    EXPECT_TRUE(obj->transform()->IsChildOf(Holder("Busy")->transform())) << round;
    EXPECT_FALSE(obj->activeSelf()) << round;
    for (GameObject* o : takenByHook) {
      EXPECT_EQ(pool->PrefabOf(o), bullet) << round;
      EXPECT_TRUE(pool->ReturnToPool(o)) << round;
    }
    // Without this the return at the end of the round would run the hook again and take 40 more
    // bullets that nobody returns.
    obj->GetComponent<Busy>()->onDeInit = nullptr;
    EXPECT_EQ(pool->GetFromPool(busyTemplate), obj) << round;  // the returned copy is handed out again
    EXPECT_TRUE(pool->ReturnToPool(obj)) << round;
    EXPECT_EQ(called, 1) << round;  // one-shot
  }
}

// Mixed takes and returns of several pools, returned in a scrambled order while callbacks and
// DeInit hooks take further objects: the objects in use are listed in taking order throughout.
TEST_F(PoolManagerTest, TakingOrderHoldsThroughScrambledReturnsAndTakesInsideReturns) {
  GameObject* busyTemplate = GameObject::CreateTemplate("Busy");
  busyTemplate->AddComponent<Busy>();
  // All three templates carry a Part, because GetItemInUse fills a list of Parts and passes over
  // an object without one.
  busyTemplate->AddComponent<Part>();
  GameObject* templates[] = {bullet, busyTemplate, GameObject::CreateTemplate("Shell")};
  templates[2]->AddComponent<Part>();
  std::vector<GameObject*> order;  // what the pool should list
  auto take = [&](GameObject* t) {
    GameObject* o = Take(t);
    order.push_back(o);
    return o;
  };
  auto drop = [&](GameObject* o) {
    auto it = std::find(order.begin(), order.end(), o);
    if (it != order.end()) order.erase(it);
  };
  auto expectOrder = [&](int step) {
    // The spare slot lets an object that should not be listed raise the count instead of being cut
    // off.
    std::vector<Part*> parts(order.size() + 1, nullptr);
    ASSERT_EQ(pool->GetItemInUse(parts), static_cast<int>(order.size())) << step;
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(parts[i], order[i]->GetComponent<Part>()) << step << " " << i;
  };
  for (int step = 0; step < 300; ++step) {
    // 37 leaves 4 when divided by 11, so pick runs 0, 4, 8, 1, 5 and so on through all eleven
    // values, and 5 of every 11 steps take. With fewer than four objects in use a step takes
    // anyway, which also keeps the divisor below from being zero.
    const int pick = step * 37 % 11;
    if (order.size() < 4 || pick < 5) {
      GameObject* o = take(templates[step % 3]);
      // step % 3 also chose the template, so a remainder of 1 means that the object has a Busy
      // component.
      if (step % 3 == 1) {
        o->GetComponent<Busy>()->onDeInit = [&] { take(templates[0]); };  // its DeInit takes another
      } else if (step % 4 == 0) {
        // Its callback takes another object and returns the oldest one still in use.
        pool->AddBeforeReturnEvent(o, PoolEventProcessor::PoolEvent([&](GameObject* self) {
          take(templates[2]);
          // The loop must end right after the drop: the return may append to order through a
          // DeInit hook, and the drop erases from it, so the loop's iterators are no longer valid.
          // other is a copy of the pointer and stays usable.
          for (GameObject* other : order)
            if (other != self) {
              EXPECT_TRUE(pool->ReturnToPool(other));
              drop(other);
              break;
            }
        }));
      }
    } else {
      GameObject* o = order[static_cast<size_t>(step) * 13 % order.size()];
      EXPECT_TRUE(pool->ReturnToPool(o)) << step;
      drop(o);
      EXPECT_FALSE(pool->IsInUse(o)) << step;
    }
    expectOrder(step);
  }
  int inUse = 0;
  for (GameObject* t : templates) inUse += pool->ConfigOf(t->name())->ItemsInUse();
  EXPECT_EQ(inUse, static_cast<int>(order.size()));
  EXPECT_EQ(pool->ItemInUseCount, static_cast<int>(order.size()));
}
