/*
 * Turns configuration text into typed values and typed defaults into text, and holds the one
 * installed service. The number readers accept a text only when the parse consumes all of it, and
 * otherwise give 0. Instance() builds the local backend when the slot is empty.
 */
#include "engine/platform/remote_config_service.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/platform/local_remote_config_service.h"

namespace engine {
namespace {
std::unique_ptr<RemoteConfigService>& Slot() {
  static std::unique_ptr<RemoteConfigService> service;
  return service;
}
}  // namespace

int64_t ConfigValue::LongValue() const {
  int64_t v = 0;
  const char* end = text_.data() + text_.size();
  // from_chars takes no leading space or plus sign and reports overflow, so "12" gives 12 while
  // "+12" and "12x" give 0.
  auto [ptr, ec] = std::from_chars(text_.data(), end, v);
  return ec == std::errc() && ptr == end && !text_.empty() ? v : 0;
}

double ConfigValue::DoubleValue() const {
  // strtod would skip leading white space, so " 1.5" is refused here.
  if (text_.empty() || std::isspace(static_cast<unsigned char>(text_.front()))) return 0;
  char* end = nullptr;
  double v = std::strtod(text_.c_str(), &end);
  return end == text_.c_str() + text_.size() ? v : 0;
}

bool ConfigValue::BooleanValue() const {
  std::string t = text_;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

std::string RemoteConfigService::DefaultText(const DefaultValue& value) {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(double v) const {
      char buf[64];
      // Without a precision, to_chars writes the shortest text that reads back as the same double:
      // 0.1 becomes "0.1".
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      return ec == std::errc() ? std::string(buf, end) : std::string("0");
    }
  };
  return std::visit(Visitor{}, value);
}

RemoteConfigService& RemoteConfigService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<LocalRemoteConfigService>();
  return *s;
}

void RemoteConfigService::SetInstance(std::unique_ptr<RemoteConfigService> service) {
  // Destroys the former service, ending references from Instance(); after null, the next
  // Instance() builds the local backend.
  Slot() = std::move(service);
}

}  // namespace engine
