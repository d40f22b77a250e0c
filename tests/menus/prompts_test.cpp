// The prompts of the main menu's start, from the remote values stored on the device, and the
// notice that refuses online play to a version that may not play online.
#include <gtest/gtest.h>

#include <string>

#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/storage_manager.h"
#include "core/system_info.h"
#include "engagement/review_manager.h"
#include "lobby_fixture.h"
#include "menus/game_type_menu_card.h"

namespace MenusTesting {
namespace {

constexpr std::int32_t kCode = CurrentBundleVersion::versionCode;

class PromptsTest : public LobbyTest {
 protected:
  // The minimum version as the last fetch left it, for the next start. (The in-game server's
  // own settings replace it once that start has fetched them.)
  void StoreMinimumVersion(std::int32_t minimumVersion) {
    driver.App().Store().SetInt("ConfigManager.MinimumVersion", minimumVersion);
    driver.Frame();
  }
  // The one prompt on show once the main menu's wait has passed, or "none".
  std::string PromptShown() {
    driver.Advance(MainMenuScript::kPromptDelay + 0.7);
    std::string shown = "none";
    for (const char* name : {"UpdatePromptAlert", "NewFeaturesAlert", "StoreManager"}) {
      if (driver.Find(name) == nullptr) continue;
      if (shown == "none") {
        shown = name;
      } else {
        shown.append(" and ").append(name);
      }
    }
    return shown;
  }
};

TEST_F(PromptsTest, AtMostOnePromptAtStartTheUpdateFirstThenWhatIsNew) {
  // A server that refuses every connection: each start keeps the values stored before it, where
  // the in-game one would replace them with its own at a moment of its thread's choosing.
  driver.UseServer("http://127.0.0.1:1");
  StartAtMainMenu();
  EXPECT_EQ(PromptShown(), "none");  // a fresh install
  struct Row {
    const char* what;
    std::int32_t minimumVersion;
    std::optional<std::int32_t> seenVersion;  // what the new-features test last stored
    const char* shown;
  };
  const Row rows[] = {
      {"the next start", 0, std::nullopt, "none"},
      // An update below the minimum: the update prompt, and what is new waits.
      {"an update below the minimum", kCode + 1, kCode - 1, "UpdatePromptAlert"},
      {"the next start", kCode + 1, std::nullopt, "NewFeaturesAlert"},
      {"the third", kCode + 1, std::nullopt, "none"},
      {"the fourth", kCode + 1, std::nullopt, "none"},
      {"the fifth", kCode + 1, std::nullopt, "none"},
      {"the sixth", kCode + 1, std::nullopt, "UpdatePromptAlert"},
      {"at the minimum", kCode, std::nullopt, "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    StoreMinimumVersion(row.minimumVersion);
    if (row.seenVersion) {
      StorageManager::SetLocalValue(ReviewManager::kNewFeaturesVersion,
                                    Tallowen::Value(std::to_string(*row.seenVersion)));
    }
    Restart();
    EXPECT_EQ(PromptShown(), row.shown);
    // Either prompt goes with its button, and the carousel is there under it.
    if (TapAndSettle("LaterButton") || TapAndSettle("ContinueButton")) {
      EXPECT_EQ(PromptShown(), "none");
    }
    EXPECT_TRUE(driver.Find("GameTypeOptions"));
  }
}

// The remote configuration's version test sets the flag (its journey goes through a server).
TEST_F(PromptsTest, AnInvalidVersionGetsTheNoticeInPlaceOfOnlinePlay) {
  StorageManager::SetLocalFlag(MainMenuScript::kOnlineTutorialFlag, true);
  StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
  StartAtMainMenu();
  AnalyticsManager::SetInvalidVersion(true);
  for (int tries = 0; tries < 2; ++tries) {
    ASSERT_TRUE(TapAndSettle("GameTypeMenuCard"));
    EXPECT_TRUE(driver.Find("InvalidVersionAlert"));
    EXPECT_FALSE(driver.Find("OnlineMenuOptions"));
    ASSERT_TRUE(TapAndSettle("LaterButton"));
    EXPECT_FALSE(driver.Find("InvalidVersionAlert"));
    EXPECT_TRUE(driver.Find("GameTypeOptions"));
    EXPECT_EQ(Tallowen::GameAccessLayer::GetCurrentGame(), Tallowen::GameType::Single);
  }
  AnalyticsManager::SetInvalidVersion(false);
  ASSERT_TRUE(TapAndSettle("GameTypeMenuCard"));
  EXPECT_TRUE(driver.Find("OnlineMenuOptions"));
}

}  // namespace
}  // namespace MenusTesting
