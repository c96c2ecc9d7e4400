#pragma once
// The pair of named virtual axes a widget writes while it is enabled.
#include <memory>
#include <string>

#include "camera/widgets/axis_option.h"
#include "engine/input/virtual_input.h"
#include "engine/math/vector3.h"

namespace widgets {

struct Axes {
  bool useX = false, useY = false;
  std::shared_ptr<engine::VirtualAxis> horizontal, vertical;

  void Create(AxisOption option, const std::string& h, const std::string& v) {
    useX = option == AxisOption::Both || option == AxisOption::OnlyHorizontal;
    useY = option == AxisOption::Both || option == AxisOption::OnlyVertical;
    if (useX) horizontal = engine::VirtualInput::CreateAxis(h);
    if (useY) vertical = engine::VirtualInput::CreateAxis(v);
  }
  void Write(float x, float y) const {
    if (useX && horizontal) horizontal->Update(x);
    if (useY && vertical) vertical->Update(y);
  }
  void Remove() {
    if (horizontal) horizontal->Remove();
    if (vertical) vertical->Remove();
    horizontal.reset();
    vertical.reset();
  }
};

// v / |v| when the length is above 0.00001, else zero.
inline engine::Vector3 Normalised(engine::Vector3 v) {
  float m = v.magnitude();
  return m > 0.00001f ? v / m : engine::Vector3();
}

}  // namespace widgets
