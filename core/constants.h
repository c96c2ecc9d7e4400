#pragma once
// Scene names and the menu page carried into the next scene.
#include <string>

#include "engine/base/enum_names.h"

namespace Constants {

// A scene is loaded by the member's name.
enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
ENUM_NAMES(Scenes, "Constants+Scenes", {Scenes::Menu, "Menu"}, {Scenes::Game, "Game"},
           {Scenes::PerformanceDetecting, "PerformanceDetecting"})

// The menu page to show when the menu scene opens.
enum class MenuState { None = 0, Levels = 1 };
ENUM_NAMES(MenuState, "Constants+MenuState", {MenuState::None, "None"}, {MenuState::Levels, "Levels"})

inline std::string SceneName(Scenes s) { return engine::EnumToString(s); }

}  // namespace Constants
