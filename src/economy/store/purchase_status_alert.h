#pragma once

#include <string>

#include "economy/in_app_purchase.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The overlay of the store while a real-money purchase runs: a progress layer, then either the
// success layer, followed by the reward pop-up, or the error layer with its done button. It covers
// the whole store, so nothing under it is tapped meanwhile.
class PurchaseStatusAlert final : public Engine::Component {
 public:
  // A full-size child of `parent` named "PurchaseStatusAlert", with the layers "Progress",
  // "Success" and "Failed" (whose button is "PurchaseDone").
  static PurchaseStatusAlert& Create(Engine::Node& parent);

  Engine::Handle<Engine::Node> background;
  Engine::Handle<Engine::Text> errorLabel;
  Engine::Handle<Engine::Text> successLabel;
  Engine::Handle<Engine::Node> progressTransform;
  Engine::Handle<Engine::Node> successTransform;
  Engine::Handle<Engine::Node> failedTransform;

  // After the reward pop-up, or the done button.
  Engine::Event<> AlertDone;

  void DisplayProgress();
  // Then the reward pop-up for the entry, over the overlay.
  void DisplaySuccess(const Tallowen::InAppPurchase& entry, const std::string& message);
  void DisplayError(const std::string& message);
  void ClearStatus();
  void PurchaseDoneTapped();
  bool Showing() const;

 private:
  void Show(const Engine::Handle<Engine::Node>& layer);
};
