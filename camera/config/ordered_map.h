#pragma once
// A map from text keys that keeps the order in which keys were first added.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Game::Character {

// Looks text keys up without building a string.
struct TextKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A value no other map has had: taken at construction, copy, move and at every change of the key set,
// so a reader may keep pointers to entries for as long as the stamp it saw stays.
class MapStamp {
 public:
  MapStamp() : value_(Next()) {}
  MapStamp(const MapStamp&) : value_(Next()) {}
  MapStamp(MapStamp&& o) noexcept : value_(Next()) { o.Renew(); }
  MapStamp& operator=(const MapStamp&) {
    Renew();
    return *this;
  }
  MapStamp& operator=(MapStamp&& o) noexcept {
    Renew();
    o.Renew();
    return *this;
  }
  void Renew() { value_ = Next(); }
  uint64_t value() const { return value_; }

 private:
  static uint64_t Next() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  uint64_t value_;
};

template <typename V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  // Changes whenever entries may have moved or keys come or go (see MapStamp).
  uint64_t stamp() const { return stamp_.value(); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

  V* Find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const V* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const Entry* FindEntry(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second];
  }
  // Throws std::out_of_range naming the key when it is missing.
  V& At(std::string_view key) {
    if (V* v = Find(key)) return *v;
    throw std::out_of_range("the given key '" + std::string(key) + "' was not present");
  }
  const V& At(std::string_view key) const {
    if (const V* v = Find(key)) return *v;
    throw std::out_of_range("the given key '" + std::string(key) + "' was not present");
  }
  // Adds at the end; throws std::invalid_argument when the key exists.
  V& Add(std::string key, V value) {
    if (Contains(key)) throw std::invalid_argument("an item with the same key '" + key + "' has already been added");
    stamp_.Renew();
    index_.emplace(key, items_.size());
    items_.emplace_back(std::move(key), std::move(value));
    return items_.back().second;
  }
  // Replaces the value of an existing key in place, or adds at the end.
  V& Put(std::string key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return *v;
    }
    return Add(std::move(key), std::move(value));
  }
  bool Erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    stamp_.Renew();
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.clear();
    for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].first, i);
    return true;
  }
  void Clear() {
    stamp_.Renew();
    items_.clear();
    index_.clear();
  }

  const Entry& front() const { return items_.front(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Entry> items_;
  std::unordered_map<std::string, size_t, TextKeyHash, std::equal_to<>> index_;
  MapStamp stamp_;
};

}  // namespace Game::Character
