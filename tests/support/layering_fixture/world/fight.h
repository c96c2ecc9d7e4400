#pragma once
#include "combat/weapon.h"
