/*
 * Tests a profile store that keeps each value as a JSON text with its content and a type name,
 * under a key with a version prefix. The tests go through BaseProfile and then look at the raw
 * text, the keys or the log to see what was really written, including what a read writes back.
 * Arrays are stored as a Length key and one key per index. The progress reset asks owners
 * connected through seams to clear their part, clears other progress keys and leaves the system
 * settings alone.
 */
#include <signal.h>
#include <sys/wait.h>

#include <limits>

#include "core/seams.h"
#include "core/time/data_master.h"
#include "engine/base/log.h"
#include "profile_fixture.h"
#include "tests/support/log_capture.h"

TEST_F(ProfileTest, FirstReadCreatesTheDefault) {
  // The read itself stores the default, as the raw text shows.
  EXPECT_FALSE(BaseProfile::SkipTraining());
  EXPECT_EQ(Raw("SkipTraining"), R"({"$content":false,"$type":"System.Boolean"})");
}

TEST_F(ProfileTest, ScalarsConvertBetweenTypes) {
  BaseProfile::StoreValue<int32_t>(6, "QualityLevel");
  EXPECT_FLOAT_EQ(BaseProfile::ResolveValue<float>("QualityLevel", 0.0f), 6.0f);
  BaseProfile::StoreValue(2.6f, "F");
  // Conversion to int rounds instead of cutting off, so 2.6 gives 3. A half goes to the even
  // neighbour: 2.5 gives 2, and 3.5 below gives 4.
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("F", 0), 3);
  BaseProfile::StoreValue(2.5f, "Half");
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("Half", 0), 2);  // halves to even
  BaseProfile::StoreValue(std::string("42"), "Text");
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("Text", 0), 42);
  EXPECT_EQ(BaseProfile::To<int32_t>(3.5), 4);
  EXPECT_EQ(BaseProfile::To<bool>(std::string("True")), true);
  EXPECT_THROW(BaseProfile::To<int32_t>(std::string("x")), std::exception);
}

TEST_F(ProfileTest, UnreadableValueGivesDefaultAndKeepsTheOldText) {
  // Written past BaseProfile, since StoreValue would wrap the text as a valid string value.
  engine::Prefs::SetString(BaseProfile::Key("Money"), "not json");
  std::vector<std::string> warnings;
  auto hook = engine::Log::MessageReceived().Add([&](const std::string& t, const engine::LogStack&, engine::LogLevel l) {
    if (l == engine::LogLevel::Warning) warnings.push_back(t);
  });
  // The default is returned and replaces the bad text, which is kept under the same key with
  // #unreadable added.
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("Money", 5), 5);
  // The hook refers to the local vector, so it must be removed before the test ends.
  engine::Log::MessageReceived().Remove(hook);
  EXPECT_EQ(Raw("Money"), R"({"$content":5,"$type":"System.Int32"})");
  EXPECT_EQ(engine::Prefs::GetString(BaseProfile::Key("Money") + "#unreadable"), "not json");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("v1_3_Money"), std::string::npos);
  // A value of an unconvertible kind is unreadable too.
  BaseProfile::StoreValue(std::string("abc"), "Level");
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("Level", 1), 1);
  EXPECT_EQ(engine::Prefs::GetString(BaseProfile::Key("Level") + "#unreadable"),
            R"({"$content":"abc","$type":"System.String"})");
}

TEST_F(ProfileTest, ReadsWithoutDefaultAndStrictReads) {
  EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::string>("Missing"), "");
  // A missing string reads as empty, while a missing int throws instead of passing for a stored 0.
  EXPECT_THROW(BaseProfile::ResolveValueWitoutDefault<int32_t>("Missing"), std::exception);
  EXPECT_FALSE(BaseProfile::HasKey("Missing"));  // nothing written
  EXPECT_THROW(BaseProfile::GetValue<int32_t>("Missing"), BaseProfile::NullValueStoredExeption);
  engine::Prefs::SetString(BaseProfile::Key("Null"), "null");
  // A stored JSON null counts as no value, just like a missing key.
  EXPECT_THROW(BaseProfile::GetValue<int32_t>("Null"), BaseProfile::NullValueStoredExeption);
  BaseProfile::StoreValue<int32_t>(9, "Nine");
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("Nine"), 9);
}

TEST_F(ProfileTest, ArraysAsCountAndNumberedElements) {
  // An array never stored reads as no value, yet the read writes a length of 0. An array stored
  // empty reads the same way, so a caller cannot tell the two apart.
  auto none = BaseProfile::ResolveArray<int32_t>("Never");
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(Raw("NeverLength"), R"({"$content":0,"$type":"System.Int32"})");
  BaseProfile::StoreArray(std::vector<int32_t>{}, "Empty");
  EXPECT_FALSE(BaseProfile::ResolveArray<int32_t>("Empty").has_value());

  BaseProfile::StoreArray(std::vector<int32_t>{7, 8}, "A");
  EXPECT_EQ(Raw("ALength"), R"({"$content":2,"$type":"System.Int32"})");
  EXPECT_EQ(Raw("A0"), R"({"$content":7,"$type":"System.Int32"})");
  EXPECT_EQ(Raw("A1"), R"({"$content":8,"$type":"System.Int32"})");
  BaseProfile::StoreLastElementOfArray<int32_t>(9, "A");
  EXPECT_EQ(*BaseProfile::ResolveArray<int32_t>("A"), (std::vector<int32_t>{7, 8, 9}));
  BaseProfile::ClearArray<int32_t>("A");
  EXPECT_FALSE(BaseProfile::HasKey("A0"));
  EXPECT_FALSE(BaseProfile::HasKey("A2"));
  EXPECT_EQ(Raw("ALength"), R"({"$content":0,"$type":"System.Int32"})");
  BaseProfile::StoreValue<int32_t>(-2, "NegLength");
  // A negative length gives an empty array, unlike a length of 0, which gives no value.
  EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("Neg")->empty());
  // The cast picks the overload that takes a pointer and names the element type, which a bare
  // nullptr could not do.
  EXPECT_THROW(BaseProfile::StoreArray(static_cast<const std::vector<int32_t>*>(nullptr), "X"), std::invalid_argument);
}

TEST_F(ProfileTest, VolumeSettingsUseDifferentStoredTypes) {
  BaseProfile::SetSoundVolume(0.5f);
  BaseProfile::SetMusicVolume(0.5f);
  // Both setters get 0.5f, but sound is stored as a double and music as a single. 0.5 is exact in
  // both, so only the type name differs.
  EXPECT_EQ(Raw("SoundVolume"), R"({"$content":0.5,"$type":"System.Double"})");
  EXPECT_EQ(Raw("MusicVolume"), R"({"$content":0.5,"$type":"System.Single"})");
  EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.5f);
  // The two bytes are UTF-8 for U+00E9, and the stored text holds the ASCII escape instead.
  BaseProfile::StoreValue(std::string("\xC3\xA9"), "Name");
  EXPECT_EQ(Raw("Name"), R"({"$content":"\u00e9","$type":"System.String"})");
}

TEST_F(ProfileTest, StoredValuesSurviveAKilledProcess) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // SIGKILL leaves the child no chance to flush or clean up, so the values can be read later
    // only if each store handed them to the file at once.
    BaseProfile::StoreValue<int32_t>(1234, "Money");
    BaseProfile::StoreArray(std::vector<std::string>{"a", "b"}, "Names");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Makes sure the child died from a signal and did not exit normally.
  ASSERT_TRUE(WIFSIGNALED(status));
  // Drops what this process had loaded, so the reads below go to the file the child wrote.
  engine::Prefs::Close();
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("Money", 0), 1234);
  EXPECT_EQ(*BaseProfile::ResolveArray<std::string>("Names"), (std::vector<std::string>{"a", "b"}));
}

namespace {
// Stand-ins for the owners above the core, recording the order of the reset's calls.
struct Owners final : core::ICharacterProgress, core::ICombatProgress, core::IShopProgress, core::IGarageProgress,
                      core::ITimeStamps {
  std::vector<std::string> order;
  // The names returned here are also profile keys: the reset deletes the values stored under them.
  std::vector<std::string> StatNames() override {
    order.push_back("stats");
    return {"Health", "Stamina"};
  }
  void ClearPlayerInfo() override { order.push_back("info"); }
  std::vector<std::string> WeaponNames() override {
    order.push_back("weapons");
    return {"Fists", "Glock"};
  }
  void ClearPlayerRelations() override { order.push_back("relations"); }
  void ClearBI(bool coinsOnly) override { order.push_back(coinsOnly ? "bi coins" : "bi all"); }
  void ClearLoadout() override { order.push_back("loadout"); }
  void ClearGarageInfo() override { order.push_back("garage"); }
  // Also calls the real DataMaster, since the test checks that the saved stamps are gone.
  void DeleteAllPropertys() override {
    order.push_back("stamps");
    DataMaster::DeleteAllPropertys();
  }
  // Puts this object into all five seams, or empties them. Connect(false) has to come before the
  // object goes out of scope, or the seams would be left with a dead object.
  void Connect(bool on) {
    using core::Seam;
    Seam<core::ICharacterProgress>::Connect(on ? this : nullptr);
    Seam<core::ICombatProgress>::Connect(on ? this : nullptr);
    Seam<core::IShopProgress>::Connect(on ? this : nullptr);
    Seam<core::IGarageProgress>::Connect(on ? this : nullptr);
    Seam<core::ITimeStamps>::Connect(on ? this : nullptr);
  }
};
}  // namespace

TEST_F(ProfileTest, ProgressResetRunsOwnersInOrderAndKeepsSettings) {
  Owners owners;
  owners.Connect(true);
  for (const char* k : {"Health", "Stamina", "Fists", "Glock", "QwestStatus", "QwestArrow", "SkipTraining", "QualityLevel",
                        "SoundVolume", "LocalizationCurrentLanguage", "stamp1"})
    BaseProfile::StoreValue<int32_t>(1, k);
  // Names stamp1 in the array that the reset must clear together with the stamp itself.
  BaseProfile::StoreArray(std::vector<std::string>{"stamp1"}, "SavedPropertyArray");
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  owners.Connect(false);
  EXPECT_EQ(owners.order,
            (std::vector<std::string>{"stats", "weapons", "bi all", "loadout", "relations", "info", "garage", "stamps"}));
  for (const char* gone : {"Health", "Stamina", "Fists", "Glock", "QwestStatus", "QwestArrow", "SkipTraining", "stamp1",
                           "SavedPropertyArray0"})
    EXPECT_FALSE(BaseProfile::HasKey(gone)) << gone;
  for (const char* kept : {"QualityLevel", "SoundVolume", "LocalizationCurrentLanguage"})
    EXPECT_TRUE(BaseProfile::HasKey(kept)) << kept;
}

TEST_F(ProfileTest, AppendingToANegativeCountStartsAnEmptyArray) {
  test_support::LogCapture log;
  BaseProfile::StoreValue<int32_t>(-2, "NLength");
  // The count of -2 is taken as 0, so the element goes to index 0 and the count becomes 1.
  BaseProfile::StoreLastElementOfArray<int32_t>(5, "N");
  EXPECT_EQ(Raw("NLength"), R"({"$content":1,"$type":"System.Int32"})");
  EXPECT_EQ(Raw("N0"), R"({"$content":5,"$type":"System.Int32"})");
  EXPECT_EQ(*BaseProfile::ResolveArray<int32_t>("N"), (std::vector<int32_t>{5}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "v1_3_NLength"), 1);
}

TEST_F(ProfileTest, AMissingOrUnreadableArrayElementReadsAsTheTypesDefault) {
  test_support::LogCapture log;
  // Stores three elements and then removes the middle one, leaving the length at 3. T follows the
  // first argument, so texts are passed as std::string.
  auto storeWithHole = [](auto first, auto last, const char* name) {
    using T = decltype(first);
    BaseProfile::StoreArray(std::vector<T>{first, first, last}, name);
    BaseProfile::ClearValue(std::string(name) + "1");
  };
  storeWithHole(int32_t{4}, int32_t{6}, "Ints");
  EXPECT_EQ(*BaseProfile::ResolveArray<int32_t>("Ints"), (std::vector<int32_t>{4, 0, 6}));
  storeWithHole(true, true, "Bools");
  EXPECT_EQ(*BaseProfile::ResolveArray<bool>("Bools"), (std::vector<bool>{true, false, true}));
  storeWithHole(1.5f, 2.5f, "Floats");
  EXPECT_EQ(*BaseProfile::ResolveArray<float>("Floats"), (std::vector<float>{1.5f, 0.0f, 2.5f}));
  storeWithHole(std::string("a"), std::string("c"), "Texts");
  EXPECT_EQ(*BaseProfile::ResolveArray<std::string>("Texts"), (std::vector<std::string>{"a", "", "c"}));
  for (const char* key : {"v1_3_Ints1", "v1_3_Bools1", "v1_3_Floats1", "v1_3_Texts1"})
    EXPECT_EQ(log.Count(engine::LogLevel::Info, std::string("BaseProfile: Error loading value with key = ") + key), 1)
        << key;
  // Text that is no number, read into an int array, counts as missing too.
  BaseProfile::StoreValue(std::string("x"), "Ints1");
  EXPECT_EQ(*BaseProfile::ResolveArray<int32_t>("Ints"), (std::vector<int32_t>{4, 0, 6}));
  // One report comes from the missing element above and one from this read.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "BaseProfile: Error loading value with key = v1_3_Ints1"), 2);
  // Unlike a single read with ResolveValue, an array read keeps no copy of the bad text under a
  // second key.
  EXPECT_FALSE(BaseProfile::HasKey("Ints1#unreadable"));  // nothing written by the read
}

TEST_F(ProfileTest, AnArrayLengthBeyondTheLimitIsBoundedAndLogged) {
  test_support::LogCapture log;
  engine::Log::SetConsoleOutput(false);  // one line per missing element
  BaseProfile::StoreValue<int32_t>(2'000'000'000, "HugeLength");
  BaseProfile::StoreValue<int32_t>(7, "Huge0");
  // The read stops at MaxArrayLength elements, so a damaged length cannot make it build an array
  // of two billion.
  auto a = BaseProfile::ResolveArray<int32_t>("Huge");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->size(), static_cast<size_t>(BaseProfile::MaxArrayLength));
  EXPECT_EQ((*a)[0], 7);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "v1_3_HugeLength"), 1);
  EXPECT_EQ(Raw("HugeLength"), R"({"$content":2000000000,"$type":"System.Int32"})");  // left as it was
  // An append that could not be read back is refused; a clear clears what can be read.
  BaseProfile::StoreValue<int32_t>(std::numeric_limits<int32_t>::max(), "HugeLength");
  // With the count at the largest int, one more element would also overflow it.
  BaseProfile::StoreLastElementOfArray<int32_t>(1, "Huge");
  // The errors add up: one from the read and one from the refused append.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "v1_3_HugeLength"), 2);
  EXPECT_EQ(Raw("HugeLength"), R"({"$content":2147483647,"$type":"System.Int32"})");
  BaseProfile::ClearArray<int32_t>("Huge");
  EXPECT_FALSE(BaseProfile::HasKey("Huge0"));
  EXPECT_EQ(Raw("HugeLength"), R"({"$content":0,"$type":"System.Int32"})");
  engine::Log::SetConsoleOutput(true);
}

TEST_F(ProfileTest, ProgressResetClearsEveryModesQuestsTheCollectionsAndTheWornArmour) {
  test_support::LogCapture log;  // the owners are missing here: logged, the reset goes on
  // The keys ending in _1 are the same quest keys for another mode, and the reset must clear them
  // too.
  for (const char* k : {"QwestStatus", "QwestArrow", "QwestStatus_1", "QwestArrow_1", "BodyArmor", "QualityLevel"})
    BaseProfile::StoreValue<int32_t>(1, k);
  BaseProfile::StoreArray(std::vector<bool>{true, false, true}, "Collections");
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  for (const char* gone :
       {"QwestStatus", "QwestArrow", "QwestStatus_1", "QwestArrow_1", "BodyArmor", "Collections0", "Collections2"})
    EXPECT_FALSE(BaseProfile::HasKey(gone)) << gone;
  EXPECT_FALSE(BaseProfile::ResolveArray<bool>("Collections").has_value());
  EXPECT_TRUE(BaseProfile::HasKey("QualityLevel"));
}

TEST_F(ProfileTest, ProgressResetWithoutOwnersLogsEachMissingOwnerOnceAndClearsTheRest) {
  test_support::LogCapture logs;
  BaseProfile::StoreValue<int32_t>(1, "QwestStatus");
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  // If each call reported again, the second reset would double the errors; five seams still give
  // five.
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  EXPECT_FALSE(BaseProfile::HasKey("QwestStatus"));
  // One error per unconnected seam, however often it is called.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "is not connected"), 5);
  for (const char* owner : {"StatsList", "WeaponNameList", "ShopManager", "GarageManager", "DataMaster"})
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, owner), 1) << owner;
}

TEST_F(ProfileTest, AStoreThatDidNotReachTheFileIsReportedToTheCaller) {
  EXPECT_TRUE(BaseProfile::StoreValue<int32_t>(1, "Money"));
  // The store's file is a folder now: values stay in memory and every store says it failed.
  engine::Prefs::Close();
  // The store is closed first, so its file is not in use when a folder takes its name.
  std::filesystem::remove_all(dir_ / engine::Prefs::kFileName);
  std::filesystem::create_directory(dir_ / engine::Prefs::kFileName);
  EXPECT_FALSE(BaseProfile::StoreValue<int32_t>(2, "Money"));
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("Money", 0), 2);
  // A value the format cannot hold is refused and logged, and nothing is stored.
  test_support::LogCapture log;
  // The stored text uses $type for its own type name, so a map that brings the same key would
  // clash with it.
  EXPECT_FALSE(BaseProfile::StoreValue(std::map<std::string, int32_t>{{"$type", 1}}, "Odd"));
  EXPECT_FALSE(BaseProfile::HasKey("Odd"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "key = v1_3_Odd not stored"), 1);
}
