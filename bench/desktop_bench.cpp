// Frame time of a scene with 2,000 draw items on the machine's OpenGL (Mesa's llvmpipe under
// Xvfb: xvfb-run -a build/dev/bin/bench_desktop_bench), and the share of it spent drawing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/desktop/front_end.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// 2,000 mesh renderers (cubes and spheres, 8 materials) in a wall before the camera, one light.
void BuildScene(int count) {
  auto* cam = engine::GameObject::Create("Camera");
  cam->transform()->set_position({0, 0, -70});
  cam->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
  auto* sun = engine::GameObject::Create("Sun");
  sun->transform()->set_eulerAngles({30, 20, 0});
  sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
  std::vector<engine::Material*> mats;
  for (int i = 0; i < 8; ++i) {
    auto* m = engine::RenderModule::Get().Create<engine::Material>(engine::Shader::Find("Standard"));
    m->set_color(engine::Color::HSVToRGB(i / 8.0f, 0.8f, 0.9f));
    mats.push_back(m);
  }
  const int columns = 50;
  for (int i = 0; i < count; ++i) {
    auto* go = engine::GameObject::Create("Item");
    go->transform()->set_position({(i % columns - columns / 2) * 1.5f, (i / columns - 20) * 1.5f, 0});
    go->transform()->set_eulerAngles({static_cast<float>(i % 45), static_cast<float>(i % 90), 0});
    auto shape = i % 4 == 0 ? engine::PrimitiveType::Sphere : engine::PrimitiveType::Cube;
    go->AddComponent<engine::MeshFilter>()->set_sharedMesh(engine::Mesh::Primitive(shape));
    go->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(mats[i % mats.size()]);
  }
}

void BM_DesktopFrame(benchmark::State& state) {
  if (!engine::desktop::DesktopFrontEnd::DisplayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run -a");
    return;
  }
  engine::World::Reset();
  engine::desktop::DesktopFrontEnd front;
  engine::desktop::DesktopOptions o;
  o.audio = false;
  std::string why;
  if (!front.Open(o, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  front.finishEachFrame = true;  // the GL work is counted in the frame that asked for it
  BuildScene(static_cast<int>(state.range(0)));
  engine::World& world = engine::World::Current();
  for (int i = 0; i < 3; ++i) {
    world.Step(1.0f / 60.0f);
    front.Present();
  }
  double stepSeconds = 0, drawSeconds = 0;
  front.renderer().ResetStats();
  for (auto _ : state) {
    // The step draws the frame; the drawing's own time is taken out of it.
    auto t0 = Clock::now();
    world.Step(1.0f / 60.0f);
    auto t1 = Clock::now();
    front.Present();
    auto t2 = Clock::now();
    double draw = front.lastRenderMs() / 1e3;
    stepSeconds += std::chrono::duration<double>(t1 - t0).count() - draw;
    drawSeconds += draw + std::chrono::duration<double>(t2 - t1).count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["world_ms"] = stepSeconds / frames * 1e3;
  state.counters["renderer_ms"] = drawSeconds / frames * 1e3;
  state.counters["renderer_share_pct"] = 100.0 * drawSeconds / (stepSeconds + drawSeconds);
  state.counters["draw_items"] = front.renderer().stats().items / frames;
  state.counters["draw_calls"] = front.renderer().stats().drawCalls / frames;
  front.Close();
  engine::World::Reset();
}
BENCHMARK(BM_DesktopFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
