/*
 * Provides a touch layer on an object that stays inactive until Start, so that controls can be
 * added and configured before the layer wakes. A test adds controls, sets their fields, calls
 * Start, and then alternates finger calls with frames.
 */
#pragma once
#include "camera/touch/camera_panel.h"
#include "camera/touch/mobile_controls.h"
#include "camera/touch/pan.h"
#include "camera/touch/rotate.h"
#include "camera/touch/stick.h"
#include "camera/touch/touch_button.h"
#include "camera/touch/zoom.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "tests/camera/camera_fixture.h"

using namespace Game::Character::Input;

// A touch layer on a 1000 x 500 screen; fingers go down, move and lift through the simulator.
class TouchTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    engine::Screen::SetResolution(1000, 500, true);
    go = engine::GameObject::Create("MobileControls");
    go->SetActive(false);
    layer = go->AddComponent<MobileControls>();
  }
  void TearDown() override {
    // Fingers still down belong to the simulator, not to the scene, so they are lifted here to
    // keep them out of the next test.
    engine::InputSimulator::ReleaseAll();
    CameraTest::TearDown();
  }
  template <typename T>
  T* Add() {
    T* c = go->AddComponent<T>();
    return c;
  }
  void Start() {
    // Activation is followed by one frame, so the layer has run once before the first finger
    // lands.
    go->SetActive(true);
    Frames(1);
  }
  void Down(int f, float x, float y) { engine::InputSimulator::BeginTouch(f, {x, y}); }
  void Move(int f, float x, float y) { engine::InputSimulator::MoveTouch(f, {x, y}); }
  void Up(int f) { engine::InputSimulator::EndTouch(f); }
  engine::GameObject* go = nullptr;
  MobileControls* layer = nullptr;
};
