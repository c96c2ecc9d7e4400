/*
 * Feeds virtual axes and buttons from the platform input, following a mapping read from JSON.
 * LoadFromText checks the whole document into local lists and swaps them into the current world's
 * module only at the end, so a refused document changes nothing. OnInput then walks those lists on
 * each call. An axis keeps its last value and, where it had to register the name itself, a handle
 * to that axis; a button remembers whether an on-screen control took its press.
 */
#include "app/src/desktop_controls.h"

#include <cmath>

#include "camera/widgets/touch_pad.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/serialization/json.h"
#include "engine/ui/event_system.h"

namespace app {
namespace {

// Whether the mouse, where it is now, is on an on-screen control that takes a press (a button,
// stick, pad or wheel). The look pad under the free view is the view itself, not a control.
bool MouseOnControl() {
  // Without an event system or a hit, the press is free for the virtual buttons. Only the front
  // hit is asked for a press handler, so an object further down the list does not claim the press.
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  engine::PointerEventData at;
  engine::Vector3 m = engine::Input::mousePosition();
  at.position = engine::Vector2(m.x, m.y);
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(at, hits);
  if (hits.empty() || !hits.front().gameObject) return false;
  engine::GameObject* control = engine::ExecuteEvents::GetEventHandler<engine::IPointerDownHandler>(hits.front().gameObject.get());
  return control && !control->GetComponent<TouchPad>();
}

// The mouse buttons that press the platform button of this name.
std::vector<int> MouseButtonsOf(const std::string& name) {
  std::vector<int> out;
  for (const engine::InputAxisDef& d : engine::Input::axisMapping()) {
    if (d.name != name || d.type != engine::InputAxisDef::Type::Key) continue;
    // Both keys of an entry are looked at and several entries may share a name, so one button can
    // collect more than one mouse button. The index is the distance from Mouse0, which itself
    // gives 0; keyboard keys are passed over.
    for (engine::KeyCode k : {d.positive, d.altPositive})
      if (k >= engine::KeyCode::Mouse0 && k <= engine::KeyCode::Mouse2)
        out.push_back(static_cast<int>(k) - static_cast<int>(engine::KeyCode::Mouse0));
  }
  return out;
}

}  // namespace

bool DesktopControls::Load(std::string_view path) {
  // The path comes without its extension, which is added only for the name shown in messages.
  std::string source = engine::Resources::FilePath(std::string(path) + ".json");
  engine::TextAsset* text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Warning(source + ": no desktop controls; the keyboard and mouse feed no virtual controls");
    return false;
  }
  return LoadFromText(text->text(), source);
}

bool DesktopControls::LoadFromText(std::string_view text, const std::string& source) {
  // Returns false each time, so a check can log its reason and leave in one statement.
  auto fail = [&](const std::string& why) {
    engine::Log::Error(source + ": desktop controls refused: " + why);
    return false;
  };
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(text, error);
  if (!doc) return fail(error);
  if (!doc->is_object()) return fail("the document is not a JSON object");
  std::vector<Axis> axes;
  std::vector<Button> buttons;
  const char* names[2] = {"axes", "buttons"};
  // A misspelt member is refused, not ignored: "axis" in place of "axes" ends as an error. Leaving
  // out either list is allowed.
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it.key() != names[0] && it.key() != names[1]) return fail("unknown member \"" + it.key() + "\"");
  auto platformName = [&](const engine::Json& v, const std::string& where, std::string& out) {
    if (!v.is_string() || v.get<std::string>().empty()) return fail(where + " must be a non-empty name");
    out = v.get<std::string>();
    // The input mapping has to be in place before this document is read, or its names would be
    // refused here.
    if (!engine::Input::HasAxis(out))
      return fail(where + " \"" + out + "\" is not a platform axis or button of the input mapping");
    return true;
  };
  // l is 0 for the axes and 1 for the buttons. An object entry is taken only among the axes; in
  // the buttons list it goes on to platformName, which refuses it as not being a name.
  for (int l = 0; l < 2; ++l) {
    if (!doc->contains(names[l])) continue;
    const engine::Json& list = (*doc)[names[l]];
    std::string listName = "\"";
    listName.append(names[l]).append("\"");
    if (!list.is_array()) return fail(listName + " must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string where = listName;
      where.append("[").append(std::to_string(i)).append("]");
      if (l == 0 && list[i].is_object()) {
        // {"virtual": name, "platform": [names]}: the strongest of the platform axes.
        const engine::Json& e = list[i];
        for (auto m = e.begin(); m != e.end(); ++m)
          if (m.key() != "virtual" && m.key() != "platform") return fail(where + ": unknown member \"" + m.key() + "\"");
        if (!e.contains("virtual") || !e["virtual"].is_string() || e["virtual"].get<std::string>().empty())
          return fail(where + ".virtual must be a non-empty name");
        if (!e.contains("platform") || !e["platform"].is_array() || e["platform"].empty())
          return fail(where + ".platform must be a list of names");
        Axis a;
        a.name = e["virtual"].get<std::string>();
        for (size_t k = 0; k < e["platform"].size(); ++k) {
          std::string name;
          if (!platformName(e["platform"][k], where + ".platform[" + std::to_string(k) + "]", name)) return false;
          a.platform.push_back(name);
        }
        axes.push_back(std::move(a));
        continue;
      }
      // A plain name serves as both the virtual name and its single platform source.
      std::string name;
      if (!platformName(list[i], where, name)) return false;
      if (l == 0)
        axes.push_back({name, {name}, nullptr, 0.0f});
      else
        buttons.push_back({name, MouseButtonsOf(name), false});
    }
  }
  DesktopControls& m = engine::World::Current().Module<DesktopControls>();
  // Axes that the earlier mapping registered are withdrawn while their handles can still be
  // reached, before the list is dropped.
  for (Axis& a : m.axes_)
    if (a.own) a.own->Remove();
  m.axes_.clear();
  m.axes_ = std::move(axes);
  m.buttons_ = std::move(buttons);
  return true;
}

void DesktopControls::OnInput() {
  for (Axis& a : axes_) {
    float v = 0;
    for (const std::string& p : a.platform) {
      float pv = engine::Input::GetAxis(p);
      // The value furthest from 0 wins whatever its sign: 0.3 and -0.8 give -0.8. On a tie the
      // earlier name stays, since the comparison is strict.
      if (std::fabs(pv) > std::fabs(v)) v = pv;
    }
    // Idle both now and last time means nothing to write. A fall from 0.5 to 0 still gets past
    // here, because last holds 0.5, and is handled once below.
    if (v == 0.0f && a.last == 0.0f) continue;
    a.last = v;
    if (v == 0.0f) {
      // Back at rest: an own axis gives the name up, so the widget of the next panel or scene can
      // register it; a widget's axis is written 0 once.
      if (a.own) {
        a.own->Remove();
        a.own.reset();
      } else if (engine::VirtualInput::AxisExists(a.name)) {
        engine::VirtualInput::SetAxis(a.name, 0.0f);
      }
      continue;
    }
    if (!engine::VirtualInput::AxisExists(a.name)) a.own = engine::VirtualInput::CreateAxis(a.name);
    engine::VirtualInput::SetAxis(a.name, v);
  }
  // A mouse press on an on-screen control is the control's: the virtual buttons of that mouse
  // button (Fire, Aim) stay up until it is released.
  bool pressOnControl = false, checked = false;
  for (Button& b : buttons_) {
    if (engine::Input::GetButtonDown(b.name)) {
      bool byMouse = false;
      // A button mapped to a key as well as a mouse button counts as pressed by mouse only if one
      // of its mouse buttons went down now, so a key press works even with the pointer over a
      // control.
      for (int m : b.mouse) byMouse = byMouse || engine::Input::GetMouseButtonDown(m);
      // The raycast is made at most once per call; later buttons pressed by the mouse in the same
      // frame share its answer.
      if (byMouse && !checked) {
        pressOnControl = MouseOnControl();
        checked = true;
      }
      b.heldByControl = byMouse && pressOnControl;
      if (!b.heldByControl) engine::VirtualInput::SetButtonDown(b.name);
    }
    if (engine::Input::GetButtonUp(b.name)) {
      // The decision made at the press also rules the release, wherever the mouse is by then: a
      // press that was held back gets no virtual release.
      if (!b.heldByControl) engine::VirtualInput::SetButtonUp(b.name);
      b.heldByControl = false;
    }
  }
}

}  // namespace app
