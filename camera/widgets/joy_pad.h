#pragma once
// On-screen control widget: the aim pad (also a swipe or look pad). So far only switched on and off by the control
// panels; the pointer handling that feeds its virtual axes is still to come.
#include "engine/scene/world.h"

class JoyPad : public engine::Behaviour {};
