#pragma once
// The engine's debug GUI drawn through Dear ImGui: the commands of each repaint (windows,
// labels, buttons, toggles, sliders, text fields, boxes, textures, selection grids, scroll views)
// become ImGui draw-list shapes at their rectangles. The engine's GUI keeps handling the input.
#include <string>
#include <vector>

#include "engine/ui/gui.h"

struct ImGuiContext;

namespace engine::desktop {

class GpuCache;

class ImGuiDebugGui final : public GuiBackend {
 public:
  ImGuiDebugGui() = default;
  ImGuiDebugGui(const ImGuiDebugGui&) = delete;
  ImGuiDebugGui& operator=(const ImGuiDebugGui&) = delete;
  ~ImGuiDebugGui() override;

  // Needs a current GL 3.3 context. fontPath: a TTF for the GUI's text (ImGui's own when empty).
  bool Init(const std::string& fontPath, std::string* error);
  void Shutdown();
  // Keeps the repaint's commands until the next Draw.
  void Render(const std::vector<GuiCommand>& commands) override;
  // Draws the kept commands over the bound framebuffer of width x height screen pixels.
  void Draw(int width, int height, float deltaTime, GpuCache& cache);
  size_t commandCount() const { return commands_.size(); }

 private:
  ImGuiContext* context_ = nullptr;
  std::vector<GuiCommand> commands_;
};

}  // namespace engine::desktop
