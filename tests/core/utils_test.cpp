/*
 * Checks small helpers for text, masks, colours, plane geometry, transforms, components and list
 * assets against results worked out by hand. Tests that need scene objects create their own, and
 * CoreTest supplies the world and its frames. Several cases sit exactly on a limit, because
 * whether a limit itself counts is part of what callers get.
 */
#include "core/utils.h"

#include "core/base_list_scriptable.h"
#include "core/fast_math.h"
#include "core/variants.h"
#include "core_fixture.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector3;

class UtilsTest : public CoreTest {};

TEST_F(UtilsTest, FormatNumber) {
  // Both thresholds are exclusive and the division drops the remainder: 1000 stays as it is, 1001
  // gives 1K, and 1000000 is still 1000K because M starts one above it. Negative numbers are not
  // shortened.
  struct Case {
    int64_t n;
    const char* text;
  } cases[] = {{1000, "1000"}, {1001, "1K"}, {999999, "999K"}, {1000000, "1000K"},
               {1000001, "1M"}, {2500000, "2M"}, {-5, "-5"}, {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(StringsUtility::FormatNumber(c.n), c.text) << c.n;
}

TEST_F(UtilsTest, LayerInMaskUsesTheLowFiveBits) {
  // 33 & 31 is 1, and bit 1 is set in 0b10. The next line has 32 & 31, which is 0, and that bit is
  // clear.
  EXPECT_TRUE(ExtensionMethods::LayerInMask(0b10, 33));
  EXPECT_FALSE(ExtensionMethods::LayerInMask(0b10, 32));
  EXPECT_TRUE(ExtensionMethods::LayerInMask(static_cast<int32_t>(0x80000000u), 31));
}

TEST_F(UtilsTest, ColoursAreEqualOnlyWhenEveryChannelDiffersByLessThanTheAccuracy) {
  Color a(0.5f, 0.5f, 0.5f, 1.0f);
  EXPECT_TRUE(ExtensionMethods::IsEqualTo(a, Color(0.55f, 0.45f, 0.5f, 1.0f), 0.1f));
  // Alpha differs by exactly 0.5, the accuracy itself, so the comparison has to be strict.
  EXPECT_FALSE(ExtensionMethods::IsEqualTo(a, Color(0.5f, 0.5f, 0.5f, 0.5f), 0.5f));
}

TEST_F(UtilsTest, SegmentIntersections) {
  // Starts at a value no case yields, so a result that was never written would show.
  Vector3 hit(9, 9, 9);
  EXPECT_TRUE(FastMath::Intersects({0, 0, 0}, {2, 2, 4}, {0, 2, 0}, {2, 0, 0}, hit));
  EXPECT_EQ(hit, Vector3(1, 1, 2));  // z follows the first segment
  // Parallel segments never intersect, not even overlapping ones.
  EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, hit));
  // A miss also writes the output: the earlier hit is replaced by zero.
  EXPECT_EQ(hit, Vector3::zero());
  // The endless lines would meet at (3, 3), but the first segment ends at (1, 1).
  EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {3, 5, 0}, hit));
}

TEST_F(UtilsTest, RectangleEdgesAreTestedRightLeftTopBottom) {
  Rect r(0, 0, 10, 10);
  // Crosses the left and the right edge: the right edge wins.
  EXPECT_EQ(FastMath::LineIntersectionRect({-5, 5, 0}, {15, 5, 0}, r), Vector3(10, 5, 0));
  EXPECT_EQ(FastMath::LineIntersectionRect({5, 5, 0}, {5, 15, 0}, r), Vector3(5, 10, 0));
  // A segment wholly inside touches no edge, and zero is the answer for no hit.
  EXPECT_EQ(FastMath::LineIntersectionRect({2, 2, 0}, {3, 3, 0}, r), Vector3::zero());
  // Points on the border count as inside.
  EXPECT_TRUE(FastMath::PointInRect({10, 0, 0}, r));
  EXPECT_FALSE(FastMath::PointInRect({10.01f, 5, 0}, r));
  EXPECT_EQ(FastMath::SetVectorLength({3, 4, 0}, 10), Vector3(6, 8, 0));
  // A vector this short has no usable direction, so it becomes zero instead of being stretched to
  // 10.
  EXPECT_EQ(FastMath::SetVectorLength({0.000001f, 0, 0}, 10), Vector3::zero());
}

TEST_F(UtilsTest, CopyTransformsPairsChildrenByIndexThenByName) {
  auto make = [](const std::string& root, std::vector<std::string> kids) {
    GameObject* r = GameObject::Create(root);
    for (auto& k : kids) GameObject::Create(k)->transform()->SetParent(r->transform(), false);
    return r;
  };
  // Arm and Leg stand in opposite order in the two trees, so pairing by index alone would give Leg
  // the position meant for Arm. Tail has no partner and must not be created, hence the child count
  // of 2 at the end.
  GameObject* src = make("Src", {"Arm", "Leg", "Tail"});
  GameObject* dst = make("Dst", {"Leg", "Arm"});
  src->transform()->set_localPosition({1, 2, 3});
  src->transform()->GetChild(0)->set_localPosition({4, 0, 0});  // Arm
  src->transform()->GetChild(1)->set_localScale({2, 2, 2});     // Leg
  Utils::CopyTransforms(src->transform(), dst->transform());
  EXPECT_EQ(dst->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(dst->transform()->Find("Arm")->localPosition(), Vector3(4, 0, 0));
  EXPECT_EQ(dst->transform()->Find("Leg")->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(dst->transform()->childCount(), 2);
}

TEST_F(UtilsTest, DestroyChildrensDetachesAtOnce) {
  GameObject* parent = GameObject::Create("P");
  // A handle can be asked whether its object still lives, which a raw pointer can't. The child
  // leaves the parent at once but is destroyed only by the next frame.
  engine::Handle<GameObject> child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  ExtensionMethods::DestroyChildrens(parent->transform());
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_TRUE(child);
  Frames(1);
  EXPECT_FALSE(child);
}

TEST_F(UtilsTest, MyGetComponentTreatsDestroyedAsMissing) {
  GameObject* go = GameObject::Create("G");
  auto* c = go->AddComponent<engine::Behaviour>();
  engine::Handle<GameObject> h(go);
  EXPECT_EQ(ExtensionMethods::MyGetComponent<engine::Behaviour>(h), c);
  engine::Object::DestroyImmediate(go);
  // The handle was set and its object destroyed; the next line uses one that was never set. Both
  // must give nullptr.
  EXPECT_EQ(ExtensionMethods::MyGetComponent<engine::Behaviour>(h), nullptr);
  EXPECT_EQ(ExtensionMethods::MyGetComponent<engine::Behaviour>(engine::Handle<GameObject>()), nullptr);
}

TEST_F(UtilsTest, ListAssetAccess) {
  BaseListScriptable<int> list;
  list.Add(3);
  list.Add(4);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(1), 4);
  EXPECT_THROW(list.Item(2), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(UtilsTest, BenchmarkPatternsAreNineInAFreshList) {
  auto v = Variants::variantsCopy();
  ASSERT_EQ(v.size(), 9u);
  EXPECT_EQ(v.front(), "agggtaaa|tttaccct");
  EXPECT_EQ(v.back(), "agggtaa[cgt]|[acg]ttaccct");
  // Changing one copy must not show in the next, so callers are free to edit what they get.
  v[0] = "changed";
  EXPECT_EQ(Variants::variantsCopy()[0], "agggtaaa|tttaccct");
}
