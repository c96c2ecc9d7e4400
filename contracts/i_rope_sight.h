#pragma once
// Where the rope aims (the rope sight), as the movement controller's rope stage reads it. With
// none connected the rope aims from the view camera through the sight's point on the screen.
#include "core/seam.h"
#include "engine/math/ray.h"

namespace contracts {

class IRopeSight {
 public:
  class Unconnected;
  virtual ~IRopeSight() = default;
  // The world ray the rope is fired along.
  virtual engine::Ray RopeAimRay() const = 0;
};

class IRopeSight::Unconnected final : public IRopeSight {
 public:
  engine::Ray RopeAimRay() const override { return Skip(), engine::Ray(); }

 private:
  void Skip() const { core::seam_detail::NotConnected(logged_, "RopeSight", core::seam_detail::Level::Info); }
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
