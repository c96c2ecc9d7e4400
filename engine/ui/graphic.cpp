/*
 * Works out what a UI element shows: its tint and cross-fades, the natural size of an image, and
 * the styled runs of a rich text. A fade is state in the graphic plus an entry in the UI's fading
 * list; StepCrossFade advances it, and clearing fading_ is enough to stop it. Rich text is read in
 * two passes, first pairing tags and then cutting the text at the paired ones.
 */
#include "engine/ui/graphic.h"

#include <cctype>
#include <cstdlib>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_module.h"
#include "engine/serialization/type_registry.h"

namespace engine {

// ---- Graphic ----

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Clears the fade as well, or the next StepCrossFade would overwrite the colour set here.
void Graphic::SetRendererColor(Color c) {
  rendererColor_ = c;
  fading_ = false;
}
// Stops the whole fade, not just its alpha: red, green and blue stay where the fade had brought
// them.
void Graphic::SetAlpha(float a) {
  rendererColor_.a = a;
  fading_ = false;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useRGB && !useAlpha) return;
  // Starts from the current tint so that channels not chosen keep their value: tint (1, 1, 1, 1)
  // and target (1, 0, 0, 0) without useAlpha give (1, 0, 0, 1). A running colour fade replaced by
  // an alpha fade therefore freezes its colour midway.
  Color to = rendererColor_;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  // This branch also keeps fadeDuration_ above zero, which StepCrossFade divides by.
  if (duration <= 0.0f || to == rendererColor_) {
    rendererColor_ = to;
    fading_ = false;
    return;
  }
  fadeFrom_ = rendererColor_;
  fadeTo_ = to;
  fadeElapsed_ = 0;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  // Tested before fading_ is set, so restarting a running fade does not list the graphic a second
  // time.
  if (!fading_) detail::UI().fading.emplace_back(this);
  fading_ = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::StepCrossFade(float scaledDt, float unscaledDt) {
  if (!fading_) return;
  fadeElapsed_ += fadeUnscaled_ ? unscaledDt : scaledDt;
  // The clamp makes a late frame end on the target: 0.6 s into a 0.5 s fade gives 1, not 1.2.
  float t = Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
  rendererColor_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1.0f) fading_ = false;
}

Color Graphic::drawnColor() const {
  // Alpha 0.8 with a tint of 0.5 and canvas groups of 0.5 draws at 0.2.
  Color c = color_ * rendererColor_;
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::OnEnable() {
  RectTransform::Ensure(gameObject());
  // A copy of a fading graphic carries on with the fade.
  if (fading_) detail::UI().fading.emplace_back(this);
}

void Graphic::OnDisable() {
  // A fade left running while disabled finishes where it stands.
  fading_ = false;
}

// ---- Image ----

void Image::set_fillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

Vector2 Image::preferredSize() const {
  Sprite* sp = activeSprite();
  if (!sp) return {};
  // A value of zero or below falls back to 100, which avoids dividing by zero. A sprite 200 wide
  // at 200 pixels per unit comes to 100 on a canvas with reference 100.
  float ppu = sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 100.0f;
  Canvas* c = canvas();
  float ref = c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : 100.0f;
  return {sp->rect.width * ref / ppu, sp->rect.height * ref / ppu};
}

void Image::SetNativeSize() {
  if (!activeSprite()) return;
  RectTransform* rt = rectTransform();
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta(preferredSize());
}

// ---- Text ----

namespace {

// Names match exactly, in lower case; on failure out is left alone.
bool NamedColor(const std::string& n, Color& out) {
  struct Named {
    const char* name;
    Color c;
  };
  static const Named names[] = {
      {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},     {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},        {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"lime", {0, 1, 0, 1}},
      {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}}, {"navy", {0, 0, 0.5f, 1}}, {"teal", {0, 0.5f, 0.5f, 1}},
      {"maroon", {0.5f, 0, 0, 1}},  {"olive", {0.5f, 0.5f, 0, 1}},  {"aqua", {0, 1, 1, 1}},
  };
  for (const auto& e : names)
    if (n == e.name) {
      out = e.c;
      return true;
    }
  return false;
}

bool ParseColor(std::string v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    std::string hex = v.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // strtol would accept a sign or stop at a bad character without complaint, so each digit is
    // checked first.
    for (char ch : hex)
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    // Two hex digits map to 0..1: 80 is 128 / 255, about 0.502.
    auto byte = [&](size_t i) { return static_cast<float>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = Color(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f);
    return true;
  }
  return NamedColor(v, out);
}

enum class TagKind { Color, Bold, Italic, Size };

}  // namespace

std::vector<Text::Run> Text::ParseRichText(const std::string& text, Color baseColor, int baseSize) {
  struct Tag {
    TagKind kind;
    Color color;
    int size;
    size_t runStart;  // index in runs when opened
    size_t textPos;   // where the opening tag starts
  };
  // First pass: find matched tag pairs; unmatched ones stay literal.
  struct Token {
    size_t pos, len;
    bool open;
    TagKind kind;
    Color color;
    int size;
  };
  std::vector<Token> tokens;
  // Moves on by one character even after a '>' was found, so a stray '<' does not hide a real tag:
  // in "a < b <i>" the first try fails and the second finds the i tag.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    size_t close = text.find('>', i);
    if (close == std::string::npos) break;
    std::string body = text.substr(i + 1, close - i - 1);
    Token t{i, close - i + 1, true, TagKind::Color, baseColor, baseSize};
    bool ok = true;
    if (body == "b") t.kind = TagKind::Bold;
    else if (body == "i") t.kind = TagKind::Italic;
    else if (body == "/b") { t.kind = TagKind::Bold; t.open = false; }
    else if (body == "/i") { t.kind = TagKind::Italic; t.open = false; }
    else if (body == "/color") { t.kind = TagKind::Color; t.open = false; }
    else if (body == "/size") { t.kind = TagKind::Size; t.open = false; }
    else if (body.rfind("color=", 0) == 0) ok = ParseColor(body.substr(6), t.color);
    else if (body.rfind("size=", 0) == 0) {
      t.kind = TagKind::Size;
      char* end = nullptr;
      long n = std::strtol(body.c_str() + 5, &end, 10);
      // Refuses trailing characters (12px), an empty number, which reads as 0, and sizes outside 1
      // to 9999.
      ok = end && *end == '\0' && n > 0 && n < 10000;
      t.size = static_cast<int>(n);
    } else ok = false;
    if (ok) tokens.push_back(t);
  }
  // Match opening and closing tags of the same kind (innermost first).
  std::vector<bool> matched(tokens.size(), false);
  std::vector<size_t> stack;
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].open) {
      stack.push_back(k);
      continue;
    }
    for (size_t s = stack.size(); s-- > 0;) {
      if (tokens[stack[s]].kind == tokens[k].kind) {
        matched[stack[s]] = matched[k] = true;
        // Also drops tags opened inside the pair and not closed in it; they stay literal. In
        // "<b><i>x</b>y</i>" the b pair matches, and both i tags are shown as text.
        stack.erase(stack.begin() + static_cast<long>(s), stack.end());
        break;
      }
    }
  }
  // Second pass: emit runs.
  std::vector<Run> runs;
  std::vector<Tag> open;
  // Rebuilds the style from all open tags, the later ones winning, so closing an inner colour
  // brings back the outer one.
  auto current = [&]() {
    Run r{"", baseColor, false, false, baseSize};
    for (const auto& t : open) {
      if (t.kind == TagKind::Color) r.color = t.color;
      if (t.kind == TagKind::Bold) r.bold = true;
      if (t.kind == TagKind::Italic) r.italic = true;
      if (t.kind == TagKind::Size) r.size = t.size;
    }
    return r;
  };
  Run run = current();
  size_t pos = 0;
  // Empty runs are dropped, as between two adjacent tags. It does not clear run; the loop replaces
  // it afterwards.
  auto flush = [&] {
    if (!run.text.empty()) runs.push_back(run);
  };
  for (size_t k = 0; k < tokens.size(); ++k) {
    // pos stays put, so the tag's own characters are copied with the text around it.
    if (!matched[k]) continue;
    run.text += text.substr(pos, tokens[k].pos - pos);
    pos = tokens[k].pos + tokens[k].len;
    flush();
    if (tokens[k].open) {
      open.push_back({tokens[k].kind, tokens[k].color, tokens[k].size, runs.size(), tokens[k].pos});
    } else {
      for (size_t s = open.size(); s-- > 0;)
        if (open[s].kind == tokens[k].kind) {
          open.erase(open.begin() + static_cast<long>(s));
          break;
        }
    }
    run = current();
  }
  run.text += text.substr(pos);
  flush();
  return runs;
}

std::vector<Text::Run> Text::runs() const {
  // One run even for empty text, whereas ParseRichText returns none. fontStyle is not part of a
  // run on either path.
  if (!supportRichText) return {Run{text_, color(), false, false, fontSize}};
  return ParseRichText(text_, color(), fontSize);
}

std::string Text::parsedText() const {
  std::string out;
  for (const auto& r : runs()) out += r.text;
  return out;
}

}  // namespace engine

void engine::Graphic::Bind() {
  RegisterType<Graphic>("Graphic")
      .Property("color", &Graphic::color, &Graphic::set_color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Property(
          "material", [](const Graphic* g) { return Handle<Material>(g->material()); },
          [](Graphic* g, Handle<Material> m) { g->set_material(m.get()); });
}

// fillAmount goes through its setter, which clamps to 0..1; overrideSprite is not registered.
void engine::Image::Bind() {
  RegisterType<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillCenter", &Image::fillCenter)
      .Field("preserveAspect", &Image::preserveAspect)
      .Property("fillAmount", &Image::fillAmount, &Image::set_fillAmount);
}

// text_ is private and so is registered through its accessors, under the name text.
void engine::Text::Bind() {
  RegisterType<Text>("Text")
      .Base<Graphic>()
      .Property("text", &Text::text, &Text::set_text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("supportRichText", &Text::supportRichText)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
}
