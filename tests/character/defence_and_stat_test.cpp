/*
 * Pins down the arithmetic of damage defence and of character gauges, including what happens at
 * their bounds. The Defence tests and the table of gauge operations work on plain values without a
 * world. The display tests attach a RecordingDisplay to a stat and count its refreshes and change
 * reports. Regeneration is driven by calling DoFixedUpdate directly, while the display's own slow
 * update needs the world to run.
 */
#include "contracts/character_stat.h"
#include "contracts/defence.h"
#include "tests/character/character_fixture.h"

// A new Defence limits values to 0 and 1, so 1.4 is stored as 1 and -0.2 as 0. Writing Bullet
// leaves Explosion at 0.
TEST(Defence, ValuesAreClampedToTheLimits) {
  struct Case {
    float written, stored;
  } cases[] = {{1.4f, 1}, {-0.2f, 0}, {0.35f, 0.35f}};
  for (auto c : cases) {
    Defence d;
    d.SetValue(DamageType::Bullet, c.written);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), c.stored) << c.written;
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Explosion), 0);
  }
}

// The write goes to index 0 while the read takes index 1, so a written value can stay hidden:
// after SetValue(0.9) the result is still 0.5.
TEST(Defence, DuplicateEntriesReadTheLastAndWriteTheFirst) {
  Defence d;
  d.defencePrimitives = {{DamageType::Bullet, 0.2f}, {DamageType::Bullet, 0.5f}};
  EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.5f);
  d.SetValue(DamageType::Bullet, 0.9f);
  EXPECT_FLOAT_EQ(d.defencePrimitives[0].DefenceMultiplier, 0.9f);
  EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.5f);
}

// The limits must be added before the values: 1 + 1 gives a maximum of 2, which leaves room for
// 0.8 + 0.7 = 1.5. Under the old maximum the sum would be cut to 1. Energy exists in one operand
// only and counts as 0 in the other.
TEST(Defence, AddSumsLimitsFirstSoSumsMayExceedOne) {
  Defence a, b;
  a.SetValue(DamageType::Bullet, 0.8f);
  b.SetValue(DamageType::Bullet, 0.7f);
  b.SetValue(DamageType::Energy, 0.4f);
  Defence sum = a + b;
  EXPECT_FLOAT_EQ(sum.MinLimit, 0);
  EXPECT_FLOAT_EQ(sum.MaxLimit, 2);
  EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Bullet), 1.5f);
  EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Energy), 0.4f);
  // Subtracting takes the limits back, then the values.
  Defence back = sum - b;
  EXPECT_FLOAT_EQ(back.MaxLimit, 1);
  EXPECT_NEAR(back.GetValue(DamageType::Bullet), 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(back.GetValue(DamageType::Energy), 0);
  // Scaling keeps the limits.
  Defence half = a * 0.5f;
  EXPECT_FLOAT_EQ(half.GetValue(DamageType::Bullet), 0.4f);
  EXPECT_FLOAT_EQ(half.MaxLimit, 1);
  // 0.8 * 3 = 2.4 is cut to 1, because scaling leaves the maximum at 1.
  EXPECT_FLOAT_EQ((a * 3).GetValue(DamageType::Bullet), 1);
}

TEST(Defence, SetKeepsTypesTheOtherLacks) {
  Defence a, b;
  a.SetValue(DamageType::Water, 0.3f);
  b.SetValue(DamageType::Bullet, 0.6f);
  // The limit is lowered after 0.6 was written under the old maximum of 1. Set hands over the
  // limit too, so the receiver reads Bullet as 0.5.
  b.MaxLimit = 0.5f;
  a.Set(b);
  EXPECT_FLOAT_EQ(a.GetValue(DamageType::Water), 0.3f);
  EXPECT_FLOAT_EQ(a.GetValue(DamageType::Bullet), 0.5f);
  EXPECT_FLOAT_EQ(a.MaxLimit, 0.5f);
}

// Change and Set hold Current between 0 and Max. Setup caps it at Max but lets a negative value
// through, so Setup(-5, 100) leaves -5, and a Max of 0 means keep the present one. SetAmount adds
// to Current: 50 becomes 70.
TEST(CharacterStat, ChangeSetupAndSetKeepTheirBounds) {
  struct Case {
    const char* what;
    float current, max;
    void (*op)(CharacterStat&);
    float expCurrent, expMax;
  } cases[] = {
      {"Change(-150) at 100", 100, 100, [](CharacterStat& s) { s.Change(-150); }, 0, 100},
      {"Change(+50) at 90", 90, 100, [](CharacterStat& s) { s.Change(50); }, 100, 100},
      {"Setup(120, 100)", 50, 100, [](CharacterStat& s) { s.Setup(120, 100); }, 100, 100},
      {"Setup(-5, 100)", 50, 100, [](CharacterStat& s) { s.Setup(-5, 100); }, -5, 100},
      {"Setup(40, 0) keeps Max", 50, 100, [](CharacterStat& s) { s.Setup(40, 0); }, 40, 100},
      {"Setup(40, 150)", 50, 100, [](CharacterStat& s) { s.Setup(40, 150); }, 40, 150},
      {"SetAmount adds", 50, 100, [](CharacterStat& s) { s.SetAmount(20); }, 70, 100},
      {"Set(130)", 50, 100, [](CharacterStat& s) { s.Set(130); }, 100, 100},
      {"Set(-3)", 50, 100, [](CharacterStat& s) { s.Set(-3); }, 0, 100},
  };
  for (const auto& c : cases) {
    CharacterStat s{"Health", c.max, 0};
    s.Current = c.current;
    c.op(s);
    EXPECT_FLOAT_EQ(s.Current, c.expCurrent) << c.what;
    EXPECT_FLOAT_EQ(s.Max, c.expMax) << c.what;
  }
}

class CharacterStatDisplayTest : public CharacterTest {};

// Setup, Change, SetAmount and Set each refresh the display, hence four updates, but Change alone
// calls OnChanged. Current goes 100, 0, 30, 10.
TEST_F(CharacterStatDisplayTest, OnlyChangeReportsTheRequestedAmount) {
  std::vector<std::string> log;
  auto* display = Make<RecordingDisplay>("Bar");
  display->out = &log;
  display->label = "bar";
  CharacterStat s{"Health", 100, 0};
  s.StatDisplay = display;
  s.Setup();
  EXPECT_FLOAT_EQ(display->current, 100);
  s.Change(-150);  // clamped gauge, but the requested amount is reported
  s.SetAmount(30);
  s.Set(10);
  EXPECT_EQ(log, (std::vector<std::string>{"bar:-150"}));
  EXPECT_FLOAT_EQ(display->current, 10);
  EXPECT_EQ(display->updates, 4);
}

TEST_F(CharacterStatDisplayTest, RegenerationStepsUntilFullAndRefreshesOncePerSecond) {
  auto* display = Make<RecordingDisplay>("Bar");
  CharacterStat s{"Stamina", 10, 5};  // 0.1 per 0.02 s step
  s.StatDisplay = display;
  s.Current = 9;
  // Nine steps of 0.1 take 9 to 9.9. They cover only 0.18 s, so the one-second refresh is not due
  // a second time.
  for (int i = 0; i < 9; ++i) s.DoFixedUpdate();
  EXPECT_NEAR(s.Current, 9.9f, 1e-4f);
  EXPECT_EQ(display->updates, 1);  // the timer fires on its first step
  for (int i = 0; i < 5; ++i) s.DoFixedUpdate();
  EXPECT_FLOAT_EQ(s.Current, 10);  // the step over the top is clamped by the next one
  // No regeneration: nothing happens at all.
  CharacterStat none{"Health", 100, 0};
  none.Current = 50;
  none.DoFixedUpdate();
  EXPECT_FLOAT_EQ(none.Current, 50);
  EXPECT_FALSE(none.slowUpdateProc);
}

TEST_F(CharacterStatDisplayTest, SlowUpdateFollowsTheRate) {
  auto* go = engine::GameObject::Create("Bar");
  // The object stays inactive until the slow update settings are written, so they are in place
  // when it is activated.
  go->SetActive(false);
  auto* display = go->AddComponent<RecordingDisplay>();
  display->DoSlowUpdate = true;
  display->SlowUpdateRate = 0.5f;
  go->SetActive(true);
  engine::World::Current().Run(24, 0.02f);  // 0.48 s
  EXPECT_EQ(display->updates, 0);
  engine::World::Current().Run(27, 0.02f);  // 1.02 s
  // At a rate of 0.5 s the refreshes fall due at 0.5 s and 1.0 s, and 24 + 27 = 51 steps pass
  // both.
  EXPECT_EQ(display->updates, 2);
}
