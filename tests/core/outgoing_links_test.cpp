/*
 * Checks how OutgoingLinks builds addresses from its settings and hands them to an opener
 * function. The tests replace the opener with one that appends to a list, so nothing is really
 * opened and the order of calls can be compared. The Launch and catalogue functions are static and
 * work on the OutgoingLinks object alive in the test, while the page functions just return text.
 */
#include "core/outgoing_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tallowen {
namespace {

// The fields are filled by position, so the order here must match LinkSettings. The first address
// ends in a slash, and page names such as Privacy.html follow it directly.
LinkSettings Settings() {
  return {"https://example.com/", "https://example.com/social",
          "com.example.game",     "B0EXAMPLE",
          "com.example.samsung",  "https://example.com/store?address="};
}

TEST(OutgoingLinks, TheSupportPagesValuesAreEncoded) {
  // The opener is left empty because this test only builds text. In the version, the space becomes
  // %20 and the brackets %28 and %29.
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
  // The platform is not passed to OutgoingLinks. This object supplies it, and Amazon is why the
  // first opened address below wraps an amzn link.
  SystemInfoManager info(SystemInfoManager::PlatformType::Amazon);
  OutgoingLinks links(Settings(), [&](const std::string& address) { opened.push_back(address); });
  OutgoingLinks::LaunchAppLink();
  OutgoingLinks::LaunchContactPage("None");
  OutgoingLinks::LaunchSocialPage();
  ASSERT_EQ(opened.size(), 3U);
  // No app store on this device: its web page stands in.
  EXPECT_EQ(opened[0],
            "https://example.com/store?address=amzn%3A%2F%2Fapps%2Fandroid%3Fasin%3DB0EXAMPLE");
  // The caller gives just the player id; the version is added by LaunchContactPage, encoded as in
  // SupportPage.
  EXPECT_NE(opened[1].find("playfabId=None&version=2.7.2%20%2820702157%29"), std::string::npos);
  EXPECT_EQ(opened[2], "https://example.com/social");
}

// Only web pages and the stores' own addresses leave the catalogue; a store address opens the
// store's web page.
TEST(OutgoingLinks, CatalogueLinksAllowedAndRefused) {
  std::vector<std::string> opened;
  OutgoingLinks links(Settings(), [&](const std::string& address) { opened.push_back(address); });
  const std::vector<std::pair<std::string, std::string>> allowed{
      {"https://example.com/fizzleton", "https://example.com/fizzleton"},
      {"HTTP://example.com/a?b=c", "HTTP://example.com/a?b=c"},
      {"market://details?id=com.example.app",
       "https://example.com/store?address=market%3A%2F%2Fdetails%3Fid%3Dcom.example.app"},
      {"ms-windows-store://pdp/?productid=9EXAMPLE",
       "https://example.com/store?address=ms-windows-store%3A%2F%2Fpdp%2F%3Fproductid%3D9EXAMPLE"},
      {"itms-apps://apps.apple.com/app/id000",
       "https://example.com/store?address=itms-apps%3A%2F%2F"
       "apps.apple.com%2Fapp%2Fid000"},
  };
  for (const auto& [link, page] : allowed) {
    // Emptied for every link, so the comparison below also proves that exactly one address was
    // opened.
    opened.clear();
    EXPECT_TRUE(OutgoingLinks::IsCatalogueLink(link)) << link;
    OutgoingLinks::OpenCatalogueLink(link);
    EXPECT_EQ(opened, std::vector<std::string>{page}) << link;
  }
  opened.clear();
  // These cover other schemes, schemes with nothing after them, a space or control character
  // inside an otherwise good address, and texts with no scheme at all.
  for (const std::string link :
       {"file:///etc/passwd", "javascript:alert(1)", "mailto:someone@example.com",
        "https:", "https://", "https://example.com/a b", "https://example.com/\n",
        "market:", "/usr/bin/xterm", "", "ftp://example.com/", "https://example.com/\x7f", "--help",
        "smb://example.com/share"}) {
    EXPECT_FALSE(OutgoingLinks::IsCatalogueLink(link)) << link;
    // Called even though the check said no: OpenCatalogueLink must refuse by itself, as the list
    // has to be empty after the loop.
    OutgoingLinks::OpenCatalogueLink(link);
  }
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace Tallowen
