/*
 * Draws labelled editor rows and writes the edited value back through the reference. Each row
 * opens a horizontal group, draws its controls, closes the group, then compares the new value with
 * the old one before storing it. The vector rows turn floats into text with Number and read them
 * back with ParseComponents, so the two must agree on the format.
 */
#include "camera/utils/gui_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui/gui.h"

namespace Game::Character::Utils {

namespace {
using engine::GUILayout;

// Without a precision, to_chars gives the shortest text that reads back as the same float, so a
// field nobody edits does not change its value.
std::string Number(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void Label(std::string_view label) { GUILayout::Label(label, {GUILayout::Width(GUIUtils::labelMaxWidth)}); }
}  // namespace

// The array must have room for as many floats as there are texts. For "1", "x", "3" only the first
// slot is written and the result is 1; the "3" is not looked at.
int GUIUtils::ParseComponents(const std::vector<std::string>& texts, float* values) {
  int parsed = 0;
  for (const std::string& t : texts) {
    float v = 0;
    // from_chars does not skip leading blanks, so they are stepped over here.
    const char* first = t.data();
    while (first < t.data() + t.size() && *first == ' ') ++first;
    auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    // The whole text must be used up, which rejects "1.5m"; from_chars accepts "inf" and "nan", so
    // those are refused separately.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) break;
    values[parsed++] = v;
  }
  return parsed;
}

bool GUIUtils::SliderEdit(std::string_view label, float min, float max, float& value) {
  GUILayout::BeginHorizontal();
  Label(label);
  // A stored value outside the range is pulled in even if nobody touches the slider, and the row
  // then reports a change: 12 in a range of 0 to 10 becomes 10.
  float next = std::clamp(GUILayout::HorizontalSlider(value, min, max), min, max);
  GUILayout::Label(Number(next), {GUILayout::Width(50)});
  GUILayout::EndHorizontal();
  bool changed = next != value;
  value = next;
  return changed;
}

bool GUIUtils::SliderEdit(std::string_view label, int min, int max, int& value) {
  GUILayout::BeginHorizontal();
  GUILayout::Label(label);
  float slid = GUILayout::HorizontalSlider(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
  // Rounds to the nearest integer instead of cutting off, so 2.6 gives 3.
  int next = std::clamp(static_cast<int>(std::lround(slid)), min, max);
  GUILayout::Label(std::to_string(next), {GUILayout::Width(50)});
  GUILayout::EndHorizontal();
  bool changed = next != value;
  value = next;
  return changed;
}

bool GUIUtils::Toggle(std::string_view label, bool& value) {
  GUILayout::BeginHorizontal();
  Label(label);
  bool next = GUILayout::Toggle(value, "");
  GUILayout::EndHorizontal();
  bool changed = next != value;
  value = next;
  return changed;
}

bool GUIUtils::String(std::string_view label, std::string& value) {
  GUILayout::BeginHorizontal();
  Label(label);
  std::string next = GUILayout::TextField(value);
  GUILayout::EndHorizontal();
  bool changed = next != value;
  value = std::move(next);
  return changed;
}

bool GUIUtils::Vector2(std::string_view label, engine::Vector2& value) {
  GUILayout::BeginHorizontal();
  Label(label);
  // A braced list is evaluated from left to right, which fixes the order in which the fields are
  // drawn.
  std::vector<std::string> texts = {GUILayout::TextField(Number(value.x)), GUILayout::TextField(Number(value.y))};
  GUILayout::EndHorizontal();
  // Filled with the old components, so those that ParseComponents does not reach keep their
  // values.
  float v[2] = {value.x, value.y};
  ParseComponents(texts, v);
  engine::Vector2 next(v[0], v[1]);
  // The limit is on the squared length, so a move shorter than about 0.00001 is not reported,
  // though it is still stored.
  bool changed = (next - value).sqrMagnitude() >= 1e-10f;
  value = next;
  return changed;
}

bool GUIUtils::Vector3(std::string_view label, engine::Vector3& value) {
  GUILayout::BeginHorizontal();
  Label(label);
  std::vector<std::string> texts = {GUILayout::TextField(Number(value.x)), GUILayout::TextField(Number(value.y)),
                                    GUILayout::TextField(Number(value.z))};
  GUILayout::EndHorizontal();
  float v[3] = {value.x, value.y, value.z};
  ParseComponents(texts, v);
  engine::Vector3 next(v[0], v[1], v[2]);
  bool changed = (next - value).sqrMagnitude() >= 1e-10f;
  value = next;
  return changed;
}

void GUIUtils::Separator(std::string_view label, float height) {
  GUILayout::Box(label, {GUILayout::Height(height), GUILayout::ExpandWidth(true)});
}

}  // namespace Game::Character::Utils
