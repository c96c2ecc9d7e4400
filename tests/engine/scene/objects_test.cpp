/*
 * Checks the life of objects and components: when hooks run, how lookups and handles follow adds
 * and removes, what a copied tree refers to, and how re-parenting treats poses and activity.
 * Behaviours write their hooks to a journal, and the tests compare it with an exact expected
 * order. A plain Recorder on an active object gets its journal after AddComponent returns and so
 * misses the hooks run inside that call, while Journaled attaches a static journal in its
 * constructor. Several tests run a table of cases through one body, with the case name in the
 * trace.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <stdexcept>
#include <utility>

#include "engine/base/log.h"
#include "scene_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {
// The journal is attached in the constructor because Awake and OnEnable can run inside
// AddComponent or Instantiate, before the caller has a pointer on which to set journalRef.
class Journaled : public Recorder {
 public:
  Journaled() { journalRef = &SharedJournal(); }
  static std::vector<std::string>& SharedJournal() {
    // A function-local static outlives each test and each world, so entries stay in it until
    // someone clears them.
    static std::vector<std::string> j;
    return j;
  }
};

struct Target : Behaviour {
  int value = 0;
};
// Holds the two kinds of reference a copy must tell apart: one to an object inside the copied
// tree, which has to become the copy's own, and one to an object outside, which has to stay.
struct Pointer : Behaviour {
  Handle<Target> target;
  Handle<GameObject> other;
};
// Not derived from Component, so a lookup by this type has to find a component whose full type
// also has it as a base, as Armor does.
struct IDamage {
  virtual ~IDamage() = default;
  virtual int Damage() const = 0;
};
struct Armor : Behaviour, IDamage {
  int Damage() const override { return 7; }
};
struct Thrower : Behaviour {
  void Update() override { throw std::runtime_error("boom"); }
};
struct Counter : Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

class ObjectsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Comes after the base set-up, so that whatever an earlier test or the set-up itself wrote to
    // the static journal is gone when the test body starts.
    J().clear();
  }
  std::vector<std::string>& J() { return Journaled::SharedJournal(); }
};

TEST_F(ObjectsTest, AddComponentOnActiveObjectWakesAndEnablesInsideTheCall) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Journaled>();
  EXPECT_EQ(J(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  Frames(1);
  EXPECT_EQ(J(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                                           "A.LateUpdate"}));
}

TEST_F(ObjectsTest, ActivationRunsHooksParentFirstAndDestroyChildrenFirst) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  // Switched off before the components are added, so neither wakes inside AddComponent and the
  // later SetActive has to wake both.
  parent->SetActive(false);
  parent->AddComponent<Journaled>();
  child->AddComponent<Journaled>();
  EXPECT_TRUE(J().empty());  // inactive: no wake yet
  parent->SetActive(true);
  EXPECT_EQ(J(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  J().clear();
  parent->SetActive(false);
  EXPECT_EQ(J(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
  // The child is off through its parent while its own flag is untouched, which is what lets it
  // come back with the parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  J().clear();
  Object::DestroyImmediate(parent);
  // Activating and deactivating go parent first, destroying goes children first. The child runs
  // both OnDisable and OnDestroy before the parent's OnDisable.
  EXPECT_EQ(J(), (std::vector<std::string>{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
}

TEST_F(ObjectsTest, DeferredDestroyKeepsObjectUntilEndOfFrameAndHandlesReadEmpty) {
  GameObject* go = GameObject::Create("A");
  Target* t = go->AddComponent<Target>();
  Handle<Target> ht = t;
  Handle<GameObject> hg = go;
  Object::Destroy(go);
  EXPECT_TRUE(ht);  // still there this frame
  // The destruction is carried out by the end of this frame. From then on the handles compare
  // equal to nullptr, while the raw pointers go and t must not be used any more.
  Frames(1);
  EXPECT_FALSE(ht);
  EXPECT_FALSE(hg);
  EXPECT_TRUE(ht == nullptr);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(ObjectsTest, DestroyAfterDelayUsesScaledTime) {
  GameObject* go = GameObject::Create("A");
  Handle<GameObject> h = go;
  Object::Destroy(go, 0.1f);
  // Four frames reach 0.08 s, short of the 0.1 s delay; the two below reach 0.12 s and pass it.
  Frames(4, 0.02f);
  EXPECT_TRUE(h);
  Frames(2, 0.02f);
  EXPECT_FALSE(h);
}

TEST_F(ObjectsTest, LookupsByBaseAndInterfaceInHierarchyOrder) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* a1 = GameObject::Create("A1");
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(root->transform());
  a1->transform()->SetParent(a->transform());
  Armor* armA1 = a1->AddComponent<Armor>();
  Armor* armB = b->AddComponent<Armor>();
  EXPECT_EQ(root->GetComponentInChildren<IDamage>(), armA1);  // depth first: A, A1 before B
  auto all = root->GetComponentsInChildren<Armor>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], armA1);
  EXPECT_EQ(all[1], armB);
  a->SetActive(false);
  // By default the search skips a branch that is off, so the same call now gives B's armor.
  // Passing true takes in inactive objects and gives A1's again.
  EXPECT_EQ(root->GetComponentInChildren<IDamage>(), armB);
  EXPECT_EQ(root->GetComponentInChildren<IDamage>(true), armA1);
  // The upward search begins at the object itself, so it finds A1's own transform and not that of
  // A.
  EXPECT_EQ(a1->GetComponentInParent<Transform>(true), a1->transform());
  EXPECT_EQ(b->GetComponent<IDamage>()->Damage(), 7);
  EXPECT_EQ(FindObjectOfType<Armor>(), armB);
  EXPECT_EQ(FindObjectsOfType<Armor>(true).size(), 2u);
  EXPECT_EQ(GameObject::Find("Root/A/A1"), nullptr);  // inactive
  a->SetActive(true);
  EXPECT_EQ(GameObject::Find("Root/A/A1"), a1);
  EXPECT_EQ(GameObject::Find("A1"), a1);
  // The path is relative to the transform asked, so the root's own name is left out, unlike in the
  // GameObject::Find calls above.
  EXPECT_EQ(root->transform()->Find("A/A1"), a1->transform());
}

TEST_F(ObjectsTest, InstantiateCopiesTreeRemapsInTreeReferencesAndNamesClone) {
  GameObject* outside = GameObject::Create("Outside");
  Target* outsideTarget = outside->AddComponent<Target>();
  GameObject* tmpl = GameObject::CreateTemplate("Car");
  GameObject* wheel = GameObject::CreateTemplate("Wheel");
  wheel->transform()->SetParent(tmpl->transform());
  wheel->transform()->set_localPosition({1, 0, 2});
  Target* wheelTarget = wheel->AddComponent<Target>();
  wheelTarget->value = 5;
  Pointer* p = tmpl->AddComponent<Pointer>();
  p->target = wheelTarget;
  p->other = outside;
  Pointer* p2 = tmpl->AddComponent<Pointer>();
  p2->target = outsideTarget;

  GameObject* copy = Instantiate(tmpl, Vector3(10, 0, 0), Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Car(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(copy->isTemplate());
  ASSERT_EQ(copy->transform()->childCount(), 1);
  Transform* wheelCopy = copy->transform()->GetChild(0);
  // The "(Clone)" suffix goes on the root of the copy alone; the child keeps its name.
  EXPECT_EQ(wheelCopy->gameObject()->name(), "Wheel");
  // The copy's root stands at (10, 0, 0) without rotation and the wheel keeps its local (1, 0, 2),
  // which gives (11, 0, 2).
  EXPECT_EQ(wheelCopy->position(), Vector3(11, 0, 2));
  // Listed in the order they were added, so ptrs[0] is the copy of p and ptrs[1] the copy of p2.
  auto ptrs = copy->GetComponents<Pointer>();
  ASSERT_EQ(ptrs.size(), 2u);
  EXPECT_EQ(ptrs[0]->target.get(), wheelCopy->GetComponent<Target>());  // remapped
  EXPECT_EQ(ptrs[0]->target->value, 5);
  EXPECT_EQ(ptrs[0]->other.get(), outside);                              // outside the tree: kept
  EXPECT_EQ(ptrs[1]->target.get(), outsideTarget);
  EXPECT_EQ(p->target.get(), wheelTarget);                               // original untouched
}

TEST_F(ObjectsTest, InstantiatedActiveCopyWakesInsideTheCallAndTemplateHooksNeverRun) {
  GameObject* tmpl = GameObject::CreateTemplate("T");
  tmpl->AddComponent<Journaled>();
  Frames(2);
  EXPECT_TRUE(J().empty());
  GameObject* copy = Instantiate(tmpl);
  // The entries carry the clone's name, so the copy is already renamed when its first hooks run.
  EXPECT_EQ(J(), (std::vector<std::string>{"T(Clone).Awake", "T(Clone).OnEnable"}));
  (void)copy;
}

TEST_F(ObjectsTest, ExceptionInOneHookIsLoggedAndOthersRun) {
  test_support::LogCapture log;
  Log::SetConsoleOutput(false);
  GameObject::Create("Bad")->AddComponent<Thrower>();
  Counter* c = GameObject::Create("Good")->AddComponent<Counter>();
  Frames(3);
  Log::SetConsoleOutput(true);
  const std::vector<std::string> logged = log.Texts(LogLevel::Exception);
  // An exception does not switch the behaviour off: three frames give three log entries, and the
  // other object is updated in each of those frames.
  EXPECT_EQ(c->updates, 3);
  EXPECT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0], "boom");
}

TEST_F(ObjectsTest, ExecutionOrderSortsUpdateHooks) {
  struct Early : Recorder {};
  struct Late : Recorder {};
  ExecutionOrder::Set<Early>(-100);
  ExecutionOrder::Set<Late>(100);
  auto& j = journal();
  auto* l = GameObject::Create("L")->AddComponent<Late>();
  auto* e = GameObject::Create("E")->AddComponent<Early>();
  l->journalRef = &j;
  e->journalRef = &j;
  Frames(1, 0.001f);  // no fixed step
  // Start follows the order of creation, L before E, while Update and LateUpdate follow the
  // execution order, -100 before 100. Awake and OnEnable are absent because they ran before
  // journalRef was set.
  EXPECT_EQ(j, (std::vector<std::string>{"L.Start", "E.Start", "E.Update", "L.Update", "E.LateUpdate",
                                         "L.LateUpdate"}));
}

TEST_F(ObjectsTest, DisabledBehaviourGetsNoUpdatesAndStartWaitsForEnable) {
  auto& j = journal();
  GameObject* go = GameObject::Create("A");
  // Adding to an inactive object puts Awake off, which leaves time to attach the journal to a
  // plain Recorder and still see its Awake.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->journalRef = &j;
  r->set_enabled(false);
  go->SetActive(true);
  Frames(1, 0.001f);
  EXPECT_EQ(j, (std::vector<std::string>{"A.Awake"}));  // woken on activation, not enabled
  j.clear();
  r->set_enabled(true);
  Frames(1, 0.001f);
  EXPECT_EQ(j, (std::vector<std::string>{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(ObjectsTest, RemoveComponentAtRunTimeRunsDisableAndDestroy) {
  auto& j = journal();
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->journalRef = &j;
  Object::DestroyImmediate(r);
  EXPECT_EQ(j, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  // The one left is the transform, which counts as a component too.
  EXPECT_EQ(go->componentCount(), 1);
}

namespace {
// Notes its activity hooks under its label.
struct Labelled : Behaviour {
  std::string label;
  // Null until the test sets it after AddComponent returns, so the OnEnable inside that call
  // writes nothing. This is why both hooks check it.
  std::vector<std::string>* j = nullptr;
  void OnEnable() override {
    if (j) j->push_back(label + "+");
  }
  void OnDisable() override {
    if (j) j->push_back(label + "-");
  }
};
struct Plain : Component {};
// Makes both expected lists from one pattern: "b0% b2% " becomes "b0- b2- " with '-' and "b0+ b2+
// " with '+'.
std::string Hooks(std::string labels, char hook) {
  std::replace(labels.begin(), labels.end(), '%', hook);
  return labels;
}
}  // namespace

// Objects with one to six behaviours (plain components between them), some taken away at once or
// at the end of the frame, some added later, or copied: turning the object off and on runs the
// hooks of the behaviours it has then, each once, in component order.
TEST_F(ObjectsTest, ActivationRunsTheHooksOfTheBehavioursTheObjectHasNow) {
  struct Case {
    const char* name;
    int behaviours;
    std::vector<int> removed;  // by the order they were added
    bool deferred;             // removed at the end of the frame, else at once
    int added;                 // added after the removal
    bool copy;                 // the hooks of a copy are checked instead
  } cases[] = {
      {"one", 1, {}, false, 0, false},
      {"two", 2, {}, false, 0, false},
      {"four, the middle ones removed", 4, {1, 2}, false, 0, false},
      {"four, one more added", 4, {}, false, 1, false},
      {"five, one removed", 5, {3}, false, 0, false},
      {"six, the first removed at the end of the frame", 6, {0}, true, 0, false},
      {"six, all but one removed, two added", 6, {0, 1, 2, 4, 5}, false, 2, false},
      {"three, the last removed at the end of the frame, one added", 3, {2}, true, 1, false},
      {"three copied", 3, {}, false, 0, true},
      {"five, one removed, copied", 5, {1}, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    std::vector<std::string>& j = journal();
    GameObject* go = GameObject::Create("A");
    // Keeps its entries after a removal, so labels made from its size do not repeat: after six
    // adds and five removals the next two are b6 and b7. The pointers of removed behaviours stay
    // in it and must not be followed once those are freed.
    std::vector<Labelled*> all;
    auto add = [&] {
      // Puts a Plain ahead of b1, b3 and b5, so that components without hooks sit between the
      // others and a place in the component list differs from the number in the label.
      if (all.size() % 2) go->AddComponent<Plain>();
      Labelled* b = go->AddComponent<Labelled>();
      b->label = "b" + std::to_string(all.size());
      b->j = &j;
      all.push_back(b);
    };
    for (int i = 0; i < c.behaviours; ++i) add();
    for (int r : c.removed) {
      if (c.deferred)
        Object::Destroy(all[r]);
      else
        Object::DestroyImmediate(all[r]);
    }
    Frames(1);  // the removed ones are freed
    for (int i = 0; i < c.added; ++i) add();
    // "b0- b2- " for the hooks that turning off runs, "b0+ b2+ " for turning on.
    std::string want;
    // With 0, 1, 2, 4 and 5 of six removed and two added, this gives "b3% b6% b7% ". The index is
    // looked up in the removed list before the label is read, since a removed behaviour no longer
    // exists.
    for (size_t i = 0; i < all.size(); ++i)
      if (std::find(c.removed.begin(), c.removed.end(), static_cast<int>(i)) == c.removed.end())
        want += all[i]->label + "% ";
    GameObject* target = c.copy ? Instantiate(go) : go;
    // Drops what came before the switch: the OnDisable entries of the removals and, for a copy,
    // those from its waking inside Instantiate, as it takes over label and j from the original.
    j.clear();
    target->SetActive(false);
    std::string off;
    for (const std::string& h : j) off += h + " ";
    j.clear();
    target->SetActive(true);
    std::string on;
    for (const std::string& h : j) on += h + " ";
    EXPECT_EQ(off, Hooks(want, '-'));
    EXPECT_EQ(on, Hooks(want, '+'));
  }
}

TEST_F(ObjectsTest, SceneLessKeptObjectsSurviveSceneClose) {
  GameObject* kept = GameObject::Create("Kept");
  Object::DontDestroyOnLoad(kept);
  GameObject* gone = GameObject::Create("Gone");
  Handle<GameObject> hk = kept, hg = gone;
  Scene* next = world().CreateScene("Next");
  Scene* old = world().activeScene();
  // Another scene becomes the active one before the old one is closed. The kept object has left
  // the old scene by then, so closing it destroys the other object alone.
  world().SetActiveScene(next);
  world().CloseScene(old);
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hg);
  EXPECT_EQ(kept->scene(), world().dontDestroyScene());
  EXPECT_EQ(GameObject::Find("Kept"), kept);
}

TEST_F(ObjectsTest, ComponentLookupsFollowAddsAndRemoves) {
  GameObject* go = GameObject::Create("A");
  // Asked once while there is nothing to find: an earlier miss must not hide the component added
  // next, just as an earlier hit must not outlast the removal further down.
  EXPECT_EQ(go->GetComponent<Target>(), nullptr);
  Target* t = go->AddComponent<Target>();
  EXPECT_EQ(go->GetComponent<Target>(), t);
  EXPECT_EQ(go->GetComponent<Behaviour>(), t);
  Counter* c = go->AddComponent<Counter>();
  EXPECT_EQ(go->GetComponent<Behaviour>(), t);  // first in component order
  Object::DestroyImmediate(t);
  EXPECT_EQ(go->GetComponent<Target>(), nullptr);
  EXPECT_EQ(go->GetComponent<Behaviour>(), c);
}

namespace {
// On waking, destroys at once the next component and the second child of its object.
struct Wrecker : Behaviour {
  void Awake() override {
    auto& comps = gameObject()->components();
    // The bound leaves out the last place, where no next component exists to destroy.
    for (size_t i = 0; i + 1 < comps.size(); ++i)
      if (comps[i].get() == this) {
        Object::DestroyImmediate(comps[i + 1].get());
        // The destruction may have changed the list being walked, so the loop must not go on.
        break;
      }
    if (transform()->childCount() > 1) Object::DestroyImmediate(transform()->GetChild(1)->gameObject());
  }
};
}  // namespace

TEST_F(ObjectsTest, ImmediateDestroyInsideActivationSkipsTheDestroyedParts) {
  GameObject* root = GameObject::Create("Root");
  root->SetActive(false);
  // The order of these adds matters: the victim has to come right after the Wrecker in component
  // order, and B has to be the second child. The root is off meanwhile, so nothing wakes before
  // the whole tree is in place.
  root->AddComponent<Wrecker>();
  Journaled* victim = root->AddComponent<Journaled>();
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(root->transform());
  a->AddComponent<Journaled>();
  b->AddComponent<Journaled>();
  Handle<Journaled> hv = victim;
  Handle<GameObject> hb = b;
  root->SetActive(true);
  EXPECT_FALSE(hv);
  EXPECT_FALSE(hb);
  // The destroyed ones never woke; the rest did.
  EXPECT_EQ(J(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  Frames(1);
  // What remains is the transform and the Wrecker, with A as the single child.
  EXPECT_EQ(root->componentCount(), 2);
  EXPECT_EQ(root->transform()->childCount(), 1);
}

namespace {
// Runs an action from its enable hook, once.
struct OnEnableAction : Behaviour {
  std::function<void()> action;
  void OnEnable() override {
    // The action is taken out before it is called, so a second enabling runs nothing, even one
    // that the action itself brings about.
    if (auto a = std::exchange(action, nullptr)) a();
  }
};
}  // namespace

// A hook that changes the children of an object whose activation is under way (its own parent's
// or one further up) leaves that activation going over the children as they were when it began.
TEST_F(ObjectsTest, ActivationGoesOverTheChildrenAsTheyWereWhenItBegan) {
  struct Case {
    const char* name;
    bool deep;  // the hook's object is a grandchild of the activated root, under "Mid"
    // What the hook does, given the root, the other active root and an inactive one.
    std::function<void(GameObject* root, GameObject* other, GameObject* asleep)> act;
    std::vector<std::string> journal;  // "Late" is the root's last child
    bool plainActive;                  // the bare child after the hook's one
  } cases[] = {
      {"moves its own branch away", false,
       [](GameObject* root, GameObject* other, GameObject*) {
         // Taking First out shifts Plain to index 0 and Late to index 1. A walk by position in the
         // live list would go on at 1 and pass over Plain, which the plainActive check would show.
         root->transform()->GetChild(0)->SetParent(other->transform());
       },
       {"Late.Awake", "Late.OnEnable"}, true},
      {"moves its grandparent's child away", true,
       [](GameObject* root, GameObject* other, GameObject*) {
         // The same move made from one level deeper: the hook sits on First's child, and the list
         // it changes belongs to the root, two levels up.
         root->transform()->GetChild(0)->SetParent(other->transform());
       },
       {"Late.Awake", "Late.OnEnable"}, true},
      {"destroys the next child", false,
       [](GameObject* root, GameObject*, GameObject*) {
         // Plain is the next child in turn when it is destroyed, so the activation has to pass
         // over it and still reach Late.
         Object::DestroyImmediate(root->transform()->GetChild(1)->gameObject());
       },
       {"Late.Awake", "Late.OnEnable"}, false},
      {"adds a child to the root", true,
       [](GameObject* root, GameObject*, GameObject*) {
         GameObject* extra = GameObject::Create("Extra");
         extra->transform()->SetParent(root->transform());
         // The root already counts as active here, so Extra wakes inside its own AddComponent,
         // ahead of Late, whose turn has not come yet.
         extra->AddComponent<Journaled>();
       },
       {"Extra.Awake", "Extra.OnEnable", "Late.Awake", "Late.OnEnable"}, true},
      {"puts the last child to sleep elsewhere", false,
       [](GameObject* root, GameObject*, GameObject* asleep) {
         // Late was a child when the activation began, but its new parent is inactive, so its turn
         // must not wake it.
         root->transform()->GetChild(2)->SetParent(asleep->transform());
       },
       {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    J().clear();
    GameObject* other = GameObject::Create("Other");
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    GameObject* first = GameObject::Create("First");
    first->transform()->SetParent(root->transform());
    GameObject* hooked = first;
    if (c.deep) {
      hooked = GameObject::Create("Hooked");
      hooked->transform()->SetParent(first->transform());
    }
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetParent(root->transform());
    GameObject* late = GameObject::Create("Late");
    late->transform()->SetParent(root->transform());
    late->AddComponent<Journaled>();
    Handle<GameObject> plainAlive = plain;
    // The tree is still off, so adding the component does not run the hook before its action is
    // set.
    auto* hook = hooked->AddComponent<OnEnableAction>();
    // Capturing by reference is enough, as the action runs inside the SetActive below, within this
    // round of the loop.
    hook->action = [&] { c.act(root, other, asleep); };
    root->SetActive(true);
    EXPECT_EQ(J(), c.journal);
    EXPECT_TRUE(hooked->activeInHierarchy());
    EXPECT_EQ(plainAlive && plainAlive->activeInHierarchy(), c.plainActive);
    // Late is on as long as it is still under the root; in the last case it hangs under Asleep and
    // has to stay off.
    EXPECT_EQ(late->activeInHierarchy(), late->transform()->parent() == root->transform());
    // Back to sleep: every child still under the root goes with it.
    root->SetActive(false);
    for (Transform* t : root->transform()->children()) EXPECT_FALSE(t->gameObject()->activeInHierarchy());
    // Moved branches hang under one of the other two objects by now, so destroying all three
    // clears everything the case made.
    Object::DestroyImmediate(root);
    Object::DestroyImmediate(other);
    Object::DestroyImmediate(asleep);
  }
}

namespace {
// Reaches the world from its destructor, as engine parts do when they unregister.
struct ReachesWorldOnDestruction : Behaviour {
  // Static because the instance is already gone when the test looks at the result.
  static inline World* seen = nullptr;
  ~ReachesWorldOnDestruction() override { seen = &World::Current(); }
};
}  // namespace

TEST_F(ObjectsTest, DestructorsDuringAResetReachTheDyingWorld) {
  GameObject::Create("A")->AddComponent<ReachesWorldOnDestruction>();
  World* before = &World::Current();
  World::Reset();
  // While the old world's objects are being destroyed, World::Current() still has to give that
  // world. The two pointers are compared by address and not followed, since the old world no
  // longer exists here.
  EXPECT_EQ(ReachesWorldOnDestruction::seen, before);
  EXPECT_NE(&World::Current(), nullptr);
}

// Conversions into a parent's space and re-parenting that keeps the world pose agree with the
// parent's inverse matrix, whether the chain above only moves or also turns and scales.
TEST_F(ObjectsTest, ParentSpaceConversionsMatchTheInverseMatrixForEveryChain) {
  struct Case {
    const char* name;
    Quaternion topRotation;
    Vector3 topScale;
    Quaternion parentRotation;
    bool turnBackFirst;  // the parent is turned, read, then turned back to no rotation
  } cases[] = {
      {"moved only", Quaternion::identity(), Vector3::one(), Quaternion::identity(), false},
      {"under a turned top", Quaternion::Euler({0, 90, 0}), Vector3::one(), Quaternion::identity(), false},
      {"under a scaled top", Quaternion::identity(), {2, 1, 0.5f}, Quaternion::identity(), false},
      {"turned itself", Quaternion::identity(), Vector3::one(), Quaternion::Euler({30, 0, 10}), false},
      {"turned and turned back", Quaternion::identity(), Vector3::one(), Quaternion::identity(), true},
  };
  const Vector3 point(3, -1, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* top = GameObject::Create("Top");
    top->transform()->SetPositionAndRotation({1, 2, 3}, c.topRotation);
    top->transform()->set_localScale(c.topScale);
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetParent(top->transform(), false);
    parent->transform()->SetLocalPositionAndRotation({0, 5, -2}, c.parentRotation);
    Transform* p = parent->transform();
    if (c.turnBackFirst) {
      // The read between the two turns makes the parent answer while it is rotated, so a result
      // remembered from then would give a wrong conversion after it is turned back.
      p->set_localRotation(Quaternion::Euler({0, 0, 45}));
      EXPECT_LT(Vector3::Distance(p->InverseTransformPoint(point), p->worldToLocalMatrix().MultiplyPoint3x4(point)),
                1e-5f);
      p->set_localRotation(Quaternion::identity());
    }
    // The full inverse is the yardstick. In "moved only" the parent stands at (1, 7, 1), so the
    // point becomes (2, -8, 3). With the top scaled by (2, 1, 0.5) it stands at (1, 7, 2) and the
    // point becomes (1, -8, 4).
    const Vector3 expected = p->localToWorldMatrix().inverse().MultiplyPoint3x4(point);
    EXPECT_LT(Vector3::Distance(p->InverseTransformPoint(point), expected), 1e-5f);

    GameObject* child = GameObject::Create("Child");
    child->transform()->SetPositionAndRotation(point, Quaternion::Euler({5, 60, 0}));
    child->transform()->set_localScale({1, 2, 3});
    const Vector3 worldScale = child->transform()->lossyScale();
    const Quaternion worldRotation = child->transform()->rotation();
    child->transform()->SetParent(p, true);
    // The child stood at the same point in the world, so its new local position has to equal that
    // point converted into the parent's space.
    EXPECT_LT(Vector3::Distance(child->transform()->localPosition(), expected), 1e-5f);
    EXPECT_LT(Vector3::Distance(child->transform()->position(), point), 1e-4f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::fabs(Quaternion::Dot(child->transform()->rotation(), worldRotation)), 1 - 1e-5f);
    EXPECT_LT(Vector3::Distance(child->transform()->lossyScale(), worldScale), 1e-5f);
    Object::DestroyImmediate(top);
    Object::DestroyImmediate(child);
  }
}

// Re-parenting and placing in one call leaves every transform of the tree where re-parenting and
// then placing leaves it, and wakes or puts to sleep as re-parenting does.
TEST_F(ObjectsTest, ReparentingAndPlacingInOneCallMatchesTheTwoSteps) {
  struct Case {
    const char* name;
    bool toParent;  // else to the scene root
    bool worldPositionStays;
    bool withRotation;
  } cases[] = {
      {"under, keeping the world pose", true, true, false},
      {"under, keeping the local pose", true, false, false},
      {"under, turned too", true, true, true},
      {"to the root", false, true, true},
      {"to the root, position only", false, true, false},
  };
  const Vector3 to(4, -2, 7);
  const Quaternion turn = Quaternion::Euler({10, 70, -20});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 45, 30}));
    parent->transform()->set_localScale({2, 1, 0.5f});
    GameObject* from = GameObject::Create("From");
    from->transform()->SetPositionAndRotation({-3, 0, 5}, Quaternion::Euler({20, 0, 0}));
    from->transform()->set_localScale({1, 3, 1});
    // The first tree goes through the two separate steps, the second through the single call. Both
    // start in the same local pose under the same old parent, so a difference at the end comes
    // from the call.
    GameObject* trees[2];
    for (GameObject*& root : trees) {
      root = GameObject::Create("Root");
      // The old parent differs from the target in each case: From when the tree goes under Parent,
      // and Parent when it goes to the scene root.
      root->transform()->SetParent(c.toParent ? from->transform() : parent->transform(), false);
      root->transform()->SetLocalPositionAndRotation({0.5f, 1, -1}, Quaternion::Euler({0, 30, 0}));
      GameObject* kid = GameObject::Create("Kid");
      kid->transform()->SetParent(root->transform(), false);
      kid->transform()->set_localPosition({0, 2, 0});
    }
    Transform* target = c.toParent ? parent->transform() : nullptr;
    Transform* two = trees[0]->transform();
    // The flag matters although the position is overwritten next: it decides whether rotation and
    // scale keep their world or their local values, and without a given rotation nothing later
    // replaces them.
    two->SetParent(target, c.worldPositionStays);
    if (c.withRotation)
      two->SetPositionAndRotation(to, turn);
    else
      two->set_position(to);
    Transform* one = trees[1]->transform();
    // The kid's local pose stays the same and it moves through its parent alone. Its version and
    // flag are therefore taken before the call, to see that the change reaches the children too.
    const uint64_t version = one->GetChild(0)->poseVersion();
    one->GetChild(0)->set_hasChanged(false);
    if (c.withRotation)
      one->SetParentAndPose(target, c.worldPositionStays, to, turn);
    else
      one->SetParentAndPosition(target, c.worldPositionStays, to);
    EXPECT_EQ(one->parent(), target);
    EXPECT_TRUE(one->GetChild(0)->hasChanged());
    EXPECT_NE(one->GetChild(0)->poseVersion(), version);
    for (int i = 0; i < 2; ++i) {
      // Round 0 compares the two roots and round 1 their kids.
      Transform* a = i ? two->GetChild(0) : two;
      Transform* b = i ? one->GetChild(0) : one;
      EXPECT_LT(Vector3::Distance(a->localPosition(), b->localPosition()), 1e-6f) << i;
      EXPECT_LT(Vector3::Distance(a->localScale(), b->localScale()), 1e-6f) << i;
      EXPECT_GT(std::fabs(Quaternion::Dot(a->localRotation(), b->localRotation())), 1 - 1e-6f) << i;
      EXPECT_LT(Vector3::Distance(a->position(), b->position()), 1e-5f) << i;
    }
    // The given position is a world position, also in the case that keeps the local pose.
    EXPECT_LT(Vector3::Distance(one->position(), to), 1e-5f);
  }

  // Out from under an inactive holder the tree wakes; back under it, it sleeps.
  GameObject* holder = GameObject::Create("Holder");
  holder->SetActive(false);
  GameObject* pooled = GameObject::Create("Pooled");
  pooled->transform()->SetParent(holder->transform());
  pooled->AddComponent<Journaled>();
  // Leaving the inactive holder gives Awake and OnEnable, and going back gives OnDisable. The
  // component was added under the holder, so it had not woken before this call.
  pooled->transform()->SetParentAndPose(nullptr, true, {1, 1, 1}, Quaternion::identity());
  pooled->transform()->SetParentAndPosition(holder->transform(), true, Vector3::zero());
  EXPECT_EQ(J(), (std::vector<std::string>{"Pooled.Awake", "Pooled.OnEnable", "Pooled.OnDisable"}));
  EXPECT_EQ(pooled->transform()->position(), Vector3::zero());
}
