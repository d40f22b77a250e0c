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
  // The web page that stands in for an app store on a device without one; the store address
  // follows it, percent-encoded.
  std::string storeWebPage;

  // The settings of a "Data/Services" text; nothing when it is not one.
  static std::optional<LinkSettings> Parse(std::string_view text);
};

// The pages that the game opens outside itself: the app's store page, support, the privacy policy,
// the terms of service, the social page and the promoted apps' pages. The operating system opens
// them; nothing is reported back. This device has no app store, so a store address opens the
// store's stand-in web page instead.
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
  // A link of the promotion catalogue: opened only when it is a web or store address.
  static void OpenCatalogueLink(const std::string& address);

  // Whether an address is http or https with a host, or has a scheme of an app store.
  static bool IsCatalogueLink(std::string_view address);
  static bool IsStoreAddress(std::string_view address);
  // What this device opens for an address: a store address becomes the store's web page.
  std::string Openable(const std::string& address) const;

  // Percent-encodes everything but letters, digits and "-", ".", "_", "~".
  static std::string Encode(std::string_view value);

 private:
  static void Open(const std::string& address);

  LinkSettings settings_;
  Opener opener_;
};

}  // namespace Tallowen
