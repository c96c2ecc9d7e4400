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
  RegisterType<RectTransform>("RectTransform")
      .Base<Transform>()
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);

  RegisterType<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
      .Field("pixelPerfect", &Canvas::pixelPerfect);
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
  RegisterType<CanvasGroup>("CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  RegisterType<GraphicRaycaster>("GraphicRaycaster").Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
  RegisterType<EventSystem>("EventSystem")
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);

  RegisterType<Graphic>("Graphic")
      .Property("color", &Graphic::color, &Graphic::set_color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Property(
          "material", [](const Graphic* g) { return Handle<Material>(g->material()); },
          [](Graphic* g, Handle<Material> m) { g->set_material(m.get()); });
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

  RegisterType<Selectable::ColorBlock>("Selectable+ColorBlock")
      .Field("normalColor", &Selectable::ColorBlock::normalColor)
      .Field("highlightedColor", &Selectable::ColorBlock::highlightedColor)
      .Field("pressedColor", &Selectable::ColorBlock::pressedColor)
      .Field("selectedColor", &Selectable::ColorBlock::selectedColor)
      .Field("disabledColor", &Selectable::ColorBlock::disabledColor)
      .Field("colorMultiplier", &Selectable::ColorBlock::colorMultiplier)
      .Field("fadeDuration", &Selectable::ColorBlock::fadeDuration);
  RegisterType<Selectable::SpriteState>("Selectable+SpriteState")
      .Field("highlightedSprite", &Selectable::SpriteState::highlightedSprite)
      .Field("pressedSprite", &Selectable::SpriteState::pressedSprite)
      .Field("selectedSprite", &Selectable::SpriteState::selectedSprite)
      .Field("disabledSprite", &Selectable::SpriteState::disabledSprite);
  RegisterType<Selectable::AnimationTriggers>("Selectable+AnimationTriggers")
      .Field("normalTrigger", &Selectable::AnimationTriggers::normalTrigger)
      .Field("highlightedTrigger", &Selectable::AnimationTriggers::highlightedTrigger)
      .Field("pressedTrigger", &Selectable::AnimationTriggers::pressedTrigger)
      .Field("selectedTrigger", &Selectable::AnimationTriggers::selectedTrigger)
      .Field("disabledTrigger", &Selectable::AnimationTriggers::disabledTrigger);
  RegisterType<Selectable>("Selectable")
      .Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("spriteState", &Selectable::spriteState)
      .Field("animationTriggers", &Selectable::animationTriggers)
      .Field("targetGraphic", &Selectable::targetGraphic);
  RegisterType<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
  RegisterType<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  RegisterType<Toggle>("Toggle")
      .Base<Selectable>()
      .Field("toggleTransition", &Toggle::toggleTransition)
      .Field("graphic", &Toggle::graphic)
      .Property(
          "group", [](const Toggle* t) { return Handle<ToggleGroup>(t->group()); },
          [](Toggle* t, Handle<ToggleGroup> g) { t->set_group(g.get()); })
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
      .Field("onValueChanged", &Toggle::onValueChanged);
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
  RegisterType<Dropdown::OptionData>("Dropdown+OptionData")
      .Field("text", &Dropdown::OptionData::text)
      .Field("image", &Dropdown::OptionData::image);
  RegisterType<Dropdown>("Dropdown")
      .Base<Selectable>()
      .Field("captionText", &Dropdown::captionText)
      .Field("captionImage", &Dropdown::captionImage)
      .Property("options", &Dropdown::options, &Dropdown::set_options)
      .Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
      .Field("onValueChanged", &Dropdown::onValueChanged);
  RegisterType<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged);

  RegisterType<ScrollSnap>("ScrollSnap")
      .Field("direction", &ScrollSnap::direction)
      .Field("startingScreen", &ScrollSnap::startingScreen)
      .Field("transitionSpeed", &ScrollSnap::transitionSpeed)
      .Field("useFastSwipe", &ScrollSnap::useFastSwipe)
      .Field("fastSwipeThreshold", &ScrollSnap::fastSwipeThreshold)
      .Field("onPageChanged", &ScrollSnap::onPageChanged);

  RegisterType<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  RegisterType<LayoutElement>("LayoutElement")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight)
      .Field("layoutPriority", &LayoutElement::layoutPriority);
  RegisterType<LayoutGroup>("LayoutGroup")
      .Field("padding", &LayoutGroup::padding)
      .Field("childAlignment", &LayoutGroup::childAlignment);
  RegisterType<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
  RegisterType<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
  RegisterType<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
  RegisterType<GridLayoutGroup>("GridLayoutGroup")
      .Base<LayoutGroup>()
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner)
      .Field("startAxis", &GridLayoutGroup::startAxis)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
  RegisterType<AspectRatioFitter>("AspectRatioFitter")
      .Field("aspectMode", &AspectRatioFitter::aspectMode)
      .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

}  // namespace engine
