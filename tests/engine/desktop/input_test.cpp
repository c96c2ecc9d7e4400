/*
 * Pushes synthetic SDL events and checks what the engine's input layer and screen size make of
 * them. PollEvents takes the events from SDL's queue and the world step after it makes them
 * readable through Input, so the key, mouse and finger tests push, step and then assert. The
 * resize and quit tests look at PollEvents and its effects directly.
 */
#include <SDL.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "tests/engine/desktop/desktop_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;

// SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
// negative value is an error.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

class DesktopInput : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so without this
    // check the loop would poll a front end that never opened.
    if (IsSkipped() || HasFatalFailure()) return;
    // The X pointer's own motion when the window appears comes first, not amid the test's events.
    for (int i = 0; i < 10; ++i) {
      SDL_Delay(10);
      front.PollEvents();
    }
  }
  void Step() {
    ASSERT_TRUE(front.PollEvents());
    engine::World::Current().Step(1.0f / 60.0f);
  }
};

TEST_F(DesktopInput, KeysAndTypedTextReachTheInputLayer) {
  Push(Key(SDL_KEYDOWN, SDLK_w));
  Push(Key(SDL_KEYDOWN, SDLK_LSHIFT));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "w");
  Push(text);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_EQ(Input::inputString(), "w");

  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_w);
  repeat.key.repeat = 1;
  Push(repeat);
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));  // a held key's repeats are no new presses

  Push(Key(SDL_KEYUP, SDLK_w));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

// Window coordinates (top-left origin) become screen pixels with the origin at the bottom left;
// the left button also lands finger 0.
TEST_F(DesktopInput, MouseIsReadBottomUpAndItsLeftButtonIsATouch) {
  ASSERT_EQ(engine::Screen::height(), kHeight);
  Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 40));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
  // Row 40 from the top of a 240 pixel window is 200 from the bottom.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, kHeight - 40);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, kHeight - 40);

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 120;
  move.motion.y = 40;
  Push(move);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20);

  Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 40));
  Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 40));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  // The ended touch stays readable for one frame. This step drops it while the right button is
  // still held.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);  // the right button is no touch
}

TEST_F(DesktopInput, FingersGetTheirOwnNumbers) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 77;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.25f;
  Push(down);
  down.tfinger.fingerId = 78;
  down.tfinger.x = 0.25f;
  Push(down);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // SDL gives finger positions as fractions of the window from the top left: 0.5 of 320 is 160,
  // and 0.25 down from the top is 0.75 of 240, or 180, up from the bottom.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, kWidth * 0.5f);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, kHeight * 0.75f);

  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  up.tfinger.fingerId = 77;
  Push(up);
  Step();
  // The first step reports finger 0 as ended and the second removes it. The remaining finger moves
  // to index 0 but keeps its number 1.
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(DesktopInput, ResizingTheWindowChangesTheScreenSize) {
  SDL_SetWindowSize(front.window(), 400, 300);
  // The resize comes back as window events some time later, so poll for up to about a second.
  for (int i = 0; i < 50 && engine::Screen::width() != 400; ++i) {
    SDL_Delay(20);
    ASSERT_TRUE(front.PollEvents());
  }
  EXPECT_EQ(engine::Screen::width(), 400);
  EXPECT_EQ(engine::Screen::height(), 300);
  Frame();
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
}

TEST_F(DesktopInput, ClosingTheWindowEndsThePolling) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(front.PollEvents());
}

}  // namespace
