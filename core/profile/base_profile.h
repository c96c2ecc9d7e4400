#pragma once
// The typed key-value profile over the preference store: every value is saved as the JSON text
// of KarvunSerializier under "v1_3_" + name and flushed at once.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/karvun_serializier.h"

class BaseProfile {
 public:
  static constexpr std::string_view SerializationPrefix = "v1_3_";
  static constexpr std::string_view ArrayLengthInteline = "Length";
  // Where an unreadable value's text is kept when the default replaces it.
  static constexpr std::string_view RecoverySuffix = "#unreadable";
  // Arrays hold at most this many elements; a larger stored count is read as this many.
  static constexpr int32_t MaxArrayLength = 10000;

  // Thrown by GetValue when nothing readable is stored.
  class NullValueStoredExeption : public std::runtime_error {
   public:
    NullValueStoredExeption() : std::runtime_error("") {}
  };

  static std::string Key(std::string_view name) { return std::string(SerializationPrefix) + std::string(name); }

  // Stores and saves the value; false (logged by the preference store) when it did not reach the
  // file (the value is still kept for this run), or (logged, nothing stored) when the value
  // cannot be written in the profile's format.
  template <typename T>
  static bool StoreValue(const T& value, std::string_view name) {
    std::string text;
    try {
      text = KarvunSerializier::JSONSerialize(value);
    } catch (const Profile::JsonError& e) {
      LogStoreError(Key(name), e.what());
      return false;
    }
    return WriteText(Key(name), text);
  }

  // A missing or unreadable value is replaced by the default, which is stored.
  template <typename T>
  static T ResolveValue(std::string_view name, const T& defaultValue) {
    std::string key = Key(name);
    std::string text = ReadText(key);
    try {
      Profile::Value v = KarvunSerializier::JSONDeserialize(text);
      if (v.kind == Profile::Value::Kind::Null) {
        StoreValue(defaultValue, name);
        return defaultValue;
      }
      return KarvunSerializier::As<T>(v);
    } catch (const std::exception&) {
      if (!text.empty()) KeepUnreadable(key, text);
      StoreValue(defaultValue, name);
      return defaultValue;
    }
  }

  // Nothing is written. A missing or unreadable value logs and reads as null: an empty value for
  // text, collections and optionals, an error for other types.
  template <typename T>
  static T ResolveValueWitoutDefault(std::string_view name) {
    std::string key = Key(name);
    Profile::Value v;
    try {
      v = KarvunSerializier::JSONDeserialize(ReadText(key));
    } catch (const std::exception&) {
      LogLoadError(key);
      v = Profile::Value{};
    }
    if (v.kind == Profile::Value::Kind::Null) {
      if constexpr (Nullable<T>()) return T{};
      throw std::runtime_error("BaseProfile: no value of a value type under " + key);
    }
    return KarvunSerializier::As<T>(v);
  }

  // Strict read: throws NullValueStoredExeption when the value is missing, unreadable or null.
  template <typename T>
  static T GetValue(std::string_view name) {
    Profile::Value v;
    try {
      v = KarvunSerializier::JSONDeserialize(ReadText(Key(name)));
    } catch (const std::exception&) {
      throw NullValueStoredExeption();
    }
    if (v.kind == Profile::Value::Kind::Null) throw NullValueStoredExeption();
    return KarvunSerializier::As<T>(v);
  }

  // Scalar conversion by the standard rules; throws when it cannot convert. A null gives the
  // empty value of text, collections and optionals.
  template <typename T, typename U>
  static T To(const U& value) {
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
      if constexpr (Nullable<T>()) return T{};
      else throw Profile::JsonError("a null value cannot be read as " + Profile::TypeName<T>());
    } else if constexpr (std::is_same_v<U, int32_t> || std::is_same_v<U, int64_t>) {
      return Profile::ConvertScalar<T>(Profile::Scalar(static_cast<int64_t>(value)));
    } else if constexpr (std::is_floating_point_v<U>) {
      return Profile::ConvertScalar<T>(Profile::Scalar(static_cast<double>(value)));
    } else if constexpr (std::is_same_v<U, bool>) {
      return Profile::ConvertScalar<T>(Profile::Scalar(value));
    } else if constexpr (engine::NamedEnum<U>) {
      return Profile::ConvertScalar<T>(
          Profile::Scalar(Profile::EnumValue{std::string(engine::EnumFullName<U>()), engine::EnumToString(value)}));
    } else if constexpr (std::is_convertible_v<U, std::string>) {
      if constexpr (std::is_pointer_v<U>)
        if (value == nullptr) return To<T>(nullptr);
      return Profile::ConvertScalar<T>(Profile::Scalar(std::string(value)));
    } else if constexpr (std::is_same_v<U, engine::DateTime>) {
      return Profile::ConvertScalar<T>(Profile::Scalar(value));
    } else {
      return Profile::ConvertScalar<T>(value);
    }
  }

  static void ClearValue(std::string_view name);
  static bool HasKey(std::string_view name);
  static void ClearProfile();

  template <typename T>
  static void StoreArray(const std::vector<T>& values, std::string_view name) {
    StoreValue<int32_t>(static_cast<int32_t>(values.size()), LengthName(name));
    for (size_t i = 0; i < values.size(); ++i) StoreValue(values[i], ElementName(name, i));
  }
  // A null array is an error.
  template <typename T>
  static void StoreArray(const std::vector<T>* values, std::string_view name) {
    if (!values) throw std::invalid_argument("Value cannot be null. Parameter name: array");
    StoreArray(*values, name);
  }
  // A negative stored count counts as an empty array; a full array takes no more elements.
  template <typename T>
  static void StoreLastElementOfArray(const T& value, std::string_view name) {
    int32_t n = ResolveValue<int32_t>(LengthName(name), 0);
    if (n < 0) {
      LogNegativeLength(Key(LengthName(name)), n);
      n = 0;
    }
    if (n >= MaxArrayLength) {
      LogLengthBeyondLimit(Key(LengthName(name)), n, "the element is not stored");
      return;
    }
    StoreValue<int32_t>(n + 1, LengthName(name));
    StoreValue(value, ElementName(name, static_cast<size_t>(n)));
  }
  // No elements gives no array at all; a negative count an empty one. A missing or unreadable
  // element logs like ResolveValueWitoutDefault and reads as T's default.
  template <typename T>
  static std::optional<std::vector<T>> ResolveArray(std::string_view name) {
    int32_t n = ResolveValue<int32_t>(LengthName(name), 0);
    if (n == 0) return std::nullopt;
    if (n > MaxArrayLength) {
      LogLengthBeyondLimit(Key(LengthName(name)), n, "only the first elements are read");
      n = MaxArrayLength;
    }
    std::vector<T> out;
    if (n > 0) out.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) out.push_back(ResolveElement<T>(ElementName(name, static_cast<size_t>(i))));
    return out;
  }
  template <typename T = int32_t>
  static void ClearArray(std::string_view name) {
    int32_t n = ResolveValue<int32_t>(LengthName(name), 0);
    if (n == 0) return;
    if (n > MaxArrayLength) {
      LogLengthBeyondLimit(Key(LengthName(name)), n, "only the first elements are deleted");
      n = MaxArrayLength;
    }
    for (int32_t i = 0; i < n; ++i) ClearValue(ElementName(name, static_cast<size_t>(i)));
    StoreValue<int32_t>(0, LengthName(name));
  }

  static float SoundVolume();
  static void SetSoundVolume(float v);
  static float MusicVolume();
  static void SetMusicVolume(float v);
  static bool SkipTraining();
  static void SetSkipTraining(bool v);

  // The progress reset: deletes progress, keeps the system settings and the language.
  static void ClearBaseProfileWithoutSystemSettings();

  static std::string LengthName(std::string_view name) { return std::string(name) + std::string(ArrayLengthInteline); }
  static std::string ElementName(std::string_view name, size_t i) { return std::string(name) + std::to_string(i); }

 private:
  template <typename T>
  static constexpr bool Nullable() {
    return std::is_same_v<T, std::string> || Profile::IsVector<T>::value || Profile::IsStringMap<T>::value ||
           Profile::IsOptional<T>::value;
  }
  template <typename T>
  static T ResolveElement(std::string_view name) {
    std::string key = Key(name);
    Profile::Value v;
    try {
      v = KarvunSerializier::JSONDeserialize(ReadText(key));
      if (v.kind == Profile::Value::Kind::Null) return T{};
      return KarvunSerializier::As<T>(v);
    } catch (const std::exception&) {
      LogLoadError(key);
      return T{};
    }
  }
  static void LogNegativeLength(const std::string& key, int32_t n);
  static void LogLengthBeyondLimit(const std::string& key, int32_t n, const char* what);
  static std::string ReadText(const std::string& key);
  static bool WriteText(const std::string& key, const std::string& text);
  static void LogStoreError(const std::string& key, const std::string& why);
  static void KeepUnreadable(const std::string& key, const std::string& text);
  static void LogLoadError(const std::string& key);
};
