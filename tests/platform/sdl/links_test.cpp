/*
 * Checks which links IsOpenableLink accepts, and that OpenLink refuses those it rejects.
 */
#include "platform/sdl/links.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(Links, OnlyWebAndMailLinksMayBeOpened) {
  for (const char* url : {"https://example.com/support", "http://example.com",
                          "HTTPS://EXAMPLE.COM", "mailto:support@example.com"}) {
    EXPECT_TRUE(IsOpenableLink(url)) << url;
  }
  // These are std::string because one link holds a zero byte: the explicit length 21 counts 19
  // characters, the zero and the x.
  for (const std::string& url :
       {std::string(""), std::string("example.com"), std::string("file:///etc/passwd"),
        std::string("javascript:alert(1)"), std::string("ftp://example.com"), std::string("--help"),
        std::string("http:example.com"), std::string("https://"), std::string("mailto:"),
        std::string("https://example.com/a b"), std::string("https://example.com/\n--x"),
        std::string("https://example.com\0x", 21), std::string("steam://run/1")}) {
    EXPECT_FALSE(IsOpenableLink(url)) << url;
    // OpenLink is called with refused links only, so a passing test opens nothing.
    EXPECT_FALSE(OpenLink(url)) << url;
  }
}

}  // namespace
}  // namespace Engine
