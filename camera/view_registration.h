#pragma once
namespace camera {
// The configuration stores, the camera, its manager and modes; part of RegisterTypes.
void RegisterViewTypes();
}  // namespace camera
