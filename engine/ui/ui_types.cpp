/*
 * Hands the UI's serialized types to the type registry in a single call, so a new UI type becomes
 * known by joining the list.
 */
#include "engine/ui/ui_types.h"

#include "engine/serialization/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/selectable.h"

namespace engine {

void RegisterUITypes() {
  // Graphic and Selectable stand before the types built on them, and nested value types such as
  // OptionData before their owners; keep that order when adding a type.
  RegisterTypes<
      RectTransform,
      Canvas,
      CanvasScaler,
      CanvasGroup,
      GraphicRaycaster,
      EventSystem,
      Graphic,
      Image,
      Text,
      Selectable::ColorBlock,
      Selectable::SpriteState,
      Selectable::AnimationTriggers,
      Selectable,
      Button,
      ToggleGroup,
      Toggle,
      Slider,
      Dropdown::OptionData,
      Dropdown,
      ScrollRect,
      ScrollSnap,
      RectOffset,
      LayoutElement,
      LayoutGroup,
      HorizontalOrVerticalLayoutGroup,
      HorizontalLayoutGroup,
      VerticalLayoutGroup,
      GridLayoutGroup,
      AspectRatioFitter>();
}

}  // namespace engine
