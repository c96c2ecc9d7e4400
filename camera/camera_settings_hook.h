#pragma once
// Connects the core's quality settings to the camera manager, its camera and the camera
// sensitivity.
namespace camera {
void ConnectCameraSettings();
}
