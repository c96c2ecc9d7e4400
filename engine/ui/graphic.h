#pragma once
// Visible UI elements: the graphic base (colour, cross-fades, ray tests), images and texts.
#include "engine/base/enum_names.h"
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
 public:
  static void Bind();
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  bool raycastTarget = true;
  Material* material() const { return material_.get(); }
  void set_material(Material* m) { material_ = m; }

  RectTransform* rectTransform() const { return RectTransform::Ensure(gameObject()); }
  // The nearest canvas among the object and its parents.
  Canvas* canvas() const;

  // The renderer tint that cross-fades act on (multiplies the colour).
  Color canvasRendererColor() const { return rendererColor_; }
  void SetRendererColor(Color c);
  float GetAlpha() const { return rendererColor_.a; }
  void SetAlpha(float a);
  // Fades the renderer tint to the target over duration seconds (0: at once).
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool isCrossFading() const { return fading_; }
  // Advances a running cross-fade (the UI steps every graphic once a frame).
  void StepCrossFade(float scaledDt, float unscaledDt);

  // Colour as drawn: colour x renderer tint, alpha x canvas groups.
  Color drawnColor() const;
  // Whether the screen point hits this graphic (its rectangle; subclasses may refine).
  virtual bool Raycast(Vector2 screenPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_ = Color::white();
  Handle<Material> material_;
  Color rendererColor_ = Color::white();
  Color fadeFrom_, fadeTo_;
  float fadeElapsed_ = 0, fadeDuration_ = 0;
  bool fadeUnscaled_ = false, fading_ = false;
};

class Image : public Graphic {
 public:
  static void Bind();
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  Handle<Sprite> sprite;
  Handle<Sprite> overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float v);
  // The sprite shown: the override when set.
  Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
  // The sprite's size in canvas units (its pixels at the canvas's reference pixels per unit);
  // zero without a sprite.
  Vector2 preferredSize() const;
  void SetNativeSize();

 private:
  float fillAmount_ = 1;
};

ENUM_NAMES(Image::Type, "Image+Type", {Image::Type::Simple, "Simple"}, {Image::Type::Sliced, "Sliced"}, {Image::Type::Tiled, "Tiled"}, {Image::Type::Filled, "Filled"});
ENUM_NAMES(Image::FillMethod, "Image+FillMethod", {Image::FillMethod::Horizontal, "Horizontal"}, {Image::FillMethod::Vertical, "Vertical"}, {Image::FillMethod::Radial90, "Radial90"}, {Image::FillMethod::Radial180, "Radial180"}, {Image::FillMethod::Radial360, "Radial360"});

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

ENUM_NAMES(TextAnchor, "TextAnchor", {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"}, {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"}, {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"}, {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"}, {TextAnchor::LowerRight, "LowerRight"});

class Text : public Graphic {
 public:
  static void Bind();
  enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
  struct Run {
    std::string text;
    Color color;
    bool bold = false, italic = false;
    int size = 0;
  };

  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  Handle<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool supportRichText = true;
  bool resizeTextForBestFit = false;

  // The text split into runs by its tags ("<color=#RRGGBB>", "#RRGGBBAA" or a colour name,
  // "<b>", "<i>", "<size=n>"); the graphic's colour where no colour tag applies. An unclosed or
  // unknown tag is shown as written.
  std::vector<Run> runs() const;
  // The text without tags.
  std::string parsedText() const;

  static std::vector<Run> ParseRichText(const std::string& text, Color baseColor, int baseSize);

 private:
  std::string text_;
};

ENUM_NAMES(Text::FontStyle, "FontStyle", {Text::FontStyle::Normal, "Normal"}, {Text::FontStyle::Bold, "Bold"}, {Text::FontStyle::Italic, "Italic"}, {Text::FontStyle::BoldAndItalic, "BoldAndItalic"});

}  // namespace engine
