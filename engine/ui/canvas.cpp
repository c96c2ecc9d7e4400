/*
 * Lays out the canvases, records what the screen-space ones draw as a flat list, and works out the
 * scale factors and group settings used along the way. Canvases join the UI module's list when
 * enabled and leave it when disabled. Layout runs before input, so events are tested against
 * current rectangles, and again at the end of the frame just before recording. Within a layout the
 * scaler comes first, then the root rectangle, then the layout groups, as each step depends on the
 * one before.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_module.h"
#include "engine/serialization/type_registry.h"

namespace engine {

namespace detail {

UIModule::UIModule() = default;

UIModule& UI() { return World::Current().Module<UIModule>(); }
UIModule* FindUI() { return World::Current().FindModule<UIModule>(); }

void UIModule::OnInput() {
  Layout();
  if (EventSystem* es = EventSystem::current()) es->Process();
}

void UIModule::OnAnimate() {
  float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
  // Iterates over a copy, so a step may change the fading list. Handles whose graphic has gone are
  // passed over here and swept out below.
  auto list = fading;
  for (auto& h : list)
    if (Graphic* g = h.get()) g->StepCrossFade(dt, udt);
  std::erase_if(fading, [](const Handle<Graphic>& h) { return !h || !h->isCrossFading(); });
}

void UIModule::OnLateFrame() {
  // Laid out a second time so that changes made since the input step show in this frame's drawing.
  Layout();
  RecordDraw();
}

void UIModule::Layout() {
  auto list = canvases;
  for (Canvas* c : list) {
    // Nested canvases are covered by the rebuild of the root tree they sit in.
    if (!c->isRootCanvas()) continue;
    if (auto* scaler = c->gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
      scaler->Handle();
    // Must follow the scaler, since the root size is the screen size divided by the scale factor
    // just set.
    c->UpdateRootRect();
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
  }
}

void UIModule::RecordDraw() {
  drawn.clear();
  // A member rather than a local, so its storage is reused from frame to frame.
  auto& roots = drawRoots;
  roots.clear();
  for (Canvas* c : canvases)
    if (c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace) roots.push_back({c->renderOrder(), c});
  // By sorting order, enable order among equals; a few canvases are sorted in place.
  auto before = [](const DrawRoot& a, const DrawRoot& b) { return a.order < b.order; };
  // Both branches keep enable order among equals. The insertion sort moves an entry only past
  // strictly greater ones: orders 2, 0, 2 become 0, 2, 2 with the two 2s in their first order.
  if (roots.size() > 16) {
    std::stable_sort(roots.begin(), roots.end(), before);
  } else {
    for (size_t i = 1; i < roots.size(); ++i) {
      DrawRoot r = roots[i];
      size_t j = i;
      for (; j > 0 && before(r, roots[j - 1]); --j) roots[j] = roots[j - 1];
      roots[j] = r;
    }
  }
  for (const DrawRoot& r : roots)
    RecordTree(r.canvas->transform(), CanvasGroup::EffectiveAlpha(r.canvas->gameObject()), nullptr);
}

// Canvas-group alpha is carried down the tree instead of being looked up per graphic, and so is
// each rectangle's size instead of being worked out up the parents again.
void UIModule::RecordTree(Transform* t, float alpha, const Vector2* parentSize) {
  GameObject* go = t->gameObject();
  // An inactive object hides its whole subtree, so the walk ends here.
  if (!go->activeInHierarchy()) return;
  auto* rt = ComponentCast<RectTransform>(t);
  Rect rect;
  // Without a parent size, as at the root, the rectangle works out its own.
  if (rt) rect = parentSize ? rt->RectIn(*parentSize) : rt->rect();
  // Groups and graphics are behaviours: the rest (the transform first) is passed over at once.
  for (auto& comp : go->components())
    if (ComponentCast<Behaviour>(comp.get()))
      if (auto* cg = ComponentCast<CanvasGroup>(comp.get()); cg && cg->isActiveAndEnabled())
        alpha = cg->ignoreParentGroups ? cg->alpha() : alpha * cg->alpha();
  // A second pass over the components, so a group affects the graphics on its object even when it
  // comes after them in the list. The alpha parameter is passed by value, so siblings are not
  // affected.
  for (auto& comp : go->components())
    if (ComponentCast<Behaviour>(comp.get()))
      if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->enabled()) {
        // Three alphas multiply: a colour at 0.8, a cross-fade at 0.5 and groups at 0.5 give 0.2.
        Color c = g->color() * g->canvasRendererColor();
        c.a *= alpha;
        // The graphic's rectangle transform is this one unless the graphic has just made it.
        if (rt && go->transform() == t) {
          drawn.push_back({g, rt->WorldBounds(rect), c});
        } else {
          drawn.push_back({g, g->rectTransform()->worldRect(), c});
        }
      }
  // A graphic may have made the transform a rectangle one; the children then ask their parent.
  Vector2 size = rt ? rect.size() : Vector2();
  const Vector2* known = go->transform() == t ? &size : nullptr;
  // Children are recorded after their parent and in sibling order, so later items in the list lie
  // on top.
  for (Transform* c : t->children()) RecordTree(c, alpha, known);
}

}  // namespace detail

// ---- Canvas ----

void Canvas::set_scaleFactor(float s) {
  // Written as a negated test so that NaN is refused along with zero and negatives. The old factor
  // then stays, which keeps the divisions in UpdateRootRect valid.
  if (!(s > 0.0f) || !std::isfinite(s)) return;
  scaleFactor_ = s;
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  // The search begins at the parent, so the canvas does not find itself.
  return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

int Canvas::renderOrder() const {
  // A nested canvas without its own override sorts with its root.
  if (isRootCanvas() || overrideSorting) return sortingOrder;
  auto* self = const_cast<Canvas*>(this);
  return self->rootCanvas()->sortingOrder;
}

Rect Canvas::pixelRect() const {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::ForceUpdateCanvases() { detail::UI().Layout(); }

const std::vector<Canvas*>& Canvas::allCanvases() { return detail::UI().canvases; }
const std::vector<UIDrawItem>& Canvas::lastDrawn() { return detail::UI().drawn; }

void Canvas::Awake() { RectTransform::Ensure(gameObject()); }

void Canvas::OnEnable() {
  RectTransform::Ensure(gameObject());
  detail::UI().canvases.push_back(this);
  // Sized at once, so code running before the next layout already sees the screen-sized rectangle.
  if (isRootCanvas()) UpdateRootRect();
}

void Canvas::OnDisable() {
  // Looks the module up without requiring it, so disabling does nothing when there is none.
  if (auto* ui = detail::FindUI()) detail::UIModule::Remove(ui->canvases, this);
}

// Makes one canvas unit cover scaleFactor_ pixels. On a 1920x1080 screen with factor 2 the scale
// is 2, the size 960x540 and the centre (960, 540).
void Canvas::UpdateRootRect() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float s = scaleFactor_;
  Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  // Dividing by the parent's scale leaves the canvas with a world scale of s. A zero parent scale
  // falls back to s to avoid dividing by zero.
  Vector3 local(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, 1);
  if (rt->localScale() != local) rt->set_localScale(local);
  if (rt->rotation() != Quaternion::identity()) rt->set_rotation(Quaternion::identity());
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta({w / s, h / s});
  // With the pivot in the middle, the position is the centre, so the rectangle starts at pixel (0,
  // 0).
  Vector3 centre(w * 0.5f, h * 0.5f, 0);
  if (!(rt->position() == centre)) rt->set_position(centre);
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScaleFactor() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      // A reference side of zero or less would give an unusable ratio, so the scale stays 1.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
      float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
      switch (screenMatchMode) {
        // For 1920x1080 against 800x600 the ratios are 2.4 and 1.8. Expand takes 1.8, so the
        // canvas is at least the reference size both ways; Shrink takes 2.4, so it is at most that
        // size.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        default: {
          // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and
          // 0.5 at a match of 0.5 give 1, where a plain average would give 1.25.
          float lw = std::log2(sx), lh = std::log2(sy);
          return std::pow(2.0f, Mathf::Lerp(lw, lh, matchWidthOrHeight));
        }
      }
    }
    case ScaleMode::ConstantPhysicalSize: {
      // A screen that reports no density uses the fallback.
      float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
      // Units per inch, so dpi / target is pixels per unit: 96 dpi in points gives 96 / 72, about
      // 1.33.
      float target = 1;
      switch (physicalUnit) {
        case Unit::Centimeters: target = 2.54f; break;
        case Unit::Millimeters: target = 25.4f; break;
        case Unit::Inches: target = 1; break;
        case Unit::Points: target = 72; break;
        case Unit::Picas: target = 6; break;
      }
      return dpi / target;
    }
  }
  return 1;
}

void CanvasScaler::Handle() {
  // A scaler on a nested canvas has no effect.
  if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
    c->set_scaleFactor(ComputeScaleFactor());
    c->referencePixelsPerUnit = referencePixelsPerUnit;
  }
}

// ---- CanvasGroup ----

void CanvasGroup::set_alpha(float a) { alpha_ = Mathf::Clamp01(a); }

namespace {
// Calls f for the enabled groups from go upwards until f returns false. A group that ignores its
// parents ends the walk only after its own object is done, so other groups beside it still count.
// A null go visits nothing, leaving the callers' defaults of 1 and true.
template <typename F>
void ForGroups(const GameObject* go, F&& f) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!f(*g)) return;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  ForGroups(go, [&](CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}
bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](CanvasGroup& g) {
    ok = ok && g.interactable;
    // Returning false stops the walk at the first group that forbids interaction, as no later one
    // can change the answer.
    return ok;
  });
  return ok;
}
bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](CanvasGroup& g) {
    ok = ok && g.blocksRaycasts;
    return ok;
  });
  return ok;
}

}  // namespace engine

void engine::Canvas::Bind() {
  // The current scale factor is not registered; a scaler computes it again at each layout.
  RegisterType<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
      .Field("pixelPerfect", &Canvas::pixelPerfect);
}

void engine::CanvasScaler::Bind() {
  RegisterType<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("physicalUnit", &CanvasScaler::physicalUnit)
      .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
      .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

void engine::CanvasGroup::Bind() {
  // Alpha is bound through its setter, so values written by way of the registry are clamped too.
  RegisterType<CanvasGroup>("CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
