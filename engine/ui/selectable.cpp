/*
 * Implements the interactive controls. Selectable reduces the pointer flags and interactivity to
 * one state and shows it as a tint, a sprite or a trigger name; the other controls build on it and
 * add a value or an action. Toggle, Slider and Dropdown change their value through a Set method
 * that returns early when nothing changes, and otherwise stores, redraws and then notifies. Toggle
 * and ToggleGroup call each other, so the order in which a toggle stores its state and tells its
 * group matters. The registrations at the end route some properties through setters, whose side
 * effects then apply.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/serialization/type_registry.h"

namespace engine {

// ---- Selectable ----

void Selectable::set_interactable(bool on) {
  interactable_ = on;
  Refresh(false);
}

bool Selectable::IsInteractable() const {
  // Both the control's own flag and the canvas groups around it must allow interaction.
  return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject());
}

// The order is the priority: a disabled control ignores the pointer, and a held one stays pressed
// even after the pointer leaves it.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

// Shows the current state if it differs from the one last shown. Update calls this each frame, so
// the early return keeps a fade from restarting all the time; instant bypasses it. An inactive
// control shows Normal.
void Selectable::Refresh(bool instant) {
  SelectionState s = isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal;
  if (shownOnce_ && s == shown_ && !instant) return;
  // Recorded before anything is drawn, so a graphic assigned later is not tinted until the state
  // changes or an instant refresh comes.
  shown_ = s;
  shownOnce_ = true;
  switch (transition) {
    case Transition::None:
      break;
    case Transition::ColorTint: {
      Graphic* g = targetGraphic.get();
      if (!g) break;
      Color c;
      switch (s) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
      }
      g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
      break;
    }
    case Transition::SpriteSwap: {
      Image* img = image();
      if (!img) break;
      // Stays empty for Normal, which clears the override left by an earlier state.
      Handle<Sprite> sp;
      switch (s) {
        case SelectionState::Highlighted: sp = spriteState.highlightedSprite; break;
        case SelectionState::Pressed: sp = spriteState.pressedSprite; break;
        case SelectionState::Selected: sp = spriteState.selectedSprite; break;
        case SelectionState::Disabled: sp = spriteState.disabledSprite; break;
        default: break;
      }
      img->overrideSprite = sp;
      break;
    }
    case Transition::Animation:
      switch (s) {
        case SelectionState::Normal: lastTrigger_ = animationTriggers.normalTrigger; break;
        case SelectionState::Highlighted: lastTrigger_ = animationTriggers.highlightedTrigger; break;
        case SelectionState::Pressed: lastTrigger_ = animationTriggers.pressedTrigger; break;
        case SelectionState::Selected: lastTrigger_ = animationTriggers.selectedTrigger; break;
        case SelectionState::Disabled: lastTrigger_ = animationTriggers.disabledTrigger; break;
      }
      break;
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  // Other buttons neither press nor release the control; entering and leaving count for any
  // pointer.
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = true;
  Refresh(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  Refresh(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  Refresh(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  Refresh(false);
}

void Selectable::Awake() {
  // A graphic that is already assigned wins over the one on this object.
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}
// Instant, so the control appears in its proper state without a fade.
void Selectable::OnEnable() { Refresh(true); }
void Selectable::OnDisable() {
  // The matching release or exit may not arrive while disabled, and a leftover flag would show the
  // control pressed or highlighted when it returns.
  pointerDown_ = pointerInside_ = false;
  if (auto* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->CrossFadeColor(colors.normalColor * colors.colorMultiplier, 0, true, true);
  // Makes the next Refresh draw even if the state equals the one last shown.
  shownOnce_ = false;
}
// Canvas groups change interactivity without telling their controls.
void Selectable::Update() { Refresh(false); }

// ---- Button ----

void Button::Press() {
  // Tested here so that click, submit and direct calls obey the same condition.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}
void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}
void Button::OnSubmit(PointerEventData&) { Press(); }

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle* t) {
  // Registering twice is harmless: set_group and OnEnable can both do it for one toggle.
  for (auto& h : toggles_)
    if (h.get() == t) return;
  toggles_.emplace_back(t);
}
void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Handles whose toggle no longer exists are swept out at the same time.
  std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.get() == t; });
}
void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
  // Iterates over a copy, because Set can run listeners that register or unregister toggles and so
  // change the list.
  auto list = toggles_;
  for (auto& h : list)
    if (Toggle* o = h.get(); o && o != t && o->isOn()) o->Set(false, sendCallback);
}
bool ToggleGroup::AnyTogglesOn() const {
  for (auto& h : toggles_)
    if (h && h->isOn()) return true;
  return false;
}
// Lists the registered toggles that are on, in order of registration. Toggle::Set uses it to find
// out whether another one is still on.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (h && h->isOn()) out.push_back(h.get());
  return out;
}
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, Toggle::Set would refuse to switch off the last one that is on. The old setting
  // is put back after the loop.
  allowSwitchOff = true;
  auto list = toggles_;
  for (auto& h : list)
    if (h) h->Set(false, sendCallback);
  allowSwitchOff = old;
}

// ---- Toggle ----

void Toggle::set_group(ToggleGroup* g) {
  // Leaves the old group first, so the toggle is not counted in two groups.
  if (group_) group_->UnregisterToggle(this);
  group_ = g;
  // An inactive toggle only remembers its group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    // A toggle that joins while on switches the others off.
    if (isOn_) g->NotifyToggleOn(this);
  }
}

// Changes the state unless the group forbids it, then updates the group, the check mark and the
// listeners in that order.
void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.get();
  // The last toggle of a group that may not be switched off stays on.
  if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff && isActiveAndEnabled()) {
    // Example: with A on and B off, switching A off finds no other toggle on and is refused.
    // Switching B on makes the group turn A off, which passes because B already counts as on.
    bool other = false;
    for (Toggle* t : g->ActiveToggles()) other = other || t != this;
    if (!other) return;
  }
  // Must be stored before the group is told: the others may only go off once this one is seen to
  // be on.
  isOn_ = on;
  if (on && g && g->isActiveAndEnabled() && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  ShowCheck(false);
  // Comes last, so the toggles switched off by the group have sent their own events before this
  // one.
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheck(bool instant) {
  Graphic* g = graphic.get();
  if (!g) return;
  bool fade = toggleTransition == ToggleTransition::Fade && !instant;
  // The mark is hidden by its alpha, over a tenth of a second when fading and at once otherwise.
  g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, fade ? 0.1f : 0.0f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // A left click and a submit share one path, including its test for interactivity.
  OnSubmit(e);
}
void Toggle::OnSubmit(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  set_isOn(!isOn_);
}
void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group_) group_->RegisterToggle(this);
  // The mark is set without a fade, since enabling is no change of value.
  ShowCheck(true);
}
void Toggle::OnDisable() {
  // Once unregistered, a disabled toggle no longer counts when the group checks whether another
  // one is on.
  if (group_) group_->UnregisterToggle(this);
  Selectable::OnDisable();
}

// ---- Slider ----

void Slider::set_minValue(float v) {
  min_ = v;
  // Clamps the value to the new range and notifies if that changes it.
  Set(value_, true);
  // Needed even after Set, which returns early when the value stays the same although its place in
  // the range has moved: 5 in 0..10 sits at 0.5, but in -10..10 at 0.75.
  UpdateVisuals();
}
void Slider::set_maxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::set_wholeNumbers(bool on) {
  whole_ = on;
  // Setting the current value again rounds it when whole numbers are switched on.
  Set(value_, true);
  UpdateVisuals();
}

// Accepts a range whose minimum exceeds its maximum by ordering the two first. Example: in 0..10,
// 12.3 becomes 10, and with whole numbers 3.5 becomes 4.
float Slider::ClampValue(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  float c = Mathf::Clamp(v, lo, hi);
  if (whole_) c = std::round(c);
  return c;
}

float Slider::value() const { return whole_ ? std::round(value_) : value_; }

float Slider::normalizedValue() const {
  // An empty range has no proportion to compute, so it counts as the start.
  if (Mathf::Approximately(min_, max_)) return 0;
  return Mathf::InverseLerp(min_, max_, value());
}
void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(min_, max_, v)); }

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  // Compares after clamping, so dragging on past an end raises no further events.
  if (value_ == nv) return;
  value_ = nv;
  // Drawn before notifying, so listeners find the fill and handle up to date.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(nv);
}

// Places the fill and handle by their anchors, so they follow a resized parent without further
// calls. At 0.25 the fill spans 0..0.25, or 0.75..1 when reversed. Anchors on the other axis are
// left alone.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
    if (reversed()) {
      mn[a] = 1 - n;
      mx[a] = 1;
    } else {
      mn[a] = 0;
      mx[a] = n;
    }
    fill->set_anchorMin(mn);
    fill->set_anchorMax(mx);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
    // Both anchors meet at one point, so the handle moves with the value but is not stretched by
    // it.
    mn[a] = mx[a] = reversed() ? 1 - n : n;
    handle->set_anchorMin(mn);
    handle->set_anchorMax(mx);
  }
}

// Converts the pointer into a value along the parent of the handle, or of the fill if that is
// missing; the anchors written by UpdateVisuals are relative to those parents.
void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  if (auto* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
  if (!area)
    if (auto* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
  if (!area) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
  Rect r = area->rect();
  int a = axis();
  float size = r.size()[a];
  if (size <= 0) return;
  // Example: a 200 unit area with a centred pivot starts at -100, so a pointer at 50 gives 150 /
  // 200 = 0.75, or 0.25 when reversed.
  float t = Mathf::Clamp01((local[a] - r.min()[a]) / size);
  set_normalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  // The value jumps to the pointer on the press itself, before any drag.
  UpdateDrag(e);
}
void Slider::OnDrag(PointerEventData& e) {
  // Checked for each event, because the control can lose interactivity in the middle of a drag.
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e);
}
void Slider::OnEnable() {
  Selectable::OnEnable();
  // Assigned directly, so bringing a stored value into range on enabling raises no event.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

// ---- Dropdown ----

void Dropdown::set_options(std::vector<OptionData> o) {
  // The selected index is left as it is; if the new list is too short for it, the caption is shown
  // empty.
  options_ = std::move(o);
  RefreshShownValue();
}
void Dropdown::ClearOptions() {
  options_.clear();
  // Resets the selection without notifying.
  value_ = 0;
  RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, {}});
  RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<OptionData>& opts) {
  options_.insert(options_.end(), opts.begin(), opts.end());
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  int n = static_cast<int>(options_.size());
  // With three options, 7 becomes 2 and -1 becomes 0. An empty list gives 0, since clamp needs an
  // upper bound no lower than the lower one.
  int c = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  if (c == value_) return;
  value_ = c;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // An index outside the list is allowed here and gives an empty caption and no image.
  const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
  if (Text* t = captionText.get()) t->set_text(o ? o->text : "");
  if (Image* i = captionImage.get()) {
    i->sprite = o ? o->image : nullptr;
    // The image component is switched off when the option has no sprite.
    i->set_enabled(static_cast<bool>(i->sprite));
  }
}

void Dropdown::Show() {
  // An empty list does not open.
  if (!isActiveAndEnabled() || !IsInteractable() || options_.empty()) return;
  expanded_ = true;
}
void Dropdown::Hide() { expanded_ = false; }
void Dropdown::PickOption(int index) {
  // A pick counts only while the list is open.
  if (!expanded_) return;
  set_value(index);
  Hide();
}
void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (expanded_)
    Hide();
  else
    Show();
}
// Unlike a click, a submit does not close an open list.
void Dropdown::OnSubmit(PointerEventData&) { Show(); }
void Dropdown::OnDisable() {
  // Closes the list so that it is not still open when the control is enabled again.
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine

// Colours, multiplier and duration that Refresh reads when the transition is a tint.
void engine::Selectable::ColorBlock::Bind() {
  RegisterType<Selectable::ColorBlock>("Selectable+ColorBlock")
      .Field("normalColor", &Selectable::ColorBlock::normalColor)
      .Field("highlightedColor", &Selectable::ColorBlock::highlightedColor)
      .Field("pressedColor", &Selectable::ColorBlock::pressedColor)
      .Field("selectedColor", &Selectable::ColorBlock::selectedColor)
      .Field("disabledColor", &Selectable::ColorBlock::disabledColor)
      .Field("colorMultiplier", &Selectable::ColorBlock::colorMultiplier)
      .Field("fadeDuration", &Selectable::ColorBlock::fadeDuration);
}

// There is no entry for the normal state, which Refresh shows by clearing the override.
void engine::Selectable::SpriteState::Bind() {
  RegisterType<Selectable::SpriteState>("Selectable+SpriteState")
      .Field("highlightedSprite", &Selectable::SpriteState::highlightedSprite)
      .Field("pressedSprite", &Selectable::SpriteState::pressedSprite)
      .Field("selectedSprite", &Selectable::SpriteState::selectedSprite)
      .Field("disabledSprite", &Selectable::SpriteState::disabledSprite);
}

void engine::Selectable::AnimationTriggers::Bind() {
  RegisterType<Selectable::AnimationTriggers>("Selectable+AnimationTriggers")
      .Field("normalTrigger", &Selectable::AnimationTriggers::normalTrigger)
      .Field("highlightedTrigger", &Selectable::AnimationTriggers::highlightedTrigger)
      .Field("pressedTrigger", &Selectable::AnimationTriggers::pressedTrigger)
      .Field("selectedTrigger", &Selectable::AnimationTriggers::selectedTrigger)
      .Field("disabledTrigger", &Selectable::AnimationTriggers::disabledTrigger);
}

// Interactable goes through its setter, so a change made this way refreshes the look too.
void engine::Selectable::Bind() {
  RegisterType<Selectable>("Selectable")
      .Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("spriteState", &Selectable::spriteState)
      .Field("animationTriggers", &Selectable::animationTriggers)
      .Field("targetGraphic", &Selectable::targetGraphic);
}

void engine::Button::Bind() {
  RegisterType<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
}

void engine::ToggleGroup::Bind() {
  RegisterType<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

// The group goes through set_group, so assigning it also registers or unregisters the toggle. The
// state uses the setter without notification.
void engine::Toggle::Bind() {
  RegisterType<Toggle>("Toggle")
      .Base<Selectable>()
      .Field("toggleTransition", &Toggle::toggleTransition)
      .Field("graphic", &Toggle::graphic)
      .Property(
          "group", [](const Toggle* t) { return Handle<ToggleGroup>(t->group()); },
          [](Toggle* t, Handle<ToggleGroup> g) { t->set_group(g.get()); })
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
      .Field("onValueChanged", &Toggle::onValueChanged);
}

// The range setters clamp the value at once, so a value given while an earlier, narrower range
// holds is cut to that range. The range therefore has to be set first.
void engine::Slider::Bind() {
  RegisterType<Slider>("Slider")
      .Base<Selectable>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Property("minValue", &Slider::minValue, &Slider::set_minValue)
      .Property("maxValue", &Slider::maxValue, &Slider::set_maxValue)
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::set_wholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Field("onValueChanged", &Slider::onValueChanged);
}

void engine::Dropdown::OptionData::Bind() {
  RegisterType<Dropdown::OptionData>("Dropdown+OptionData")
      .Field("text", &Dropdown::OptionData::text)
      .Field("image", &Dropdown::OptionData::image);
}

// A value is limited to the options present when it is set, and an empty list turns it into 0, so
// the options have to come before the value.
void engine::Dropdown::Bind() {
  RegisterType<Dropdown>("Dropdown")
      .Base<Selectable>()
      .Field("captionText", &Dropdown::captionText)
      .Field("captionImage", &Dropdown::captionImage)
      .Property("options", &Dropdown::options, &Dropdown::set_options)
      .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
      .Field("onValueChanged", &Dropdown::onValueChanged);
}
