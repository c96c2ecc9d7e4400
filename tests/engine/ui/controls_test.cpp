/*
 * Exercises toggles, sliders, dropdowns, scroll views, images and rich text by building small UI
 * trees and driving them with simulated touches, the wheel or direct setters. Simulated input is
 * followed by a world step in which the controls react, and the checks come after that step.
 * Callbacks append to a local vector, so a test can compare the whole notification history,
 * including changes that must stay silent. The scroll tests share a fixture with 1000-unit content
 * in a 200-unit view, which leaves a scroll range of 800.
 */
#include "engine/scene/time.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

using ControlsTest = UITest;

// Press and release get a step of their own, so the controls meet them as two separate frames;
// with both in one step there would be no frame in which the finger is down.
void Tap(Vector2 p) {
  InputSimulator::BeginTouch(0, p);
  World::Current().Step(0.02f);
  InputSimulator::EndTouch(0);
  World::Current().Step(0.02f);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndGroupsKeepOneOn) {
  auto* a = Box("a", {0, 0, 100, 100})->AddComponent<Toggle>();
  auto* b = Box("b", {200, 0, 100, 100})->AddComponent<Toggle>();
  auto* check = Box("check", {10, 10, 10, 10}, a->transform())->GetComponent<Image>();
  check->raycastTarget = false;
  a->graphic = check;
  // With no transition the check mark's alpha is expected to be exactly 1 or 0 right after the
  // tap, with no fade to wait for.
  a->toggleTransition = Toggle::ToggleTransition::None;
  std::vector<bool> seen;
  a->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  Tap({50, 50});
  EXPECT_TRUE(a->isOn());
  EXPECT_FLOAT_EQ(check->GetAlpha(), 1);
  Tap({50, 50});
  EXPECT_FALSE(a->isOn());
  EXPECT_FLOAT_EQ(check->GetAlpha(), 0);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // Turns the toggle on silently: the log keeps its two entries. It also leaves a switched on for
  // the group part below, where tapping b has to turn it off.
  a->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen.size(), 2u);

  auto* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
  a->set_group(group);
  b->set_group(group);
  Tap({250, 50});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn()) << "turning one on turns the others off";
  EXPECT_EQ(seen.back(), false);
  // Tapping the toggle that is already on would switch it off, but the group refuses while
  // allowSwitchOff is false. Once the flag is set, the same tap leaves the group with nothing on.
  Tap({250, 50});
  EXPECT_TRUE(b->isOn()) << "the last one on stays on";
  group->allowSwitchOff = true;
  Tap({250, 50});
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnChange) {
  auto* s = CreateUIObject("slider", canvasGo->transform())->AddComponent<Slider>();
  std::vector<float> seen;
  s->onValueChanged.Add([&](float v) { seen.push_back(v); });
  s->set_minValue(0);
  s->set_maxValue(10);
  s->set_value(4.5f);
  // Setting the same value again must not notify, so 4.5 appears once in the log. The next call
  // asks for 20, is clamped to the maximum and is logged as 10.
  s->set_value(4.5f);
  s->set_value(20);
  EXPECT_FLOAT_EQ(s->value(), 10);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
  s->set_wholeNumbers(true);
  s->set_value(3.6f);
  EXPECT_FLOAT_EQ(s->value(), 4);
  // Changes the value without a log entry, which is why the expected history ends with the 4 that
  // came from rounding 3.6.
  s->SetValueWithoutNotify(2);
  EXPECT_EQ(seen, (std::vector<float>{4.5f, 10, 4}));
  s->set_normalizedValue(0.25f);
  EXPECT_FLOAT_EQ(s->value(), 3) << "2.5 rounds to even";
  // Minimum and maximum are now both 0, so a plain (value - min) / (max - min) would divide by
  // zero; the slider has to answer 0 instead.
  s->set_maxValue(0);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0) << "an empty range reads 0";
}

TEST_F(ControlsTest, SliderFollowsThePointerAndMovesItsFill) {
  auto* go = Box("slider", {100, 100, 200, 20});
  go->GetComponent<Image>()->raycastTarget = true;
  auto* s = go->AddComponent<Slider>();
  // Anchors at 0 and 1 with a zero sizeDelta make this area exactly as large as the slider, so
  // fill widths can be read directly as fractions of 200.
  auto* area = CreateUIObject("fill area", go->transform());
  Rt(area)->set_anchorMin({0, 0});
  Rt(area)->set_anchorMax({1, 1});
  Rt(area)->set_sizeDelta({0, 0});
  auto* fill = Rt(CreateUIObject("fill", area->transform()));
  fill->set_anchorMin({0, 0});
  fill->set_anchorMax({1, 1});
  fill->set_sizeDelta({0, 0});
  s->fillRect = fill;
  s->set_value(0.5f);
  // Half of the 200-unit width is 100, growing from the left edge at x = 100.
  ExpectRect(fill->worldRect(), {100, 100, 100, 20});
  // The slider spans x from 100 to 300, so a touch at 250 gives (250 - 100) / 200 = 0.75, and
  // moving to 120 gives 0.1. The press alone already sets the value, without a drag.
  InputSimulator::BeginTouch(0, {250, 110});
  Frame();
  EXPECT_NEAR(s->value(), 0.75f, 1e-5f);
  InputSimulator::MoveTouch(0, {120, 110});
  Frame();
  EXPECT_NEAR(s->value(), 0.1f, 1e-5f);
  InputSimulator::MoveTouch(0, {500, 110});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 1) << "beyond the end clamps";
  InputSimulator::EndTouch(0);
  Frame();
  s->direction = Slider::Direction::RightToLeft;
  s->set_interactable(false);
  Tap({150, 110});
  EXPECT_FLOAT_EQ(s->value(), 1) << "a non-interactable slider ignores the pointer";
  s->set_interactable(true);
  // Right to left mirrors the fraction: x = 150 lies a quarter of the way from the left, which
  // reads as 1 - 0.25 = 0.75.
  Tap({150, 110});
  EXPECT_NEAR(s->value(), 0.75f, 1e-5f);
}

TEST_F(ControlsTest, DropdownOptionsValueAndCaption) {
  auto* go = Box("dropdown", {0, 0, 200, 40});
  auto* d = go->AddComponent<Dropdown>();
  auto* caption = Box("caption", {0, 0, 10, 10}, go->transform())->AddComponent<Text>();
  d->captionText = caption;
  std::vector<int> seen;
  d->onValueChanged.Add([&](int v) { seen.push_back(v); });
  // Filling an empty dropdown shows the first option in the caption but does not notify, because
  // the value stays 0.
  d->AddOptions(std::vector<std::string>{"English", "Russian"});
  EXPECT_EQ(caption->text(), "English");
  d->set_value(5);
  EXPECT_EQ(d->value(), 1) << "out of range clamps";
  EXPECT_EQ(caption->text(), "Russian");
  Tap({100, 20});
  EXPECT_TRUE(d->IsExpanded());
  // Picking an option closes the list and sets the value, which adds the 0 to the log.
  d->PickOption(0);
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->value(), 0);
  // The value is already 0 here, so clearing empties the caption without a further notification.
  d->ClearOptions();
  EXPECT_EQ(caption->text(), "");
  Tap({100, 20});
  EXPECT_FALSE(d->IsExpanded()) << "nothing to show";
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

// Holds a vertical-only scroll view. The content is anchored and pivoted at its top edge, so
// anchoredPosition.y is 0 at the top of the list and 1000 - 200 = 800 at the bottom.
class ScrollTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    view = Box("view", {100, 100, 200, 200});
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    content = Rt(CreateUIObject("content", view->transform()));
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 1000});
    scroll->content = content;
    Frame();
  }
  // Moves the finger in equal steps with a frame after each, so the scroll view can measure a
  // velocity. Drag(100, 5) visits y = 220, 240, 260, 280 and 300; a positive dy pulls the content
  // up and reveals what is below.
  void Drag(float dy, int steps) {
    InputSimulator::BeginTouch(0, {200, 200});
    Frame();
    for (int i = 1; i <= steps; ++i) {
      InputSimulator::MoveTouch(0, {200, 200 + dy * i / steps});
      Frame();
    }
    InputSimulator::EndTouch(0);
    Frame();
  }
  GameObject* view;
  ScrollRect* scroll;
  RectTransform* content;
};

TEST_F(ScrollTest, DragMovesContentThenInertiaCarriesAndSlowsIt) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
  Drag(100, 5);
  float afterDrag = content->anchoredPosition().y;
  EXPECT_NEAR(afterDrag, 100, 25) << "content follows the finger (plus a frame of inertia)";
  EXPECT_GT(scroll->velocity().y, 0);
  float v0 = scroll->velocity().y;
  Frame();
  EXPECT_GT(content->anchoredPosition().y, afterDrag);
  EXPECT_LT(scroll->velocity().y, v0);
  // Enough frames for the speed to reach exactly 0, not merely a small value. The position may not
  // pass 800, the end of the content.
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(scroll->velocity().y, 0) << "inertia dies out";
  EXPECT_LE(content->anchoredPosition().y, 800.01f);
}

TEST_F(ScrollTest, ElasticEdgeSpringsBackAndClampedEdgeHolds) {
  Drag(-100, 5);  // pulls the top of the content down past the top of the view
  EXPECT_LT(content->anchoredPosition().y, 0);
  EXPECT_GT(content->anchoredPosition().y, -100) << "rubber band gives less than the finger moved";
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
  // The first half relies on the default movement type being elastic. With Clamped, the same pull
  // must not move the content past the edge at all.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(-100, 5);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, NormalizedPositionAndWheel) {
  scroll->set_verticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
  // Normalized 1 is the top and 0 the bottom, so the position is (1 - n) * 800: 800 for 0 and 400
  // for 0.5.
  scroll->set_verticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
  std::vector<Vector2> changes;
  // Subscribed only after the setters above, so that entries in the list come from the wheel.
  scroll->onValueChanged.Add([&](Vector2 v) { changes.push_back(v); });
  scroll->scrollSensitivity = 10;
  InputSimulator::SetMousePosition({200, 200});
  // Three notches times a sensitivity of 10 move the content by 30, from 400 to 370.
  InputSimulator::Scroll({0, 3});
  Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 370, 1e-3f) << "wheel up shows what is above";
  EXPECT_FALSE(changes.empty());
}

TEST_F(ControlsTest, CrossFadeAlphaIsReadableWhileItRuns) {
  auto* img = Box("danger", {0, 0, 10, 10})->GetComponent<Image>();
  img->CrossFadeAlpha(0, 1, false);
  // Two quarter-second frames cover half of the one-second fade, so alpha is 0.5 on the way from 1
  // to 0.
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_NEAR(img->GetAlpha(), 0.5f, 1e-4f);
  EXPECT_TRUE(img->isCrossFading());
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_NEAR(img->GetAlpha(), 0, 1e-6f);
  EXPECT_FALSE(img->isCrossFading());
  Time::set_timeScale(0);
  img->CrossFadeAlpha(1, 1, false);
  Frame(0.25f);
  EXPECT_NEAR(img->GetAlpha(), 0, 1e-6f) << "scaled fades stall while paused";
  // The last argument makes the fade ignore the time scale, so a quarter second still counts and
  // alpha rises from 0 to 0.25.
  img->CrossFadeAlpha(1, 1, true);
  Frame(0.25f);
  EXPECT_NEAR(img->GetAlpha(), 0.25f, 1e-4f);
  img->CrossFadeAlpha(0.4f, 0, true);
  EXPECT_FLOAT_EQ(img->GetAlpha(), 0.4f) << "no duration: at once";
  EXPECT_EQ(img->color(), Color::white()) << "the colour itself is untouched";
  // The time scale is set through a static call, so it is put back here. The checks above are
  // EXPECTs, so a failing one still reaches this line.
  Time::set_timeScale(1);
}

TEST_F(ControlsTest, RichTextRuns) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, Color>> runs;
  };
  Color w = Color::white();
  // Well-formed tags vanish from the text and split it into runs; closing an inner colour brings
  // back the outer one. An unclosed tag or a bad hex digit leaves the text literal. A bold tag
  // also splits runs, even though the colour stays the same.
  const Case cases[] = {
      {"plain", {{"plain", w}}},
      {"+50 <color=#FF0000>EXP</color>!", {{"+50 ", w}, {"EXP", {1, 0, 0, 1}}, {"!", w}}},
      {"<color=#00FF0080>half</color>", {{"half", {0, 1, 0, 128 / 255.0f}}}},
      {"<color=yellow>a<color=#0000FF>b</color>c</color>", {{"a", {1, 1, 0, 1}}, {"b", {0, 0, 1, 1}}, {"c", {1, 1, 0, 1}}}},
      {"<color=#FF0000>unclosed", {{"<color=#FF0000>unclosed", w}}},
      {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", w}}},
      {"a < b > c", {{"a < b > c", w}}},
      {"<b>bold</b> text", {{"bold", w}, {" text", w}}},
  };
  auto* t = Box("label", {0, 0, 10, 10})->AddComponent<Text>();
  for (const Case& c : cases) {
    t->set_text(c.text);
    auto runs = t->runs();
    // Must be an ASSERT: the loop indexes both lists with one counter and would run past the end
    // of the shorter one.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
      EXPECT_EQ(runs[i].color, c.runs[i].second) << c.text;
    }
  }
  t->set_text("<b>x</b>");
  EXPECT_TRUE(t->runs()[0].bold);
  EXPECT_EQ(t->parsedText(), "x");
  t->supportRichText = false;
  EXPECT_EQ(t->parsedText(), "<b>x</b>");
}

TEST_F(ControlsTest, ImageFillAndDrawRecord) {
  auto* go = Box("icon", {10, 20, 30, 40});
  auto* img = go->GetComponent<Image>();
  img->type = Image::Type::Filled;
  img->set_fillAmount(1.5f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  img->set_fillAmount(-1);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
  img->set_color({1, 0, 0, 0.5f});
  // The group sits on the image's own object and still fades it: 0.5 * 0.5 gives the recorded
  // alpha of 0.25, while the inactive box adds no entry.
  go->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  Box("hidden", {0, 0, 5, 5})->SetActive(false);
  Frame();
  const auto& drawn = Canvas::lastDrawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].graphic, img);
  ExpectRect(drawn[0].screenRect, {10, 20, 30, 40});
  EXPECT_EQ(drawn[0].color, Color(1, 0, 0, 0.25f));
}

}  // namespace
