#pragma once

#include <vector>

#include "economy/theme_decorations.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

namespace Tallowen {

// Registers the decoration objects that themes name by file: "Falling", "Rising" and
// "Twinkling" (the folder's "Particle" picture drifting over the scene) and "Frame" (the
// folder's nine-sliced "Frame" around the scene). Each needs its picture in the theme's folder.
void RegisterThemeEffects(ThemeDecorations& decorations);

}  // namespace Tallowen

// Particles that drift across their node, which covers the scene, and come back in on the far
// side. Laid out the same way every time, so that a screen shows the same picture at the same
// moment. They take no taps.
class ThemeParticles : public Engine::Component {
 public:
  enum class Motion { Falling, Rising, Twinkling };

  void Setup(Motion motion, int count);

 protected:
  void Update() override;

 private:
  struct Particle {
    Engine::Handle<Engine::Node> node;
    Engine::Vec2 at;  // the share of the area's width and height, 0 to 1
    float speed = 0;  // shares of the height a second
    float phase = 0;  // where it is in its sway or twinkle
    float turn = 0;   // degrees a second
  };

  void Place(Particle& particle) const;

  Motion motion_ = Motion::Falling;
  std::vector<Particle> particles_;
};
