/*
 * CreateCurve lays out and stores the coil for a shot, and straighteningPoints turns the stored
 * coil into line points with the radius scaled down. CreateCurve therefore has to run first. Both
 * return a reference to the same vector, which the next call overwrites.
 */
#pragma once
// Builds the rope's coil: points on a narrowing helix toward the target, which straighten as
// their radius shrinks.
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

class RopePointsMaker {
 public:
  // A point in cylindrical form around the rope's axis (z toward the target).
  struct CPoint {
    float z = 0, r = 0, phi = 0;
    float x() const { return r * engine::Mathf::Cos(phi); }
    float y() const { return r * engine::Mathf::Sin(phi); }
    CPoint decreaseR(float progress) const {
      CPoint c = *this;
      // Works on a copy, so the stored coil keeps its full radius: 0.08 at progress 0.25 gives
      // 0.06.
      c.r = r * (1 - progress);
      return c;
    }
    void SetR(float value) { r = value < 0 ? 0 : value; }
    engine::Vector3 ToVector() const { return {x(), y(), z}; }
  };

  float distance = 0;
  // About a tenth of a turn per point, which with dz at 0.1 makes one full turn per unit of
  // length.
  float phiSpeed = 0.6283185f;
  float maxR = 0.1f;
  float maxL = 20;
  float dz = 0.1f;
  float curR = 0, curPhi = 0, curZ = 0;
  std::vector<CPoint> cpoints;
  std::vector<engine::Vector3> points;

  RopePointsMaker() = default;
  RopePointsMaker(float phiSpeed_, float maxR_, float maxL_, float dz_)
      : phiSpeed(phiSpeed_), maxR(maxR_), maxL(maxL_), dz(dz_) {}

  const std::vector<engine::Vector3>& CreateCurve(float dist) {
    distance = dist;
    // The coil covers at most maxL: for a distance of 30, the first 20 units are coiled and the
    // last 10 are one straight segment.
    float L = engine::Mathf::Min(maxL, dist);
    int n = static_cast<int>(engine::Mathf::Floor(L / dz));
    cpoints.clear();
    cpoints.push_back({});
    curPhi = curZ = 0;
    float slope = engine::Mathf::Tan(maxR / maxL);
    for (int i = 0; i < n; ++i) {
      curPhi += phiSpeed;
      curZ += dz;
      CPoint c{curZ, 0, curPhi};
      // The radius falls evenly to zero at L. With the defaults the slope is about 0.005, so a
      // 5-unit rope starts near 0.025.
      c.SetR(slope * (L - curZ));
      curR = c.r;
      cpoints.push_back(c);
    }
    cpoints.push_back({dist, 0, 0});
    return straighteningPoints(0);
  }

  const std::vector<engine::Vector3>& straighteningPoints(float progress) {
    points.clear();
    for (const CPoint& c : cpoints) points.push_back(c.decreaseR(progress).ToVector());
    return points;
  }
};
