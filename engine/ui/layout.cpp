/*
 * Sizes and places the children of layout groups in a tree of RectTransforms. A rebuild handles
 * the width fully before the height. For each axis, one pass goes from the leaves up, letting
 * groups add up what their children need, and a second goes from the root down, applying fitters
 * and letting groups place their children. What the passes learn about an object's components is
 * cached for that rebuild, and a registry of live drivers lets a rebuild stop early when it has
 * nothing to do. The end of the file registers the serialized fields.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/serialization/type_registry.h"

namespace engine {

namespace {
// Neither pointer is owned. The entry takes itself out of the list in its destructor, so the
// pointers hold as long as the entry lives.
struct Driver {
  Behaviour* owner;
  detail::LayoutDriverEntry* entry;
};
// Kept past static destruction: components may outlive it.
std::vector<Driver>& Drivers() {
  static auto* drivers = new std::vector<Driver>;
  return *drivers;
}
}  // namespace

// Keeps the rule that drivers[i].entry->slot == i, which lets the destructor find its place
// without a search. The list stores this entry's address, so the entry must not be moved in
// memory.
detail::LayoutDriverEntry::LayoutDriverEntry(Behaviour* owner) {
  auto& drivers = Drivers();
  slot = static_cast<uint32_t>(drivers.size());
  drivers.push_back({owner, this});
}

detail::LayoutDriverEntry::~LayoutDriverEntry() {
  auto& drivers = Drivers();
  // Removal fills the gap with the last entry: with three entries, removing slot 0 moves entry 2
  // there and sets its slot to 0. For the last entry itself this is a harmless self-assignment.
  // The order of the list is therefore not kept.
  drivers[slot] = drivers.back();
  drivers[slot].entry->slot = slot;
  drivers.pop_back();
}

namespace {

// Whether a layout group or fitter lies in the tree under root (in any state: a rebuild decides
// which take part). Many of them are not looked through; the tree is then laid out anyway.
bool DriverUnder(const Transform* root) {
  constexpr size_t kLookThrough = 64;
  const auto& drivers = Drivers();
  if (drivers.size() > kLookThrough) return true;
  for (const Driver& d : drivers) {
    const GameObject* go = d.owner->gameObject();
    if (!go) continue;
    // Starts at the owner's own transform, so a driver on root itself counts too.
    for (const Transform* t = go->transform(); t; t = t->parent())
      if (t == root) return true;
  }
  return false;
}

// The layout components of one object, gathered once per rebuild.
struct NodeInfo {
  LayoutGroup* group = nullptr;
  std::vector<LayoutElement*> elements;
  std::vector<AspectRatioFitter*> fitters;
  Image* image = nullptr;
  bool ignored = false;
  uint64_t rebuild = 0;  // the rebuild that gathered it
};

// The answers of one rebuild. Entries are kept between rebuilds (their lists keep their
// storage) and are valid only for the rebuild that stamped them.
struct NodeCache {
  // ControlPass holds a reference to one entry while layout code adds others. That works because
  // an unordered_map does not move its elements when it grows; a container that does would leave
  // the reference dangling.
  std::unordered_map<const GameObject*, NodeInfo> nodes;
  uint64_t rebuild = 0;
  std::deque<std::vector<Transform*>> children;  // ControlPass's copies, by depth
};
NodeCache* g_cache = nullptr;  // set during a rebuild (main thread only)

// Refills the entry in place. The first active group and the first active image win, while
// elements and fitters are collected in full. One active element with ignoreLayout marks the whole
// object as ignored.
void Gather(const GameObject* go, NodeInfo& n) {
  n.group = nullptr;
  n.elements.clear();
  n.fitters.clear();
  n.image = nullptr;
  n.ignored = false;
  // The type is asked first: it is a table read, the activity check a call.
  for (auto& c : go->components()) {
    Component* comp = c.get();
    if (!ComponentCast<Behaviour>(comp)) continue;
    if (auto* g = ComponentCast<LayoutGroup>(comp)) {
      if (!n.group && g->isActiveAndEnabled()) n.group = g;
    } else if (auto* e = ComponentCast<LayoutElement>(comp)) {
      if (!e->isActiveAndEnabled()) continue;
      n.elements.push_back(e);
      if (e->ignoreLayout) n.ignored = true;
    } else if (auto* f = ComponentCast<AspectRatioFitter>(comp)) {
      if (f->isActiveAndEnabled()) n.fitters.push_back(f);
    } else if (auto* img = ComponentCast<Image>(comp)) {
      if (!n.image && img->isActiveAndEnabled()) n.image = img;
    }
  }
}

// Inside a rebuild the answer comes from the cache and is gathered on first use; outside one it is
// gathered anew into scratch, which must outlive the returned reference. Stamps start at 0 and
// rebuilds count from 1, so a new entry does not pass for a gathered one.
const NodeInfo& Info(const GameObject* go, NodeInfo& scratch) {
  if (g_cache) {
    NodeInfo& n = g_cache->nodes[go];
    if (n.rebuild != g_cache->rebuild) {
      Gather(go, n);
      n.rebuild = g_cache->rebuild;
    }
    return n;
  }
  Gather(go, scratch);
  return scratch;
}

enum class Prop { Min, Preferred, Flexible };

// The highest-priority source with a value set wins; equal priorities take the larger value.
struct Best {
  float value = 0;
  int priority = INT_MIN;
  void Offer(float v, int p) {
    // A negative value means not set. If a group offers 120 at priority 0 and an element 80 at
    // priority 1, the result is 80; with both at 0 it is 120.
    if (v < 0) return;
    if (p > priority) {
      value = v;
      priority = p;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  float Get() const { return priority == INT_MIN ? 0 : value; }
};

float LayoutProperty(const RectTransform* rect, int axis, Prop prop) {
  if (!rect) return 0;
  NodeInfo scratch;
  const NodeInfo& info = Info(rect->gameObject(), scratch);
  Best best;
  if (LayoutGroup* g = info.group) {
    float v = prop == Prop::Min ? g->minSize(axis) : prop == Prop::Preferred ? g->preferredSize(axis) : g->flexibleSize(axis);
    best.Offer(v, 0);
  }
  // An image asks for its sprite's size.
  if (info.image && prop == Prop::Preferred) {
    Vector2 size = info.image->preferredSize();
    best.Offer(size[axis], 0);
  }
  for (auto* e : info.elements) {
    if (e->ignoreLayout) continue;
    float v = 0;
    switch (prop) {
      case Prop::Min: v = axis == 0 ? e->minWidth : e->minHeight; break;
      case Prop::Preferred: v = axis == 0 ? e->preferredWidth : e->preferredHeight; break;
      case Prop::Flexible: v = axis == 0 ? e->flexibleWidth : e->flexibleHeight; break;
    }
    best.Offer(v, e->layoutPriority);
  }
  return best.Get();
}

// Children come first, because a group's totals are built from the sizes its children report.
void CalcPass(RectTransform* rt, int axis) {
  if (!rt->gameObject()->activeInHierarchy()) return;
  for (Transform* c : rt->children())
    if (auto* rc = ComponentCast<RectTransform>(c)) CalcPass(rc, axis);
  NodeInfo scratch;
  if (LayoutGroup* g = Info(rt->gameObject(), scratch).group) g->CalculateLayoutInput(axis);
}

// Goes from parent to child, since a group divides the size its own parent has just given it.
// Needs g_cache to be set, so it may run only within a rebuild. The lists sit in a deque because
// deeper calls append to it while this loop still uses its own list.
void ControlPass(RectTransform* rt, int axis, size_t depth) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  NodeInfo scratch;
  const NodeInfo& info = Info(go, scratch);
  // Fitters change this object's own size, so they come before the group that shares that size
  // out.
  for (auto* f : info.fitters) f->Apply();
  if (LayoutGroup* g = info.group) g->SetLayout(axis);
  // The children as they are now (the passes below may move them); one list per depth.
  auto& lists = g_cache->children;
  if (lists.size() <= depth) lists.emplace_back();
  std::vector<Transform*>& children = lists[depth];
  children.assign(rt->children().begin(), rt->children().end());
  for (Transform* c : children)
    if (auto* rc = ComponentCast<RectTransform>(c)) ControlPass(rc, axis, depth + 1);
}

// Min, preferred (at least min) and flexible together, as LayoutUtility answers them one by one.
void LayoutSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
  min = preferred = flexible = 0;
  if (!rect) return;
  NodeInfo scratch;
  const NodeInfo& info = Info(rect->gameObject(), scratch);
  Best mn, pr, fl;
  if (LayoutGroup* g = info.group) {
    mn.Offer(g->minSize(axis), 0);
    pr.Offer(g->preferredSize(axis), 0);
    fl.Offer(g->flexibleSize(axis), 0);
  }
  if (info.image) pr.Offer(info.image->preferredSize()[axis], 0);
  for (auto* e : info.elements) {
    if (e->ignoreLayout) continue;
    mn.Offer(axis == 0 ? e->minWidth : e->minHeight, e->layoutPriority);
    pr.Offer(axis == 0 ? e->preferredWidth : e->preferredHeight, e->layoutPriority);
    fl.Offer(axis == 0 ? e->flexibleWidth : e->flexibleHeight, e->layoutPriority);
  }
  min = mn.Get();
  preferred = std::max(min, pr.Get());
  flexible = fl.Get();
}

// Scratch lists for the groups' children, one per nested use (layout code may start a rebuild).
class ChildList {
 public:
  // Takes the next list of a stack and clears it but keeps its storage. Objects must end in
  // reverse order of creation, as locals do, because the destructor just steps the depth back. The
  // deque keeps list_ valid when a nested use adds a list.
  ChildList() {
    if (Pool().size() <= depth_) Pool().emplace_back();
    list_ = &Pool()[depth_++];
    list_->clear();
  }
  ~ChildList() { --depth_; }
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  std::vector<RectTransform*>& operator*() { return *list_; }

 private:
  static std::deque<std::vector<RectTransform*>>& Pool() {
    static auto* pool = new std::deque<std::vector<RectTransform*>>;
    return *pool;
  }
  static inline size_t depth_ = 0;
  std::vector<RectTransform*>* list_;
};

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return LayoutProperty(rect, axis, Prop::Min); }
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  return std::max(LayoutProperty(rect, axis, Prop::Min), LayoutProperty(rect, axis, Prop::Preferred));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, axis, Prop::Flexible);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  // Without a group or fitter in the tree the passes below change nothing.
  if (!root || !DriverUnder(root)) return;
  // Layout code may add or enable components; what a rebuild gathered holds for that rebuild
  // only. A rebuild started from layout code gets a cache of its own.
  static std::vector<std::unique_ptr<NodeCache>> caches;
  // Counts the rebuilds now running and picks the cache for this one. The caches are held by
  // pointer so that a nested rebuild can grow the vector without moving the one in use.
  static size_t depth = 0;
  if (caches.size() <= depth) caches.push_back(std::make_unique<NodeCache>());
  NodeCache& cache = *caches[depth];
  // Entries of objects not laid out for a while (often destroyed ones) are dropped now and then.
  constexpr uint64_t kKeep = 256;
  // At rebuild 512, entries last stamped at 255 or earlier go. This happens before the passes
  // start, while no reference into this cache is held. An entry found under a reused address is no
  // problem, as its old stamp makes Info gather it again.
  if (++cache.rebuild % kKeep == 0)
    std::erase_if(cache.nodes, [&](const auto& e) { return e.second.rebuild + kKeep < cache.rebuild; });
  // Restores the outer cache and the depth on leaving, also when layout code throws.
  struct Scope {
    NodeCache* outer = g_cache;
    explicit Scope(NodeCache& c) {
      g_cache = &c;
      ++depth;
    }
    ~Scope() {
      --depth;
      g_cache = outer;
    }
  } scope(cache);
  // The width is settled first because heights can depend on it: a grid without a constraint gets
  // its row count from its width.
  for (int axis = 0; axis < 2; ++axis) {
    CalcPass(root, axis);
    ControlPass(root, axis, 0);
  }
}

// ---- LayoutGroup ----

LayoutGroup::LayoutGroup(const LayoutGroup& o)
    : Behaviour(o),
      padding(o.padding),
      childAlignment(o.childAlignment),
      totalMin_{o.totalMin_[0], o.totalMin_[1]},
      totalPreferred_{o.totalPreferred_[0], o.totalPreferred_[1]},
      totalFlexible_{o.totalFlexible_[0], o.totalFlexible_[1]} {}

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  ChildrenInto(out);
  return out;
}

// Appends in sibling order without clearing, so the caller passes an empty list. Inactive and
// ignored children are left out and take no space.
void LayoutGroup::ChildrenInto(std::vector<RectTransform*>& out) const {
  for (Transform* c : transform()->children()) {
    auto* rc = ComponentCast<RectTransform>(c);
    if (!rc || !rc->gameObject()->activeInHierarchy()) continue;
    NodeInfo scratch;
    if (!Info(rc->gameObject(), scratch).ignored) out.push_back(rc);
  }
}

void LayoutGroup::SetLayoutInput(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // Reads the enum value as a place in a 3 x 3 table: the remainder is the column and the quotient
  // the row. The value 5 gives 1 on the x axis and 0.5 on the y axis.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  return StartOffset(axis, requiredSpaceWithoutPadding, rectTransform()->rect().size()[axis]);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
  // With 200 available, 10 of padding on each side and 100 required, the surplus is 80; centred,
  // the content starts at 10 + 40 = 50. A negative surplus moves the start back, so content that
  // is too large overhangs according to the alignment.
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

// ---- horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
  // A child whose size the group does not control counts with its present size as both minimum and
  // preferred. Force expand raises flexible to at least 1, so such a child still gets a share of
  // the surplus as its cell.
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    LayoutSizes(child, axis, min, preferred, flexible);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // False when the axis is the one the children are lined up on, as for width in a horizontal
  // group. There sizes add up; across it the largest child decides.
  bool alongOtherAxis = isVertical != (axis == 1);
  ChildList list;
  std::vector<RectTransform*>& children = *list;
  ChildrenInto(children);
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap after every child, one too many. Children of 50 and 30 with spacing 10
  // and padding 20 come to 120, then 110. An empty group keeps just its padding.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInput(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = rectTransform()->rect().size()[axis];
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical != (axis == 1);
  ChildList list;
  std::vector<RectTransform*>& children = *list;
  ChildrenInto(children);
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
  if (alongOtherAxis) {
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      // In a 200 px group with 20 of padding the inner size is 180: a child that prefers 100 gets
      // 100, or the full 180 if it is flexible.
      float required = std::clamp(innerSize, min, flexible > 0 ? size : preferred);
      float start = StartOffset(axis, required, size);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its size and is aligned within its cell: 100 px centred in a cell of 180
        // moves in by 40.
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0;
  float surplus = size - preferredSize(axis);
  if (surplus > 0) {
    // With no flexible child the surplus goes around the block as alignment; otherwise it is
    // divided among the children. At size 300, preferred 200 and a flexible total of 2, each unit
    // of flexible adds 50 px. The totals come from CalcAlongAxis, which must have run for this
    // axis.
    if (flexibleSize(axis) == 0)
      pos = StartOffset(axis, preferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()), size);
    else if (flexibleSize(axis) > 0)
      flexMultiplier = surplus / flexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Between minimum and preferred the children grow in step: at size 150, with totals of 100 and
  // 200, each is halfway. Below the minimum the factor stays 0 and the children overflow. Equal
  // totals are skipped to avoid dividing by zero.
  if (minSize(axis) != preferredSize(axis))
    minMaxLerp = Mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing;
  }
}

// ---- grid ----

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  ChildList list;
  ChildrenInto(*list);
  int count = static_cast<int>((*list).size());
  if (axis == 0) {
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else {
      minColumns = 1;
      // Aims for a roughly square grid: 10 children prefer 4 columns, while the minimum is one.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // Each column brings a gap, so one is taken off: 3 columns of 100 with spacing 10 need 330 -
    // 10 = 320, plus padding. The flexible value of -1 counts as not set.
    SetLayoutInput(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                   pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
    return;
  }
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    float width = rectTransform()->rect().width;
    // Uses the width the first axis has already set. Adding one gap makes up for the last column
    // having none: 320 px with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps
    // rounding from losing a column that just fits.
    int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                             (cellSize.x + spacing.x))));
    minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
  }
  float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInput(space, space, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
  ChildList list;
  std::vector<RectTransform*>& children = *list;
  ChildrenInto(children);
  // The width pass sets just anchors and cell size. Both coordinates are placed in the height
  // pass, since the number of cells per line can depend on either dimension.
  if (axis == 0) {
    for (RectTransform* child : children) {
      child->set_anchorMin({0, 1});
      child->set_anchorMax({0, 1});
      child->set_sizeDelta(cellSize);
    }
    return;
  }
  int count = static_cast<int>(children.size());
  if (count == 0) return;
  Rect r = rectTransform()->rect();
  int cellCountX = 1, cellCountY = 1;
  int cc = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = cc;
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = cc;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // A cell and gap of zero or less would divide by zero or give a negative count, so the line
    // has no limit instead. All children then share one line, because i % INT_MAX is i and i /
    // INT_MAX is 0; the clamps below bring the count back to the number of children.
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
  }
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // The cells really occupied, used for alignment and mirroring: 2 children in a grid 5 wide
    // count as 2 columns, so centring goes by those two. The upper bounds are at least 1, as count
    // is not 0 here.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Another start corner mirrors the index: with 3 per row, child 5 is in column 2 of row 1 and
    // moves to column 0 when filling starts at the right.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

// ---- aspect ratio ----

void AspectRatioFitter::Apply() {
  auto* rt = RectTransform::Ensure(gameObject());
  // Written as a negation so that NaN is turned away along with zero and negative ratios.
  if (!(aspectRatio > 0) || !std::isfinite(aspectRatio)) return;
  switch (aspectMode) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / aspectRatio);
      return;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height * aspectRatio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      Vector2 parentSize = rt->parentRect().size();
      // With the anchors spread over the whole parent, sizeDelta is the difference from the
      // parent's size, so 0 on an axis means as large as the parent.
      rt->set_anchorMin({0, 0});
      rt->set_anchorMax({1, 1});
      rt->set_anchoredPosition({0, 0});
      Vector2 sd;
      bool fit = aspectMode == AspectMode::FitInParent;
      // Picks the axis to change. For a 400 x 200 parent and ratio 1, fitting sets x to 200 - 400
      // = -200, giving 200 x 200 inside the parent; enveloping sets y to 400 - 200 = 200, giving
      // 400 x 400 that covers it.
      if ((parentSize.y * aspectRatio < parentSize.x) != fit)
        sd.y = parentSize.x / aspectRatio - parentSize.y;
      else
        sd.x = parentSize.y * aspectRatio - parentSize.x;
      rt->set_sizeDelta(sd);
      return;
    }
  }
}

}  // namespace engine

void engine::RectOffset::Bind() {
  RegisterType<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

void engine::LayoutElement::Bind() {
  RegisterType<LayoutElement>("LayoutElement")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight)
      .Field("layoutPriority", &LayoutElement::layoutPriority);
}

// The size totals are not registered, since CalculateLayoutInput works them out again in a
// rebuild.
void engine::LayoutGroup::Bind() {
  RegisterType<LayoutGroup>("LayoutGroup")
      .Field("padding", &LayoutGroup::padding)
      .Field("childAlignment", &LayoutGroup::childAlignment);
}

void engine::HorizontalOrVerticalLayoutGroup::Bind() {
  RegisterType<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

// Adds no fields of its own; spacing and the child flags are registered with the base type.
void engine::HorizontalLayoutGroup::Bind() {
  RegisterType<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void engine::VerticalLayoutGroup::Bind() {
  RegisterType<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void engine::GridLayoutGroup::Bind() {
  RegisterType<GridLayoutGroup>("GridLayoutGroup")
      .Base<LayoutGroup>()
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner)
      .Field("startAxis", &GridLayoutGroup::startAxis)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void engine::AspectRatioFitter::Bind() {
  RegisterType<AspectRatioFitter>("AspectRatioFitter")
      .Field("aspectMode", &AspectRatioFitter::aspectMode)
      .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}
