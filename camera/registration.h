#pragma once
namespace camera {
// Registers the camera and controls types for documents; called once at start-up.
void RegisterTypes();
}  // namespace camera
