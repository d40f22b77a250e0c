#pragma once

#include <string>

#include "platform/base/event.h"

namespace Engine {

// The ad-mediation network: it loads and shows full-screen interstitials and rewarded videos by
// ad unit, and answers through its events on the main thread, in a later frame.
class AdNetwork {
 public:
  enum class Format { Interstitial, Rewarded };

  AdNetwork() = default;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;
  virtual ~AdNetwork() = default;

  // Starts the network with its key; `Initialized` follows.
  virtual void Initialize(const std::string& key) = 0;
  virtual void ShowConsentDialog() = 0;
  virtual void Load(Format format, const std::string& unit) = 0;
  virtual bool IsReady(Format format, const std::string& unit) const = 0;
  virtual void Show(Format format, const std::string& unit) = 0;

  // Whether the player must be asked for consent first.
  Event<bool> Initialized;
  Event<Format, const std::string&> Loaded;
  Event<Format, const std::string&, const std::string&> LoadFailed;
  Event<Format, const std::string&> Displayed;
  Event<Format, const std::string&, const std::string&> DisplayFailed;
  Event<Format, const std::string&> Hidden;
  Event<const std::string&> RewardReceived;
};

}  // namespace Engine
