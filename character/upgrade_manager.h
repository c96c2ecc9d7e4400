#pragma once
// The upgrade screen: a tab per statistics group and a row per statistic; a row's raise button
// spends an upgrade point on its statistic.
#include <vector>

#include "character/stat_group_button.h"
#include "character/stat_icon_list.h"
#include "character/stat_item_view.h"
#include "character/upgrade_group.h"
#include "character/upgrade_list.h"
#include "character/player_info_manager.h"
#include "contracts/i_tab_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class PlayerInteractionsManager;

class UpgradeManager : public engine::Behaviour {
 public:
  struct StatViewStruct {
    engine::Handle<StatItemView> view;
    StatsMas* stat = nullptr;
  };

  engine::Color m_ColorCanRaise{0, 1, 0, 1};
  engine::Color m_ColorCanNotRaise{0.5f, 0.5f, 0.5f, 1};
  std::vector<engine::Handle<UpgradeGroup>> m_StatGroups;
  engine::Handle<StatIconList> m_StatDefenition;
  engine::Handle<UpgradeList> m_StatList;
  engine::Handle<contracts::ITabController> m_TabController;
  engine::Handle<StatGroupButton> m_StatGroupButtonObject;
  engine::Handle<engine::Transform> m_TabButtonHolder;
  engine::Handle<engine::Transform> m_ContentHolder;
  engine::Handle<StatItemView> m_StatItemViewObject;
  engine::Handle<engine::AudioSource> uiAudioSource;

  // Upgrade points left and the statistic below the last entry of its table.
  static bool CanRaiseStat(const StatsMas& stat);
  // When it can: one more spent point (stored), one upgrade point less, the player's statistics
  // updated, the rows redrawn.
  void RaiseStat(StatsMas& stat);
  // Shows group i: its tab selected, its rows built and drawn.
  void SetGroup(int i);
  void CreateView();
  void UpdateViews();

  int CurrentGroup() const { return m_CurrentGroup; }
  const std::vector<StatViewStruct>& Records() const { return m_Records; }

  UpgradeManager() = default;
  UpgradeManager(const UpgradeManager& o);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Init();
  void CreateTabButtons();
  void PlayClick();
  engine::Handle<PlayerInteractionsManager> m_PlayerInteractionsManager;
  std::vector<StatViewStruct> m_Records;
  int m_CurrentGroup = 0;
  PlayerInfoManager::OnInfoValueChanged pointsListener_;
  engine::Handle<PlayerInfoManager> listenedTo_;
};
