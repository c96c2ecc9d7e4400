/*
 * Walks the road graph at random and turns a lane number into a walking segment. A walker holds a
 * from point, a to point and a lane; GetNextRoute advances all three, and CalcTargetSidewalkPoint
 * then gives the segment to follow. Points are passed as pointers into m_Details, so they hold
 * only while that list is not resized.
 */
#include "contracts/road_map.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/serialization/type_registry.h"

namespace Game::Traffic {

const RoadMapPoint* RoadMap::BestDestinationPoint(const RoadMapPoint* point) const {
  if (!point || point->links.empty()) return nullptr;
  return Linked(point->links[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(point->links.size())))]);
}

void RoadMap::GetNextRoute(const RoadMapPoint*& from, const RoadMapPoint*& to, int& line) const {
  if (!to || to->links.empty()) return;
  int n = static_cast<int>(to->links.size());
  int k = engine::Random::Range(0, n);
  const RoadMapPoint* next = Linked(to->links[static_cast<size_t>(k)]);
  // Avoids turning straight back when there is another link; the modulo wraps, so with 3 links k =
  // 2 moves on to 0.
  if (next == from && n > 1) next = Linked(to->links[static_cast<size_t>((k + 1) % n)]);
  // A link outside the list leaves from, to and line as they were.
  if (!next) return;
  from = to;
  to = next;
  // The lane is drawn again when the road gains lanes or the point passed is no plain two-link
  // point. Otherwise it is only capped: lane 3 becomes 2 on a two-lane point.
  if (from->LineCount < to->LineCount || from->links.size() != 2)
    line = engine::Random::Range(1, to->LineCount + 1);
  else
    line = std::min(line, to->LineCount);
}

void RoadMap::CalcTargetSidewalkPoint(const RoadMapPoint* from, const RoadMapPoint* to, int line,
                                      engine::Vector3& startLine, engine::Vector3& endLine) const {
  if (!from || !to) return;
  engine::Vector3 axis = to->Point - from->Point;
  axis.y = 0;
  // Points that coincide on the ground have no direction, so the offset is dropped. Swapping from
  // and to flips the normal, which puts the two walking directions on opposite sides.
  engine::Vector3 normal = axis.sqrMagnitude() > 1e-8f ? engine::Vector3::Cross(engine::Vector3::up(), axis).normalized()
                                                       : engine::Vector3::zero();
  // The half step aims at the lane's middle: with width 1 and no spacer, lane 1 lies at 0.5 and
  // lane 2 at 1.5.
  float offset = SpacerWidth + (static_cast<float>(line) - 0.5f) * SideWalkLineSize;
  startLine = from->Point + normal * offset;
  endLine = to->Point + normal * offset;
}

void RoadMapLink::Bind() {
  engine::RegisterType<RoadMapLink>("Game.Traffic.RoadMapLink").Field("Index", &RoadMapLink::Index);
}

void RoadMapPoint::Bind() {
  engine::RegisterType<RoadMapPoint>("Game.Traffic.RoadMapPoint")
      .Field("Point", &RoadMapPoint::Point)
      .Field("links", &RoadMapPoint::links)
      .Field("LineCount", &RoadMapPoint::LineCount);
}

void RoadMap::Bind() {
  // m_Details is inherited, so its member pointer has the base class type; the cast makes it one
  // of RoadMap.
  engine::RegisterType<RoadMap>("Game.Traffic.RoadMap")
      .Field("m_Details", static_cast<std::vector<RoadMapPoint> RoadMap::*>(&RoadMap::m_Details))
      .Field("SideWalkLineSize", &RoadMap::SideWalkLineSize)
      .Field("SpacerWidth", &RoadMap::SpacerWidth);
}

}  // namespace Game::Traffic
