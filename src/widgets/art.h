#pragma once

#include "platform/scene/sprite.h"

namespace Widgets {

// The baked interface art, with the nine-slice insets it was drawn for (canvas units).
struct Art {
  static Engine::Sprite Sliced(const char* path, float inset) {
    return {path, {0, 0, 1, 1}, {inset, inset, inset, inset}};
  }
  static Engine::Sprite Panel() { return Sliced("Widgets/Panel", 40); }
  static Engine::Sprite Area() { return Sliced("Widgets/Area", 28); }
  static Engine::Sprite Dialog() { return Sliced("Widgets/Dialog", 68); }
  static Engine::Sprite DialogDark() { return Sliced("Widgets/DialogDark", 68); }
  static Engine::Sprite Pill() { return Sliced("Widgets/Pill", 46); }
  static Engine::Sprite Badge() { return Sliced("Widgets/Badge", 28); }
  static Engine::Sprite Rounded() { return Sliced("Widgets/Rounded", 16); }
  static Engine::Sprite GlowFrame() { return Sliced("Widgets/GlowFrame", 60); }

  static constexpr float kPanelShadow = 16;    // of the panel's inset, outside what shows
  static constexpr float kDialogShadow = 32;   // of the dialog frame's inset
  static constexpr float kPillArtHeight = 92;  // the pill picture; the pill itself is 76 tall
};

}  // namespace Widgets
