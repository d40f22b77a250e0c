/*
 * Prepares a dialog to slide in upwards and out downwards over a fading shade, and makes such a
 * shade. AddSlide gives frame and shade a canvas group each before it hands both to the Pop it
 * returns.
 */
#include "menus/menu_dialogs.h"

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "widgets/palette.h"

namespace MenuDialogs {

Pop& AddSlide(Engine::Node& root, const Widgets::Dialog& dialog) {
  dialog.frame.AddComponent<Engine::CanvasGroup>();
  dialog.shade.AddComponent<Engine::CanvasGroup>();
  Pop& pop = root.AddComponent<Pop>();
  pop.bumpTransform = &dialog.frame;
  pop.fadeTransform = &dialog.shade;
  pop.scrollInDirection = Pop::ScrollDirections::Up;
  pop.scrollOutDirection = Pop::ScrollDirections::Down;
  return pop;
}

Engine::Node& Shade(Engine::Node& parent) {
  Engine::Node& shade = parent.AddChild("Shade");
  shade.Stretch();
  shade.AddComponent<Engine::Image>().SetColor(Widgets::Palette::kShade);
  return shade;
}

}  // namespace MenuDialogs
