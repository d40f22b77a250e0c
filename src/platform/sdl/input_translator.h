#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/input_events.h"

namespace Engine {

// Turns SDL's events into the scene's input events, in drawable pixels. The mouse is pointer 0;
// a touch is pointer (finger id + 1) for finger ids from 0 up, so that no finger shares the mouse's
// identifier. Control+V and Shift+Insert paste what the clipboard holds.
class InputTranslator {
 public:
  using ClipboardReader = std::function<std::string()>;

  explicit InputTranslator(ClipboardReader clipboard);

  // The ratio of drawable pixels to window coordinates (above 1 on dense screens), and the
  // drawable size, which places touches.
  void SetScale(float pixelsPerPoint, int drawableWidth, int drawableHeight);

  std::optional<InputEvent> Translate(const SDL_Event& event) const;

  static std::int64_t PointerOfFinger(SDL_FingerID finger);

 private:
  std::optional<InputEvent> TranslateKey(const SDL_KeyboardEvent& key) const;

  ClipboardReader clipboard_;
  float pixelsPerPoint_ = 1;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
};

}  // namespace Engine
