#pragma once
namespace camera {
// Installs the library: registers the camera and controls types for documents. Called once at
// start-up.
void Install();
}  // namespace camera
