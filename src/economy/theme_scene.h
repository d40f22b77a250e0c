#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"

namespace Tallowen {

// The scenes that a decoration object is shown in, matched against its "type".
enum class ThemePosition : std::int32_t { None = -1, Main = 0, Game = 1 };
BOOST_DESCRIBE_ENUM(ThemePosition, None, Main, Game)

}  // namespace Tallowen

// Applies the current theme to its scene: the backdrop picture and the decoration objects of the
// scene's position, behind or in front of the content. It applies when it starts and again after
// every change of theme.
class ThemeScene : public Engine::Component {
 public:
  void SetBackgroundImage(Engine::Image* image) { backgroundImage_ = image; }
  void SetParents(Engine::Node& behind, Engine::Node& inFront);
  void SetPosition(Tallowen::ThemePosition position) { position_ = position; }

  // The decoration objects made for the current theme.
  const std::vector<Engine::Handle<Engine::Node>>& ActiveEffects() const { return activeEffects_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();
  void ReplaceDecorations();

  Engine::Handle<Engine::Image> backgroundImage_;
  Engine::Handle<Engine::Node> behind_;
  Engine::Handle<Engine::Node> inFront_;
  Tallowen::ThemePosition position_ = Tallowen::ThemePosition::None;
  std::vector<Engine::Handle<Engine::Node>> activeEffects_;
  Engine::Subscription themeUpdated_;
};
