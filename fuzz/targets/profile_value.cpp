// The profile value text (what the saved profile keeps under each key).
#include <map>
#include <string>
#include <vector>

#include "core/profile/karvun_serializier.h"
#include "core/profile/profile_json.h"
#include "fuzz/targets.h"

namespace fuzz {
namespace {

// Reads the text as T; when it holds one, writing it gives text that reads as T again and writes
// the same text.
template <typename T>
void ReadAs(std::string_view text) {
  T value;
  try {
    value = KarvunSerializier::JSONDeserialize<T>(text);
  } catch (const Profile::JsonError&) {
    return;
  } catch (const std::out_of_range&) {
    return;
  }
  std::string written;
  try {
    written = KarvunSerializier::JSONSerialize(value);
  } catch (const Profile::JsonError&) {
    return;  // refused (a map entry named "$type"), so nothing is lost silently
  }
  T again{};
  try {
    again = KarvunSerializier::JSONDeserialize<T>(written);
  } catch (const std::exception& e) {
    Check(false, e.what());  // whatever the writer wrote must read back
  }
  Check(KarvunSerializier::JSONSerialize(again) == written, "write(read(x)) is stable");
}

}  // namespace

int ProfileValue(const uint8_t* data, size_t size) {
  Init();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)KarvunSerializier::JSONDeserialize(text);
  } catch (const Profile::JsonError&) {
  }
  ReadAs<std::string>(text);
  ReadAs<int32_t>(text);
  ReadAs<int64_t>(text);
  ReadAs<bool>(text);
  ReadAs<float>(text);
  ReadAs<double>(text);
  ReadAs<std::vector<std::string>>(text);
  ReadAs<std::vector<int32_t>>(text);
  ReadAs<std::map<std::string, std::string>>(text);
  ReadAs<std::map<std::string, double>>(text);
  return 0;
}

}  // namespace fuzz
