// The upgrade screen over the player's statistics, the gauge views and the level-up effect.
#include "character/on_level_up_effect_enabler.h"
#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "character/stat_bar.h"
#include "character/stat_text.h"
#include "character/upgrade_manager.h"
#include "engine/content/resources.h"
#include "progress_fixture.h"
#include "quests/game_event_manager.h"
#include "ui/level_uped_button.h"
#include "ui/menu_panel_manager.h"
#include "ui/panel_opener.h"
#include "ui/tab_controller.h"

namespace {
using T = PlayerInfoType;

// Builds a hero with loaded upgrade tables and an upgrade screen that is fully wired but still
// inactive. A test first sets the upgrade points, then activates screenObject, which makes the
// screen build its tabs and rows. The pointers kept here refer to objects of the current world, so
// they must not be used after a world reset.
class UpgradeScreenTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    info = Info();
    auto* hero = engine::GameObject::Create("Hero");
    player = hero->AddComponent<Player>();
    // The table has to be assigned before Init, which works the statistics out from it;
    // UpdateStats then brings them over to the player.
    player->stats.upgradeValues = engine::Resources::Load<UpgradeList>("Upgrades/PlayerUpgrades");
    player->stats.Init();
    player->UpdateStats(true);
    Make<PlayerInteractionsManager>("PlayerInteractionsManager")->Player = player;

    // The row and tab templates, kept inactive as in a scene.
    auto* row = engine::GameObject::Create("StatRow");
    row->SetActive(false);
    auto* view = row->AddComponent<StatItemView>();
    view->m_Icon = Child(row, "Icon")->AddComponent<engine::Image>();
    view->m_ProgressBar = Child(row, "Progress")->AddComponent<engine::Slider>();
    view->m_NameLabel = Child(row, "Name")->AddComponent<engine::Text>();
    view->m_PlusBackground = Child(row, "Plus")->AddComponent<engine::Image>();
    view->m_RaiseButton = Child(row, "Raise")->AddComponent<engine::Button>();
    auto* tab = engine::GameObject::Create("Tab");
    tab->SetActive(false);
    auto* tabButton = tab->AddComponent<StatGroupButton>();
    tabButton->m_Icon = tab->AddComponent<engine::Image>();
    tabButton->m_Button = tab->AddComponent<engine::Button>();

    screenObject = engine::GameObject::Create("UpgradeScreen");
    // Inactive while it is wired, so the screen does not wake with its groups, templates and
    // holders unset. It also leaves a test time to set the points or remove a manager first.
    screenObject->SetActive(false);
    screen = screenObject->AddComponent<UpgradeManager>();
    // The order here is the order of the tabs: the first group gives three rows, the second four.
    screen->m_StatGroups = {engine::Resources::Load<UpgradeGroup>("Upgrades/Groups/Body"),
                            engine::Resources::Load<UpgradeGroup>("Upgrades/Groups/Defence")};
    screen->m_StatDefenition = engine::Resources::Load<StatIconList>("Upgrades/StatIcons");
    // The screen and the player share one upgrade list, so a point spent on a row is spent in the
    // player's own table.
    screen->m_StatList = player->stats.upgradeValues;
    screen->m_TabController = screenObject->AddComponent<TabController>();
    screen->m_StatGroupButtonObject = tabButton;
    screen->m_StatItemViewObject = view;
    screen->m_TabButtonHolder = Child(screenObject, "Tabs")->transform();
    screen->m_ContentHolder = Child(screenObject, "Content")->transform();
  }
  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // Finds the row by statistic, so tests need not know its position. The reference points into the
  // screen's records and should not be kept across a change of tab, which builds other rows. When
  // no row matches, the test is marked as failed and the first record stands in, so the records
  // must not be empty.
  const UpgradeManager::StatViewStruct& Row(StatsList stat) const {
    for (const auto& r : screen->Records())
      if (r.stat && r.stat->stat == stat) return r;
    ADD_FAILURE() << "no row for " << engine::EnumName(stat);
    return screen->Records().front();
  }
  static bool PlusShown(const UpgradeManager::StatViewStruct& r) {
    return r.view->m_PlusBackground->gameObject()->activeSelf();
  }

  PlayerInfoManager* info = nullptr;
  Player* player = nullptr;
  engine::GameObject* screenObject = nullptr;
  UpgradeManager* screen = nullptr;
};
}  // namespace

// The six points are split so that both limits are met: five go to health, whose table ends there
// while a point is still left, and the sixth goes to stamina, after which health regeneration is
// refused for want of points. The values are then read back by a new hero.
TEST_F(UpgradeScreenTest, RowsRaiseTheirStatisticUntilTheTableEndsAndTheRestartReadsTheSpentPoints) {
  info->SetInfoValue(T::UpgradePoints, 6);
  screenObject->SetActive(true);
  // One tab per group, the first shown with a row per statistic in the group's order.
  EXPECT_EQ(screen->m_TabButtonHolder->childCount(), 2);
  EXPECT_EQ(screen->m_TabController->Selected(), 0);
  ASSERT_EQ(screen->Records().size(), 3u);
  EXPECT_EQ(screen->Records()[0].stat->stat, StatsList::Health);
  EXPECT_EQ(screen->Records()[2].stat->stat, StatsList::Stamina);
  EXPECT_EQ(screen->Records()[0].view->m_NameLabel->text(), "stat_health");  // no localization: the key
  EXPECT_FLOAT_EQ(screen->Records()[0].view->m_ProgressBar->maxValue(), 5);

  const auto& health = Row(StatsList::Health);
  EXPECT_TRUE(PlusShown(health));
  EXPECT_EQ(health.view->m_PlusBackground->color(), screen->m_ColorCanRaise);
  // A refused press must not cost anything: six presses spend five points, and 6 - 5 leaves the 1
  // checked below.
  for (int i = 0; i < 6; ++i) health.view->m_RaiseButton->Press();  // the sixth is refused
  EXPECT_EQ(health.stat->SpentPoints, 5);
  EXPECT_FLOAT_EQ(health.view->m_ProgressBar->value(), 5);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1);
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 5);
  EXPECT_FLOAT_EQ(player->Health.Max, 250);  // the player took the new statistic
  EXPECT_FLOAT_EQ(player->Health.Current, 250);
  // One point is still left here, so the plus is hidden because the table has ended, not because
  // the points have run out.
  EXPECT_FALSE(PlusShown(health));
  EXPECT_FALSE(health.view->m_RaiseButton->interactable());
  EXPECT_EQ(health.view->m_PlusBackground->color(), screen->m_ColorCanNotRaise);

  // The last point goes to stamina; with none left nothing can be raised.
  Row(StatsList::Stamina).view->m_RaiseButton->Press();
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
  EXPECT_FLOAT_EQ(player->stats.stamina.Max, 120);
  const auto& regen = Row(StatsList::HealthRegeneration);
  EXPECT_FALSE(PlusShown(regen));
  regen.view->m_RaiseButton->Press();
  // Calls the screen directly, past the button, to show that the refusal does not rest on the
  // button being disabled.
  screen->RaiseStat(*regen.stat);
  EXPECT_EQ(regen.stat->SpentPoints, 0);
  EXPECT_EQ(StatsManager::GetStat(StatsList::HealthRegeneration), 0);

  // The second tab shows its own rows.
  auto* secondTab = screen->m_TabButtonHolder->GetChild(1)->gameObject()->GetComponent<StatGroupButton>();
  secondTab->m_Button->Press();
  EXPECT_EQ(screen->CurrentGroup(), 1);
  EXPECT_EQ(screen->m_TabController->Selected(), 1);
  ASSERT_EQ(screen->Records().size(), 4u);
  EXPECT_EQ(screen->Records()[0].stat->stat, StatsList::BulletsDefence);
  // Four children, not seven: the three rows of the first tab are gone from the holder and not
  // merely hidden.
  EXPECT_EQ(screen->m_ContentHolder->childCount(), 4);

  // A new run reads the spent points back into the player's statistics.
  engine::Prefs::Close();
  engine::World::Reset();
  auto* hero = engine::GameObject::Create("Hero")->AddComponent<Player>();
  hero->stats.upgradeValues = engine::Resources::Load<UpgradeList>("Upgrades/PlayerUpgrades");
  hero->stats.Init();
  EXPECT_FLOAT_EQ(hero->stats.GetPlayerStat(StatsList::Health), 250);
  EXPECT_FLOAT_EQ(hero->stats.GetPlayerStat(StatsList::Stamina), 120);
  // No point was spent on this one, so 0.2 is the value the table gives at zero points.
  EXPECT_FLOAT_EQ(hero->stats.GetPlayerStat(StatsList::HealthRegeneration), 0.2f);
}

TEST_F(UpgradeScreenTest, WithoutThePlayerInteractionManagerNoTabsAreBuilt) {
  // The manager must be gone before the screen wakes on the next line. A plain Destroy would take
  // effect only later, and the screen would still find it.
  engine::Object::DestroyImmediate(PlayerInteractionsManager::Instance()->gameObject());
  screenObject->SetActive(true);
  EXPECT_EQ(screen->m_TabButtonHolder->childCount(), 0);
  EXPECT_TRUE(screen->Records().empty());
}

namespace {
// A gauge with a bar: the bar on a slider, its blinking child with an animator and an image.
struct BarRig {
  engine::GameObject* go = nullptr;
  StatBar* bar = nullptr;
  engine::Slider* slider = nullptr;
  engine::GameObject* fill = nullptr;
  CharacterStat gauge{"Stamina", 100, 0};

  explicit BarRig(bool withSlider = true, bool withAnimator = true, bool withBlinkImage = true, bool setColor = false,
                  bool withFill = true, bool fillImage = true) {
    go = engine::GameObject::Create("Bar");
    go->SetActive(false);
    if (withSlider) {
      slider = go->AddComponent<engine::Slider>();
      if (withFill) {
        fill = engine::GameObject::Create("Fill");
        fill->transform()->SetParent(go->transform(), false);
        slider->fillRect = engine::RectTransform::Ensure(fill);
        if (fillImage) fill->AddComponent<engine::Image>();
      }
    }
    if (withAnimator) {
      auto* blink = engine::GameObject::Create("Blink");
      blink->transform()->SetParent(go->transform(), false);
      blink->AddComponent<engine::Animator>();
      if (withBlinkImage) blink->AddComponent<engine::Image>();
    }
    bar = go->AddComponent<StatBar>();
    bar->DoSetColor = setColor;
    bar->BarColor = engine::Resources::Load<PaletteColor>("UI/Palette/StaminaBar");
    go->SetActive(true);
    gauge.StatDisplay = bar;
  }
};

// Looks for a part of a line, so whatever else the log message holds does not matter.
bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}
}  // namespace

// The slider gets the shown fraction times fillAmountPercent. Here that is 0.5, so 40 of 100 shows
// as 0.4 and puts the slider at 0.2. SetAmount adds 40, which makes 80 and a slider of 0.4;
// Change(-50) leaves 30, shown as 0.3.
TEST_F(ProgressTest, TheBarShowsTheFractionAndBlinksOnChangesEvenWhenHidden) {
  BarRig rig(true, true, true, true);
  // The front of the list is read only when the check fails, so an empty list is not touched.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(rig.fill->GetComponent<engine::Image>()->color(), rig.bar->BarColor->color);
  rig.bar->fillAmountPercent = 0.5f;
  rig.gauge.Setup(40, 100);
  EXPECT_FLOAT_EQ(rig.bar->Shown(), 0.4f);
  EXPECT_FLOAT_EQ(rig.slider->value(), 0.2f);
  rig.gauge.SetAmount(40);  // no blink
  EXPECT_FLOAT_EQ(rig.slider->value(), 0.4f);
  EXPECT_EQ(rig.bar->BlinkCount(), 0);
  rig.gauge.Change(-50);
  EXPECT_FLOAT_EQ(rig.bar->Shown(), 0.3f);
  EXPECT_EQ(rig.bar->BlinkCount(), 1);
  EXPECT_FLOAT_EQ(rig.bar->blinkingImage->color().a, 0);  // the colour is set, the animator shows it
  // Asked while hidden, the blink waits for the bar to show again.
  rig.go->SetActive(false);
  // The request is remembered while the object is hidden and played once on showing, which takes
  // the count from 1 to 2.
  rig.gauge.Change(10);
  EXPECT_EQ(rig.bar->BlinkCount(), 1);
  EXPECT_TRUE(rig.bar->BlinkDelayed());
  rig.go->SetActive(true);
  EXPECT_EQ(rig.bar->BlinkCount(), 2);
  EXPECT_FALSE(rig.bar->BlinkDelayed());
  rig.bar->DoBlink = false;
  rig.gauge.Change(10);
  EXPECT_EQ(rig.bar->BlinkCount(), 2);
}

TEST_F(ProgressTest, BarsAndTextsWithMissingPartsSayWhatIsMissing) {
  // The six flags stand in the order of the BarRig constructor's parameters. Only a missing slider
  // disables the bar, as it then has nothing to move; the other gaps are logged and the bar stays
  // enabled. The two fill cases switch setColor on, because the fill is needed only for the
  // colour.
  struct Case {
    const char* what;
    bool slider, animator, blinkImage, setColor, fill, fillImage;
    const char* error;
    bool disabled;
  } cases[] = {
      {"no slider", false, true, true, false, true, true, "Can't find Slider", true},
      {"no animator", true, false, true, false, true, true, "Can't find blinkingAnimator", false},
      {"no blinking image", true, true, false, false, true, true, "Can't find blinkingImage", false},
      {"no fill", true, true, true, true, false, false, "Can't set the color because fillRect is null", false},
      {"fill without image", true, true, true, true, true, false, "Can't set the color because can't find Image",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before the rig is built, because a bar may report a missing part as soon as it
    // wakes. Lines left from the case before could otherwise satisfy the check.
    errors_.clear();
    BarRig rig(c.slider, c.animator, c.blinkImage, c.setColor, c.fill, c.fillImage);
    rig.gauge.Setup(100, 50);
    rig.gauge.Change(-10);  // a bar without its blinking parts does not blink
    EXPECT_TRUE(Has(errors_, c.error));
    EXPECT_EQ(rig.bar->enabled(), !c.disabled);
    if (!c.animator || !c.blinkImage) {
      EXPECT_EQ(rig.bar->BlinkCount(), 0);
    }
  }

  auto* go = engine::GameObject::Create("Value");
  auto* label = go->AddComponent<engine::Text>();
  auto* text = go->AddComponent<StatText>();
  CharacterStat gauge{"Health", 100, 0};
  gauge.StatDisplay = text;
  // The text is rounded to a whole number and not cut off: 57.6 shows as 58.
  gauge.Setup(57.6f, 100);
  EXPECT_EQ(label->text(), "58");
  gauge.Change(-57.6f);
  EXPECT_EQ(label->text(), "0");
  errors_.clear();
  auto* bare = Make<StatText>("NoText");
  bare->SetCurrent(3);
  EXPECT_TRUE(Has(errors_, "Can't find Text"));
  EXPECT_FALSE(bare->enabled());
}

// Each of the three experience gains is worth one level: 1100, then 1210, then 1331, taking the
// player from level 1 to 4. The level check at the end matters, since it proves that the first and
// third gains did raise the level and that the effect stayed off for the reason under test.
TEST_F(ProgressTest, TheLevelUpEffectShowsOnANewLevelButNotInAVehicle) {
  Info();
  Make<GameEventManager>("GameEventManager");
  auto* levels = Make<LevelManager>("LevelManager");
  auto* interactions = Make<PlayerInteractionsManager>("PlayerInteractionsManager");
  auto* effect = engine::GameObject::Create("Sparkles");
  auto* holder = engine::GameObject::Create("LevelUpEffect");
  holder->SetActive(false);
  holder->AddComponent<OnLevelUpEffectEnabler>()->Effect = effect;
  holder->SetActive(true);
  // The effect object was created active, so it is the enabler that switches it off on waking.
  EXPECT_FALSE(effect->activeSelf());
  interactions->inVehicle = true;
  levels->AddExperience(1100, false);
  EXPECT_FALSE(effect->activeSelf());
  interactions->inVehicle = false;
  levels->AddExperience(1210, false);
  EXPECT_TRUE(effect->activeSelf());
  // Once destroyed it no longer hears the level-ups.
  effect->SetActive(false);
  // Destroyed at once, so that the enabler is already gone when the next level is reached in the
  // same frame.
  engine::Object::DestroyImmediate(holder);
  levels->AddExperience(1331, false);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(PlayerInfoManager::Level(), 4);
}

// The level-up button of the game screen shows exactly while points are left; pressing it opens the
// upgrade screen in place of the game panel, and the screen's close button brings the panel back.
TEST_F(ProgressTest, TheLevelUpButtonShowsWhilePointsAreLeftAndOpensTheUpgradeScreen) {
  PlayerInfoManager* info = Info();
  auto* manager = Make<MenuPanelManager>("PanelManager");
  auto* game = Make<engine::Animator>("Game");
  auto* upgrades = Make<engine::Animator>("Upgrades");
  upgrades->gameObject()->SetActive(false);
  manager->FirstOpen = game;
  // Made inactive so that its fields are set before it wakes, as a scene document does.
  auto* button = engine::GameObject::Create("LevelUpButton");
  button->SetActive(false);
  auto* open = button->AddComponent<PanelOpener>();
  open->PanelManager = manager;
  open->Panel = upgrades;
  button->AddComponent<LevelUpedButton>();
  button->SetActive(true);
  // The manager needs a step to open its first panel, so its state is checked only after this.
  Steps(1);
  EXPECT_EQ(manager->CurrentPanel(), game);
  EXPECT_FALSE(button->activeSelf());  // no points yet

  info->ChangeInfoValue(T::UpgradePoints, 1, false);
  // The button was inactive when the points changed, so it has to keep listening while hidden. If
  // it listened only while active, it could not come back once it had hidden itself.
  EXPECT_TRUE(button->activeSelf());
  open->Open();
  EXPECT_EQ(manager->CurrentPanel(), upgrades);
  EXPECT_TRUE(upgrades->gameObject()->activeSelf());
  EXPECT_FALSE(game->gameObject()->activeSelf());
  // Spending the point hides the button although it is the upgrade screen that is open, so its
  // state follows the points and not the panel.
  info->ChangeInfoValue(T::UpgradePoints, -1, false);
  EXPECT_FALSE(button->activeSelf());

  auto* close = Make<PanelOpener>("Close");
  close->PanelManager = manager;
  close->Panel = game;
  close->Open();
  EXPECT_EQ(manager->CurrentPanel(), game);
  EXPECT_TRUE(game->gameObject()->activeSelf());
  EXPECT_FALSE(upgrades->gameObject()->activeSelf());

  // A button that is gone no longer listens; an opener without a manager does nothing.
  engine::Object::Destroy(button);
  // Destroy takes effect during the step. Only then does the next change of points test that no
  // call reaches the destroyed button.
  Steps(1);
  info->ChangeInfoValue(T::UpgradePoints, 1, false);
  close->PanelManager = nullptr;
  // A panel other than the current one is chosen, so that an opener which did act would be
  // noticed.
  close->Panel = upgrades;
  close->Open();
  EXPECT_EQ(manager->CurrentPanel(), game);
}
