/*
 * Prepares a dialog for its slide: frame and shade each get a CanvasGroup, and a new Pop is
 * pointed at both.
 */
#include "widgets/dialog_slide.h"

#include "platform/scene/canvas.h"

namespace Widgets {

Pop& AddSlide(Engine::Node& root, const Dialog& dialog) {
  dialog.frame.AddComponent<Engine::CanvasGroup>();
  dialog.shade.AddComponent<Engine::CanvasGroup>();
  Pop& pop = root.AddComponent<Pop>();
  // Pop holds plain pointers to these nodes, so they must outlive its use of them.
  pop.bumpTransform = &dialog.frame;
  pop.fadeTransform = &dialog.shade;
  pop.scrollInDirection = Pop::ScrollDirections::Up;
  pop.scrollOutDirection = Pop::ScrollDirections::Down;
  return pop;
}

}  // namespace Widgets
