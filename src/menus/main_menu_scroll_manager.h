#pragma once

#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// Shows its resume card with the saved game, or hides it when there is none.
class MainMenuScrollManager final : public Engine::Component {
 public:
  std::vector<Engine::Handle<Engine::Node>> mainMenuCards;

 protected:
  void Start() override;
};
