/*
 * Supplies what the touch controls share: claiming a finger on the right side of the screen,
 * switching an input group off and on around a touch, and moving settings to and from a layout
 * entry. Init hands over the touch processor, and until then DetectTouches and Owned do nothing.
 * TouchIndex links the parts: DetectTouches sets it, and Owned turns it into a touch.
 */
#include "camera/touch/base_control.h"

#include "camera/input/input_manager.h"
#include "engine/content/resources.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace Game::Character::Input {

void BaseControl::Init(TouchProcessor* processor) {
  touchProcessor = processor;
  TouchIndex = -1;
}

LayoutEntry BaseControl::SerializeJSON() const {
  LayoutEntry e;
  e.Set("PositionX", Position.x);
  e.Set("PositionY", Position.y);
  e.Set("SizeX", Size.x);
  e.Set("SizeY", Size.y);
  e.Set("PreserveTextureRatio", PreserveTextureRatio);
  e.Set("Side", static_cast<int>(Side));
  // Not read back by DeserializeJSON; MobileControls::Deserialize uses it to choose which class to
  // create.
  e.Set("Type", static_cast<int>(Type()));
  e.Set("InputGroup", DisableInputGroup);
  e.Set("TouchIndex", TouchIndex);
  e.Set("TouchIndexAux", TouchIndexAux);
  e.Set("InputKey0", InputKey0);
  e.Set("InputKey1", InputKey1);
  e.Set("HideGUI", HideGUI);
  e.Set("Priority", Priority);
  return e;
}

// Assigns as it reads, so a bad key leaves the earlier fields already changed. A caller that needs
// all or nothing must try the entry on a spare control first.
void BaseControl::DeserializeJSON(const LayoutEntry& e) {
  Position = {e.Float("PositionX"), e.Float("PositionY")};
  Size = {e.Float("SizeX"), e.Float("SizeY")};
  PreserveTextureRatio = e.Bool("PreserveTextureRatio");
  int side = e.Int("Side");
  // Checked before the cast, so Side never holds a value outside the enum.
  if (side < 0 || side > 2) throw LayoutError("\"Side\" must be 0, 1 or 2");
  Side = static_cast<ControlSide>(side);
  int group = e.Int("InputGroup");
  if (group < 0 || group > 3) throw LayoutError("\"InputGroup\" must be 0..3");
  DisableInputGroup = group;
  TouchIndex = e.Int("TouchIndex");
  TouchIndexAux = e.Int("TouchIndexAux");
  InputKey0 = e.Text("InputKey0");
  InputKey1 = e.Text("InputKey1");
  HideGUI = e.Bool("HideGUI");
  Priority = e.Int("Priority");
}

bool BaseControl::IsSide(engine::Vector2 point) const {
  if (Side == ControlSide::Arbitrary) return true;
  // On a screen 1000 wide, x = 499 is left and x = 500 is right.
  const bool left = point.x < static_cast<float>(engine::Screen::width()) / 2.0f;
  return Side == ControlSide::Left ? left : !left;
}

SimTouch* BaseControl::Owned(int index) const {
  if (!touchProcessor || index < 0 || index >= touchProcessor->GetTouchCount()) return nullptr;
  return &touchProcessor->GetTouch(index);
}

void BaseControl::DetectTouches() {
  if (!touchProcessor) return;
  const int active = touchProcessor->GetActiveTouchCount();
  if (active == 0) {
    TouchIndex = -1;
    return;
  }
  // A finger already claimed is kept, even when others come down.
  if (TouchIndex != -1) return;
  const float half = static_cast<float>(engine::Screen::width()) * 0.5f;
  for (int i = 0; i < active && i < touchProcessor->GetTouchCount(); ++i) {
    const SimTouch& t = touchProcessor->GetTouch(i);
    if (t.Status == TouchStatus::Invalid) continue;
    // Judged by where the touch began, so a finger dragged over the middle can still be claimed by
    // its starting side.
    const bool accepted = Side == ControlSide::Arbitrary || (Side == ControlSide::Left && t.StartPosition.x < half) ||
                          (Side == ControlSide::Right && t.StartPosition.x >= half);
    if (accepted) {
      TouchIndex = i;
      return;
    }
  }
}

void BaseControl::OnTouchDown() {
  if (auto* m = InputManager::Instance()) m->EnableInputGroup(static_cast<InputGroup>(DisableInputGroup), false);
}

void BaseControl::OnTouchUp() {
  if (auto* m = InputManager::Instance()) m->EnableInputGroup(static_cast<InputGroup>(DisableInputGroup), true);
}

engine::Texture2D* BaseControl::FindTexture(const std::string& name) {
  if (name.empty()) return nullptr;
  return engine::Resources::Load<engine::Texture2D>("MobileResources/" + name);
}

engine::Rect BaseControl::ScreenRect() const {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // On a 1000 by 800 screen, Position (0.5, 0.25) and Size (0.2, 0.5) give x 500, y 200, width
  // 200, height 400.
  return {Position.x * w, Position.y * h, Size.x * w, Size.y * h};
}

}  // namespace Game::Character::Input
