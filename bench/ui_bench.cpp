/*
 * Times three parts of the UI: a layout pass, a raycast through stacked graphics, and a full frame
 * during a drag. MakeCanvas starts each scene with a canvas, a raycaster and an event system, and
 * the benchmark adds its own graphics below that canvas. The first two call the canvas update or
 * the raycast directly, while the drag goes through simulated touches and world steps.
 */
#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"

using namespace engine;

namespace {

// Resets the world, so it has to be called before anything else is created. The fixed resolution
// keeps layout and pointer positions the same on every machine.
GameObject* MakeCanvas() {
  World::Reset();
  Screen::SetResolution(1920, 1080);
  GameObject* c = CreateUIObject("Canvas");
  c->AddComponent<Canvas>();
  c->AddComponent<GraphicRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  return c;
}

// A grid of n image cells: one full layout pass (scaler, root rectangle, groups).
void BM_UILayoutGrid(benchmark::State& state) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = CreateUIObject("panel", canvas->transform());
  auto* rt = RectTransform::Ensure(panel);
  // Anchors at opposite corners with no extra size stretch the panel over the whole canvas.
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_sizeDelta({0, 0});
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = {40, 40};
  for (int i = 0; i < state.range(0); ++i) CreateUIObject("cell", panel->transform())->AddComponent<Image>();
  for (auto _ : state) Canvas::ForceUpdateCanvases();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  World::Reset();
}
BENCHMARK(BM_UILayoutGrid)->Arg(100)->Arg(1000);

// The topmost of n overlapping graphics under a point.
void BM_UIRaycastAll(benchmark::State& state) {
  GameObject* canvas = MakeCanvas();
  for (int i = 0; i < state.range(0); ++i) {
    auto* rt = RectTransform::Ensure(CreateUIObject("img", canvas->transform()));
    // Widths cycle from 200 to 249, and nothing moves the images apart, so they overlap.
    rt->set_sizeDelta({200.0f + static_cast<float>(i % 50), 200});
    rt->gameObject()->AddComponent<Image>();
  }
  // No world step runs here, so the rectangles must be brought up to date before the raycasts.
  Canvas::ForceUpdateCanvases();
  PointerEventData e;
  // The centre of the 1920 by 1080 screen.
  e.position = {960, 540};
  // Lives outside the loop so its storage can be reused between raycasts.
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    EventSystem::current()->RaycastAll(e, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  World::Reset();
}
BENCHMARK(BM_UIRaycastAll)->Arg(100)->Arg(1000);

// One whole frame while a finger drags a scroll list of n rows laid out by a vertical group.
void BM_UIFrameDraggingAList(benchmark::State& state) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = CreateUIObject("view", canvas->transform());
  RectTransform::Ensure(view)->set_sizeDelta({600, 800});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = CreateUIObject("content", view->transform());
  auto* crt = RectTransform::Ensure(content);
  crt->set_anchorMin({0, 1});
  crt->set_anchorMax({1, 1});
  crt->set_pivot({0.5f, 1});
  // Room for 60 units a row: 50 rows give 3000 against a view 800 high, so there is something to
  // scroll.
  crt->set_sizeDelta({0, 60.0f * static_cast<float>(state.range(0))});
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* row = CreateUIObject("row", content->transform());
    row->AddComponent<LayoutElement>()->preferredHeight = 60;
    row->AddComponent<Image>();
    CreateUIObject("label", row->transform())->AddComponent<Text>()->set_text("<color=#FFCC00>item</color>");
  }
  scroll->content = crt;
  InputSimulator::BeginTouch(0, {960, 300});
  // Lets the press be handled in a frame of its own before the first move.
  World::Current().Step(1.0f / 60);
  float y = 300;
  for (auto _ : state) {
    // Moves 3 pixels a frame from 300 up to 903, then jumps back to 300. The touch is not released
    // in between, so the drag goes on for the whole run.
    y = y > 900 ? 300 : y + 3;
    InputSimulator::MoveTouch(0, {960, y});
    World::Current().Step(1.0f / 60);
  }
  World::Reset();
}
BENCHMARK(BM_UIFrameDraggingAList)->Arg(50)->Arg(200);

}  // namespace
