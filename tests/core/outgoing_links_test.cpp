#include "core/outgoing_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tallowen {
namespace {

LinkSettings Settings() {
  return {"https://example.com/", "https://example.com/social", "com.example.game", "B0EXAMPLE",
          "com.example.samsung"};
}

TEST(OutgoingLinks, TheSupportPagesValuesAreEncoded) {
  OutgoingLinks links(Settings(), {});
  EXPECT_EQ(links.SupportPage("A1B2", "2.7.2 (20702157)"),
            "https://example.com/game_support/support/Tallowen_Android_CS.php?playfabId=A1B2"
            "&version=2.7.2%20%2820702157%29");
  // A value cannot add a parameter of its own.
  EXPECT_EQ(links.SupportPage("x&admin=1#top", "1"),
            "https://example.com/game_support/support/Tallowen_Android_CS.php"
            "?playfabId=x%26admin%3D1%23top&version=1");
}

TEST(OutgoingLinks, EachPlatformHasItsStorePage) {
  OutgoingLinks links(Settings(), {});
  using Platform = SystemInfoManager::PlatformType;
  EXPECT_EQ(links.StorePage(Platform::Amazon), "amzn://apps/android?asin=B0EXAMPLE");
  EXPECT_EQ(links.StorePage(Platform::Samsung), "samsungapps://ProductDetail/com.example.samsung");
  EXPECT_EQ(links.StorePage(Platform::Google), "market://details?id=com.example.game");
  EXPECT_EQ(links.PrivacyPolicy(), "https://example.com/Privacy.html");
  EXPECT_EQ(links.TermsOfService(), "https://example.com/TermsOfService.html");
}

TEST(OutgoingLinks, TheOperatingSystemOpensThem) {
  std::vector<std::string> opened;
  SystemInfoManager info(SystemInfoManager::PlatformType::Amazon);
  OutgoingLinks links(Settings(), [&](const std::string& address) { opened.push_back(address); });
  OutgoingLinks::LaunchAppLink();
  OutgoingLinks::LaunchContactPage("None");
  OutgoingLinks::LaunchSocialPage();
  ASSERT_EQ(opened.size(), 3U);
  EXPECT_EQ(opened[0], "amzn://apps/android?asin=B0EXAMPLE");
  EXPECT_NE(opened[1].find("playfabId=None&version=2.7.2%20%2820702157%29"), std::string::npos);
  EXPECT_EQ(opened[2], "https://example.com/social");
}

}  // namespace
}  // namespace Tallowen
