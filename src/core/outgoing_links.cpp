/*
 * Builds the addresses of the game's outside pages from the link settings and hands them to the
 * opener. The launch methods and the catalogue links all end in Open, which first passes the
 * address through Openable, so that a store address is swapped for its web page. Catalogue links
 * must also pass a scheme check before they get there. Without a shared instance, nothing is
 * opened.
 */
#include "core/outgoing_links.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Tallowen {

namespace {

// The schemes of the app stores' own links.
constexpr std::array<std::string_view, 6> kStoreSchemes{
    "market", "amzn", "samsungapps", "itms-apps", "macappstore", "ms-windows-store"};

// The scheme in lower case and what follows its colon; nothing for an address with a space, a
// control character or no scheme.
std::optional<std::pair<std::string, std::string_view>> SplitScheme(std::string_view address) {
  // The cast to unsigned keeps bytes from 0x80 up from turning negative and being taken for
  // control characters, so non-ASCII text passes.
  const bool clean = std::none_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
  const std::size_t colon = address.find(':');
  // A colon in first place means an empty scheme, which counts as none.
  if (!clean || colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string scheme(address.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::pair{std::move(scheme), address.substr(colon + 1)};
}

}  // namespace

std::optional<LinkSettings> LinkSettings::Parse(std::string_view text) {
  try {
    auto json = nlohmann::json::parse(text);
    LinkSettings settings;
    // A missing key or a value that is not a string throws, so settings are returned complete or
    // not at all.
    settings.webHost = json.at("webHost").get<std::string>();
    settings.socialPage = json.at("socialPage").get<std::string>();
    settings.googlePackage = json.at("googlePackage").get<std::string>();
    settings.amazonProductId = json.at("amazonProductId").get<std::string>();
    settings.samsungPackage = json.at("samsungPackage").get<std::string>();
    settings.storeWebPage = json.at("storeWebPage").get<std::string>();
    return settings;
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the outside addresses", failure);
    return std::nullopt;
  }
}

std::string OutgoingLinks::Encode(std::string_view value) {
  std::string encoded;
  for (char c : value) {
    // The character functions need a non-negative value. Encoding goes byte by byte, so a space
    // becomes "%20" and a two-byte UTF-8 "é" becomes "%C3%A9".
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
    // Every platform without a case of its own gets the "market" address.
    default:
      return "market://details?id=" + settings_.googlePackage;
  }
}

std::string OutgoingLinks::SupportPage(std::string_view playerId, std::string_view version) const {
  // The values are encoded so that a "&" or "=" in them cannot start another parameter: "a&b" is
  // sent as "a%26b". The path is joined directly to the host, which therefore has to end in "/".
  return fmt::format("{}game_support/support/Tallowen_Android_CS.php?playfabId={}&version={}",
                     settings_.webHost, Encode(playerId), Encode(version));
}

bool OutgoingLinks::IsStoreAddress(std::string_view address) {
  const auto split = SplitScheme(address);
  // A bare scheme such as "market:" is not a store address, as nothing follows the colon.
  return split && !split->second.empty() &&
         std::find(kStoreSchemes.begin(), kStoreSchemes.end(), split->first) != kStoreSchemes.end();
}

bool OutgoingLinks::IsCatalogueLink(std::string_view address) {
  const auto split = SplitScheme(address);
  if (!split) return false;
  if (split->first == "http" || split->first == "https") {
    return split->second.starts_with("//") && split->second.size() > 2;
  }
  return IsStoreAddress(address);
}

std::string OutgoingLinks::Openable(const std::string& address) const {
  if (!IsStoreAddress(address)) return address;
  return settings_.storeWebPage + Encode(address);
}

// The address is not checked here; a link from the catalogue has to come through
// OpenCatalogueLink.
void OutgoingLinks::Open(const std::string& address) {
  OutgoingLinks* links = Shared();
  if (links == nullptr) return;
  const std::string openable = links->Openable(address);
  if (!links->opener_) {
    Engine::Log::Warning("OutgoingLinks: no way to open {} on this device", openable);
    return;
  }
  links->opener_(openable);
}

void OutgoingLinks::OpenCatalogueLink(const std::string& address) {
  if (!IsCatalogueLink(address)) {
    // The refused text is cut to 200 characters and logged in escaped form, so control characters
    // in it cannot break up the log line.
    Engine::Log::Warning("OutgoingLinks: refused to open the catalogue link {:?}",
                         address.substr(0, 200));
    return;
  }
  Open(address);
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
