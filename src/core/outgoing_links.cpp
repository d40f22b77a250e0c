#include "core/outgoing_links.h"

#include <fmt/format.h>

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Tallowen {

std::optional<LinkSettings> LinkSettings::Parse(std::string_view text) {
  try {
    auto json = nlohmann::json::parse(text);
    LinkSettings settings;
    settings.webHost = json.at("webHost").get<std::string>();
    settings.socialPage = json.at("socialPage").get<std::string>();
    settings.googlePackage = json.at("googlePackage").get<std::string>();
    settings.amazonProductId = json.at("amazonProductId").get<std::string>();
    settings.samsungPackage = json.at("samsungPackage").get<std::string>();
    return settings;
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the outside addresses", failure);
    return std::nullopt;
  }
}

std::string OutgoingLinks::Encode(std::string_view value) {
  std::string encoded;
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += fmt::format("%{:02X}", byte);
    }
  }
  return encoded;
}

std::string OutgoingLinks::StorePage(SystemInfoManager::PlatformType platform) const {
  switch (platform) {
    case SystemInfoManager::PlatformType::Amazon:
      return "amzn://apps/android?asin=" + settings_.amazonProductId;
    case SystemInfoManager::PlatformType::Samsung:
      return "samsungapps://ProductDetail/" + settings_.samsungPackage;
    default:
      return "market://details?id=" + settings_.googlePackage;
  }
}

std::string OutgoingLinks::SupportPage(std::string_view playerId, std::string_view version) const {
  return fmt::format("{}game_support/support/Tallowen_Android_CS.php?playfabId={}&version={}",
                     settings_.webHost, Encode(playerId), Encode(version));
}

void OutgoingLinks::Open(const std::string& address) {
  OutgoingLinks* links = Shared();
  if (links == nullptr) return;
  if (!links->opener_) {
    Engine::Log::Warning("OutgoingLinks: no way to open {} on this device", address);
    return;
  }
  links->opener_(address);
}

void OutgoingLinks::LaunchAppLink() {
  if (OutgoingLinks* links = Shared()) Open(links->StorePage(SystemInfoManager::Platform()));
}

void OutgoingLinks::LaunchContactPage(std::string_view playerId) {
  if (OutgoingLinks* links = Shared()) {
    Open(links->SupportPage(playerId, CurrentBundleVersion::version));
  }
}

void OutgoingLinks::LaunchPrivacyPolicyLink() {
  if (OutgoingLinks* links = Shared()) Open(links->PrivacyPolicy());
}

void OutgoingLinks::LaunchTermsOfServiceLink() {
  if (OutgoingLinks* links = Shared()) Open(links->TermsOfService());
}

void OutgoingLinks::LaunchSocialPage() {
  if (OutgoingLinks* links = Shared()) Open(links->SocialPage());
}

}  // namespace Tallowen
