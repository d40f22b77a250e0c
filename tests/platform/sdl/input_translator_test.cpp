#include "platform/sdl/input_translator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Engine {
namespace {

// The default `which` stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse events that
// SDL makes up from touches.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event KeyPress(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

class InputTranslatorTest : public ::testing::Test {
 protected:
  // Mouse positions are multiplied by 2, while finger fractions are multiplied by 800 and 600. The
  // callback reads clipboard_ through `this` at each call, so a test can change the text after
  // construction.
  InputTranslatorTest() : input_([this] { return clipboard_; }) { input_.SetScale(2, 800, 600); }
  std::string clipboard_;
  InputTranslator input_;
};

TEST_F(InputTranslatorTest, TheMouseIsPointerZeroInDrawablePixels) {
  auto down = input_.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  ASSERT_TRUE(down && std::holds_alternative<PointerDown>(*down));
  EXPECT_EQ(std::get<PointerDown>(*down).pointer, kMousePointer);
  // Window position 10, 20 at scale 2 becomes 20, 40.
  EXPECT_FLOAT_EQ(std::get<PointerDown>(*down).x, 20);
  EXPECT_FLOAT_EQ(std::get<PointerDown>(*down).y, 40);

  auto up = input_.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2));
  ASSERT_TRUE(up && std::holds_alternative<PointerUp>(*up));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 3;
  motion.motion.y = 4;
  auto move = input_.Translate(motion);
  ASSERT_TRUE(move && std::holds_alternative<PointerMove>(*move));
  EXPECT_FLOAT_EQ(std::get<PointerMove>(*move).x, 6);

  EXPECT_FALSE(input_.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)));
  EXPECT_FALSE(
      input_.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)))
      << "SDL's mouse copy of a touch would press twice";

  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  auto left = input_.Translate(leave);
  EXPECT_TRUE(left && std::holds_alternative<PointerLeave>(*left));
}

TEST_F(InputTranslatorTest, TouchesKeepTheirOwnPointersApartFromTheMouse) {
  // Finger id 0 is the case most likely to be mixed up with the mouse, so its pointer must differ
  // from kMousePointer.
  auto first = input_.Translate(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f));
  auto second = input_.Translate(Finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f));
  // The finger lifts far from where it went down, yet must keep its pointer: the finger's id
  // decides it, not the position.
  auto lifted = input_.Translate(Finger(SDL_FINGERUP, 0, 1, 1));
  ASSERT_TRUE(first && std::holds_alternative<PointerDown>(*first));
  ASSERT_TRUE(second && std::holds_alternative<PointerMove>(*second));
  ASSERT_TRUE(lifted && std::holds_alternative<PointerUp>(*lifted));
  const auto& down = std::get<PointerDown>(*first);
  EXPECT_NE(down.pointer, kMousePointer);
  EXPECT_EQ(down.pointer, std::get<PointerUp>(*lifted).pointer);
  EXPECT_NE(down.pointer, std::get<PointerMove>(*second).pointer);
  // 0.5 of 800 is 400, and 0.25 of 600 is 150.
  EXPECT_FLOAT_EQ(down.x, 400);
  EXPECT_FLOAT_EQ(down.y, 150);
}

TEST_F(InputTranslatorTest, TheWheelIsPositiveAwayFromTheUserWhateverTheSystemSetting) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The whole-number `y` stays zero, so the expected delta can only come from preciseY, which
  // keeps fractions of a step.
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.mouseX = 5;
  wheel.wheel.mouseY = 6;
  auto normal = input_.Translate(wheel);
  ASSERT_TRUE(normal && std::holds_alternative<Wheel>(*normal));
  EXPECT_FLOAT_EQ(std::get<Wheel>(*normal).deltaY, 1.5f);
  EXPECT_FLOAT_EQ(std::get<Wheel>(*normal).x, 10);
  // With a flipped direction SDL reports the opposite sign, so the translator has to negate the
  // value: 1.5 becomes -1.5.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_FLOAT_EQ(std::get<Wheel>(*input_.Translate(wheel)).deltaY, -1.5f);
}

TEST_F(InputTranslatorTest, KeysTextAndPaste) {
  struct Case {
    SDL_Keycode code;
    Uint16 modifiers;
    Key key;
  };
  // The back key of a phone acts as Escape, while the two Enter keys stay distinct. Shift and
  // control are tried with a left or a right key alone, since KMOD_SHIFT and KMOD_CTRL are masks
  // of both sides.
  for (const Case& c :
       {Case{SDLK_ESCAPE, KMOD_NONE, Key::Escape}, Case{SDLK_AC_BACK, KMOD_NONE, Key::Escape},
        Case{SDLK_RETURN, KMOD_NONE, Key::Return}, Case{SDLK_KP_ENTER, KMOD_NONE, Key::KeypadEnter},
        Case{SDLK_TAB, KMOD_LSHIFT, Key::Tab}, Case{SDLK_BACKSPACE, KMOD_NONE, Key::Backspace},
        Case{SDLK_DELETE, KMOD_NONE, Key::Delete}, Case{SDLK_LEFT, KMOD_RCTRL, Key::Left},
        Case{SDLK_RIGHT, KMOD_NONE, Key::Right}, Case{SDLK_HOME, KMOD_NONE, Key::Home},
        Case{SDLK_END, KMOD_NONE, Key::End}}) {
    auto event = input_.Translate(KeyPress(c.code, c.modifiers));
    ASSERT_TRUE(event && std::holds_alternative<KeyDown>(*event)) << c.code;
    const auto& key = std::get<KeyDown>(*event);
    EXPECT_EQ(key.key, c.key);
    EXPECT_EQ(key.shift, (c.modifiers & KMOD_SHIFT) != 0);
    EXPECT_EQ(key.control, (c.modifiers & KMOD_CTRL) != 0);
  }
  // A plain letter gives no key event; typed characters arrive through SDL_TEXTINPUT, as below.
  EXPECT_FALSE(input_.Translate(KeyPress(SDLK_a)));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "é");
  auto typed = input_.Translate(text);
  ASSERT_TRUE(typed && std::holds_alternative<TextInput>(*typed));
  EXPECT_EQ(std::get<TextInput>(*typed).utf8, "é");

  EXPECT_FALSE(input_.Translate(KeyPress(SDLK_v, KMOD_LCTRL)))
      << "an empty clipboard pastes nothing";
  clipboard_ = "Ann Smith";
  // Both paste shortcuts, control with V and shift with Insert, are translated after the clipboard
  // is filled and must give the same text.
  for (auto event : {input_.Translate(KeyPress(SDLK_v, KMOD_LCTRL)),
                     input_.Translate(KeyPress(SDLK_INSERT, KMOD_RSHIFT))}) {
    ASSERT_TRUE(event && std::holds_alternative<Paste>(*event));
    EXPECT_EQ(std::get<Paste>(*event).utf8, "Ann Smith");
  }
}

}  // namespace
}  // namespace Engine
