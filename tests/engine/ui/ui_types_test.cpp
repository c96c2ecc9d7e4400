/*
 * Checks that a tree of UI components survives being saved to a document and built again, and that
 * enum values are written by name. The main path is RoundTrip: save, build a template, copy it
 * under the canvas, drop the template. The tests then read the copy's components, so a field that
 * is not carried through shows up as a wrong value there.
 */
#include "engine/ui/ui_types.h"

#include "engine/content/engine_types.h"
#include "engine/content/object_document.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class UITypesTest : public UITest {
 protected:
  // The engine and UI types are registered before the base fixture creates its first components.
  void SetUp() override {
    RegisterEngineTypes();
    RegisterUITypes();
    UITest::SetUp();
  }
  // Saves root as a document, builds it back as a template and makes a live copy under the canvas.
  GameObject* RoundTrip(GameObject* root) {
    std::string error;
    Json doc = SaveObjectDocument(*root, error);
    EXPECT_EQ(error, "");
    ObjectDocumentBuild build("ui test");
    EXPECT_TRUE(build.AddRoot(doc)) << build.error();
    EXPECT_TRUE(build.ApplyFields()) << build.error();
    auto roots = build.Release();
    // EXPECT lets the function go on after a failure, so the empty check is what keeps roots[0]
    // valid; the caller gets null and has to assert on it.
    EXPECT_EQ(roots.size(), 1u);
    if (roots.empty()) return nullptr;
    GameObject* copy = Instantiate(roots[0], canvasGo->transform(), false);
    // The template goes as soon as the copy exists, so the copy has to stand without it.
    Object::DestroyImmediate(roots[0]);
    return copy;
  }
};

// Receives the button's click call and counts it, which shows which object the call landed on.
class ClickTarget : public Behaviour {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

TEST_F(UITypesTest, UITreeSurvivesADocumentRoundTrip) {
  // The persistent call below names its method by the string "Hit", so the method is registered
  // under that same name.
  RegisterType<ClickTarget>("Test.ClickTarget").Method("Hit", &ClickTarget::Hit);
  // A template-like root of its own (references inside a saved tree need its root saved).
  auto* panel = Box("panel", {100, 100, 400, 300});
  // Passing false keeps the local placement. Instantiate also passes false, so the copy's offset
  // of 100, 100 applies under the canvas and gives the world rectangle expected below.
  Rt(panel)->SetParent(nullptr, false);
  panel->GetComponent<Image>()->set_color({1, 0, 0, 0.5f});
  panel->GetComponent<Image>()->set_fillAmount(0.25f);
  auto* group = panel->AddComponent<VerticalLayoutGroup>();
  group->padding = {5, 5, 10, 10};
  group->childAlignment = TextAnchor::MiddleCenter;
  auto* cg = panel->AddComponent<CanvasGroup>();
  cg->set_alpha(0.5f);
  auto* buttonGo = Box("ok", {0, 0, 80, 30}, panel->transform());
  auto* target = buttonGo->AddComponent<ClickTarget>();
  auto* button = buttonGo->AddComponent<Button>();
  button->onClick.persistentCalls.Add(buttonGo, "Hit");
  button->targetGraphic = buttonGo->GetComponent<Image>();
  auto* slider = CreateUIObject("slider", panel->transform())->AddComponent<Slider>();
  // The range is set before the value, so 4 already lies within 1 to 5 when it is assigned.
  slider->set_minValue(1);
  slider->set_maxValue(5);
  slider->set_value(4);
  slider->direction = Slider::Direction::TopToBottom;
  auto* label = Box("label", {0, 0, 10, 10}, panel->transform())->AddComponent<Text>();
  label->set_text("<color=#FF0000>x</color>");
  (void)target;

  GameObject* copy = RoundTrip(panel);
  ASSERT_NE(copy, nullptr);
  Canvas::ForceUpdateCanvases();
  ExpectRect(Rt(copy)->worldRect(), {100, 100, 400, 300});
  EXPECT_EQ(copy->GetComponent<Image>()->color(), Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(copy->GetComponent<Image>()->fillAmount(), 0.25f);
  EXPECT_EQ(copy->GetComponent<VerticalLayoutGroup>()->padding.top, 10);
  EXPECT_EQ(copy->GetComponent<VerticalLayoutGroup>()->childAlignment, TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(copy->GetComponent<CanvasGroup>()->alpha(), 0.5f);
  auto* okCopy = copy->transform()->Find("ok")->gameObject();
  auto* b = okCopy->GetComponent<Button>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->targetGraphic.get(), okCopy->GetComponent<Image>()) << "in-tree reference points into the copy";
  // The copy's counter starts at 0 and must reach 1. A call still bound to the source button would
  // raise the source's counter and leave this one at 0.
  b->onClick.Invoke();
  EXPECT_EQ(okCopy->GetComponent<ClickTarget>()->hits, 1) << "the designer-bound call goes to the copy";
  auto* s = copy->transform()->Find("slider")->gameObject()->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(s->minValue(), 1);
  EXPECT_FLOAT_EQ(s->maxValue(), 5);
  EXPECT_FLOAT_EQ(s->value(), 4);
  EXPECT_EQ(s->direction, Slider::Direction::TopToBottom);
  EXPECT_EQ(copy->transform()->Find("label")->gameObject()->GetComponent<Text>()->text(), "<color=#FF0000>x</color>");
}

TEST_F(UITypesTest, EnumsAndKeysAreWrittenByName) {
  auto* go = Box("scroll", {0, 0, 10, 10});
  go->AddComponent<ScrollRect>()->movementType = ScrollRect::MovementType::Clamped;
  std::string error;
  Json doc = SaveObjectDocument(*go, error);
  std::string text = doc.dump();
  // The quotes are part of the search: the value must be stored as a JSON string, and a bare enum
  // number would not match.
  EXPECT_NE(text.find("\"Clamped\""), std::string::npos) << text;
  EXPECT_EQ(EnumName(KeyCode::KeypadMinus), "KeypadMinus");
  EXPECT_EQ(EnumParse<KeyCode>("LeftAlt"), KeyCode::LeftAlt);
}

}  // namespace
