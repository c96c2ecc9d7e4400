#pragma once
// A baked road graph: points with their links and their number of walking lanes.
#include <vector>

#include "core/base_list_scriptable.h"
#include "engine/math/vector3.h"

namespace Game::Traffic {

struct RoadMapLink {
  static void Bind();
  int Index = 0;  // the linked point
};

struct RoadMapPoint {
  static void Bind();
  engine::Vector3 Point;
  std::vector<RoadMapLink> links;
  int LineCount = 1;
};

class RoadMap : public BaseListScriptable<RoadMapPoint> {
 public:
  static void Bind();
  // Width of one walking lane, and the gap between the road axis and the first lane.
  float SideWalkLineSize = 1.0f;
  float SpacerWidth = 0.0f;

  // The point a link leads to, or none for a link outside the list.
  const RoadMapPoint* Linked(const RoadMapLink& link) const {
    if (link.Index < 0 || link.Index >= static_cast<int>(m_Details.size())) return nullptr;
    return &m_Details[static_cast<size_t>(link.Index)];
  }
  int IndexOf(const RoadMapPoint* p) const {
    if (!p || m_Details.empty() || p < &m_Details.front() || p > &m_Details.back()) return -1;
    return static_cast<int>(p - &m_Details.front());
  }
};

}  // namespace Game::Traffic
