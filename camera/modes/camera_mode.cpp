/*
 * Binds a camera mode to its camera, target and collision system, and runs the projection switch
 * and the debug ball. Init comes first: it fills the handles and derives cameraTarget and
 * targetDistance from the scene. After that cameraTarget is the shared point that the projection
 * switch, the zoom factor and the ball work from, and the head pivot falls back to it when there
 * is no Target.
 */
#include "camera/modes/camera_mode.h"

#include <algorithm>
#include <cmath>

#include "camera/camera_manager.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace Game::Character {

using engine::Vector3;

void CameraMode::Init() {
  CameraManager* manager = CameraManager::Instance();
  if (manager) ViewCamera = manager->ViewCamera.get();
  InputManager = Input::InputManager::Instance();
  // A Target set beforehand is kept. With none from either side, cameraTarget and targetDistance
  // keep their earlier values.
  if (!Target && manager) Target = manager->CameraTarget.get();
  if (engine::Transform* t = Target.get()) {
    cameraTarget = t->position();
    if (engine::Transform* cam = cameraTransform()) targetDistance = (cam->position() - cameraTarget).magnitude();
  }
  collision = core::Seam<contracts::ICameraCollision>::Find();
}

void CameraMode::SetCameraConfigMode(const std::string& modeName) {
  if (config) config->SetCameraMode(modeName);
}

void CameraMode::GameUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::O)) EnableOrthoCamera(!IsOrthoCamera());
  UpdateTargetDummy();
  if (Config* c = config.get()) {
    c->EnableLiveGUI(EnableLiveGUI);
    c->Update();
    if (c->IsBool("Orthographic")) EnableOrthoCamera(c->GetBool("Orthographic"));
  }
}

Vector3 CameraMode::GetTargetHeadPos() const {
  float h = collision ? collision->GetHeadOffset() : contracts::ICameraCollision::kDefaultHeadOffset;
  if (InputManager && InputManager->GetInput<bool>(InputType::Crouch, false)) h = 1.2f;
  Vector3 base = Target ? Target->position() : cameraTarget;
  return base + Vector3::up() * h;
}

void CameraMode::EnableCollision(bool status) {
  if (collision) collision->SetEnabled(status);
}

void CameraMode::EnableOrthoCamera(bool status) {
  MultiCamera* cam = ViewCamera.get();
  // GameUpdate can ask for the same state every frame; going on would derive the size or position
  // again each time.
  if (!cam || cam->orthographic() == status) return;
  engine::Transform* t = cam->transform();
  if (status) {
    cam->set_orthographic(true);
    // Half the distance, undone by the factor 2 on the way back: 10 units away gives size 5, and
    // size 5 puts the camera 10 units behind cameraTarget again.
    cam->set_orthographicSize(0.5f * (t->position() - cameraTarget).magnitude());
  } else {
    cam->set_orthographic(false);
    t->set_position(cameraTarget - t->forward() * (2.0f * cam->orthographicSize()));
  }
}

bool CameraMode::IsOrthoCamera() const { return ViewCamera && ViewCamera->orthographic(); }

float CameraMode::GetZoomFactor() const {
  float s = 0;
  if (IsOrthoCamera())
    s = ViewCamera->orthographicSize();
  else if (engine::Transform* cam = cameraTransform())
    s = (cam->position() - cameraTarget).magnitude();
  // The curve meets s at 1 and flattens above it: 10 gives about 3.0. It is not used below 1,
  // where log(s) + 1 reaches zero near 0.37.
  return s > 1 ? s / (std::log(s) + 1) : s;
}

void CameraMode::CreateTargetDummy() {
  engine::GameObject* dummy = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
  dummy->set_name("TargetDummy");
  dummy->transform()->SetParent(transform(), false);
  if (auto* col = dummy->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(col);
  if (auto* r = dummy->GetComponent<engine::Renderer>()) r->material()->set_color(engine::Color(1, 0, 1, 1));
  dummy->transform()->set_position(cameraTarget);
  dummy->SetActive(ShowTargetDummy);
  targetDummy = dummy;
}

void CameraMode::UpdateTargetDummy() {
  engine::GameObject* dummy = targetDummy.get();
  if (!dummy) return;
  dummy->SetActive(ShowTargetDummy);
  float d = 0;
  if (engine::Transform* cam = cameraTransform()) d = (cam->position() - dummy->transform()->position()).magnitude();
  // The ball grows with distance, 0.5 at 35 units, and stays at full size from 70 on.
  float s = std::min(d, 70.0f) / 70.0f;
  dummy->transform()->set_localScale(Vector3(s, s, s));
  dummy->transform()->set_position(cameraTarget);
}

}  // namespace Game::Character
