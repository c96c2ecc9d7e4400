/*
 * Moves a viewer over a grid of sectors and checks which of them the manager keeps active, what it
 * reports to its listeners and how the stash manager shows and hides objects to match. An update
 * takes the viewer's sector and speed, builds the block around it, widened ahead at high speed,
 * sends the sectors gained and lost, and sets the time to the next update. That time is 2 s for a
 * viewer at rest, so most tests run 105 frames, 2.1 s, to get past one update.
 */
#include "core/sector_manager.h"

#include <stdexcept>

#include "core/stash_manager.h"
#include "core_fixture.h"

using engine::GameObject;
using engine::Vector3;

class SectorManagerTest : public CoreTest {
 protected:
  // A grid of 10 x 10 sectors of 100 centred on the origin (x and z from -500 to 500); the
  // viewer starts in the middle of sector 55.
  void SetUp() override {
    CoreTest::SetUp();
    // The viewer exists before Make is called, so the manager finds it on waking; one test removes
    // it to cover a late camera.
    camera = GameObject::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->transform()->set_position(Centre(55));
  }
  // The ones digit is the column along x and the tens digit the row along z. Sector 55 gives -450
  // + 500 = 50 on both axes.
  static Vector3 Centre(int sector) { return Vector3(-450.0f + 100.0f * (sector % 10), 0, -450.0f + 100.0f * (sector / 10)); }
  SectorManager* Make() {
    GameObject* go = GameObject::Create("SectorManager");
    auto* m = go->AddComponent<SectorManager>();
    // Added after AddComponent has woken the manager, so the block activated on waking is not
    // recorded.
    m->AddOnActivateListener([this](const std::vector<int>& s) { activated.push_back(s); });
    m->AddOnDeactivateListener([this](const std::vector<int>& s) { deactivated.push_back(s); });
    return m;
  }
  GameObject* camera = nullptr;
  std::vector<std::vector<int>> activated, deactivated;
};

TEST_F(SectorManagerTest, AroundSetsInTheirFixedOrderWithTheCentreLast) {
  SectorManager* m = Make();
  struct Case {
    int centre;
    // Columns run from low x to high and rows from low z to high, with the centre moved to the
    // end. Neighbours off the grid are left out, so corner 0 lists four sectors and edge sector 5
    // lists six; a centre off the grid gives an empty list.
    std::vector<int> around;
  } cases[] = {
      {0, {10, 1, 11, 0}},
      {5, {4, 14, 15, 6, 16, 5}},
      {55, {44, 54, 64, 45, 65, 46, 56, 66, 55}},
      {99, {88, 98, 89, 99}},
      {-1, {}},
      {100, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(m->GetAroundSectors(c.centre), c.around) << c.centre;
}

TEST_F(SectorManagerTest, SectorOfAPositionAndTheFarEdges) {
  SectorManager* m = Make();
  ClearLog();
  EXPECT_EQ(m->GetSector(Vector3(-500, 0, -500)), 0);
  EXPECT_EQ(m->GetSector(Vector3(-401, 7, -499)), 0);
  // x = 49 lies 549 from the left edge, column 5, and z = -351 lies 149 from the near edge, row 1,
  // which makes sector 15.
  EXPECT_EQ(m->GetSector(Vector3(49, 0, -351)), 15);
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "Out of sector net"), 0);
  EXPECT_EQ(m->GetSector(Vector3(500, 0, 0)), -1);  // exactly on the far edge: no log
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "Out of sector net"), 0);
  EXPECT_EQ(m->GetSector(Vector3(500.5f, 0, 0)), -1);
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "Out of sector net for Position: (500.50, 0.00, 0.00)"), 1);
  EXPECT_EQ(m->GetSectorCenter(15), Vector3(50, 0, -350));
  // Sector 34 is four columns and three rows away from 0, and the root of 16 + 9 is 5.
  EXPECT_FLOAT_EQ(m->DistanceInSectors(0, 34), 5.0f);
  // Column 10 is refused rather than running over into the next row, where it would pass for
  // sector 10.
  EXPECT_EQ(m->SectorByCoords(10, 0), -1);
  EXPECT_FLOAT_EQ(m->SectorCount(), 100.0f);
}

TEST_F(SectorManagerTest, AfterWakeTheBlockIsActiveAndTheViewerSectorIsListedAgain) {
  SectorManager* m = Make();
  // The block of nine already ends with its centre 55; the viewer's sector is then added once
  // more, so a caller has to expect a duplicate.
  EXPECT_EQ(m->GetAllActiveSectors(), (std::vector<int>{44, 54, 64, 45, 65, 46, 56, 66, 55, 55}));
  std::vector<int> list{7};
  m->GetAllActiveSectorsNonAlloc(list);
  // The ten sectors are appended and the list is not cleared first, so the 7 stays in front.
  EXPECT_EQ(list.size(), 11u);
  EXPECT_EQ(list.front(), 7);
  EXPECT_TRUE(m->IsInActiveSector(Centre(66)));
  EXPECT_FALSE(m->IsInActiveSector(Centre(67)));
  EXPECT_TRUE(activated.empty());
}

TEST_F(SectorManagerTest, UpdatePeriodShrinksWithTheViewersSpeed) {
  SectorManager* m = Make();
  Frames(1);  // first update at once; standing still
  EXPECT_FLOAT_EQ(m->UpdateProc()->UpdateTime(), 2.0f);
  // 10 units/s along +x until the next update, about 2 s later.
  for (int i = 0; i < 105; ++i) {
    // 0.2 units in a 0.02 s frame are 10 units/s.
    camera->transform()->set_position(Centre(55) + Vector3(0.2f * static_cast<float>(i + 1), 0, 0));
    Frames(1);
  }
  // The periods in these tests fit 2 / (1 + speed / 5): 2 s at rest, 2/3 s at 10 units/s and 2/21
  // s at 100.
  EXPECT_NEAR(m->UpdateProc()->UpdateTime(), 2.0f / 3.0f, 0.01);
  EXPECT_NEAR(m->DynamicCenterVelocity().x, -10.0f, 0.15);  // points against the movement
  EXPECT_FALSE(m->IsExtraSectors());
}

TEST_F(SectorManagerTest, CrossingIntoTheNextSectorAtLowSpeedSendsTheDifference) {
  // 45 from the centre is 5 short of the border with sector 56, so a short and slow step crosses
  // it.
  camera->transform()->set_position(Centre(55) + Vector3(45, 0, 0));
  SectorManager* m = Make();
  Frames(1);
  activated.clear();
  deactivated.clear();
  camera->transform()->set_position(Centre(55) + Vector3(55, 0, 0));  // 10 units in 2 s
  Frames(105);
  ASSERT_EQ(activated.size(), 1u);
  // One column to the right, column 7 comes in and column 4 drops out; the six sectors shared by
  // both blocks appear in neither list.
  EXPECT_EQ(activated[0], (std::vector<int>{47, 57, 67}));
  EXPECT_EQ(deactivated[0], (std::vector<int>{44, 54, 64}));
  EXPECT_EQ(m->ViewerSector(), 56);
  EXPECT_EQ(m->ActiveSectors(), (std::vector<int>{45, 55, 65, 46, 66, 47, 57, 67, 56}));
}

TEST_F(SectorManagerTest, FastMovementAddsTheBlockAhead) {
  SectorManager* m = Make();
  Frames(1);
  activated.clear();
  bool extra = false;
  float size = 0, period = 0;
  m->AddOnActivateListener([&](const std::vector<int>&) {
    // Read inside the listener because the values belong to the update that calls it. The next
    // update is then under 0.1 s away and would measure a viewer at rest.
    extra = m->IsExtraSectors();
    size = m->DynamicSectorSize();
    period = m->UpdateProc()->UpdateTime();
  });
  // 200 units along +x in one 2 s period: 100 units/s.
  camera->transform()->set_position(Centre(57));
  Frames(105);
  ASSERT_GE(activated.size(), 1u);
  // Around 57 plus the around block of 58, ahead of the movement.
  EXPECT_EQ(m->ActiveSectors(), (std::vector<int>{46, 56, 66, 47, 67, 48, 58, 68, 57, 49, 59, 69}));
  EXPECT_TRUE(extra);
  EXPECT_FLOAT_EQ(size, 200.0f);
  EXPECT_NEAR(period, 2.0f / 21.0f, 0.005);
}

TEST_F(SectorManagerTest, PlayerDeathDeactivatesAllThenReactivatesTheBlock) {
  SectorManager* m = Make();
  Frames(1);
  activated.clear();
  deactivated.clear();
  m->PlayerDieEvent();
  // Death is handled in two steps although the viewer stays where it is: the block is dropped
  // within these 2.1 s and comes back during the 2 s after them.
  Frames(105);
  ASSERT_EQ(deactivated.size(), 1u);
  EXPECT_EQ(deactivated[0], (std::vector<int>{44, 54, 64, 45, 65, 46, 56, 66, 55}));
  EXPECT_TRUE(activated.empty());
  EXPECT_TRUE(m->ActiveSectors().empty());
  Frames(100);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0], (std::vector<int>{44, 54, 64, 45, 65, 46, 56, 66, 55}));
}

TEST_F(SectorManagerTest, AViewerStartingFarFromTheOriginIsNotTakenForMoving) {
  camera->transform()->set_position(Centre(99));
  SectorManager* m = Make();
  Frames(1);
  // The viewer stands 450 from the origin on both axes; a speed measured from there would be high
  // and would add a block ahead.
  EXPECT_EQ(m->DynamicCenterVelocity(), Vector3::zero());
  EXPECT_EQ(m->ActiveSectors(), (std::vector<int>{88, 98, 89, 99}));
}

TEST_F(SectorManagerTest, ACameraWakingAfterTheManagerIsFoundByTheFirstUpdate) {
  engine::Object::DestroyImmediate(camera);
  SectorManager* m = Make();
  EXPECT_TRUE(m->ActiveSectors().empty());
  camera = GameObject::Create("Main Camera");
  camera->set_tag("MainCamera");
  camera->transform()->set_position(Centre(99));
  Frames(1);
  // With no viewer on waking, the first block is activated by the update, after the listeners were
  // added, so here it is recorded.
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0], (std::vector<int>{88, 98, 89, 99}));
  EXPECT_EQ(m->DynamicCenterVelocity(), Vector3::zero());
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "no main camera"), 0);
}

TEST_F(SectorManagerTest, InstanceAndASecondManager) {
  EXPECT_THROW(SectorManager::Instance(), std::runtime_error);
  // EXPECT_THROW checks the type alone, so the call is repeated to compare the text.
  try {
    SectorManager::Instance();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "SectorManager is not initialized");
  }
  SectorManager* m = Make();
  GameObject::Create("Second")->AddComponent<SectorManager>();
  // The manager that woke first stays the instance; the second one does not replace it.
  EXPECT_EQ(&SectorManager::Instance(), m);
}

class StashManagerTest : public SectorManagerTest {
 protected:
  // Needs root to be set first. The position is set after the parent, as a place in the world, so
  // the prop stands in the middle of its sector.
  GameObject* Prop(const std::string& name, int sector) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<CityObject>();
    go->transform()->SetParent(root->transform());
    go->transform()->set_position(Centre(sector));
    return go;
  }
  GameObject* root = nullptr;
};

TEST_F(StashManagerTest, ObjectsOfInactiveSectorsAreHiddenAndFollowTheDiffs) {
  camera->transform()->set_position(Centre(55) + Vector3(45, 0, 0));
  root = GameObject::Create("City");
  // Around 55, where the viewer starts, 45 and 44 are active and 57 is not; around 56 it is 45 and
  // 57 that are active and 44 that is not.
  GameObject* near = Prop("Near", 45);
  GameObject* ahead = Prop("Ahead", 57);
  GameObject* behind = Prop("Behind", 44);
  GameObject* outside = GameObject::Create("Outside");
  outside->transform()->set_position(Vector3(900, 0, 0));
  SectorManager* m = Make();
  auto* stash = GameObject::Create("Stash")->AddComponent<StashManager>();
  stash->RootCity = root;
  stash->UpdateObjects();
  EXPECT_EQ(stash->ObjectsToManage.size(), 3u);
  EXPECT_EQ(LogCount(engine::LogLevel::Info, "Added 3/3 Managing objects found. \nManaging objects: 3"), 1);
  stash->UpdateObjects();  // nothing new the second time
  EXPECT_EQ(LogCount(engine::LogLevel::Info, "Added 0/3 Managing objects found. \nManaging objects: 3"), 1);
  // Outside is not below the root and has no CityObject, so it is added by hand. Its x of 900 lies
  // past the grid edge at 500, which files it under -1 and keeps it hidden.
  stash->ObjectsToManage.emplace_back(outside);

  Frames(1);  // start: filed by sector, shown by the active set
  EXPECT_TRUE(near->activeSelf());
  EXPECT_TRUE(behind->activeSelf());
  EXPECT_FALSE(ahead->activeSelf());
  EXPECT_FALSE(outside->activeSelf());
  EXPECT_EQ(stash->ObjectsIn(-1).size(), 1u);
  // Start moves the objects over to the lists by sector and leaves this one empty.
  EXPECT_TRUE(stash->ObjectsToManage.empty());

  camera->transform()->set_position(Centre(55) + Vector3(55, 0, 0));
  // The update reports 57 as gained and 44 as lost. 45 is in neither list, so Near stays visible.
  Frames(105);
  EXPECT_EQ(m->ViewerSector(), 56);
  EXPECT_TRUE(ahead->activeSelf());
  EXPECT_FALSE(behind->activeSelf());
  EXPECT_TRUE(near->activeSelf());
  EXPECT_EQ(StashManager::Instance(), stash);
}
