#pragma once

#include <optional>

#include "advertising/promo_manager.h"
#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/text.h"

// The promotion dialog: one of the maker's apps with its logo, icon and screenshot, and a play
// button that opens its store page. Standing in for an ad, it counts down 3, 2, 1 before its
// close button shows; as the launch announcement it can be closed at once. It raises
// `AlertWillDismiss` as it starts to leave and `AlertDone` once it has left; the presenter then
// destroys it.
class PromoAdAlert final : public Engine::Component {
 public:
  static constexpr int kCountdownSeconds = 3;

  // A full-size child of `parent` named "PromoAdAlert", sliding in, with the launch product when
  // `isLaunchPromo` and there is one, else the app that the promotion chooses. Nothing when there
  // is no app to show: the presenter goes on as if the dialog had closed. Images "Logo", "Icon"
  // and "Screen" in the standard "Layout", or in "OwnLayout" when the app's entry names a layout
  // of its own; buttons "PlayNow" and "Close"; the countdown "Timer" with its "Count".
  static PromoAdAlert* Create(Engine::Node& parent, bool isLaunchPromo);

  Engine::Event<> AlertDone;
  Engine::Event<> AlertWillDismiss;

  void CloseSelected();
  void PlayNowSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

  const Tallowen::PromoAppInfo& AppInfo() const { return appInfo_; }

 protected:
  void Start() override;

 private:
  void Dismiss();
  Engine::Routine CountDown();

  bool isLaunchPromo_ = false;
  bool leaving_ = false;
  Tallowen::PromoAppInfo appInfo_;
  Engine::Handle<Pop> pop_;
  Engine::Handle<Engine::Button> closeButton_;
  Engine::Handle<Engine::Node> timerTransform_;
  Engine::Handle<Engine::Text> timerLabel_;
};
