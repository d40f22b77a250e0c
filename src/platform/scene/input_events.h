#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Engine {

// Input as the window or the test driver delivers it to the scene, in window pixels (y down).
// The mouse is pointer 0 (`kMousePointer`); touches carry their own identifiers.
inline constexpr std::int64_t kMousePointer = 0;

struct PointerDown {
  std::int64_t pointer = kMousePointer;
  float x = 0, y = 0;
};
struct PointerMove {
  std::int64_t pointer = kMousePointer;
  float x = 0, y = 0;
};
struct PointerUp {
  std::int64_t pointer = kMousePointer;
  float x = 0, y = 0;
};
struct PointerLeave {};  // the mouse left the window: hover ends
struct Wheel {
  float x = 0, y = 0;  // positions of the pointer, in pixels
  float deltaY = 0;    // positive away from the user
};

enum class Key { Escape, Return, KeypadEnter, Tab, Backspace, Delete, Left, Right, Home, End };
struct KeyDown {
  Key key = Key::Escape;
  bool shift = false;
  bool control = false;
};
struct KeyUp {
  Key key = Key::Escape;
};
struct TextInput {
  std::string utf8;
};
struct Paste {
  std::string utf8;
};

using InputEvent = std::variant<PointerDown, PointerMove, PointerUp, PointerLeave, Wheel, KeyDown,
                                TextInput, Paste, KeyUp>;

}  // namespace Engine
