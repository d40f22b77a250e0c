#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_instance.h"
#include "economy/in_app_purchase.h"
#include "rules/game_enums.h"

// The purchase flow that the store pages call: it starts a real-money purchase and answers the
// page with success or an error text, and it grants the rewards of every charged purchase, whole
// or not at all. Owned by the application.
class PurchaseManager : public Tallowen::SharedInstance<PurchaseManager> {
 public:
  static constexpr std::string_view PurchaseCompletedNotification = "purchaseCompleted";
  static constexpr const char* kPaidUserFlag = "PAID_USER";

  // (purchased, error text or nothing).
  using Handler = std::function<void(bool purchased, std::optional<std::string> error)>;

  // Rewarded videos, which the chip page offers for free chips once the game has them.
  struct RewardedVideo {
    std::function<bool()> hasVideo;
    std::function<void(std::function<void(bool watched)>)> show;
  };
  static void ConnectRewardedVideo(RewardedVideo video);
  // Nothing until connected.
  static const RewardedVideo* GetRewardedVideo();

  // With `testMode` every purchase is granted at once, without a store.
  explicit PurchaseManager(bool testMode = false);
  ~PurchaseManager();

  // `source` and `trigger` name the page and the control, for the log.
  static void PurchaseItem(std::string_view id, std::string_view source, std::string_view trigger,
                           Handler handler);
  // Grants a charged purchase: every reward, or none; the error text when it could not.
  static std::optional<std::string> PurchaseCompleted(const Tallowen::InAppPurchase& entry);
  static Tallowen::InAppPurchase* GetIAP(std::string_view id);
  // Grants an unlock as though its price had been paid in coins; one owned already costs nothing
  // and changes nothing.
  static bool UnlockPurchase(Tallowen::UnlockType type);

 private:
  bool testMode_;
  std::optional<RewardedVideo> video_;
};
