#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"

// A button whose picture is the current theme's "button", following every change of theme.
class ThemeButton : public Engine::Component {
 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Join();
  void UpdatePicture();

  Engine::Subscription themeUpdated_;
  bool joined_ = false;
};
