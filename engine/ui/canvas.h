#pragma once
// Canvases (the roots of UI trees), their scalers and canvas groups.
#include "engine/base/enum_names.h"
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;

// One graphic as last drawn (recorded headless): its screen rectangle and final colour.
struct UIDrawItem {
  const Graphic* graphic = nullptr;
  Rect screenRect;
  Color color;
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

ENUM_NAMES(RenderMode, "RenderMode", {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}, {RenderMode::WorldSpace, "WorldSpace"});

class Canvas : public Behaviour {
 public:
  static void Bind();
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float referencePixelsPerUnit = 100;
  int sortingOrder = 0;
  bool overrideSorting = false;
  // Screen-space-camera canvases: the camera they are drawn in front of, at planeDistance. They
  // are laid out and hit in screen pixels like overlay canvases (they fill the view).
  Handle<Camera> worldCamera;
  float planeDistance = 100;
  bool pixelPerfect = false;

  // Canvas units per screen pixel are 1 / scaleFactor. Set by a CanvasScaler when there is one.
  float scaleFactor() const { return scaleFactor_; }
  void set_scaleFactor(float s);

  RectTransform* rectTransform() const { return RectTransform::Ensure(gameObject()); }
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The sorting order that decides which canvas is on top.
  int renderOrder() const;
  // The screen area of a screen-space canvas.
  Rect pixelRect() const;

  // Lays out every canvas now (scalers, root rectangles, layout groups).
  static void ForceUpdateCanvases();
  // The enabled canvases in enable order.
  static const std::vector<Canvas*>& allCanvases();
  // What the last frame drew, back to front over all screen-space canvases.
  static const std::vector<UIDrawItem>& lastDrawn();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Sizes the root rectangle to the screen (screen-space root canvases).
  void UpdateRootRect();

 private:
  float scaleFactor_ = 1;
};

class CanvasScaler : public Behaviour {
 public:
  static void Bind();
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  Unit physicalUnit = Unit::Points;
  float fallbackScreenDPI = 96;
  float defaultSpriteDPI = 96;
  float referencePixelsPerUnit = 100;

  // The scale factor for the current screen.
  float ComputeScaleFactor() const;
  // Applies it to the canvas on this object.
  void Handle();
};

ENUM_NAMES(CanvasScaler::ScaleMode, "CanvasScaler+ScaleMode", {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"}, {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}, {CanvasScaler::ScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"});
ENUM_NAMES(CanvasScaler::ScreenMatchMode, "CanvasScaler+ScreenMatchMode", {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"}, {CanvasScaler::ScreenMatchMode::Expand, "Expand"}, {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"});
ENUM_NAMES(CanvasScaler::Unit, "CanvasScaler+Unit", {CanvasScaler::Unit::Centimeters, "Centimeters"}, {CanvasScaler::Unit::Millimeters, "Millimeters"}, {CanvasScaler::Unit::Inches, "Inches"}, {CanvasScaler::Unit::Points, "Points"}, {CanvasScaler::Unit::Picas, "Picas"});

// Fades, disables and lets clicks through a subtree.
class CanvasGroup : public Behaviour {
 public:
  static void Bind();
  float alpha() const { return alpha_; }
  void set_alpha(float a);
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined effect of the enabled groups on go and its parents (up to one that ignores
  // its parents).
  static float EffectiveAlpha(const GameObject* go);
  static bool GroupsAllowInteraction(const GameObject* go);
  static bool GroupsBlockRaycasts(const GameObject* go);

 private:
  float alpha_ = 1;
};

}  // namespace engine
