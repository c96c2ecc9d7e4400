#pragma once
// On-screen control widget: buttons driving one axis (bike panel). So far only switched on and off by the control
// panels; the pointer handling that feeds its virtual axes is still to come.
#include "engine/scene/world.h"

class ControlButtonManager : public engine::Behaviour {};
