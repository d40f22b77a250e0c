/*
 * Drives an ApplovinProvider through a fake network and checks which loads, shows and endings
 * follow. Each test first calls the fixture's Initialize, which hands over the two unit names and
 * raises the network's Initialized answer. It then raises network events by hand and compares the
 * fake's recorded calls with the endings the fixture collects. The fake network answers nothing by
 * itself, so the order of the Raise calls is the order of events the provider sees.
 */
#include "advertising/applovin_provider.h"

#include <gtest/gtest.h>

#include <optional>

#include "advertising/fakes.h"
#include "core/game_access_layer.h"
#include "core/local_data.h"
#include "core/system_info.h"

namespace Tallowen {
namespace {

using Format = Engine::AdNetwork::Format;

class ApplovinProviderTest : public testing::Test {
 protected:
  ApplovinProviderTest() {
    // Fills two lists in step: entry i of endings_ and entry i of kinds_ describe the same ending.
    ended_ = provider_.AdCompleted.Subscribe([this](AdType type, bool shown) {
      endings_.push_back(shown);
      kinds_.push_back(type);
    });
  }
  void Initialize() {
    provider_.Initialize({{"interstitial", "inter-unit"}, {"rewarded", "reward-unit"}});
    network_.Initialized.Raise(false);
  }
  void Use(SystemInfoManager::PlatformType platform) {
    info_.reset();
    info_.emplace(platform);
  }

  LocalData data_;
  GameAccessLayer layer_;
  std::optional<SystemInfoManager> info_{std::in_place, SystemInfoManager::PlatformType::Windows};
  FakeNetwork network_;
  ApplovinProvider provider_{network_, "the-key"};
  std::vector<bool> endings_;
  std::vector<AdType> kinds_;
  // Declared last and so destroyed first, before the lists its callback writes to and the provider
  // it listens to.
  Engine::Subscription ended_;
};

TEST_F(ApplovinProviderTest, InitialisingLoadsBothKindsWithTheKey) {
  Initialize();
  EXPECT_EQ(network_.initializedWith, "the-key");
  EXPECT_EQ(network_.loads,
            (std::vector<std::string>{"interstitial inter-unit", "rewarded reward-unit"}));
  EXPECT_EQ(provider_.InterstitialState(), AdState::RequestingAd);
}

TEST_F(ApplovinProviderTest, NoInterstitialIsAskedForInAFirstSessionAndNoLoadTwice) {
  // Has to come before Initialize, because the opening load requests are made in there.
  GameAccessLayer::SetFirstSession(true);
  Initialize();
  // The fake network reports both kinds as ready by default, so these refusals come from the
  // provider, which has seen no Loaded event.
  EXPECT_FALSE(provider_.IsAdReady(AdType::Interstitial));
  EXPECT_FALSE(provider_.IsAdReady(AdType::Rewarded));
  EXPECT_EQ(network_.loads, std::vector<std::string>{"rewarded reward-unit"});
}

TEST_F(ApplovinProviderTest, ARewardThenAHiddenVideoEndTwiceAndAskForTheNext) {
  Initialize();
  network_.Loaded.Raise(Format::Rewarded, "reward-unit");
  ASSERT_TRUE(provider_.IsAdReady(AdType::Rewarded));
  provider_.ShowAd(AdType::Rewarded);
  ASSERT_EQ(network_.shows, std::vector<std::string>{"rewarded reward-unit"});
  network_.Displayed.Raise(Format::Rewarded, "reward-unit");
  network_.loads.clear();
  network_.RewardReceived.Raise("reward-unit");
  // Gives the provider a loaded video again before Hidden arrives; reward and hiding together must
  // then yield two endings and two requests.
  network_.Loaded.Raise(Format::Rewarded, "reward-unit");
  network_.Hidden.Raise(Format::Rewarded, "reward-unit");
  EXPECT_EQ(endings_, (std::vector<bool>{true, true}));
  EXPECT_EQ(network_.loads,
            (std::vector<std::string>{"rewarded reward-unit", "rewarded reward-unit"}));
}

TEST_F(ApplovinProviderTest, AHiddenInterstitialEndsShownAndTheNextIsRequested) {
  Initialize();
  network_.Loaded.Raise(Format::Interstitial, "inter-unit");
  provider_.ShowAd(AdType::Interstitial);
  network_.loads.clear();
  network_.Hidden.Raise(Format::Interstitial, "inter-unit");
  EXPECT_EQ(endings_, std::vector<bool>{true});
  EXPECT_EQ(provider_.InterstitialState(), AdState::RequestingAd);
  EXPECT_EQ(network_.loads.front(), "interstitial inter-unit");
}

TEST_F(ApplovinProviderTest, ALateInterstitialEndIsReportedAsAnInterstitial) {
  Initialize();
  network_.Loaded.Raise(Format::Interstitial, "inter-unit");
  network_.Loaded.Raise(Format::Rewarded, "reward-unit");
  provider_.ShowAd(AdType::Interstitial);
  provider_.ShowAd(AdType::Rewarded);
  // The rewarded ad was shown last, so the reported kind has to follow the event's format and not
  // the latest show.
  network_.Hidden.Raise(Format::Interstitial, "inter-unit");
  EXPECT_EQ(kinds_, std::vector<AdType>{AdType::Interstitial});
  EXPECT_EQ(provider_.RewardedState(), AdState::AdAvailable) << "the video still plays";
  network_.RewardReceived.Raise("reward-unit");
  EXPECT_EQ(kinds_, (std::vector<AdType>{AdType::Interstitial, AdType::Rewarded}));
}

TEST_F(ApplovinProviderTest, FailuresEndTheAdAsNotShown) {
  Initialize();
  int loadFailures = 0;
  auto failed = provider_.AdLoadFailed.Subscribe([&loadFailures] { ++loadFailures; });
  // Nothing loaded yet: the show ends at once.
  provider_.ShowAd(AdType::Rewarded);
  network_.LoadFailed.Raise(Format::Rewarded, "reward-unit", "no fill");
  network_.LoadFailed.Raise(Format::Interstitial, "inter-unit", "no fill");
  network_.Loaded.Raise(Format::Rewarded, "reward-unit");
  provider_.ShowAd(AdType::Rewarded);
  network_.DisplayFailed.Raise(Format::Rewarded, "reward-unit", "broken");
  // One false comes from the show with nothing loaded and one from DisplayFailed; the two failed
  // loads add no ending.
  EXPECT_EQ(endings_, (std::vector<bool>{false, false}));
  EXPECT_EQ(loadFailures, 1) << "only an interstitial's failed load is reported";
  EXPECT_EQ(provider_.RewardedState(), AdState::RequestingAd);
}

TEST_F(ApplovinProviderTest, InTheEditorALoadedAdIsNotReady) {
  // The provider was built under Windows, so this works only because the platform is looked up
  // after construction.
  Use(SystemInfoManager::PlatformType::Editor);
  Initialize();
  network_.Loaded.Raise(Format::Rewarded, "reward-unit");
  EXPECT_FALSE(provider_.IsAdReady(AdType::Rewarded));
}

}  // namespace
}  // namespace Tallowen
