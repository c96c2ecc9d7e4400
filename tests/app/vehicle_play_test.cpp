// The scripted run of the real game: the hero walks to the parked car, gets in, drives, brakes and
// gets out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_paths.h"
#include "tests/support/game_runner.h"

// Starts the game binary headless with drive.script and judges the run by its exit code and
// printed output. Each expected line is looked up in the whole output by itself, so the loop
// proves that a check passed at some point, not in which order. The user folder carries the
// process id, which keeps parallel runs from sharing saved data.
TEST(VehiclePlay, TheHeroWalksToTheParkedCarDrivesItAndGetsOut) {
  auto dir = std::filesystem::temp_directory_path() / ("vehicle-play-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/vehicle_play/drive.script";
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --script " + script, out, "GAME_USER_DIR=" + (dir / "user").string()), 0)
      << out;
  for (const char* line : {"'Canvas/Game/Controls/Character/GetIn' active as expected",
                           "ParkedCar/Player AnimationController.tweakStart == true as expected",
                           "PlayerInteractionsManager PlayerInteractionsManager.inVehicle == true as expected",
                           "ParkedCar/Player MeshRenderer.enabled == false as expected",
                           "ParkedCar moved > 15 as expected",
                           "Player MeshRenderer.enabled == true as expected",
                           "PlayerInteractionsManager PlayerInteractionsManager.inVehicle == false as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // Only error lines that begin with the script tag fail the test here; other error lines do not.
  EXPECT_EQ(out.find("[error] script"), std::string::npos) << out;
  EXPECT_EQ(out.find("has no receiver"), std::string::npos) << out;  // the get-in clip reaches the controller
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
