#include "advertising/promo_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/local_data.h"
#include "core/storage_manager.h"

namespace Tallowen {
namespace {

// An entry with a link for every platform (or only for `platform`).
std::string Entry(const std::string& name, const std::string& platform = "") {
  std::string links;
  for (const char* key : {"ios", "google", "amazon", "samsung", "mac", "windows"}) {
    if (!platform.empty() && platform != key) continue;
    if (!links.empty()) links += ",";
    links += std::string("\"") + key + "\": \"https://example.com/" + name + "\"";
  }
  return R"({"name": ")" + name + R"(", "type": "Featured", "label": "Promo/)" + name +
         R"(/Label", "icon": "", "screen": "", "dialog": "", "links": {)" + links + "}}";
}

std::string Catalogue(const std::vector<std::string>& entries) {
  std::string text = "[";
  for (const std::string& entry : entries) text += (text.size() > 1 ? "," : "") + entry;
  return text + "]";
}

class PromoTest : public testing::Test {
 protected:
  void Start(std::optional<std::string> catalogue) {
    manager_.reset();
    manager_.emplace(std::move(catalogue), random_);
  }
  // How often each app comes out of `draws` choices; "" counts none.
  std::map<std::string, int> Draw(int draws) {
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) {
      std::optional<PromoAppInfo> app = PromoManager::GetRandomPromoApp();
      ++counts[app ? app->name : ""];
    }
    return counts;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const PromoAppInfo& app : manager_->Products()) names.push_back(app.name);
    return names;
  }

  LocalData data_;
  SystemInfoManager info_{SystemInfoManager::PlatformType::Windows};
  Engine::Random random_{3};
  std::optional<PromoManager> manager_;
};

// A catalogue that cannot be read offers nothing, and a bad entry is skipped with the rest kept;
// a link that is neither a web page nor a store address is never taken.
TEST_F(PromoTest, BadCatalogueInputIsSkipped) {
  struct Case {
    const char* what;
    std::optional<std::string> catalogue;
    std::vector<std::string> names;
  };
  const std::string good = Entry("Brackenlow");
  const std::vector<Case> cases{
      {"missing", std::nullopt, {}},
      {"not JSON", "[{\"name\": ", {}},
      {"not a list", R"({"name": "Brackenlow"})", {}},
      {"entries of the wrong kind",
       Catalogue({"3", "null", R"(["Brackenlow"])", good}),
       {"Brackenlow"}},
      {"fields of the wrong kind",
       Catalogue({R"({"name": 7, "links": {"windows": "https://example.com/a"}})",
                  R"({"name": "A", "links": ["https://example.com/a"]})",
                  R"({"name": "B", "icon": {}, "links": {"windows": "https://example.com/b"}})",
                  good}),
       {"Brackenlow"}},
      {"links that are not web or store addresses",
       Catalogue({R"({"name": "A", "links": {"windows": "file:///etc/passwd"}})",
                  R"j({"name": "B", "links": {"windows": "javascript:alert(1)"}})j",
                  R"({"name": "C", "links": {"windows": 42}})",
                  R"({"name": "D", "links": {"windows": "https://example.com/d x"}})",
                  R"({"name": "E", "links": {"windows": "ms-windows-store://pdp/?productid=9E"}})",
                  good}),
       {"E", "Brackenlow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.catalogue);
    EXPECT_EQ(Names(), c.names);
    const std::map<std::string, int> drawn = Draw(20);
    if (c.names.empty()) {
      EXPECT_EQ(drawn, (std::map<std::string, int>{{"", 20}}));
    }
  }
}

// The own app and an app without a link for this platform are never chosen; every other is,
// with its type made "Regular".
TEST_F(PromoTest, OnlyOtherAppsWithALinkHereAreChosen) {
  Start(Catalogue(
      {Entry("Tallowen"), Entry("Brackenlow"), Entry("Quillmoor", "google"), Entry("Pebblewick")}));
  const std::map<std::string, int> drawn = Draw(200);
  EXPECT_EQ(drawn.size(), 2u);
  EXPECT_GT(drawn.at("Brackenlow"), 60);
  EXPECT_GT(drawn.at("Pebblewick"), 60);
  EXPECT_EQ(manager_->Products()[0].type, "Regular");
  EXPECT_EQ(manager_->Products()[0].AppLink(), "https://example.com/Brackenlow");
}

TEST_F(PromoTest, TheFeatureComesInSixtyOneChoicesOfAHundredUnlessExcluded) {
  Start(Catalogue({Entry("Fizzleton"), Entry("Brackenlow"), Entry("Pebblewick")}));
  // The launch product, its title off, is out of the list but still the feature.
  PromoManager::SetFeatureName("Fizzleton");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Brackenlow", "Pebblewick"}));
  std::map<std::string, int> drawn = Draw(2000);
  EXPECT_NEAR(drawn["Fizzleton"], 1220, 70);
  EXPECT_NEAR(drawn["Brackenlow"], 390, 60);

  PromoManager::SetFeatureName("Pebblewick");
  drawn = Draw(2000);
  EXPECT_NEAR(drawn["Pebblewick"], 1220 + 390, 70);

  PromoManager::UpdateExclusionList(R"(["Pebblewick", "Nobody"])");
  drawn = Draw(200);
  EXPECT_EQ(drawn, (std::map<std::string, int>{{"Brackenlow", 200}}));
  PromoManager::UpdateExclusionList(R"(["Brackenlow", "Pebblewick"])");
  EXPECT_EQ(Draw(10), (std::map<std::string, int>{{"", 10}}));
  // An empty text clears the list; one that is not a list of names leaves it empty.
  for (const char* text : {"", "not json", R"(["Brackenlow", 3])", R"({"a": 1})"}) {
    SCOPED_TRACE(text);
    PromoManager::UpdateExclusionList(R"(["Brackenlow", "Pebblewick"])");
    PromoManager::UpdateExclusionList(text);
    EXPECT_EQ(Draw(200).count(""), 0u);
  }
}

TEST_F(PromoTest, TheLaunchTitleFollowsTheRemoteSettings) {
  Start(Catalogue({Entry("Fizzleton"), Entry("Brackenlow")}));
  EXPECT_FALSE(PromoManager::HasLaunchFeature());
  ASSERT_TRUE(PromoManager::GetLaunchFeatureApp());
  // Enabled after the load: the skipped launch product joins the list at its end.
  PromoManager::SetLaunchTitleEnabled(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Brackenlow", "Fizzleton"}));
  EXPECT_TRUE(PromoManager::HasLaunchFeature());
  StorageManager::SetLocalFlag("PAID_USER", true);
  EXPECT_FALSE(PromoManager::HasLaunchFeature()) << "a paying player gets no announcement";
  StorageManager::SetLocalFlag("PAID_USER", false);
  // Another launch name forgets the product and turns the title off for the run.
  PromoManager::SetLaunchFeatureName("Brackenlow");
  EXPECT_FALSE(PromoManager::GetLaunchFeatureApp());
  EXPECT_FALSE(PromoManager::HasLaunchFeature());
  PromoManager::SetLaunchTitleEnabled(true);
  EXPECT_FALSE(PromoManager::HasLaunchFeature());

  // An empty launch name, as the remote configuration gives without a value, names no product.
  Start(Catalogue({Entry("Fizzleton"), Entry("Brackenlow")}));
  PromoManager::SetLaunchFeatureName("");
  PromoManager::SetLaunchTitleEnabled(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Fizzleton", "Brackenlow"}));
  EXPECT_FALSE(PromoManager::GetLaunchFeatureApp());
}

}  // namespace
}  // namespace Tallowen
