#pragma once
// The typed JSON serializer for object graphs of registered records:
// - a field declared as a base type holding a derived object carries "$type" with the derived
//   type's full name;
// - an object reached from more than one place is written once with "$id" and elsewhere as
//   {"$ref": id}, so it comes back as one object (cycles included; a "$ref" may come before its
//   "$id" in hand-written text);
// - enumerations by member name (or number), vectors, quaternions and colours as objects of their
//   members; number and string text follow JsonTextRules.
// Reading is all or nothing: on an error the target is left as it was.
#include <string>
#include <string_view>

#include "engine/serialization/codec.h"
#include "engine/serialization/json.h"
#include "engine/serialization/type_registry.h"

namespace engine {

class JsonSerializer {
 public:
  struct Options {
    SerializeOptions values;
    JsonTextRules text;
    JsonReadRules read;
  };

  template <typename T>
  static Json ToJson(const T& value, const SerializeOptions& options = {}) {
    WriteContext ctx(options);
    ctx.SetCounting(true);
    (void)JsonCodec<T>::Write(value, ctx);
    ctx.SetCounting(false);
    Json out = JsonCodec<T>::Write(value, ctx);
    // What is written must be readable again.
    if (int depth = JsonDepth(out); depth > kJsonMaxDepth)
      throw SerializationError("", "the value nests " + std::to_string(depth) + " levels deep, more than the " +
                                       std::to_string(kJsonMaxDepth) + " a reader accepts");
    return out;
  }

  // Throws SerializationError (also for a value nested too deep to be read back).
  template <typename T>
  static std::string Serialize(const T& value, const Options& options = {}) {
    return WriteJson(ToJson(value, options.values), options.text);
  }

  // Throws SerializationError.
  template <typename T>
  static void FromJson(const Json& json, T& out, const SerializeOptions& options = {}) {
    ReadContext ctx(options);
    T value{};
    JsonCodec<T>::Read(json, value, ctx);
    ctx.Finish();
    out = std::move(value);
  }

  // Throws SerializationError, also for text that is empty or not JSON.
  template <typename T>
  static void Deserialize(std::string_view text, T& out, const Options& options = {}) {
    std::string error;
    auto json = ParseJson(text, error, options.read);
    if (!json) throw SerializationError("", error);
    FromJson(*json, out, options.values);
  }

  template <typename T>
  static T Deserialize(std::string_view text, const Options& options = {}) {
    T out{};
    Deserialize(text, out, options);
    return out;
  }
};

}  // namespace engine
