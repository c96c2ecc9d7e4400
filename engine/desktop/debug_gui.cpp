/*
 * Replays a list of GUI commands as plain shapes on Dear ImGui's foreground draw list and renders
 * them with ImGui's OpenGL 3 backend; no ImGui window or widget is created. Render only copies the
 * list and Draw replays the copy, so the same commands appear in every Draw until the next Render
 * replaces them. Draw does nothing until Init has succeeded. Init, Draw and Shutdown make context_
 * current before using it, because ImGui works on one global current context, and the GL context
 * has to be current for them as well.
 */
#include "engine/desktop/debug_gui.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdint>

#include "engine/desktop/gpu_cache.h"

namespace engine::desktop {
namespace {

// Clamps before rounding to the nearest byte: 0.5 becomes 127.5 + 0.5, so 128. alphaScale is
// applied before the clamp and touches alpha alone.
ImU32 Rgba(Color c, float alphaScale = 1.0f) {
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alphaScale));
}

ImVec2 Min(const Rect& r) { return {r.x, r.y}; }
ImVec2 Max(const Rect& r) { return {r.x + r.width, r.y + r.height}; }

// Text wider than the rectangle gets a negative offset and spills equally over both sides, as
// nothing is clipped here. With top set it sits 2 pixels below the upper edge, as a title.
void CenteredText(ImDrawList* dl, const Rect& r, const std::string& text, ImU32 col, bool top = false) {
  ImVec2 size = ImGui::CalcTextSize(text.c_str());
  float x = r.x + (r.width - size.x) * 0.5f;
  float y = top ? r.y + 2.0f : r.y + (r.height - size.y) * 0.5f;
  dl->AddText({x, y}, col, text.c_str());
}

}  // namespace

ImGuiDebugGui::~ImGuiDebugGui() { Shutdown(); }

bool ImGuiDebugGui::Init(const std::string& fontPath, std::string* error) {
  if (context_) return true;
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  if (!fontPath.empty()) io.Fonts->AddFontFromFileTTF(fontPath.c_str(), 15.0f);
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    if (error) *error = "the ImGui OpenGL renderer did not start";
    // With the context gone and nulled, Draw and Shutdown return early and Init can be tried
    // again.
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  return true;
}

void ImGuiDebugGui::Shutdown() {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  // The renderer goes first: its state hangs off the ImGui context destroyed next.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
  context_ = nullptr;
}

void ImGuiDebugGui::Render(const std::vector<GuiCommand>& commands) { commands_ = commands; }

void ImGuiDebugGui::Draw(int width, int height, float deltaTime, GpuCache& cache) {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui expects a positive time step, so a zero or negative one counts as 1/60 s.
  io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const ImU32 panel = IM_COL32(30, 30, 30, 200), control = IM_COL32(70, 70, 70, 230),
              pressed = IM_COL32(110, 110, 110, 240), border = IM_COL32(160, 160, 160, 255);
  // Number of clip rectangles still open; those left by unclosed scroll views are popped after the
  // loop.
  int clips = 0;
  for (const GuiCommand& c : commands_) {
    // A disabled control dims its text only: alpha 1 becomes 128 of 255.
    ImU32 text = Rgba(c.color, c.enabled ? 1.0f : 0.5f);
    const Rect& r = c.rect;
    switch (c.kind) {
      case GuiCommand::Kind::Window:
        dl->AddRectFilled(Min(r), Max(r), panel, 4.0f);
        dl->AddRect(Min(r), Max(r), border, 4.0f);
        CenteredText(dl, r, c.text, text, true);
        break;
      case GuiCommand::Kind::Box:
        dl->AddRectFilled(Min(r), Max(r), panel, 3.0f);
        CenteredText(dl, r, c.text, text, true);
        break;
      case GuiCommand::Kind::Label: dl->AddText({r.x, r.y}, text, c.text.c_str()); break;
      case GuiCommand::Kind::Button:
        dl->AddRectFilled(Min(r), Max(r), c.on ? pressed : control, 3.0f);
        dl->AddRect(Min(r), Max(r), border, 3.0f);
        CenteredText(dl, r, c.text, text);
        break;
      case GuiCommand::Kind::Toggle: {
        // The check box is at most 16 pixels and centred vertically: a row 24 high at y 100 puts
        // it at y 104, with a 10 pixel mark inside when on.
        float s = std::min(r.height, 16.0f);
        Rect box(r.x, r.y + (r.height - s) * 0.5f, s, s);
        dl->AddRectFilled(Min(box), Max(box), control, 2.0f);
        dl->AddRect(Min(box), Max(box), border, 2.0f);
        if (c.on) dl->AddRectFilled({box.x + 3, box.y + 3}, {box.x + s - 3, box.y + s - 3}, text, 1.0f);
        dl->AddText({r.x + s + 4, r.y + (r.height - ImGui::GetFontSize()) * 0.5f}, text, c.text.c_str());
        break;
      }
      case GuiCommand::Kind::HorizontalSlider:
      case GuiCommand::Kind::VerticalSlider: {
        bool horizontal = c.kind == GuiCommand::Kind::HorizontalSlider;
        float span = c.max - c.min;
        // A zero span puts the knob at the start instead of dividing by zero. A reversed range
        // works too: min 10, max 0, value 2.5 gives -7.5 / -10 = 0.75.
        float f = span != 0.0f ? std::clamp((c.value - c.min) / span, 0.0f, 1.0f) : 0.0f;
        if (horizontal) {
          float y = r.y + r.height * 0.5f;
          dl->AddLine({r.x, y}, {r.x + r.width, y}, border, 2.0f);
          float x = r.x + f * r.width;
          dl->AddRectFilled({x - 5, r.y}, {x + 5, r.y + r.height}, pressed, 2.0f);
        } else {
          float x = r.x + r.width * 0.5f;
          dl->AddLine({x, r.y}, {x, r.y + r.height}, border, 2.0f);
          // The minimum is at the top, as y grows downwards.
          float y = r.y + f * r.height;
          dl->AddRectFilled({r.x, y - 5}, {r.x + r.width, y + 5}, pressed, 2.0f);
        }
        break;
      }
      case GuiCommand::Kind::TextField:
        dl->AddRectFilled(Min(r), Max(r), IM_COL32(15, 15, 15, 230), 2.0f);
        dl->AddRect(Min(r), Max(r), border, 2.0f);
        dl->AddText({r.x + 3, r.y + (r.height - ImGui::GetFontSize()) * 0.5f}, text, c.text.c_str());
        break;
      case GuiCommand::Kind::Texture:
        // A zero id draws nothing. The v coordinates run from 1 to 0 because textures hold their
        // bottom row first.
        if (unsigned id = cache.Texture(c.texture))
          dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), Min(r), Max(r), {0, 1}, {1, 0},
                       Rgba(c.color));
        break;
      case GuiCommand::Kind::SelectionGrid: {
        size_t n = c.items.size();
        // Leaves before the division by the item count below.
        if (n == 0) break;
        float w = r.width / static_cast<float>(n);
        for (size_t i = 0; i < n; ++i) {
          Rect cell(r.x + w * static_cast<float>(i), r.y, w, r.height);
          // A selected index outside the items highlights no cell.
          bool sel = static_cast<int>(i) == c.selected;
          dl->AddRectFilled(Min(cell), Max(cell), sel ? pressed : control, 2.0f);
          dl->AddRect(Min(cell), Max(cell), border, 2.0f);
          CenteredText(dl, cell, c.items[i], text);
        }
        break;
      }
      case GuiCommand::Kind::BeginScrollView:
        // The last argument intersects with the clip already in force, so a nested view stays
        // inside its parent.
        dl->PushClipRect(Min(r), Max(r), true);
        ++clips;
        break;
      case GuiCommand::Kind::EndScrollView:
        // An end without a begin is ignored, so pops never outnumber pushes.
        if (clips > 0) {
          dl->PopClipRect();
          --clips;
        }
        break;
    }
  }
  while (clips-- > 0) dl->PopClipRect();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::desktop
