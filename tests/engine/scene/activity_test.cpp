// activeInHierarchy of objects without behaviours or children: after every change of their
// hierarchy, and as hooks and modules see them while an activation or a destroy is under way.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "scene_fixture.h"

using namespace engine;

namespace {
// Checks activeInHierarchy in two ways: against a walk up the parents after a change has finished,
// and against a journal of what hooks and a module read while one is under way. Tables of cases
// change a small tree, flip its roots and compare both. The journal and the list of watched
// objects are static and shared by the hooks, the module and the tests, so they are cleared
// between cases.
std::vector<std::string>& Seen() {
  static std::vector<std::string> s;
  return s;
}

// The answer the hierarchy gives when no activation is under way.
bool FromHierarchy(const GameObject* go) {
  // The walk starts at the object itself, so its own activeSelf counts too. One inactive object or
  // template anywhere up to the root makes the answer false.
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf() || t->gameObject()->isTemplate()) return false;
  return true;
}

// "a1 b0 -": each watched object's answer by its lower-cased first letter; "-" once destroyed.
std::vector<Handle<GameObject>>& Watched() {
  // Handles rather than pointers: a destroyed object tests false, and its place in the text can
  // still be filled.
  static std::vector<Handle<GameObject>> w;
  return w;
}
std::string Answers() {
  std::string s;
  for (const auto& h : Watched()) {
    if (!s.empty()) s += ' ';
    if (!h) {
      s += '-';
      continue;
    }
    // Bit 0x20 separates upper from lower case in ASCII: 'R', 0x52, becomes 'r', 0x72. Names must
    // therefore begin with a letter.
    s += static_cast<char>(h->name()[0] | 0x20);
    s += h->activeInHierarchy() ? '1' : '0';
  }
  return s;
}

// Gives an object a behaviour without adding lines to the journal.
struct Quiet : Behaviour {};
struct Marker : Component {};  // no hooks

// Points the recorder at the shared journal, so its hook lines fall among those of the watchers in
// the order they happened.
class Journaled : public Recorder {
 public:
  Journaled() { journalRef = &Seen(); }
};

// Notes the watched answers from its enable and disable hooks, after running its action once.
struct Watcher : Behaviour {
  std::function<void()> action;
  void Look(const char* hook) {
    // The action is taken out before it runs. One that sets off another hook of this watcher, as
    // destroying the root does, then finds none left and is not run twice.
    if (auto a = std::exchange(action, nullptr)) a();
    // Written after the action, so lines the action causes come first: when it destroys the root,
    // the destroy lines and Root.OnDisable stand before "Root.OnEnable - - -".
    Seen().push_back(name() + "." + hook + " " + Answers());
  }
  void OnEnable() override { Look("OnEnable"); }
  void OnDisable() override { Look("OnDisable"); }
};

// Notes the watched answers as each object is about to be destroyed, after running its action.
struct DestroyWatcher : WorldModule {
  std::function<void(GameObject&)> action;
  void OnObjectDestroyed(GameObject& go) override {
    // Runs before the note, so the note shows the answers the action left behind.
    if (action) action(go);
    // An empty watch list keeps the module silent, which lets tests destroy objects without
    // filling the journal.
    if (!Watched().empty()) Seen().push_back("destroy " + go.name() + " " + Answers());
  }
  ModuleOrder order() const override { return ModuleOrder::Extension; }
};
}  // namespace

// Keeps a handle on the objects of a case, so that one call can compare them with the walk up
// their parents.
class ActivityTest : public SceneTest {
 public:
  void SetUp() override {
    SceneTest::SetUp();
    Fresh();
  }
  void TearDown() override {
    // Emptied before the base tear-down, so that the module writes nothing about objects that go
    // with the world.
    Watched().clear();
    SceneTest::TearDown();
  }
  void Fresh() {
    Watched().clear();
    // Resetting can run hooks of the last case's objects. The watch list is emptied before it to
    // silence the module, and the journal after it to drop what hooks wrote.
    World::Reset();
    Seen().clear();
    tracked.clear();
  }
  GameObject* Make(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    tracked.emplace_back(go);
    return go;
  }
  // For trees not built through Make, such as copies: takes in the root and everything below it.
  void Track(GameObject* root) {
    tracked.emplace_back(root);
    for (Transform* t : root->transform()->children()) Track(t->gameObject());
  }
  void ExpectHierarchyAnswers(const char* when) {
    SCOPED_TRACE(when);
    for (const auto& h : tracked) {
      // Objects destroyed by a case stay in the list as empty handles and are passed over.
      if (h) {
        EXPECT_EQ(h->activeInHierarchy(), FromHierarchy(h.get())) << h->name();
      }
    }
  }
  std::vector<Handle<GameObject>> tracked;
};

// A template-like tree (a root with a behaviour over plain leaves) beside other objects: each
// case changes it, then every root is flipped and flipped back; the answers follow the hierarchy
// after every step and the hooks of behaviours the case adds run as they should.
TEST_F(ActivityTest, PlainLeavesAnswerAsTheirHierarchySaysAfterEveryChange) {
  struct Objects {
    GameObject *crate, *a, *b, *c, *shelf, *asleep;
  };
  // The journal covers the case's own steps and then the flips of the roots. A behaviour left
  // active under a root thus ends with one more OnDisable and OnEnable, and a case that adds no
  // journaled behaviour expects an empty list.
  struct Case {
    const char* name;
    std::function<void(ActivityTest&, Objects&)> act;  // checks the answers between its steps
    std::vector<std::string> journal;                   // over the act and the flips after it
  } cases[] = {
      {"a leaf turns itself off and on while its parent is inactive",
       [](ActivityTest& t, Objects& o) {
         o.crate->SetActive(false);
         // With the crate off, A answers false either way and nothing seems to change. Its own
         // state must still be remembered, or A would come back on with the crate.
         o.a->SetActive(false);
         t.ExpectHierarchyAnswers("leaf off");
         o.crate->SetActive(true);
         t.ExpectHierarchyAnswers("parent on");
         o.a->SetActive(true);
       },
       {}},
      {"a leaf turns itself off and on while its parent is active",
       [](ActivityTest& t, Objects& o) {
         o.b->SetActive(true);
         t.ExpectHierarchyAnswers("leaf on");
         o.a->SetActive(false);
       },
       {}},
      {"a leaf gets a behaviour while its parent is inactive",
       [](ActivityTest& t, Objects& o) {
         o.crate->SetActive(false);
         // The first two journal lines are this behaviour waking, the last two the flip of the
         // crate after the case.
         o.a->AddComponent<Journaled>();
         t.ExpectHierarchyAnswers("added");
         o.crate->SetActive(true);
       },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}},
      {"a leaf gets a behaviour while its parent is active",
       [](ActivityTest&, Objects& o) { o.a->AddComponent<Journaled>(); },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}},
      {"a leaf inactive itself gets a behaviour, then turns on",
       [](ActivityTest& t, Objects& o) {
         // B is off itself, so the crate going off and on must reach none of its hooks. They first
         // run when B turns on; a hook run earlier would add lines to the journal.
         o.b->AddComponent<Journaled>();
         t.ExpectHierarchyAnswers("added");
         o.crate->SetActive(false);
         o.crate->SetActive(true);
         o.b->SetActive(true);
       },
       {"B.Awake", "B.OnEnable", "B.OnDisable", "B.OnEnable"}},
      {"a leaf gets a component without hooks",
       [](ActivityTest&, Objects& o) { o.a->AddComponent<Marker>(); },
       {}},
      {"a leaf moves to a parent of a behaviour's object and back",
       [](ActivityTest& t, Objects& o) {
         o.a->transform()->SetParent(o.shelf->transform());
         t.ExpectHierarchyAnswers("moved");
         o.shelf->SetActive(false);
         t.ExpectHierarchyAnswers("new parent off");
         o.a->transform()->SetParent(o.crate->transform());
         t.ExpectHierarchyAnswers("back");
         o.shelf->SetActive(true);
         // Leaves A under the shelf, so the flips that follow show it obeying its new root and no
         // longer the crate.
         o.a->transform()->SetParent(o.shelf->transform());
       },
       {}},
      {"a leaf moves to the top and back",
       [](ActivityTest& t, Objects& o) {
         o.a->transform()->SetParent(nullptr);
         t.ExpectHierarchyAnswers("on top");
         o.crate->SetActive(false);
         // A is active itself, and the move alone must turn its answer to false.
         o.a->transform()->SetParent(o.crate->transform());
       },
       {}},
      {"a leaf moves under an inactive object while its parent is inactive",
       [](ActivityTest& t, Objects& o) {
         o.crate->SetActive(false);
         // Both parents are off, so C answers false before and after. The test lies in the next
         // step: the crate turning on must not take C with it.
         o.c->transform()->SetParent(o.asleep->transform());
         t.ExpectHierarchyAnswers("moved");
         o.crate->SetActive(true);
       },
       {}},
      {"the parent gains a child with a behaviour",
       [](ActivityTest& t, Objects& o) { t.Make("Extra", o.crate)->AddComponent<Journaled>(); },
       {"Extra.Awake", "Extra.OnEnable", "Extra.OnDisable", "Extra.OnEnable"}},
      {"the parent gains a plain child while inactive",
       [](ActivityTest& t, Objects& o) {
         o.crate->SetActive(false);
         // The child is made active at the top and then put under an inactive parent, where it has
         // to answer false.
         t.Make("D", o.crate);
         t.ExpectHierarchyAnswers("added");
         o.crate->SetActive(true);
       },
       {}},
      {"a leaf gets a child",
       [](ActivityTest& t, Objects& o) {
         // A stops being a leaf here, so turning it off and on must reach X. That gives X three
         // OnEnable lines: on being added, from A's switch and from the crate's flip.
         t.Make("X", o.a)->AddComponent<Journaled>();
         t.ExpectHierarchyAnswers("added");
         o.a->SetActive(false);
         t.ExpectHierarchyAnswers("leaf off");
         o.a->SetActive(true);
       },
       {"X.Awake", "X.OnEnable", "X.OnDisable", "X.OnEnable", "X.OnDisable", "X.OnEnable"}},
      {"leaves are destroyed",
       [](ActivityTest& t, Objects& o) {
         Object::DestroyImmediate(o.b);
         t.ExpectHierarchyAnswers("one gone");
         Object::DestroyImmediate(o.a);
       },
       {}},
      {"the parent moves under an inactive object and back",
       [](ActivityTest& t, Objects& o) {
         o.crate->transform()->SetParent(o.asleep->transform());
         t.ExpectHierarchyAnswers("moved");
         o.crate->transform()->SetParent(nullptr);
         t.ExpectHierarchyAnswers("back");
         // Leaves the crate under the inactive object. Flipping that root afterwards turns it on,
         // and the crate and its leaves with it.
         o.crate->transform()->SetParent(o.asleep->transform());
       },
       {}},
      {"the parent goes under a template and then under a live object",
       [](ActivityTest& t, Objects& o) {
         GameObject* mould = GameObject::CreateTemplate("Mould");
         o.crate->transform()->SetParent(mould->transform());
         t.ExpectHierarchyAnswers("under the template");
         // Under a template the answers stay false whatever activeSelf says, so this flip must not
         // wake the leaves. They wake when the crate moves under the shelf.
         o.crate->SetActive(false);
         o.crate->SetActive(true);
         t.ExpectHierarchyAnswers("flipped as a template");
         o.crate->transform()->SetParent(o.shelf->transform());
       },
       {}},
      {"the parent is copied",
       [](ActivityTest& t, Objects& o) {
         o.b->SetActive(true);
         o.a->SetActive(false);
         GameObject* copy = Instantiate(o.crate);
         // The copy was not made through Make, so it and its children are added here. A and B were
         // switched beforehand to show that the leaves' own states are copied.
         t.Track(copy);
         t.ExpectHierarchyAnswers("copied");
         copy->SetActive(false);
         t.ExpectHierarchyAnswers("copy off");
         copy->SetActive(true);
       },
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Cases change the tree for good, so each one starts from a new world.
    Fresh();
    Objects o;
    o.crate = Make("Crate", nullptr);
    o.crate->AddComponent<Quiet>();
    o.a = Make("A", o.crate);
    o.b = Make("B", o.crate);
    o.b->SetActive(false);
    o.c = Make("C", o.crate);
    o.shelf = Make("Shelf", nullptr);
    Make("Box", o.shelf)->AddComponent<Quiet>();
    o.asleep = Make("Asleep", nullptr);
    o.asleep->SetActive(false);
    // Activity changes have gone over the leaves before the case begins.
    o.crate->SetActive(false);
    o.crate->SetActive(true);
    ExpectHierarchyAnswers("before");
    k.act(*this, o);
    ExpectHierarchyAnswers("after");
    Handle<GameObject> roots[] = {o.crate, o.shelf, o.asleep};
    for (auto& r : roots) {
      if (!r) continue;
      // Flips from whatever state the case left: a crate left on goes off and on, Asleep goes on
      // and off.
      r->SetActive(!r->activeSelf());
      ExpectHierarchyAnswers(("flipped " + r->name()).c_str());
      r->SetActive(!r->activeSelf());
      ExpectHierarchyAnswers(("flipped back " + r->name()).c_str());
    }
    EXPECT_EQ(Seen(), k.journal);
  }
}

// A root with a watcher over three plain leaves (the second inactive itself), or with a watcher
// among them: what the hooks and a module see while the root is turned off and on again, with
// the root's watcher acting on the leaves from its first hook.
TEST_F(ActivityTest, HooksSeeTheLeavesAsTheActivationHasLeftThem) {
  struct Objects {
    GameObject *root, *a, *b, *c, *other;
  };
  // In the first row "Root.OnDisable a1 b0 c1" means that A and C still answered true when the
  // root's hook ran, while B was off itself. On the way back they still answer false in
  // Root.OnEnable: leaves follow after the hook.
  struct Case {
    const char* name;
    bool watcherAmongLeaves;  // a child watcher "W" between the first two leaves
    bool startInactive;       // the root is turned on, then off
    // A leaf the action switches or moves answers for its new state at once, while the others wait
    // for the activation: B turned on in Root.OnEnable gives a0 b1 c0.
    std::function<void(ActivityTest&, Objects&)> action;  // from the root watcher's first hook
    // With W between A and B, "W.OnDisable a0 w0 b0 c1" shows the activation halfway: past A, at
    // W, not yet at C.
    std::vector<std::string> seen;
  } cases[] = {
      {"the leaves follow after the root's own hooks", false, false, nullptr,
       {"Root.OnDisable a1 b0 c1", "Root.OnEnable a0 b0 c0"}},
      {"a watcher among the leaves sees the earlier ones done", true, false, nullptr,
       {"Root.OnDisable a1 w1 b0 c1", "W.OnDisable a0 w0 b0 c1", "Root.OnEnable a0 w0 b0 c0",
        "W.OnEnable a1 w1 b0 c0"}},
      {"the hook turns a leaf off", false, false, [](ActivityTest&, Objects& o) { o.a->SetActive(false); },
       {"Root.OnDisable a0 b0 c1", "Root.OnEnable a0 b0 c0"}},
      {"the hook turns a leaf on", false, true, [](ActivityTest&, Objects& o) { o.b->SetActive(true); },
       {"Root.OnEnable a0 b1 c0", "Root.OnDisable a1 b1 c1"}},
      {"the hook turns a leaf on while going off", false, false,
       [](ActivityTest&, Objects& o) { o.b->SetActive(true); },
       {"Root.OnDisable a1 b0 c1", "Root.OnEnable a0 b0 c0"}},
      {"the hook moves a leaf to an active object", false, false,
       [](ActivityTest&, Objects& o) { o.c->transform()->SetParent(o.other->transform()); },
       {"Root.OnDisable a1 b0 c1", "Root.OnEnable a0 b0 c1"}},
      {"the hook moves a leaf of the waking root to an active object", false, true,
       [](ActivityTest&, Objects& o) { o.a->transform()->SetParent(o.other->transform()); },
       {"Root.OnEnable a1 b0 c0", "Root.OnDisable a1 b0 c1"}},
      {"the hook gives a leaf a behaviour", false, true,
       [](ActivityTest&, Objects& o) { o.a->AddComponent<Journaled>(); },
       {"Root.OnEnable a0 b0 c0", "A.Awake", "A.OnEnable", "Root.OnDisable a1 b0 c1", "A.OnDisable"}},
      {"the hook gives a leaf a child", false, false,
       [](ActivityTest& t, Objects& o) { t.Make("X", o.a); },
       {"Root.OnDisable a1 b0 c1", "Root.OnEnable a0 b0 c0"}},
      {"the hook gives the root a plain child", false, true,
       [](ActivityTest& t, Objects& o) { t.Make("D", o.root); },
       {"Root.OnEnable a0 b0 c0", "Root.OnDisable a1 b0 c1"}},
      {"the hook destroys a leaf", false, false, [](ActivityTest&, Objects& o) { Object::DestroyImmediate(o.a); },
       {"destroy A a1 b0 c1", "Root.OnDisable - b0 c1", "Root.OnEnable - b0 c0"}},
      {"the hook destroys the root", false, true,
       [](ActivityTest&, Objects& o) { Object::DestroyImmediate(o.root); },
       {"destroy A a0 b0 c0", "destroy B a0 b0 c0", "destroy C a0 b0 c0", "destroy Root a0 b0 c0",
        "Root.OnDisable a0 b0 c0", "Root.OnEnable - - -"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fresh();
    // The result is not used; the call puts the module into the world that Fresh has just renewed.
    World::Current().Module<DestroyWatcher>();
    Objects o;
    o.other = Make("Other", nullptr);
    o.root = Make("Root", nullptr);
    auto* watcher = o.root->AddComponent<Watcher>();
    o.a = Make("A", o.root);
    GameObject* w = nullptr;
    if (k.watcherAmongLeaves) {
      // Made after A and before B, because the children's order is the order in which the
      // activation reaches them.
      w = Make("W", o.root);
      w->AddComponent<Watcher>();
    }
    o.b = Make("B", o.root);
    o.b->SetActive(false);
    o.c = Make("C", o.root);
    o.root->SetActive(false);
    o.root->SetActive(true);
    if (k.startInactive) o.root->SetActive(false);
    // The order here is the order of the answers in the text, with W in its place among the
    // leaves.
    Watched() = {o.a};
    if (w) Watched().emplace_back(w);
    Watched().emplace_back(o.b);
    Watched().emplace_back(o.c);
    // The flips of the set-up have written their own notes. They are dropped, and the action is
    // handed over only afterwards, so that the first hook of the flips below runs it.
    Seen().clear();
    if (k.action) watcher->action = [&] { k.action(*this, o); };
    // The action may destroy the root during the first flip; the handle then tests false and the
    // second flip is skipped.
    Handle<GameObject> root = o.root;
    for (int flip = 0; flip < 2; ++flip) {
      if (root) root->SetActive(!root->activeSelf());
      // Whatever the hooks saw midway, the answers must agree with the hierarchy once SetActive
      // has returned.
      ExpectHierarchyAnswers(flip == 0 ? "first flip" : "second flip");
    }
    EXPECT_EQ(Seen(), k.seen);
    Watched().clear();
  }
}

// A module turns the leaves' parent off or on as a leaf is about to be destroyed: the dying leaf
// keeps its answer until then, and answers false once its parent's activation has passed it.
TEST_F(ActivityTest, ALeafBeingDestroyedAnswersFalseOnceItsParentsActivationPassesIt) {
  struct Case {
    const char* name;
    std::vector<bool> flips;  // the parent's activeSelf, set in turn from the module
    // After "off and on" the line reads a1 b1 c0: A and B came back with the root, but the dying C
    // was not turned on again.
    const char* seen;
  } cases[] = {
      {"nothing flips", {}, "destroy C a1 b1 c1"},
      {"off", {false}, "destroy C a0 b0 c0"},
      {"off and on", {false, true}, "destroy C a1 b1 c0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fresh();
    GameObject* root = Make("Root", nullptr);
    root->AddComponent<Quiet>();
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    GameObject* c = Make("C", root);
    root->SetActive(false);
    root->SetActive(true);
    auto& module = World::Current().Module<DestroyWatcher>();
    module.action = [&](GameObject& go) {
      // The module hears of other destroyed objects too, so the flips are tied to C.
      if (&go == c)
        for (bool on : k.flips) root->SetActive(on);
    };
    Watched() = {a, b, c};
    // The module is told before C is gone, which is why C still has an answer, true when nothing
    // flips.
    Object::DestroyImmediate(c);
    EXPECT_EQ(Seen(), std::vector<std::string>{k.seen});
    // The action refers to variables of this round of the loop. It must be gone before the next
    // Fresh destroys the objects, or the module would call it after those variables have ended.
    module.action = nullptr;
    Watched().clear();
    ExpectHierarchyAnswers("destroyed");
    // The case may have left the root on or off, so it is flipped from either state. A and B must
    // still follow it with C gone from among them.
    root->SetActive(!root->activeSelf());
    ExpectHierarchyAnswers("flipped");
    root->SetActive(!root->activeSelf());
    ExpectHierarchyAnswers("flipped back");
  }
}
