#pragma once

#include "platform/scene/component.h"
#include "platform/scene/node.h"

// The blurred backdrop of a dialog: when it starts, its image takes the current theme's blurred
// picture and becomes a square that covers the canvas. It does not follow later theme changes.
class ThemeBackdrop : public Engine::Component {
 public:
  static constexpr int kMinimumSide = 1920;

 protected:
  void Start() override;
};

// Puts the theme's blurred backdrop behind a dialog: the first child of its shade, dimmed as the
// shade would dim the screen, so that a full-screen dialog stands on the theme rather than on
// whatever was open under it.
Engine::Node& AddThemeBackdrop(Engine::Node& shade);
