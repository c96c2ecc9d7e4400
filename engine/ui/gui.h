#pragma once
// The immediate-mode debug GUI for development windows. Behaviours deriving from GuiBehaviour
// draw in OnGUI, which runs once per input event of the frame (mouse down, up, drag, wheel, key)
// and once for the repaint, after the late-update hooks. Rectangles are in screen pixels with the
// origin at the top left. Headless, the repaint is recorded as a list of commands; a desktop
// front end renders the same list through a GuiBackend.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"

namespace engine {

class Texture;

enum class GuiEventType { MouseDown = 0, MouseUp = 1, MouseDrag = 2, KeyDown = 3, ScrollWheel = 4, Repaint = 5, Used = 6 };

class GuiEvent {
 public:
  GuiEventType type = GuiEventType::Repaint;
  Vector2 mousePosition;  // top-left origin
  Vector2 delta;
  int button = 0;
  KeyCode keyCode = KeyCode::None;
  char character = 0;
  void Use() { type = GuiEventType::Used; }
  // The event being handled; a repaint outside OnGUI.
  static GuiEvent& current();
};

struct GuiCommand {
  enum class Kind {
    Window, Label, Button, Toggle, HorizontalSlider, VerticalSlider, TextField, Box, Texture, SelectionGrid,
    BeginScrollView, EndScrollView
  };
  Kind kind = Kind::Label;
  Rect rect;  // screen pixels, top-left origin
  std::string text;
  std::vector<std::string> items;  // selection grid texts
  float value = 0, min = 0, max = 0;
  int selected = -1;
  bool on = false;       // toggle state, or a button held down
  bool enabled = true;
  Color color = Color::white();
  const Texture* texture = nullptr;
  int id = 0;  // window id
};

class GuiBackend {
 public:
  virtual ~GuiBackend() = default;
  virtual void Render(const std::vector<GuiCommand>& commands) = 0;
};

class GUI {
 public:
  static Color color();
  static void set_color(Color c);
  static bool enabled();
  static void set_enabled(bool on);

  // Draws a window and runs body inside it (controls placed relative to the window).
  static Rect Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title);
  static void Label(Rect rect, std::string_view text);
  static bool Button(Rect rect, std::string_view text);
  static bool Toggle(Rect rect, bool value, std::string_view text);
  static float HorizontalSlider(Rect rect, float value, float left, float right);
  static float VerticalSlider(Rect rect, float value, float top, float bottom);
  static std::string TextField(Rect rect, std::string_view text);
  static void Box(Rect rect, std::string_view text = {});
  static void DrawTexture(Rect rect, const Texture* texture);
  static int SelectionGrid(Rect rect, int selected, const std::vector<std::string>& texts, int xCount);
  static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect);
  static void EndScrollView();
  static void BeginGroup(Rect rect);
  static void EndGroup();

  // The commands of the last repaint.
  static const std::vector<GuiCommand>& lastFrame();
  static void SetBackend(GuiBackend* backend);
  // Runs one GUI frame now (the world does this after the late-update hooks).
  static void RunFrame();
};

struct GUILayoutOption {
  enum class Kind { Width, Height, MinWidth, MinHeight, ExpandWidth, ExpandHeight };
  Kind kind;
  float value;
};

// Automatic placement: controls flow down a vertical group or across a horizontal one, 20 px
// high by default; in a vertical group a control takes the group's width, in a horizontal one
// the width of its text. A flexible space takes no room.
class GUILayout {
 public:
  using Options = std::vector<GUILayoutOption>;
  static GUILayoutOption Width(float w) { return {GUILayoutOption::Kind::Width, w}; }
  static GUILayoutOption Height(float h) { return {GUILayoutOption::Kind::Height, h}; }
  static GUILayoutOption MinWidth(float w) { return {GUILayoutOption::Kind::MinWidth, w}; }
  static GUILayoutOption MinHeight(float h) { return {GUILayoutOption::Kind::MinHeight, h}; }
  static GUILayoutOption ExpandWidth(bool e) { return {GUILayoutOption::Kind::ExpandWidth, e ? 1.0f : 0.0f}; }
  static GUILayoutOption ExpandHeight(bool e) { return {GUILayoutOption::Kind::ExpandHeight, e ? 1.0f : 0.0f}; }

  static void BeginArea(Rect rect);
  static void EndArea();
  static void BeginHorizontal(const Options& o = {});
  static void EndHorizontal();
  static void BeginVertical(const Options& o = {});
  static void EndVertical();
  static Rect Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title);

  static void Label(std::string_view text, const Options& o = {});
  static bool Button(std::string_view text, const Options& o = {});
  static bool Toggle(bool value, std::string_view text, const Options& o = {});
  static float HorizontalSlider(float value, float left, float right, const Options& o = {});
  static std::string TextField(std::string_view text, const Options& o = {});
  static void Box(std::string_view text, const Options& o = {});
  static int SelectionGrid(int selected, const std::vector<std::string>& texts, int xCount, const Options& o = {});
  static void Space(float pixels);
  static void FlexibleSpace();
  static Vector2 BeginScrollView(Vector2 scrollPosition, const Options& o = {});
  static void EndScrollView();

  // The rectangle the next control of that size gets.
  static Rect GetRect(float width, float height, const Options& o = {});
};

// A behaviour that draws debug GUI. A subclass overriding OnEnable or OnDisable calls these.
class GuiBehaviour : public Behaviour {
 public:
  virtual void OnGUI() = 0;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
