#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "advertising/advertising_manager.h"
#include "advertising/promo_ad_alert.h"
#include "core/storage_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/main_menu_script.h"
#include "menus/small_menu_cards.h"
#include "platform/base/clock.h"
#include "platform/storage/temporary_folder.h"
#include "server/local_backend_client.h"

namespace Journeys {
namespace {

using Links = std::vector<std::string>;

// The links that the game opened, and the accounts backend with the test's remote settings.
struct World {
  Links opened;
  std::string remoteSettings = "{}";
  Engine::TemporaryFolder folder;
  Engine::VirtualClock clock;
  std::shared_ptr<Server::LocalBackendHost> host;
  std::string hostSettings;
  int hosts = 0;

  std::unique_ptr<Engine::BackendClient> Connect() {
    if (!host || hostSettings != remoteSettings) {
      host.reset();
      Server::AccountSettings settings;
      settings.databaseFile = folder.Path() / ("accounts" + std::to_string(++hosts) + ".sqlite");
      settings.configuration.settingsJson = remoteSettings;
      host = std::make_shared<Server::LocalBackendHost>(settings, clock);
      hostSettings = remoteSettings;
    }
    return host->MakeClient();
  }
};

Testing::AppDriver::Options Opening(const std::shared_ptr<World>& world) {
  Testing::AppDriver::Options options = JourneyTest::WholeProgram();
  options.openLink = [world](const std::string& address) { world->opened.push_back(address); };
  options.backend = [world] { return world->Connect(); };
  return options;
}

// Remote settings that leave no ad network, so that the promotion stands in for the ad.
constexpr const char* kNoAds = R"({"AdvertisingConfig": "{\"appLovin\": -1}")";

class PromotionJourney : public JourneyTest {
 protected:
  PromotionJourney() : PromotionJourney(std::make_shared<World>()) {}
  explicit PromotionJourney(std::shared_ptr<World> world)
      : JourneyTest(Opening(world)), world_(std::move(world)) {}

  // A player past the welcome, in a later session, under these remote settings.
  void StartLater(const std::string& remoteSettings) {
    StartProgram();
    StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
    world_->remoteSettings = remoteSettings;
    RestartProgram();
    ASSERT_TRUE(BackToCarousel());
  }
  // Runs frames until the backend's answer with the remote settings has taken the ad network
  // away; the answer takes real time.
  bool AdsGone() {
    for (int frame = 0; frame < 1500; ++frame) {
      if (AdvertisingManager::Shared()->Providers().empty()) return true;
      app_.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  Links& Opened() { return world_->opened; }

  std::shared_ptr<World> world_;
};

// With no ad to show, the promotion comes between the menu and the table: it counts down before
// it can be closed, its play button opens the app's page, and the table then opens.
TEST_F(PromotionJourney, ThePromotionStandsInForTheAdBeforeTheTable) {
  StartLater(std::string(kNoAds) + "}");
  ASSERT_TRUE(AdsGone());
  ASSERT_TRUE(TapMenuCard("RegularCard"));
  ASSERT_TRUE(TapAndSettle("Easy", 1.0));
  auto* alert = app_.Runtime().FindFirst<PromoAdAlert>();
  ASSERT_TRUE(alert);
  EXPECT_FALSE(app_.Find("Close")) << "no way out before the countdown";
  EXPECT_TRUE(app_.Shows("3"));
  app_.Advance(PromoAdAlert::kCountdownSeconds + 0.1);
  EXPECT_TRUE(app_.Find("Close"));
  EXPECT_FALSE(app_.Find("Timer"));
  EXPECT_NE(alert->AppInfo().name, "Tallowen");
  ASSERT_TRUE(TapAndSettle("PlayNow", 1.0));
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_TRUE(Opened().front().starts_with("https://example.com/apps/")) << Opened().front();
  EXPECT_TRUE(PlayUntil([this] { return Board() != nullptr; }, 200));
  EXPECT_FALSE(app_.Find("PromoAdAlert"));
}

// With every app excluded there is nothing to promote: the table opens at once.
TEST_F(PromotionJourney, WithNothingToPromoteTheTableOpensAtOnce) {
  StartLater(std::string(kNoAds) +
             R"(, "PromoExclusionList": "[\"Fizzleton\", \"Brackenlow\", \"Pebblewick\"]"})");
  ASSERT_TRUE(AdsGone());
  ASSERT_TRUE(TapMenuCard("RegularCard"));
  ASSERT_TRUE(TapAndSettle("Easy", 0.1));
  for (int frame = 0; frame < 60 && !Board(); ++frame) {
    ASSERT_FALSE(app_.Find("PromoAdAlert"));
    app_.Advance(0.1);
  }
  EXPECT_TRUE(Board());
  EXPECT_TRUE(Opened().empty());
}

// An app whose entry names a layout of its own shows in that layout, the standard one hidden.
TEST_F(PromotionJourney, AnAppWithALayoutOfItsOwnShowsInIt) {
  StartLater(std::string(kNoAds) + R"(, "PromoExclusionList": "[\"Fizzleton\", \"Brackenlow\"]"})");
  ASSERT_TRUE(AdsGone());
  ASSERT_TRUE(TapMenuCard("RegularCard"));
  ASSERT_TRUE(TapAndSettle("Easy", 1.0));
  auto* alert = app_.Runtime().FindFirst<PromoAdAlert>();
  ASSERT_TRUE(alert);
  ASSERT_EQ(alert->AppInfo().name, "Pebblewick");
  Engine::Node* own = app_.Find("OwnLayout");
  ASSERT_TRUE(own);
  EXPECT_TRUE(app_.Input().IsShown(*own));
  Engine::Node* standard = own->Parent()->FindChild("Layout");
  ASSERT_TRUE(standard);
  EXPECT_FALSE(app_.Input().IsShown(*standard));
  Engine::Node* screen = own->FindChild("Screen");
  ASSERT_TRUE(screen);
  EXPECT_TRUE(app_.Input().IsShown(*screen));
  app_.Advance(PromoAdAlert::kCountdownSeconds + 0.1);
  ASSERT_TRUE(TapAndSettle("PlayNow", 1.0));
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_TRUE(Opened().front().starts_with("https://example.com/apps/pebblewick"))
      << Opened().front();
}

// The carousel's promotion card opens its app's page from its button.
TEST_F(PromotionJourney, ThePromotionCardOpensItsAppsPage) {
  StartLater("{}");
  ASSERT_TRUE(TapMenuCard("PromoMenuCard"));
  auto* card = app_.Runtime().FindFirst<PromoMenuCard>();
  ASSERT_TRUE(card && card->AppInfo());
  EXPECT_EQ(Opened(), Links{*card->AppInfo()->AppLink()});
  EXPECT_TRUE(AtMainMenu());
}

}  // namespace
}  // namespace Journeys
