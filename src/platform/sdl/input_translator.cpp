/*
 * Turns one SDL event into at most one scene event. Mouse positions come in window points and are
 * multiplied by the stored ratio, while touches come as fractions of the window and are multiplied
 * by the drawable size, so both end up in drawable pixels. SetScale therefore has to run before
 * the first touch and again when the window's size or density changes; until then touches land at
 * 0, 0. Key presses go on to TranslateKey, which may call the clipboard reader.
 */
#include "platform/sdl/input_translator.h"

#include <limits>

namespace Engine {

InputTranslator::InputTranslator(ClipboardReader clipboard) : clipboard_(std::move(clipboard)) {}

void InputTranslator::SetScale(float pixelsPerPoint, int drawableWidth, int drawableHeight) {
  pixelsPerPoint_ = pixelsPerPoint;
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
}

std::int64_t InputTranslator::PointerOfFinger(SDL_FingerID finger) {
  // Finger 0 becomes pointer 1. Negative ids pass unchanged, since adding one to -1 would give the
  // mouse's 0, and so does the largest value, which would overflow.
  if (finger >= 0 && finger < std::numeric_limits<std::int64_t>::max()) return finger + 1;
  return finger;
}

std::optional<InputEvent> InputTranslator::Translate(const SDL_Event& event) const {
  const auto px = [this](Sint32 points) { return static_cast<float>(points) * pixelsPerPoint_; };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as touches; SDL's mouse copies of them are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
      }
      const float x = px(event.button.x);
      const float y = px(event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) return PointerDown{kMousePointer, x, y};
      return PointerUp{kMousePointer, x, y};
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return PointerMove{kMousePointer, px(event.motion.x), px(event.motion.y)};
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // The precise value keeps the fractions of a notch that touchpads report.
      float delta = event.wheel.preciseY;
      // With flipped scrolling SDL reports the opposite sign; negating it gives the scene one
      // convention.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      return Wheel{px(event.wheel.mouseX), px(event.wheel.mouseY), delta};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const std::int64_t pointer = PointerOfFinger(event.tfinger.fingerId);
      // A touch at 0.5 on a drawable 1920 pixels wide lands at 960; pixelsPerPoint_ plays no part
      // here.
      const float x = event.tfinger.x * static_cast<float>(drawableWidth_);
      const float y = event.tfinger.y * static_cast<float>(drawableHeight_);
      if (event.type == SDL_FINGERDOWN) return PointerDown{pointer, x, y};
      if (event.type == SDL_FINGERUP) return PointerUp{pointer, x, y};
      return PointerMove{pointer, x, y};
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) return PointerLeave{};
      return std::nullopt;
    case SDL_TEXTINPUT:
      return TextInput{event.text.text};
    case SDL_KEYDOWN:
      return TranslateKey(event.key);
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> InputTranslator::TranslateKey(const SDL_KeyboardEvent& key) const {
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
  const SDL_Keycode code = key.keysym.sym;
  if ((control && code == SDLK_v) || (shift && code == SDLK_INSERT)) {
    // An unset reader counts as an empty clipboard, since calling an empty std::function throws.
    // With nothing to paste the key press gives no event at all.
    std::string text = clipboard_ ? clipboard_() : std::string{};
    if (text.empty()) return std::nullopt;
    return Paste{std::move(text)};
  }
  std::optional<Key> mapped;
  switch (code) {
    case SDLK_ESCAPE:
    // The back button of Android devices acts as Escape.
    case SDLK_AC_BACK:
      mapped = Key::Escape;
      break;
    case SDLK_RETURN:
      mapped = Key::Return;
      break;
    case SDLK_KP_ENTER:
      mapped = Key::KeypadEnter;
      break;
    case SDLK_TAB:
      mapped = Key::Tab;
      break;
    case SDLK_BACKSPACE:
      mapped = Key::Backspace;
      break;
    case SDLK_DELETE:
      mapped = Key::Delete;
      break;
    case SDLK_LEFT:
      mapped = Key::Left;
      break;
    case SDLK_RIGHT:
      mapped = Key::Right;
      break;
    case SDLK_HOME:
      mapped = Key::Home;
      break;
    case SDLK_END:
      mapped = Key::End;
      break;
    default:
      break;
  }
  // Letters and other printable keys end here; their characters arrive separately as
  // SDL_TEXTINPUT, so one press is not reported twice.
  if (!mapped) return std::nullopt;
  return KeyDown{*mapped, shift, control};
}

}  // namespace Engine
