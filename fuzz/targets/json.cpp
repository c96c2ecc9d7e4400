// The engine JSON reader and writer.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/serialization/json.h"
#include "fuzz/targets.h"

namespace fuzz {
namespace {

// NaN compares unequal to itself; written values come back as equal documents otherwise.
bool SameText(const engine::Json& a, const engine::Json& b) { return engine::WriteJson(a) == engine::WriteJson(b); }

}  // namespace

int JsonReader(const uint8_t* data, size_t size) {
  Init();
  if (size == 0) return 0;
  // The first byte picks the reading rules.
  engine::JsonReadRules rules;
  rules.shortEscapes = data[0] & 1;
  rules.rawControlCharacters = data[0] & 2;
  rules.maxDepth = (data[0] & 4) ? 16 : engine::kJsonMaxDepth;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  auto doc = engine::ParseJson(text, error, rules);
  if (!doc) {
    Check(error.rfind("line ", 0) == 0, "a refused document names line and column");
    return 0;
  }
  Check(engine::JsonDepth(*doc) <= rules.maxDepth, "the reader keeps its depth limit");
  // What was read is written and read back to the same document, compact and indented.
  for (int indent : {-1, 2}) {
    engine::JsonTextRules out;
    out.indent = indent;
    std::string written = engine::WriteJson(*doc, out);
    engine::JsonReadRules back;
    back.rawControlCharacters = rules.rawControlCharacters;
    auto again = engine::ParseJson(written, error, back);
    Check(again.has_value(), "written text reads back");
    Check(SameText(*doc, *again), "written text reads back unchanged");
  }
  return 0;
}

int JsonWriter(const uint8_t* data, size_t size) {
  Init();
  // Builds a value from the bytes: a small stack machine of containers, numbers and strings.
  std::vector<engine::Json> stack;
  stack.emplace_back(engine::Json::array());
  size_t i = 0;
  auto take = [&](size_t n) {
    std::string s;
    while (n-- && i < size) s += static_cast<char>(data[i++]);
    return s;
  };
  while (i < size && stack.size() < 400) {
    uint8_t op = data[i++];
    engine::Json v;
    switch (op % 8) {
      case 0: stack.emplace_back(engine::Json::array()); continue;
      case 1: stack.emplace_back(engine::Json::object()); continue;
      case 2:
        if (stack.size() > 1) {
          v = std::move(stack.back());
          stack.pop_back();
        }
        break;
      case 3: {
        std::string b = take(8);
        double d = 0;
        b.resize(8, '\0');
        std::memcpy(&d, b.data(), 8);
        v = d;
        break;
      }
      case 4: {
        std::string b = take(8);
        int64_t n = 0;
        b.resize(8, '\0');
        std::memcpy(&n, b.data(), 8);
        v = n;
        break;
      }
      case 5: v = take(op / 8); break;  // any bytes, also invalid UTF-8 and control characters
      case 6: v = (op & 8) != 0; break;
      default: v = nullptr; break;
    }
    engine::Json& top = stack.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
    } else {
      std::string key = take(3);
      if (!top.contains(key)) top[key] = std::move(v);
    }
  }
  while (stack.size() > 1) {
    engine::Json v = std::move(stack.back());
    stack.pop_back();
    if (stack.back().is_array())
      stack.back().push_back(std::move(v));
    else
      stack.back()["~" + std::to_string(stack.size())] = std::move(v);
  }
  const engine::Json& value = stack[0];
  std::string text;
  try {
    text = engine::WriteJson(value);
  } catch (const engine::JsonDepthError&) {
    Check(engine::JsonDepth(value) > engine::kJsonMaxDepth, "only values nested too deep are refused");
    return 0;
  }
  // The default writer keeps bytes as they are; the reader takes raw text as is.
  std::string error;
  auto back = engine::ParseJson(text, error);
  Check(back.has_value(), "written text reads back");
  Check(engine::WriteJson(*back) == text, "written text reads back unchanged");
  return 0;
}

}  // namespace fuzz
