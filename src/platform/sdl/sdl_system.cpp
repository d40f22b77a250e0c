#include "platform/sdl/sdl_system.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// SDL falls back on drivers that draw nowhere when there is no display; only a driver asked for by
// name may do that.
void CheckDisplay() {
  if (IsSet("SDL_VIDEODRIVER")) return;
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_Quit();
    throw std::runtime_error("no display");
  }
}

}  // namespace

SdlSystem::SdlSystem(Video video) {
  // Touches come as touches and the mouse as the mouse: neither is copied into the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // A card game should not keep the screen awake, nor turn the desktop's compositor off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  const bool withVideo = video == Video::Required;
  // Without these, SDL's probing prints its own complaints before failing.
  if (withVideo && !IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    throw std::runtime_error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  if (withVideo && !IsSet("SDL_VIDEODRIVER") && !IsSet("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_Init(withVideo ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0) {
    std::string reason = SDL_GetError();
    // Naming the display that could not be reached says more than SDL's reason alone.
    if (withVideo && !IsSet("SDL_VIDEODRIVER") && !IsSet("WAYLAND_DISPLAY")) {
      throw std::runtime_error("no display at " + std::string(std::getenv("DISPLAY")) + " (" +
                               reason + ")");
    }
    throw std::runtime_error(reason);
  }
  if (withVideo) CheckDisplay();
  if (TTF_Init() != 0) {
    std::string reason = TTF_GetError();
    SDL_Quit();
    throw std::runtime_error("fonts: " + reason);
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::string reason = IMG_GetError();
    TTF_Quit();
    SDL_Quit();
    throw std::runtime_error("images: " + reason);
  }
}

SdlSystem::~SdlSystem() {
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
}

}  // namespace Engine
