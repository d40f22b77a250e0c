#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_instance.h"
#include "core/system_info.h"

namespace Tallowen {

// The outside addresses, settings of the packaged file "Data/Services".
struct LinkSettings {
  // The maker's web host, ending in "/".
  std::string webHost;
  std::string socialPage;
  std::string googlePackage;
  std::string amazonProductId;
  std::string samsungPackage;

  // The settings of a "Data/Services" text; nothing when it is not one.
  static std::optional<LinkSettings> Parse(std::string_view text);
};

// The pages that the game opens outside itself: the app's store page, support, the privacy policy,
// the terms of service and the social page. The operating system opens them; nothing is reported
// back.
class OutgoingLinks : public SharedInstance<OutgoingLinks> {
 public:
  using Opener = std::function<void(const std::string& address)>;

  // Without an opener the addresses are built but not opened.
  OutgoingLinks(LinkSettings settings, Opener opener)
      : settings_(std::move(settings)), opener_(std::move(opener)) {}

  std::string StorePage(SystemInfoManager::PlatformType platform) const;
  // The support page for a backend player and a version, each value percent-encoded.
  std::string SupportPage(std::string_view playerId, std::string_view version) const;
  std::string PrivacyPolicy() const { return settings_.webHost + "Privacy.html"; }
  std::string TermsOfService() const { return settings_.webHost + "TermsOfService.html"; }
  const std::string& SocialPage() const { return settings_.socialPage; }

  static void LaunchAppLink();
  static void LaunchContactPage(std::string_view playerId);
  static void LaunchPrivacyPolicyLink();
  static void LaunchTermsOfServiceLink();
  static void LaunchSocialPage();

  // Percent-encodes everything but letters, digits and "-", ".", "_", "~".
  static std::string Encode(std::string_view value);

 private:
  static void Open(const std::string& address);

  LinkSettings settings_;
  Opener opener_;
};

}  // namespace Tallowen
