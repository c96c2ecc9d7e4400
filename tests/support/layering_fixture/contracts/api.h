#pragma once
#include "world/sound.h"
