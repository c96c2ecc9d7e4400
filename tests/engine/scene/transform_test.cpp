// World poses, hasChanged and poseVersion worked out on demand after changes up the chain, and
// the watchers and pose hooks that still hear of every change at once.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// Notes each pose hook with the world position it sees.
class NotingTransform : public Transform {
 public:
  NotingTransform() { CallPoseChanged(true); }
  NotingTransform(const NotingTransform& o) : Transform(o) { CallPoseChanged(true); }
  void Hear(bool on) { CallPoseChanged(on); }
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> h;
    return h;
  }

 protected:
  void OnPoseChanged() override {
    const Vector3 p = position();
    Heard().push_back(gameObject()->name() + "@" + std::to_string(static_cast<int>(p.x)));
  }
};

// The world matrix from the local poses alone, root first.
Matrix4x4 ChainMatrix(const Transform* t) {
  std::vector<const Transform*> chain;
  for (; t; t = t->parent()) chain.push_back(t);
  Matrix4x4 m = Matrix4x4::identity();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    m = m * Matrix4x4::TRS((*it)->localPosition(), (*it)->localRotation(), (*it)->localScale());
  return m;
}

void ExpectPoseFollowsLocals(const Transform* t, const std::string& what) {
  const Matrix4x4 want = ChainMatrix(t);
  const Matrix4x4& got = t->localToWorldMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got(r, c), want(r, c), 1e-4f) << what << " at " << r << "," << c;
  EXPECT_LT(Vector3::Distance(t->position(), want.GetPosition()), 1e-4f) << what;
}

std::vector<Transform*> MakeChain(int n, const char* name = "Link") {
  std::vector<Transform*> chain;
  for (int i = 0; i < n; ++i) {
    Transform* t = GameObject::Create(name + std::to_string(i))->transform();
    if (i) t->SetParent(chain.back(), false);
    t->SetLocalPositionAndRotation({1.0f + i, 0.5f * i, -1.0f}, Quaternion::Euler({10.0f * i, 20, 5}));
    t->set_localScale({1, 1.0f + 0.25f * i, 1});
    chain.push_back(t);
  }
  return chain;
}

class TransformTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Transform::ForgetMoved(Transform::kRenderWatcher);
    Transform::ForgetMoved(Transform::kPhysicsWatcher);
    NotingTransform::Heard().clear();
  }
  static std::vector<Transform*> Moved(int watcher) {
    std::vector<Transform*> out;
    Transform::TakeMoved(watcher, [&](Transform* t) { out.push_back(t); });
    return out;
  }
};

// A link of a five-deep chain changes after every pose was read: the links below it, and only
// those, come out moved, with poses that follow the local ones, whichever link is read first.
TEST_F(TransformTest, ChangesUpTheChainReachEveryLinkBelowWhenItIsNextRead) {
  enum class Change { Position, Rotation, Scale, World, Reparent, None };
  struct Case {
    const char* name;
    int link;  // the link that changes
    Change change;
    int readFirst;  // the link read before the others
  } cases[] = {
      {"root moves, leaf read first", 0, Change::Position, 4},
      {"root moves, middle read first", 0, Change::Position, 2},
      {"middle turns", 2, Change::Rotation, 4},
      {"middle scales, root read first", 2, Change::Scale, 0},
      {"second link placed in world space", 1, Change::World, 3},
      {"leaf moves alone", 4, Change::Position, 0},
      {"middle re-parented to the root keeping its world pose", 3, Change::Reparent, 4},
      {"nothing changes", 0, Change::None, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    std::vector<Transform*> chain = MakeChain(5);
    std::vector<uint64_t> before;
    for (Transform* t : chain) {
      t->position();
      before.push_back(t->poseVersion());
      t->set_hasChanged(false);
    }
    Transform* t = chain[c.link];
    switch (c.change) {
      case Change::Position: t->set_localPosition(t->localPosition() + Vector3(3, 0, 0)); break;
      case Change::Rotation: t->Rotate({0, 40, 0}); break;
      case Change::Scale: t->set_localScale({2, 2, 2}); break;
      case Change::World: t->set_position({-5, 7, 2}); break;
      case Change::Reparent: t->SetParent(chain[0], true); break;
      case Change::None: break;
    }
    chain[c.readFirst]->position();
    for (int i = 0; i < 5; ++i) {
      const bool moved = c.change != Change::None && i >= c.link;
      const std::string what = "link " + std::to_string(i);
      EXPECT_EQ(chain[i]->hasChanged(), moved) << what;
      EXPECT_EQ(chain[i]->poseVersion() != before[i], moved) << what;
      ExpectPoseFollowsLocals(chain[i], what);
      // Read again with nothing changed in between: the same.
      const uint64_t version = chain[i]->poseVersion();
      chain[i]->set_hasChanged(false);
      chain[i]->rotation();
      EXPECT_EQ(chain[i]->poseVersion(), version) << what;
      EXPECT_FALSE(chain[i]->hasChanged()) << what;
    }
    if (c.change == Change::World) {
      EXPECT_LT(Vector3::Distance(t->position(), Vector3(-5, 7, 2)), 1e-4f);
    }
  }
}

// Two changes of an ancestor with no read in between, and unrelated changes elsewhere, are seen
// as they are: every state of a transform's pose has a version no other state shares.
TEST_F(TransformTest, PoseVersionsAreNeverSharedAndMoveOnlyWithTheChain) {
  std::vector<Transform*> chain = MakeChain(4);
  std::vector<Transform*> other = MakeChain(2, "Other");
  std::set<uint64_t> seen;
  auto versions = [&](const char* step) {
    std::vector<uint64_t> v;
    for (Transform* t : chain) v.push_back(t->poseVersion());
    for (Transform* t : other) v.push_back(t->poseVersion());
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t j = 0; j < i; ++j) EXPECT_NE(v[i], v[j]) << step << ": " << i << " and " << j;
    return v;
  };
  std::vector<uint64_t> v0 = versions("start");
  for (uint64_t v : v0) seen.insert(v);

  chain[1]->set_localPosition({2, 2, 2});
  chain[1]->set_localPosition({1, 2, 3});  // twice before any read
  other[0]->set_localPosition({9, 9, 9});
  std::vector<uint64_t> v1 = versions("after the changes");
  EXPECT_EQ(v1[0], v0[0]);
  for (int i = 1; i < 6; ++i) {
    EXPECT_NE(v1[i], v0[i]) << i;
    EXPECT_TRUE(seen.insert(v1[i]).second) << "an earlier version again at " << i;
  }

  other[1]->set_localPosition({0, 1, 0});
  std::vector<uint64_t> v2 = versions("after a change elsewhere");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v2[i], v1[i]) << i;
  EXPECT_EQ(v2[4], v1[4]);
  EXPECT_NE(v2[5], v1[5]);

  // A grandchild sees a root move even when the child in between was never read.
  chain[3]->set_hasChanged(false);
  chain[0]->Translate({1, 0, 0});
  EXPECT_TRUE(chain[3]->hasChanged());
  ExpectPoseFollowsLocals(chain[3], "grandchild");
}

// Subtrees moved between a parent that moved since their poses were read and one that did not,
// keeping the world pose or the local one.
TEST_F(TransformTest, ReparentingBetweenMovedAndUnmovedParents) {
  struct Case {
    const char* name;
    bool fromMoved;  // the parent left moved after the reads, else the parent joined did
    bool worldPositionStays;
  } cases[] = {
      {"from a moved parent, world pose kept", true, true},
      {"from a moved parent, local pose kept", true, false},
      {"to a moved parent, world pose kept", false, true},
      {"to a moved parent, local pose kept", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    Transform* from = MakeChain(2, "From")[1];
    Transform* to = MakeChain(2, "To")[1];
    std::vector<Transform*> tree = MakeChain(3, "Tree");
    tree[0]->SetParent(from, false);
    for (Transform* t : tree) t->position();
    to->position();
    Transform* moved = c.fromMoved ? from : to;
    moved->parent()->SetPositionAndRotation({4, -3, 8}, Quaternion::Euler({0, 90, 0}));
    const Vector3 worldBefore = tree[0]->position();  // after the move of from, if it moved
    tree[0]->SetParent(to, c.worldPositionStays);
    EXPECT_EQ(tree[0]->parent(), to);
    for (int i = 0; i < 3; ++i) ExpectPoseFollowsLocals(tree[i], "tree " + std::to_string(i));
    if (c.worldPositionStays) {
      EXPECT_LT(Vector3::Distance(tree[0]->position(), worldBefore), 1e-4f);
    } else {
      EXPECT_EQ(tree[0]->localPosition(), Vector3(1, 0, -1));
    }
    // The old parent's moves no longer reach the tree; the new one's do.
    for (Transform* t : tree) t->set_hasChanged(false);
    from->Translate({1, 1, 1});
    for (Transform* t : tree) EXPECT_FALSE(t->hasChanged()) << t->gameObject()->name();
    to->parent()->Rotate({30, 0, 0});
    for (Transform* t : tree) EXPECT_TRUE(t->hasChanged()) << t->gameObject()->name();
    ExpectPoseFollowsLocals(tree[2], "leaf after the new parent turned");
  }
}

// What a read of a transform gives, beside its local pose.
struct PoseRead {
  Matrix4x4 pose;
  Matrix4x4 local;
  bool changed;
  uint64_t version;
  bool root;
};
std::vector<PoseRead> ReadPoses(const std::vector<Transform*>& ts) {
  std::vector<PoseRead> out;
  for (Transform* t : ts)
    out.push_back({t->localToWorldMatrix(), Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()),
                   t->hasChanged(), t->poseVersion(), !t->parent()});
  return out;
}

// Reads transforms at the end of the frame, after the deferred destroys.
struct EndOfFrameReader final : WorldModule {
  std::vector<Transform*> read;
  std::vector<PoseRead> got;
  ModuleOrder order() const override { return ModuleOrder::Extension; }
  void OnEndOfFrame() override {
    got = ReadPoses(read);
    read.clear();
  }
};

// An ancestor changes after the poses below it were read, then a link below it is destroyed: the
// destroyed link and what hangs from it are read, by raw pointer, before the frame ends. The change
// is taken in, worked out from what is left of the chain (the destroyed link as a root); a pose
// already read after the change is kept as it was, and what hangs from it follows it.
TEST_F(TransformTest, DestroyedLinksTakeInChangesAboveThemFromBeforeTheDestroy) {
  struct Case {
    const char* name;
    int changed;       // the link of a four-deep chain that changes
    int destroyed;     // the link destroyed with what hangs from it
    bool deferred;     // destroyed at the end of the frame, else at once
    bool readBetween;  // the destroyed link was read between the change and the destroy
  } cases[] = {
      {"parent moves, child destroyed at once", 1, 2, false, false},
      {"root moves, grandchild destroyed at once", 0, 2, false, false},
      {"root moves, child destroyed at once", 0, 1, false, false},
      {"parent moves, child destroyed at the end of the frame", 1, 2, true, false},
      {"root moves, leaf destroyed at the end of the frame", 0, 3, true, false},
      {"parent moves, child read and then destroyed", 1, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    EndOfFrameReader& reader = world().Module<EndOfFrameReader>();
    std::vector<Transform*> chain = MakeChain(4);
    std::vector<uint64_t> before;
    for (Transform* t : chain) {
      t->position();
      before.push_back(t->poseVersion());
      t->set_hasChanged(false);
    }
    chain[c.changed]->SetPositionAndRotation({4, -3, 8}, Quaternion::Euler({0, 90, 30}));
    chain[c.changed]->set_localScale({2, 1, 0.5f});
    Matrix4x4 readPose = Matrix4x4::identity();
    if (c.readBetween) {
      readPose = chain[c.destroyed]->localToWorldMatrix();
      before[c.destroyed] = chain[c.destroyed]->poseVersion();
      chain[c.destroyed]->set_hasChanged(false);
    }
    const std::vector<Transform*> gone(chain.begin() + c.destroyed, chain.end());
    std::vector<PoseRead> got;
    if (c.deferred) {
      Object::Destroy(chain[c.destroyed]->gameObject());
      reader.read = gone;
      Frames(1);
      got = reader.got;
    } else {
      Object::DestroyImmediate(chain[c.destroyed]->gameObject());
      got = ReadPoses(gone);
    }
    ASSERT_EQ(got.size(), gone.size());
    EXPECT_TRUE(got[0].root);
    for (size_t i = 0; i < got.size(); ++i) {
      const std::string what = "link " + std::to_string(c.destroyed + i);
      const bool kept = c.readBetween && i == 0;
      const Matrix4x4 want = i ? got[i - 1].pose * got[i].local : kept ? readPose : got[i].local;
      float off = 0;
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) off = std::max(off, std::abs(got[i].pose(row, col) - want(row, col)));
      EXPECT_LT(off, 1e-4f) << what;
      EXPECT_EQ(got[i].changed, !kept) << what;
      EXPECT_EQ(got[i].version != before[c.destroyed + i], !kept) << what;
    }
  }
}

// Watched transforms deep in a tree are queued on every change above them, parent first, once
// per watcher until taken, also after the tree moved and after its transforms were replaced.
TEST_F(TransformTest, WatchedTransformsInsideMovedSubtreesAreQueued) {
  std::vector<Transform*> chain = MakeChain(4);
  Transform* side = GameObject::Create("Side")->transform();
  side->SetParent(chain[1], false);
  chain[3]->WatchPose(Transform::kRenderWatcher);
  side->WatchPose(Transform::kRenderWatcher);
  chain[2]->WatchPose(Transform::kPhysicsWatcher);
  Moved(Transform::kRenderWatcher);
  Moved(Transform::kPhysicsWatcher);

  chain[0]->set_localPosition({5, 0, 0});
  chain[0]->set_localPosition({6, 0, 0});  // already queued: not again
  EXPECT_EQ(Moved(Transform::kRenderWatcher), (std::vector<Transform*>{chain[3], side}));
  EXPECT_EQ(Moved(Transform::kPhysicsWatcher), (std::vector<Transform*>{chain[2]}));

  chain[3]->set_localRotation(Quaternion::Euler({0, 10, 0}));
  EXPECT_EQ(Moved(Transform::kRenderWatcher), (std::vector<Transform*>{chain[3]}));
  EXPECT_TRUE(Moved(Transform::kPhysicsWatcher).empty());

  // The watched part moves to another root: the old chain no longer reaches it.
  Transform* elsewhere = GameObject::Create("Elsewhere")->transform();
  chain[2]->SetParent(elsewhere, true);
  EXPECT_EQ(Moved(Transform::kRenderWatcher), (std::vector<Transform*>{chain[3]}));
  EXPECT_EQ(Moved(Transform::kPhysicsWatcher), (std::vector<Transform*>{chain[2]}));
  chain[0]->Translate({0, 1, 0});
  EXPECT_EQ(Moved(Transform::kRenderWatcher), (std::vector<Transform*>{side}));
  EXPECT_TRUE(Moved(Transform::kPhysicsWatcher).empty());
  elsewhere->Translate({0, 1, 0});
  EXPECT_EQ(Moved(Transform::kRenderWatcher), (std::vector<Transform*>{chain[3]}));
  EXPECT_EQ(Moved(Transform::kPhysicsWatcher), (std::vector<Transform*>{chain[2]}));

  // A replaced transform between them passes changes on as the old one did.
  NotingTransform* swapped = chain[2]->gameObject()->ReplaceTransform<NotingTransform>();
  Moved(Transform::kRenderWatcher);
  elsewhere->Translate({0, 1, 0});
  EXPECT_EQ(Moved(Transform::kRenderWatcher), (std::vector<Transform*>{chain[3]}));
  EXPECT_EQ(swapped->GetChild(0), chain[3]);

  // A destroyed watched tree is gone from its old parent's reach and from the queues.
  GameObject* doomed = GameObject::Create("Doomed");
  doomed->transform()->SetParent(chain[1], false);
  doomed->transform()->WatchPose(Transform::kRenderWatcher);
  Object::DestroyImmediate(doomed);
  chain[0]->Translate({0, 1, 0});
  EXPECT_EQ(Moved(Transform::kRenderWatcher), (std::vector<Transform*>{side}));
}

// Pose hooks deep in a tree run on every change above them, children before parents, and see the
// new pose; turned off, they no longer run.
TEST_F(TransformTest, PoseHooksInsideMovedSubtreesRunChildrenFirst) {
  GameObject* root = GameObject::Create("Root");
  auto make = [](const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    auto* t = go->ReplaceTransform<NotingTransform>();
    t->SetParent(parent, false);
    return t;
  };
  Transform* plain = GameObject::Create("Plain")->transform();
  plain->SetParent(root->transform(), false);
  NotingTransform* a = make("A", plain);
  NotingTransform* b = make("B", a);
  NotingTransform* c = make("C", plain);
  b->set_localPosition({1, 0, 0});
  NotingTransform::Heard().clear();

  root->transform()->set_position({10, 0, 0});
  EXPECT_EQ(NotingTransform::Heard(), (std::vector<std::string>{"B@11", "A@10", "C@10"}));

  a->Hear(false);
  NotingTransform::Heard().clear();
  root->transform()->set_position({20, 0, 0});
  EXPECT_EQ(NotingTransform::Heard(), (std::vector<std::string>{"B@21", "C@20"}));

  b->Hear(false);
  c->Hear(false);
  NotingTransform::Heard().clear();
  root->transform()->set_position({30, 0, 0});
  EXPECT_TRUE(NotingTransform::Heard().empty());
  EXPECT_EQ(b->position(), Vector3(31, 0, 0));

  // A copy of the tree hears as the original did.
  c->Hear(true);
  GameObject* copy = Instantiate(root);
  NotingTransform::Heard().clear();
  copy->transform()->set_position({40, 0, 0});
  EXPECT_EQ(NotingTransform::Heard(), (std::vector<std::string>{"B@41", "A@40", "C@40"}));
}

// A rectangle transform under plain parents keeps hearing its own moves and follows theirs.
TEST_F(TransformTest, RectTransformsUnderMovedParentsKeepTheirLayout) {
  Transform* top = MakeChain(2, "Top")[1];
  GameObject* ui = CreateUIObject("Panel", top);
  auto* rt = static_cast<RectTransform*>(ui->transform());
  rt->set_localPosition({7, 3, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 3));
  const uint64_t version = rt->poseVersion();
  top->parent()->Translate({0, 5, 0});
  EXPECT_NE(rt->poseVersion(), version);
  ExpectPoseFollowsLocals(rt, "panel");
  EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 3));
  rt->set_localPosition({1, 2, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(1, 2));
}

}  // namespace
