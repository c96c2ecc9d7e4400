/*
 * Builds the upgrade screen each time it is enabled and spends points from it. Init makes the tab
 * buttons and selects group 0; SetGroup rebuilds the rows through CreateView, which fills
 * m_Records, and UpdateViews then draws from those records. A raise button leads to RaiseStat,
 * which spends the point and redraws. Records and button listeners hold plain pointers to entries
 * of m_StatList, so those entries must stay where they are while rows exist.
 */
#include "character/upgrade_manager.h"

#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "character/stats_manager.h"
#include "engine/scene/game_object.h"
#include "contracts/i_localization_manager.h"

namespace {
void DestroyChildren(engine::Transform* holder) {
  if (!holder) return;
  // The children are collected first because unparenting one inside the index loop would shift the
  // rest and skip some.
  std::vector<engine::GameObject*> children;
  for (int i = 0; i < holder->childCount(); ++i) children.push_back(holder->GetChild(i)->gameObject());
  for (engine::GameObject* c : children) {
    // Out of the holder at once, so rows built in the same frame are the only ones left.
    c->transform()->SetParent(nullptr, false);
    c->SetActive(false);
    engine::Object::Destroy(c);
  }
}

// This is the most points a statistic can take: five values give 4, so CanRaiseStat accepts 3
// spent points and refuses 4. The cast comes before the subtraction, so an empty table gives -1
// instead of wrapping around, and can't be raised.
int LastIndex(const StatsMas& s) { return static_cast<int>(s.values.size()) - 1; }
}  // namespace

// Copies only the set-up fields. Rows, current group and listener state keep their defaults, so a
// copy doesn't hold the original's rows or subscription; OnEnable creates its own.
UpgradeManager::UpgradeManager(const UpgradeManager& o)
    : engine::Behaviour(o),
      m_ColorCanRaise(o.m_ColorCanRaise),
      m_ColorCanNotRaise(o.m_ColorCanNotRaise),
      m_StatGroups(o.m_StatGroups),
      m_StatDefenition(o.m_StatDefenition),
      m_StatList(o.m_StatList),
      m_TabController(o.m_TabController),
      m_StatGroupButtonObject(o.m_StatGroupButtonObject),
      m_TabButtonHolder(o.m_TabButtonHolder),
      m_ContentHolder(o.m_ContentHolder),
      m_StatItemViewObject(o.m_StatItemViewObject),
      uiAudioSource(o.uiAudioSource) {}

bool UpgradeManager::CanRaiseStat(const StatsMas& stat) {
  return PlayerInfoManager::UpgradePoints() > 0 && stat.SpentPoints < LastIndex(stat);
}

void UpgradeManager::RaiseStat(StatsMas& stat) {
  if (!CanRaiseStat(stat)) return;
  int points = stat.SpentPoints + 1;
  PlayerInfoManager::Set(PlayerInfoType::UpgradePoints, PlayerInfoManager::UpgradePoints() - 1);
  // The row's own table shows the point even when it is not the player's list.
  stat.SpentPoints = points;
  StatsManager::SaveStat(stat.stat, points);
  if (PlayerInteractionsManager* pim = m_PlayerInteractionsManager.get())
    if (::Player* p = pim->Player.get()) p->UpdateStats(true);
  // Every row is redrawn, not just the raised one: spending the last point makes all the others
  // unraisable too.
  UpdateViews();
}

void UpgradeManager::OnEnable() {
  Init();
  if (PlayerInfoManager* info = PlayerInfoManager::Instance()) {
    pointsListener_ = PlayerInfoManager::OnInfoValueChanged([](int) {});
    info->AddOnValueChangedEvent(PlayerInfoType::UpgradePoints, pointsListener_);
    listenedTo_ = info;
  }
}

void UpgradeManager::OnDisable() {
  // The listener is removed from the very object it was added to, which listenedTo_ remembers,
  // rather than from whatever Instance() would return now.
  if (PlayerInfoManager* info = listenedTo_.get())
    info->RemoveOnValueChangedEvent(PlayerInfoType::UpgradePoints, pointsListener_);
  listenedTo_ = nullptr;
}

void UpgradeManager::Init() {
  m_PlayerInteractionsManager = PlayerInteractionsManager::Instance();
  m_CurrentGroup = 0;
  if (!m_PlayerInteractionsManager) return;
  CreateTabButtons();
  SetGroup(0);
}

void UpgradeManager::PlayClick() {
  if (engine::AudioSource* s = uiAudioSource.get()) s->Play();
}

void UpgradeManager::CreateTabButtons() {
  DestroyChildren(m_TabButtonHolder.get());
  if (contracts::ITabController* tabs = m_TabController.get()) tabs->Clear();
  if (!m_StatGroupButtonObject || !m_TabButtonHolder) return;
  // The listeners capture a handle and check it on each click, so a button that outlives the
  // manager does nothing.
  engine::Handle<UpgradeManager> self(this);
  for (size_t g = 0; g < m_StatGroups.size(); ++g) {
    engine::GameObject* copy = engine::Instantiate(m_StatGroupButtonObject->gameObject(), m_TabButtonHolder.get(), false);
    auto* button = copy ? copy->GetComponent<StatGroupButton>() : nullptr;
    if (!button) continue;
    copy->SetActive(true);  // the template may be kept hidden
    // An empty group slot still gets its tab, without a set icon, which keeps later tabs in step
    // with their group indexes. Selecting it shows no rows.
    if (UpgradeGroup* group = m_StatGroups[g].get()) button->SetIcon(group->m_Icon.get());
    if (engine::Button* b = button->m_Button.get()) {
      int index = static_cast<int>(g);
      b->onClick.AddListener([self, index] {
        if (UpgradeManager* m = self.get()) {
          m->SetGroup(index);
          m->PlayClick();
        }
      });
      if (contracts::ITabController* tabs = m_TabController.get()) tabs->Register(b);
    }
  }
}

void UpgradeManager::SetGroup(int i) {
  m_CurrentGroup = i;
  if (contracts::ITabController* tabs = m_TabController.get()) tabs->Select(i);
  // The rows must be rebuilt before they are drawn, since UpdateViews walks the records that
  // CreateView has just made. An index outside the groups leaves the screen without rows.
  CreateView();
  UpdateViews();
}

void UpgradeManager::CreateView() {
  DestroyChildren(m_ContentHolder.get());
  // Cleared before the early returns below, so a group that can't be shown doesn't leave records
  // of the rows just destroyed.
  m_Records.clear();
  if (m_CurrentGroup < 0 || m_CurrentGroup >= static_cast<int>(m_StatGroups.size())) return;
  UpgradeGroup* group = m_StatGroups[static_cast<size_t>(m_CurrentGroup)].get();
  UpgradeList* list = m_StatList.get();
  if (!group || !list || !m_StatItemViewObject || !m_ContentHolder) return;
  engine::Handle<UpgradeManager> self(this);
  for (StatsList statType : group->m_Details) {
    StatsMas* mas = list->GetStatMas(statType);
    // A statistic that the group names but the upgrade list lacks gets no row.
    if (!mas) continue;
    StatIcon def = m_StatDefenition ? m_StatDefenition->GetDefinition(statType) : StatIcon{};
    engine::GameObject* copy = engine::Instantiate(m_StatItemViewObject->gameObject(), m_ContentHolder.get(), false);
    auto* view = copy ? copy->GetComponent<StatItemView>() : nullptr;
    if (!view) continue;
    copy->SetActive(true);
    view->SetIcon(def.icon.get());
    view->SetName(def.statShowName);
    if (engine::Button* b = view->m_RaiseButton.get())
      b->onClick.AddListener([self, mas] {
        UpgradeManager* m = self.get();
        // Checked here as well as in RaiseStat so that a click without points makes no sound.
        if (!m || PlayerInfoManager::UpgradePoints() < 1) return;
        m->RaiseStat(*mas);
        m->PlayClick();
      });
    m_Records.push_back({view, mas});
  }
}

void UpgradeManager::UpdateViews() {
  for (const StatViewStruct& r : m_Records) {
    StatItemView* view = r.view.get();
    if (!view || !r.stat) continue;
    view->SetMaxProgress(LastIndex(*r.stat));
    view->SetProgress(r.stat->SpentPoints);
    bool can = CanRaiseStat(*r.stat);
    view->SetActivePlus(can);
    if (engine::Button* b = view->m_RaiseButton.get()) b->set_interactable(can);
    view->SetColorPlus(can ? m_ColorCanRaise : m_ColorCanNotRaise);
  }
}

void StatItemView::SetIcon(engine::Sprite* sprite) {
  if (m_Icon) m_Icon->sprite = sprite;
}

void StatItemView::SetName(const std::string& key) {
  if (!m_NameLabel) return;
  // The name is a localization key, not display text, so it goes through the translator first.
  m_NameLabel->set_text(core::Seam<contracts::ILocalizationManager>::Get().Translate(key));
}

void StatItemView::SetColorPlus(engine::Color color) {
  if (m_PlusBackground) m_PlusBackground->set_color(color);
}

void StatItemView::SetMaxProgress(int n) {
  if (!m_ProgressBar) return;
  m_ProgressBar->set_minValue(0);
  // With a five-value table the bar runs from 0 to 4, and three spent points fill three quarters
  // of it.
  m_ProgressBar->set_maxValue(static_cast<float>(n));
}

void StatItemView::SetProgress(int n) {
  // Set without notifying, so a redraw doesn't set off the bar's value-changed listeners.
  if (m_ProgressBar) m_ProgressBar->SetValueWithoutNotify(static_cast<float>(n));
}

void StatItemView::SetActivePlus(bool on) {
  if (m_PlusBackground) m_PlusBackground->gameObject()->SetActive(on);
}
