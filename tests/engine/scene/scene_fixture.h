/*
 * Gives scene tests a world reset before and after each test, and a behaviour whose hooks append
 * lines such as Cube.Awake, in call order, to a journal the test can read.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/time.h"
#include "engine/scene/world.h"

// A fresh world per test, and a shared journal hooks write into.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    // Cleared after the reset, so lines written while the old world goes away do not reach the new
    // test.
    journal().clear();
  }
  void TearDown() override { engine::World::Reset(); }
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  engine::World& world() { return engine::World::Current(); }
  void Frames(int n, float dt = 0.02f) { world().Run(n, dt); }
};

// Records every hook under its object's name.
class Recorder : public engine::Behaviour {
 public:
  std::vector<std::string>& j() { return journalRef ? *journalRef : fallback; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& h) { j().push_back(name() + "." + h); }
  // Not owned. While null, lines go to this object's fallback, and those written before it is set
  // stay there.
  std::vector<std::string>* journalRef = nullptr;
  std::vector<std::string> fallback;
};
