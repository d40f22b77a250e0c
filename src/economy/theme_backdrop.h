#pragma once

#include "platform/scene/component.h"

// The blurred backdrop of a dialog: when it starts, its image takes the current theme's blurred
// picture and becomes a square that covers the canvas. It does not follow later theme changes.
class ThemeBackdrop : public Engine::Component {
 public:
  static constexpr int kMinimumSide = 1920;

 protected:
  void Start() override;
};
