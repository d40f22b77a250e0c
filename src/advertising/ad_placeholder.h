#pragma once

#include <functional>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "platform/services/ad_network.h"

class PlaceholderAdNetwork;

// The placeholder ad on screen: a plain panel over everything with a countdown, and no way to
// close it before the countdown is over. Then it calls `finished` and goes.
class AdPlaceholder final : public Engine::Component {
 public:
  static constexpr float kSeconds = 5;

  // A full-screen child of `parent` named "AdPlaceholder", on a canvas of its own above the
  // scene's.
  static AdPlaceholder& Create(Engine::Node& parent, Engine::AdNetwork::Format format,
                               std::function<void()> finished);

 protected:
  void Update() override;

 private:
  void ShowCountdown();

  Engine::Handle<Engine::Text> countdown_;
  std::function<void()> finished_;
  float secondsLeft_ = kSeconds;
};

// Puts the network's placeholder ads on the screen of the runtime it lives in, kept across
// scenes; the network shows nothing while no host runs.
class AdPlaceholderHost final : public Engine::Component {
 public:
  explicit AdPlaceholderHost(PlaceholderAdNetwork& network) : network_(network) {}

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  PlaceholderAdNetwork& network_;
};
