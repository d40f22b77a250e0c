#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/services/ad_network.h"

// The stand-in for the ad network: an ad loads a second after it is asked for, and showing it
// puts up a plain panel with a short countdown that the player cannot close early, so a rewarded
// video is always watched to its end. Answers come in a later frame, from `Update`.
class PlaceholderAdNetwork final : public Engine::AdNetwork {
 public:
  static constexpr double kLoadSeconds = 1;

  // Puts up the panel and calls `finished` when its countdown is over; false when there is no
  // screen to put it on.
  using Presenter = std::function<bool(Format format, std::function<void()> finished)>;

  explicit PlaceholderAdNetwork(const Engine::Clock& clock) : clock_(clock) {}

  // Set by the screen while it runs; none leaves every show failing.
  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  void Initialize(const std::string& key) override;
  // The placeholder asks for no consent.
  void ShowConsentDialog() override {}
  void Load(Format format, const std::string& unit) override;
  bool IsReady(Format format, const std::string& unit) const override;
  void Show(Format format, const std::string& unit) override;

  void Update();

 private:
  enum class Slot { Empty, Loading, Loaded, Showing };
  struct Pending {
    double dueAt;
    std::function<void()> raise;
  };

  Slot& SlotOf(Format format) { return slots_[format == Format::Interstitial ? 0 : 1]; }
  const Slot& SlotOf(Format format) const { return slots_[format == Format::Interstitial ? 0 : 1]; }
  void Later(double seconds, std::function<void()> raise);
  void Finished(Format format, std::string unit);

  const Engine::Clock& clock_;
  Presenter presenter_;
  std::array<Slot, 2> slots_{Slot::Empty, Slot::Empty};
  std::vector<Pending> answers_;
};
