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

  // The point of a random link of point; none when it has no link.
  const RoadMapPoint* BestDestinationPoint(const RoadMapPoint* point) const;
  // Moves on by one link: a random link of to (the next one when it leads back to from); the lane
  // is kept where it can be, else drawn again.
  void GetNextRoute(const RoadMapPoint*& from, const RoadMapPoint*& to, int& line) const;
  // The walking segment of lane line between two points, beside the road axis.
  void CalcTargetSidewalkPoint(const RoadMapPoint* from, const RoadMapPoint* to, int line, engine::Vector3& startLine,
                               engine::Vector3& endLine) const;
};

}  // namespace Game::Traffic
