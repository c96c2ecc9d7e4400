#pragma once
// The base of the designer-edited list assets (stat icons, upgrades, relations, missions, music,
// cars, gem packs).
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/assets.h"

template <typename T>
class BaseListScriptable : public engine::DataAsset {
 public:
  std::vector<T> m_Details;

  // Asset hooks; nothing in the base.
  virtual void Awake() {}
  void OnEnable() override {}
  void OnDisable() override {}
  virtual void OnDestroy() {}

  // An index outside the list is an error.
  virtual T& Item(int index) {
    if (index < 0 || index >= static_cast<int>(m_Details.size()))
      throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    return m_Details[static_cast<size_t>(index)];
  }
  virtual int Count() const { return static_cast<int>(m_Details.size()); }
  virtual void Clear() { m_Details.clear(); }
  virtual void Add(const T& element) { m_Details.push_back(element); }
};
