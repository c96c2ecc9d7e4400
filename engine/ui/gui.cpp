/*
 * Runs an immediate-mode GUI. Once a frame the module turns input into events, calls OnGUI on the
 * registered behaviours for one event after another, then once more for a repaint that records
 * draw commands. Controls share the module's current event, id counter, pressed control, text
 * focus and group stacks, so Begin and End calls have to pair up. Controls are known by call
 * order, so OnGUI should make the same sequence of calls in the passes of a frame. The layout
 * functions work out a rectangle and hand it to the plain ones.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kLineHeight = 20;
constexpr float kSpacing = 2;
constexpr float kCharWidth = 8;
constexpr float kTitleHeight = 18;

struct Group {
  Vector2 origin;  // screen position of the group's (0, 0)
  Rect clip;       // screen pixels
};

// One open level of automatic placement, unrelated to the LayoutGroup component in layout.cpp. The
// cursor runs along the direction of flow and includes the gap after the last control; cross is
// the largest size met across it. Together they give the group's final size.
struct LayoutGroup {
  bool horizontal = false;
  Rect area;  // in the GUI space of its owner
  float cursor = 0, cross = 0;
  bool fixedWidth = false, fixedHeight = false;
  bool ownsGuiGroup = false;  // an area or a window body: pops a GUI group at its end
  int scrollId = 0;           // the scroll view it fills
};

class GuiModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::DebugGui; }
  void OnLateFrame() override { Run(); }

  std::vector<Handle<GuiBehaviour>> behaviours;
  GuiEvent event;
  bool inPass = false;
  // hot is the id of the control that took the mouse press and keyboard that of the focused text
  // field, 0 meaning none. They outlive a pass because press, drag and release are separate
  // events, often in different frames. pressedCell is the grid cell under the press, or -1.
  int hot = 0, keyboard = 0, pressedCell = -1;
  int ids = 0, owner = 0;
  Color color = Color::white();
  bool enabled = true;
  std::vector<Group> groups;
  std::vector<LayoutGroup> layout;
  std::vector<GuiCommand> commands, last;
  std::map<int, float> scrollContent;  // scroll view id -> content height last frame
  bool hadMouse = false;
  Vector2 lastMouse;

  // Ids come from the behaviour's place in the list and the number of controls before it: the
  // second control of the third behaviour gets 300002. Leaving out a control in one pass shifts
  // the ids behind it, and a press would then be matched to the wrong control. The result is not
  // 0, which stands for no control.
  int NextId() { return owner * 100000 + ++ids; }
  const Group& Top() const { return groups.back(); }
  Rect Abs(Rect r) const { return {r.x + Top().origin.x, r.y + Top().origin.y, r.width, r.height}; }
  bool Hit(const Rect& abs) const {
    return abs.Contains(event.mousePosition) && Top().clip.Contains(event.mousePosition);
  }
  bool Repainting() const { return event.type == GuiEventType::Repaint; }
  void Record(GuiCommand c) {
    c.color = color;
    c.enabled = enabled;
    commands.push_back(std::move(c));
  }

  // Colour, enabled state and open groups of the previous behaviour do not carry over. Both stacks
  // start with one full-screen entry, which Top and layout.back() rely on.
  void ResetPass(int ownerIndex) {
    owner = ownerIndex;
    ids = 0;
    color = Color::white();
    enabled = true;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    groups.assign(1, Group{{0, 0}, {0, 0, w, h}});
    layout.assign(1, LayoutGroup{false, {0, 0, w, h}});
  }

  // Walks a copy of the list, since OnGUI may enable or disable behaviours and so change the
  // original. Handles are looked up just before the call because an earlier OnGUI may have
  // destroyed a later behaviour.
  void RunPass(const GuiEvent& e) {
    auto list = behaviours;
    int index = 0;
    for (auto& h : list) {
      // Counted before the skip, so a dead or inactive entry does not shift the ids of those after
      // it.
      ++index;
      GuiBehaviour* b = h.get();
      if (!b || !b->isActiveAndEnabled()) continue;
      ResetPass(index);
      // Once a control has used the event, later behaviours still run but see it as Used.
      // Otherwise the event is restored from e, undoing what an OnGUI may have changed in it.
      if (event.type != GuiEventType::Used) event = e;
      inPass = true;
      World::Guard(b, [&] { b->OnGUI(); });
      inPass = false;
      if (groups.size() != 1 || layout.size() != 1) Log::Error("GUI groups left open in OnGUI", b);
    }
  }

  // Events go out in the order press, drag, release, wheel, keys, typed characters, so a press and
  // release within one frame still make a click. The repaint comes last and thus shows the state
  // after the input.
  void Run() {
    std::erase_if(behaviours, [](const Handle<GuiBehaviour>& h) { return !h; });
    std::vector<GuiEvent> events;
    float h = static_cast<float>(Screen::height());
    Vector3 m3 = Input::mousePosition();
    Vector2 mouse(m3.x, h - m3.y);
    auto mouseEvent = [&](GuiEventType t, int button) {
      GuiEvent e;
      e.type = t;
      e.mousePosition = mouse;
      e.button = button;
      return e;
    };
    for (int b = 0; b < 3; ++b)
      if (Input::GetMouseButtonDown(b)) events.push_back(mouseEvent(GuiEventType::MouseDown, b));
    bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2);
    if (held && hadMouse && !(mouse == lastMouse)) {
      GuiEvent e = mouseEvent(GuiEventType::MouseDrag, Input::GetMouseButton(0) ? 0 : Input::GetMouseButton(1) ? 1 : 2);
      e.delta = mouse - lastMouse;
      events.push_back(e);
    }
    for (int b = 0; b < 3; ++b)
      if (Input::GetMouseButtonUp(b)) events.push_back(mouseEvent(GuiEventType::MouseUp, b));
    Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.sqrMagnitude() > 0) {
      GuiEvent e = mouseEvent(GuiEventType::ScrollWheel, 0);
      // The sign is turned because scroll offsets grow downwards: a wheel y of 1 becomes -1, and
      // BeginScrollView lowers the offset by 20.
      e.delta = Vector2(scroll.x, -scroll.y);
      events.push_back(e);
    }
    // Most frames press no key: the codes are asked one by one only when some key went down.
    const bool anyKeyDown = Input::anyKeyDown();
    for (int k = 1; anyKeyDown && k < kKeyCodeCount; ++k) {
      auto key = static_cast<KeyCode>(k);
      if (key >= KeyCode::Mouse0 || !Input::GetKeyDown(key)) continue;
      GuiEvent e;
      e.type = GuiEventType::KeyDown;
      e.keyCode = key;
      e.mousePosition = mouse;
      events.push_back(e);
    }
    // Typed text comes one byte per event, apart from the key code events, so a letter key can
    // give two KeyDown events. A multi-byte UTF-8 character arrives in pieces, which TextField
    // joins by appending them.
    for (char ch : Input::inputString()) {
      GuiEvent e;
      e.type = GuiEventType::KeyDown;
      e.character = ch;
      e.mousePosition = mouse;
      events.push_back(e);
    }
    hadMouse = true;
    lastMouse = mouse;
    for (const GuiEvent& e : events) {
      // RunPass leaves an event alone that is already Used, so the one from the previous round has
      // to be replaced first.
      event = e;
      RunPass(e);
    }
    GuiEvent repaint = mouseEvent(GuiEventType::Repaint, 0);
    commands.clear();
    event = repaint;
    RunPass(repaint);
    last = commands;
    event = repaint;
    // Leaves a root group and a repaint event behind for GUI calls made outside a pass. Owner 0
    // keeps their ids apart from those of the behaviours, which are numbered from 1.
    ResetPass(0);
    if (Backend()) Backend()->Render(last);
  }

  static GuiBackend*& Backend() {
    static GuiBackend* b = nullptr;
    return b;
  }
};

GuiModule& G() { return World::Current().Module<GuiModule>(); }

// Width estimate without a font: 8 px per byte plus 10, so "Play" gets 42. A character of several
// UTF-8 bytes counts once for each byte.
float TextWidth(std::string_view t) { return static_cast<float>(t.size()) * kCharWidth + 10; }

}  // namespace

GuiEvent& GuiEvent::current() { return G().event; }

Color GUI::color() { return G().color; }
void GUI::set_color(Color c) { G().color = c; }
bool GUI::enabled() { return G().enabled; }
void GUI::set_enabled(bool on) { G().enabled = on; }

// Coordinates start at the unclipped corner of rect, while the clip is the overlap with the
// parent's: under a clip 800 px wide, a group from 700 to 900 is clipped to 700..800. Without an
// overlap the inner max makes the size 0 instead of negative.
void GUI::BeginGroup(Rect rect) {
  auto& g = G();
  Rect a = g.Abs(rect);
  Rect clip = g.Top().clip;
  float x0 = std::max(a.xMin(), clip.xMin()), y0 = std::max(a.yMin(), clip.yMin());
  float x1 = std::min(a.xMax(), clip.xMax()), y1 = std::min(a.yMax(), clip.yMax());
  g.groups.push_back({{a.x, a.y}, Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1))});
}

void GUI::EndGroup() {
  auto& g = G();
  if (g.groups.size() > 1)
    g.groups.pop_back();
  else
    Log::Error("GUI.EndGroup without a group");
}

Rect GUI::Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title) {
  auto& g = G();
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Window;
    c.rect = g.Abs(rect);
    c.text = std::string(title);
    c.id = id;
    g.Record(std::move(c));
  }
  BeginGroup(rect);
  if (body) body(id);
  // The group is closed before the press test because rect is relative to the outer group. Testing
  // after the body lets the window's own controls take the press first.
  EndGroup();
  // A press inside the window goes no further.
  if (g.event.type == GuiEventType::MouseDown && g.Hit(g.Abs(rect))) g.event.Use();
  return rect;
}

namespace {
// Records a passive text element (label or box) while repainting.
void RecordText(GuiCommand::Kind kind, Rect rect, std::string_view text) {
  auto& g = G();
  if (!g.Repainting()) return;
  GuiCommand c;
  c.kind = kind;
  c.rect = g.Abs(rect);
  c.text = std::string(text);
  g.Record(std::move(c));
}
}  // namespace

void GUI::Label(Rect rect, std::string_view text) { RecordText(GuiCommand::Kind::Label, rect, text); }

void GUI::Box(Rect rect, std::string_view text) { RecordText(GuiCommand::Kind::Box, rect, text); }

void GUI::DrawTexture(Rect rect, const Texture* texture) {
  auto& g = G();
  if (!g.Repainting() || !texture) return;
  GuiCommand c;
  c.kind = GuiCommand::Kind::Texture;
  c.rect = g.Abs(rect);
  c.texture = texture;
  g.Record(std::move(c));
}

namespace {
// A press-and-release control; true when released inside after being pressed inside.
bool Clickable(GuiModule& g, int id, const Rect& a) {
  GuiEvent& e = g.event;
  switch (e.type) {
    case GuiEventType::MouseDown:
      if (g.enabled && e.button == 0 && g.Hit(a)) {
        g.hot = id;
        e.Use();
      }
      break;
    case GuiEventType::MouseUp:
      // The release belongs to the control that was pressed, wherever the cursor is now. Outside
      // the rectangle it is still used and clears hot, but does not count as a click.
      if (g.hot == id) {
        g.hot = 0;
        e.Use();
        return g.Hit(a);
      }
      break;
    default:
      break;
  }
  return false;
}
}  // namespace

bool GUI::Button(Rect rect, std::string_view text) {
  auto& g = G();
  int id = g.NextId();
  Rect a = g.Abs(rect);
  bool clicked = Clickable(g, id, a);
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Button;
    c.rect = a;
    c.text = std::string(text);
    c.on = g.hot == id;
    g.Record(std::move(c));
  }
  return clicked;
}

bool GUI::Toggle(Rect rect, bool value, std::string_view text) {
  auto& g = G();
  int id = g.NextId();
  Rect a = g.Abs(rect);
  // The flipped value is returned in the release pass; the caller has to store it and pass it
  // back, or the repaint shows the old state.
  if (Clickable(g, id, a)) value = !value;
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Toggle;
    c.rect = a;
    c.text = std::string(text);
    c.on = value;
    g.Record(std::move(c));
  }
  return value;
}

namespace {
float Slider(GuiModule& g, Rect rect, float value, float start, float end, bool horizontal) {
  int id = g.NextId();
  Rect a = g.Abs(rect);
  GuiEvent& e = g.event;
  // Maps the cursor along the track to a value: 50 px into a 200 px slider from 0 to 10 gives t =
  // 0.25 and the value 2.5. A track without size yields start instead of dividing by zero.
  auto fromMouse = [&] {
    float t = horizontal ? (a.width > 0 ? (e.mousePosition.x - a.x) / a.width : 0)
                         : (a.height > 0 ? (e.mousePosition.y - a.y) / a.height : 0);
    return start + (end - start) * Mathf::Clamp01(t);
  };
  switch (e.type) {
    case GuiEventType::MouseDown:
      if (g.enabled && e.button == 0 && g.Hit(a)) {
        g.hot = id;
        value = fromMouse();
        e.Use();
      }
      break;
    case GuiEventType::MouseDrag:
      if (g.hot == id) {
        value = fromMouse();
        e.Use();
      }
      break;
    case GuiEventType::MouseUp:
      if (g.hot == id) {
        g.hot = 0;
        e.Use();
      }
      break;
    default:
      break;
  }
  // Runs in every pass, so an out-of-range value from the caller comes back corrected even without
  // input. Sorting the ends first allows a slider that runs from 10 down to 0.
  float lo = std::min(start, end), hi = std::max(start, end);
  value = Mathf::Clamp(value, lo, hi);
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = horizontal ? GuiCommand::Kind::HorizontalSlider : GuiCommand::Kind::VerticalSlider;
    c.rect = a;
    c.value = value;
    c.min = start;
    c.max = end;
    c.on = g.hot == id;
    g.Record(std::move(c));
  }
  return value;
}
}  // namespace

float GUI::HorizontalSlider(Rect rect, float value, float left, float right) {
  return Slider(G(), rect, value, left, right, true);
}
float GUI::VerticalSlider(Rect rect, float value, float top, float bottom) {
  return Slider(G(), rect, value, top, bottom, false);
}

std::string GUI::TextField(Rect rect, std::string_view text) {
  auto& g = G();
  int id = g.NextId();
  Rect a = g.Abs(rect);
  std::string value(text);
  GuiEvent& e = g.event;
  if (e.type == GuiEventType::MouseDown) {
    if (g.enabled && g.Hit(a)) {
      g.keyboard = id;
      e.Use();
    } else if (g.keyboard == id) {
      // A press elsewhere drops the focus but leaves the event unused, so the control under the
      // cursor can still take it.
      g.keyboard = 0;
    }
  } else if (e.type == GuiEventType::KeyDown && g.keyboard == id && g.enabled) {
    if (e.keyCode == KeyCode::Backspace) {
      // Removes one character (a whole UTF-8 sequence).
      while (!value.empty() && (static_cast<unsigned char>(value.back()) & 0xC0) == 0x80) value.pop_back();
      // Drops the lead byte after the loop took the continuation bytes: of C3 A9 the loop removes
      // A9 and this removes C3. For ASCII the loop does nothing.
      if (!value.empty()) value.pop_back();
      e.Use();
    } else if (e.character != 0 && (static_cast<unsigned char>(e.character) >= 32 || (e.character & 0x80))) {
      value += e.character;
      e.Use();
    }
  }
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::TextField;
    c.rect = a;
    c.text = value;
    c.on = g.keyboard == id;
    g.Record(std::move(c));
  }
  return value;
}

int GUI::SelectionGrid(Rect rect, int selected, const std::vector<std::string>& texts, int xCount) {
  auto& g = G();
  int id = g.NextId();
  Rect a = g.Abs(rect);
  int n = static_cast<int>(texts.size());
  int cols = std::max(1, xCount);
  int rows = n == 0 ? 1 : (n + cols - 1) / cols;
  float cw = a.width / cols, ch = a.height / rows;
  auto cellAt = [&](Vector2 p) {
    if (!g.Hit(a) || cw <= 0 || ch <= 0) return -1;
    // The min keeps a cursor on the far edge in the last column or row. Unfilled places at the end
    // give -1: with 5 texts in 2 columns there are 3 rows, and index 5 is no cell.
    int cx = std::min(cols - 1, static_cast<int>((p.x - a.x) / cw));
    int cy = std::min(rows - 1, static_cast<int>((p.y - a.y) / ch));
    int i = cy * cols + cx;
    return i < n ? i : -1;
  };
  GuiEvent& e = g.event;
  if (e.type == GuiEventType::MouseDown && g.enabled && e.button == 0) {
    int cell = cellAt(e.mousePosition);
    if (cell >= 0) {
      g.hot = id;
      g.pressedCell = cell;
      e.Use();
    }
  } else if (e.type == GuiEventType::MouseUp && g.hot == id) {
    g.hot = 0;
    e.Use();
    if (cellAt(e.mousePosition) == g.pressedCell) selected = g.pressedCell;
    g.pressedCell = -1;
  }
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::SelectionGrid;
    c.rect = a;
    c.items = texts;
    c.selected = selected;
    c.value = static_cast<float>(cols);
    g.Record(std::move(c));
  }
  return selected;
}

Vector2 GUI::BeginScrollView(Rect position, Vector2 scroll, Rect viewRect) {
  auto& g = G();
  Rect a = g.Abs(position);
  GuiEvent& e = g.event;
  // The content can move by the part that does not fit: 300 px of content in a 100 px view scrolls
  // from 0 to 200. Content that fits pins the offset at 0.
  Vector2 maxScroll(std::max(0.0f, viewRect.width - position.width), std::max(0.0f, viewRect.height - position.height));
  if (e.type == GuiEventType::ScrollWheel && g.Hit(a)) {
    scroll += e.delta * kLineHeight;
    e.Use();
  }
  scroll.x = Mathf::Clamp(scroll.x, 0.0f, maxScroll.x);
  scroll.y = Mathf::Clamp(scroll.y, 0.0f, maxScroll.y);
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::BeginScrollView;
    c.rect = a;
    c.value = scroll.y;
    c.min = scroll.x;
    g.Record(std::move(c));
  }
  BeginGroup(position);
  // Moves the content against the scroll offset, while the clip set by BeginGroup stays on the
  // visible rectangle: an offset of 40 draws the content 40 px higher.
  g.groups.back().origin = Vector2(a.x - scroll.x + viewRect.x, a.y - scroll.y + viewRect.y);
  return scroll;
}

void GUI::EndScrollView() {
  auto& g = G();
  EndGroup();
  if (g.Repainting()) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::EndScrollView;
    g.Record(std::move(c));
  }
}

const std::vector<GuiCommand>& GUI::lastFrame() { return G().last; }
void GUI::SetBackend(GuiBackend* backend) { GuiModule::Backend() = backend; }
void GUI::RunFrame() { G().Run(); }

// ---- GUILayout ----

namespace {
// Options apply in list order: Width 50 then MinWidth 80 gives 80, the reverse gives 50. The
// Expand kinds fall to the default and change nothing.
void ApplyOptions(const GUILayout::Options& o, float& w, float& h, bool& fixedW, bool& fixedH) {
  for (const auto& opt : o) {
    switch (opt.kind) {
      case GUILayoutOption::Kind::Width: w = opt.value; fixedW = true; break;
      case GUILayoutOption::Kind::Height: h = opt.value; fixedH = true; break;
      case GUILayoutOption::Kind::MinWidth: w = std::max(w, opt.value); break;
      case GUILayoutOption::Kind::MinHeight: h = std::max(h, opt.value); break;
      default: break;
    }
  }
}

// Reserves room at the cursor and returns it in the coordinates of the current GUI group. Two 20
// px controls in a new vertical group land at 0 and 22 and leave the cursor at 44.
Rect Place(float w, float h, const GUILayout::Options& o) {
  auto& g = G();
  LayoutGroup& lg = g.layout.back();
  bool fixedW = false, fixedH = false;
  ApplyOptions(o, w, h, fixedW, fixedH);
  Rect r;
  if (lg.horizontal) {
    r = {lg.area.x + lg.cursor, lg.area.y, w, h};
    lg.cursor += w + kSpacing;
    lg.cross = std::max(lg.cross, h);
  } else {
    if (!fixedW) w = lg.area.width;
    r = {lg.area.x, lg.area.y + lg.cursor, w, h};
    lg.cursor += h + kSpacing;
    lg.cross = std::max(lg.cross, w);
  }
  return r;
}

void BeginLayoutGroup(bool horizontal, const GUILayout::Options& o) {
  auto& g = G();
  LayoutGroup& parent = g.layout.back();
  LayoutGroup child;
  child.horizontal = horizontal;
  float w = parent.horizontal ? 0 : parent.area.width, h = 0;
  ApplyOptions(o, w, h, child.fixedWidth, child.fixedHeight);
  child.area = parent.horizontal ? Rect(parent.area.x + parent.cursor, parent.area.y, w, h)
                                 : Rect(parent.area.x, parent.area.y + parent.cursor, w, h);
  // The parent's cursor stays put until EndLayoutGroup knows the child's size. The parent
  // reference must not be used after this push, which may move the vector's storage.
  g.layout.push_back(child);
}

void EndLayoutGroup(bool horizontal) {
  auto& g = G();
  // Areas and scroll views are refused because they also hold a GUI group, which EndArea or
  // EndScrollView has to pop. On a mismatch the stack stays as it is.
  if (g.layout.size() <= 1 || g.layout.back().horizontal != horizontal || g.layout.back().ownsGuiGroup ||
      g.layout.back().scrollId) {
    Log::Error("GUILayout: End does not match a Begin");
    return;
  }
  LayoutGroup child = g.layout.back();
  g.layout.pop_back();
  // Takes off the gap after the last control: a cursor of 44 means 42 px used. The max keeps an
  // empty group at 0.
  float used = std::max(0.0f, child.cursor - kSpacing);
  float w = horizontal ? used : child.cross, h = horizontal ? child.cross : used;
  if (child.fixedWidth) w = child.area.width;
  if (child.fixedHeight) h = child.area.height;
  LayoutGroup& parent = g.layout.back();
  if (parent.horizontal) {
    parent.cursor += w + kSpacing;
    parent.cross = std::max(parent.cross, h);
  } else {
    parent.cursor += h + kSpacing;
    parent.cross = std::max(parent.cross, w);
  }
}
}  // namespace

void GUILayout::BeginArea(Rect rect) {
  auto& g = G();
  GUI::BeginGroup(rect);
  LayoutGroup lg;
  lg.area = {0, 0, rect.width, rect.height};
  lg.ownsGuiGroup = true;
  g.layout.push_back(lg);
}

void GUILayout::EndArea() {
  auto& g = G();
  if (g.layout.size() <= 1 || !g.layout.back().ownsGuiGroup) {
    Log::Error("GUILayout.EndArea without an area");
    return;
  }
  g.layout.pop_back();
  GUI::EndGroup();
}

void GUILayout::BeginHorizontal(const Options& o) { BeginLayoutGroup(true, o); }
void GUILayout::EndHorizontal() { EndLayoutGroup(true); }
void GUILayout::BeginVertical(const Options& o) { BeginLayoutGroup(false, o); }
void GUILayout::EndVertical() { EndLayoutGroup(false); }

Rect GUILayout::Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title) {
  return GUI::Window(
      id, rect,
      [&](int wid) {
        auto& g = G();
        LayoutGroup lg;
        // Keeps 4 px free at the sides and bottom and 18 at the top for the title: a 200 x 100
        // window leaves 192 x 78 for controls.
        lg.area = {4, kTitleHeight, rect.width - 8, rect.height - kTitleHeight - 4};
        g.layout.push_back(lg);
        // Remembered so that layout groups the body left open are dropped before the window's own
        // entry is popped.
        size_t depth = g.layout.size();
        if (body) body(wid);
        while (g.layout.size() > depth) g.layout.pop_back();
        g.layout.pop_back();
      },
      title);
}

Rect GUILayout::GetRect(float width, float height, const Options& o) { return Place(width, height, o); }

void GUILayout::Label(std::string_view text, const Options& o) { GUI::Label(Place(TextWidth(text), kLineHeight, o), text); }
bool GUILayout::Button(std::string_view text, const Options& o) {
  return GUI::Button(Place(TextWidth(text), kLineHeight, o), text);
}
bool GUILayout::Toggle(bool value, std::string_view text, const Options& o) {
  return GUI::Toggle(Place(TextWidth(text) + kLineHeight, kLineHeight, o), value, text);
}
float GUILayout::HorizontalSlider(float value, float left, float right, const Options& o) {
  return GUI::HorizontalSlider(Place(100, kLineHeight, o), value, left, right);
}
std::string GUILayout::TextField(std::string_view text, const Options& o) {
  return GUI::TextField(Place(std::max(60.0f, TextWidth(text)), kLineHeight, o), text);
}
void GUILayout::Box(std::string_view text, const Options& o) { GUI::Box(Place(TextWidth(text), kLineHeight, o), text); }
int GUILayout::SelectionGrid(int selected, const std::vector<std::string>& texts, int xCount, const Options& o) {
  int cols = std::max(1, xCount);
  int rows = texts.empty() ? 1 : (static_cast<int>(texts.size()) + cols - 1) / cols;
  float widest = 0;
  for (const auto& t : texts) widest = std::max(widest, TextWidth(t));
  return GUI::SelectionGrid(Place(widest * cols, kLineHeight * rows, o), selected, texts, xCount);
}
void GUILayout::Space(float pixels) {
  auto& g = G();
  LayoutGroup& lg = g.layout.back();
  lg.cursor += pixels;
}
void GUILayout::FlexibleSpace() {}

Vector2 GUILayout::BeginScrollView(Vector2 scroll, const Options& o) {
  auto& g = G();
  LayoutGroup& parent = g.layout.back();
  float remaining = parent.horizontal ? parent.area.height : parent.area.height - parent.cursor;
  Rect r = Place(parent.horizontal ? 200 : 0, std::max(kLineHeight, remaining), o);
  int id = g.NextId();
  // The content height is known only after the controls have been placed, so the one EndScrollView
  // stored in an earlier pass is used. The first time, the view's own height stands in, which
  // leaves nothing to scroll.
  float contentH = g.scrollContent.count(id) ? g.scrollContent[id] : r.height;
  Vector2 s = GUI::BeginScrollView(r, scroll, Rect(0, 0, r.width, std::max(r.height, contentH)));
  LayoutGroup lg;
  lg.area = {0, 0, r.width, 0};
  lg.scrollId = id;
  g.layout.push_back(lg);
  return s;
}

void GUILayout::EndScrollView() {
  auto& g = G();
  if (g.layout.size() <= 1 || !g.layout.back().scrollId) {
    Log::Error("GUILayout.EndScrollView without a scroll view");
    return;
  }
  LayoutGroup lg = g.layout.back();
  g.layout.pop_back();
  g.scrollContent[lg.scrollId] = std::max(0.0f, lg.cursor - kSpacing);
  GUI::EndScrollView();
}

// ---- GuiBehaviour ----

void GuiBehaviour::OnEnable() {
  // The check keeps a behaviour from being listed twice, which would run its OnGUI twice per
  // event.
  auto& list = G().behaviours;
  for (auto& h : list)
    if (h.get() == this) return;
  list.emplace_back(this);
}

void GuiBehaviour::OnDisable() {
  if (auto* m = World::Current().FindModule<GuiModule>())
    std::erase_if(m->behaviours, [this](const Handle<GuiBehaviour>& h) { return !h || h.get() == this; });
}

}  // namespace engine
