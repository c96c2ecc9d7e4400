#pragma once
// Shaders by name. Headless every named shader exists and is supported; the desktop front end
// maps the names it knows to its own programs.
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace engine {

class Shader : public Object {
 public:
  // The shader of that name (the same object on every call); null for an empty name.
  static Shader* Find(std::string_view name);
  // A stable number for a property name, for the by-number forms of the property calls.
  static int PropertyToID(std::string_view name);
  // The name a property number stands for (empty for an unknown number).
  static const std::string& PropertyName(int id);

  // Detail limit of every shader (by default no limit); reset with the world.
  static int globalMaximumLOD();
  static void set_globalMaximumLOD(int lod);

  // This shader's own limit; -1 follows the global one.
  int maximumLOD = -1;
  bool isSupported() const { return true; }
  // Draw order of materials that do not set their own (2000 opaque, 3000 for shaders named
  // "...Transparent...").
  int renderQueue() const;
};

}  // namespace engine
