#pragma once
#include <nlohmann/json.hpp>

#include "engine/thing.h"
#include "world/sound.h"
