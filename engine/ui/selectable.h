/*
 * Declares controls that share one base for pointer state and visual feedback and differ in the
 * value they hold. Toggle, Slider and Dropdown keep that value private: the plain setter and its
 * WithoutNotify twin both go through one private Set and differ only in the notify argument.
 * Button holds no value and offers an event and Press instead. Settings that are public fields,
 * such as colors or direction, can be written without any method of the control running.
 */
#pragma once
// Interactive controls: the selectable base with its state transitions, buttons, toggles,
// sliders and dropdowns.
#include "engine/base/enum_names.h"
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

// Toggle, Slider and Dropdown override some of the hooks declared here, such as OnEnable or
// OnDisable. An override replaces the base version, so the base's share of the work runs for those
// controls only if the override calls it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  static void Bind();
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
  // The default greys are whole steps of 255: 0.9607843 is 245/255 and 0.7843137 is 200/255.
  // Pressed and disabled share the darker one, so by default only the alpha of 0.5 sets a disabled
  // control apart.
  struct ColorBlock {
    static void Bind();
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
  };
  // Unlike ColorBlock this has no entry for the normal state, so the sprite for it has to come
  // from elsewhere.
  struct SpriteState {
    static void Bind();
    Handle<Sprite> highlightedSprite;
    Handle<Sprite> pressedSprite;
    Handle<Sprite> selectedSprite;
    Handle<Sprite> disabledSprite;
  };
  struct AnimationTriggers {
    static void Bind();
    std::string normalTrigger = "Normal", highlightedTrigger = "Highlighted", pressedTrigger = "Pressed",
                selectedTrigger = "Selected", disabledTrigger = "Disabled";
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  AnimationTriggers animationTriggers;
  Handle<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Own flag and the canvas groups above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // Null when the handle yields null or a graphic that is not an Image, so callers must test the
  // result.
  Image* image() const { return dynamic_cast<Image*>(targetGraphic.get()); }
  // The trigger of the last state change under the Animation transition.
  const std::string& lastTrigger() const { return lastTrigger_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  void Refresh(bool instant);
  bool pointerDown_ = false, pointerInside_ = false;

 private:
  // The control's own flag alone. interactable() returns it as is, so that can be true while
  // IsInteractable(), which also counts the canvas groups, is false.
  bool interactable_ = true;
  // Starts at a real state, so its value alone cannot tell whether Normal has been shown yet;
  // shownOnce_ starts false beside it.
  SelectionState shown_ = SelectionState::Normal;
  bool shownOnce_ = false;
  std::string lastTrigger_;
};

ENUM_NAMES(Selectable::Transition, "Selectable+Transition", {Selectable::Transition::None, "None"}, {Selectable::Transition::ColorTint, "ColorTint"}, {Selectable::Transition::SpriteSwap, "SpriteSwap"}, {Selectable::Transition::Animation, "Animation"});

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  static void Bind();
  // Public, so code can also invoke it directly, which skips the active and interactable test of
  // Press.
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(PointerEventData& e) override;
  // Runs the click listeners when the button is active and interactable.
  void Press();
};

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  static void Bind();
  bool allowSwitchOff = false;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  bool AnyTogglesOn() const;
  // Builds a new vector for each call, so switching toggles while walking the result does not
  // disturb the walk.
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

 private:
  std::vector<Handle<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  static void Bind();
  enum class ToggleTransition { None = 0, Fade = 1 };
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Handle<Graphic> graphic;  // the check mark, shown while on
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Lets the group call the private Set on a toggle and choose, through the second argument,
  // whether listeners hear of the change.
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheck(bool instant);
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

ENUM_NAMES(Toggle::ToggleTransition, "Toggle+ToggleTransition", {Toggle::ToggleTransition::None, "None"}, {Toggle::ToggleTransition::Fade, "Fade"});

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  static void Bind();
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UIEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void set_minValue(float v);
  void set_maxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void set_wholeNumbers(bool on);
  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void set_normalizedValue(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  // Together with reversed() this splits the direction in two: RightToLeft is axis 0 and reversed,
  // BottomToTop is axis 1 and not reversed, TopToBottom is axis 1 and reversed. A new direction
  // must be sorted into both.
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

ENUM_NAMES(Slider::Direction, "Slider+Direction", {Slider::Direction::LeftToRight, "LeftToRight"}, {Slider::Direction::RightToLeft, "RightToLeft"}, {Slider::Direction::BottomToTop, "BottomToTop"}, {Slider::Direction::TopToBottom, "TopToBottom"});

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  static void Bind();
  struct OptionData {
    static void Bind();
    std::string text;
    Handle<Sprite> image;
  };
  Handle<Text> captionText;
  Handle<Image> captionImage;
  UIEvent<int> onValueChanged;

  // Refers to the live list, so references and iterators into it must not be kept across
  // set_options, ClearOptions or AddOptions.
  const std::vector<OptionData>& options() const { return options_; }
  void set_options(std::vector<OptionData> o);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& opts);

  int value() const { return value_; }
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void RefreshShownValue();

  // The option list (headless: a flag; picking an option closes it).
  void Show();
  void Hide();
  bool IsExpanded() const { return expanded_; }
  void PickOption(int index);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  std::vector<OptionData> options_;
  // Starts at 0 while options_ starts empty, so the index need not name an option; compare it with
  // the size before using it on options().
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace engine
