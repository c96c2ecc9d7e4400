#pragma once
// Name tables of enumerations: saved data and analytics use the member names and the full type
// name. Declare a table next to the enumeration:
//
//   enum class GameMode { CRIME = 0, RACING = 1 };
//   ENUM_NAMES(GameMode, "GameMode", {GameMode::CRIME, "CRIME"}, {GameMode::RACING, "RACING"});
//
// ENUM_NAMES must be used at namespace scope of the enumeration's own namespace.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Found through argument-dependent lookup of EnumTable(E{}) declared by ENUM_NAMES.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumTable(e); };

template <NamedEnum E>
constexpr std::string_view EnumFullName() {
  return EnumTable(E{}).first;
}

template <NamedEnum E>
const auto& EnumEntries() {
  return EnumTable(E{}).second;
}

// The member name, or empty when the value has none.
template <NamedEnum E>
std::string_view EnumName(E v) {
  for (const auto& e : EnumEntries<E>())
    if (e.value == v) return e.name;
  return {};
}

// The member name, or the number as text when the value has no name.
template <NamedEnum E>
std::string EnumToString(E v) {
  std::string_view n = EnumName(v);
  if (!n.empty()) return std::string(n);
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(v)));
}

template <NamedEnum E>
std::optional<E> EnumParse(std::string_view name) {
  for (const auto& e : EnumEntries<E>())
    if (e.name == name) return e.value;
  return std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> out;
  for (const auto& e : EnumEntries<E>()) out.push_back(e.value);
  return out;
}

}  // namespace engine

#define ENUM_NAMES(E, FULLNAME, ...)                                                              \
  inline const std::pair<std::string_view, std::vector<::engine::EnumEntry<E>>>& EnumTable(E) { \
    static const std::pair<std::string_view, std::vector<::engine::EnumEntry<E>>> table{       \
        FULLNAME, {__VA_ARGS__}};                                                               \
    return table;                                                                               \
  }
