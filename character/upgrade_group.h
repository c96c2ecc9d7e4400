#pragma once
// The statistics shown on one tab of the upgrade screen, with the tab's picture (a data asset).
#include "contracts/stats_list.h"
#include "core/base_list_scriptable.h"
#include "engine/render/sprite.h"

class UpgradeGroup : public BaseListScriptable<StatsList> {
 public:
  engine::Handle<engine::Sprite> m_Icon;
};
