/*
 * Drives the advertising manager through its static requests, with fake providers in place of ad
 * networks and a virtual clock in place of real time. The fixture builds a manager from a provider
 * table, and the tests mark fakes as ready, request an ad, then end it by hand or let time pass.
 * Results are read from three places: the kept answers, the recorded analytics events and the
 * supervisor's operations. Timed behaviour moves only when Wait runs the manager's Update.
 */
#include "advertising/advertising_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "advertising/fakes.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/local_data.h"
#include "core/storage_manager.h"
#include "platform/base/clock.h"

namespace Tallowen {
namespace {

// Sections are platforms and their keys name providers. The fixture runs as Windows, so two fakes
// are made there, and the "unknown" key gets no provider.
constexpr const char* kTable = R"({"Windows": {"first": {}, "second": {}, "unknown": {}},
                                   "Google": {"first": {}}})";

class AdvertisingTest : public testing::Test {
 protected:
  AdvertisingTest() { Start(kTable); }

  void Start(std::optional<std::string> table) {
    // The fakes belong to the manager, and providers_ holds plain pointers to them. Both are
    // emptied before the rebuild, or First() would still return a fake of the destroyed manager.
    // References taken from First() or Second() do not survive a Start either.
    manager_.reset();
    providers_.clear();
    manager_.emplace(
        std::move(table),
        AdvertisingManager::Services{
            [this](std::string_view key) -> std::unique_ptr<AdvertisingProvider> {
              // A refused key is not recorded, so providers_ holds only real fakes, in the order
              // they were created. First() and Second() rely on that order.
              if (key != "first" && key != "second") return nullptr;
              auto made = std::make_unique<FakeProvider>(key == "first" ? "First" : "Second");
              providers_.push_back(made.get());
              return made;
            },
            &clock_, &random_,
            [this](std::string_view operation) { supervisor_.emplace_back(operation); }});
  }
  FakeProvider& First() { return *providers_[0]; }
  FakeProvider& Second() { return *providers_[1]; }
  // Advances the clock and runs the manager's waits once a tenth of a second.
  void Wait(double seconds) {
    // The small subtraction keeps a product a hair above a whole number from adding a step: 3.1
    // seconds is 31 steps, not 32.
    const auto steps = static_cast<int>(std::ceil(seconds * 10 - 1e-6));
    for (int step = 0; step < steps; ++step) {
      // The clock moves before Update, so the manager sees the new time in the same step.
      clock_.Advance(0.1);
      manager_->Update();
    }
  }
  // A request whose answer is kept here; none until it comes.
  AdvertisingManager::Completion Keep(std::optional<bool>& into) {
    // The completion writes through a reference, so the optional must outlive the request. An
    // empty optional means no answer yet: EXPECT_FALSE(into) tests for that, while EXPECT_EQ(into,
    // false) expects an answer of false.
    return [&into](bool shown) {
      EXPECT_FALSE(into) << "a completion is called once";
      into = shown;
    };
  }

  LocalData data_;
  GameAccessLayer layer_;
  std::optional<SystemInfoManager> info_{std::in_place, SystemInfoManager::PlatformType::Windows};
  EventRecorder recorder_;
  AnalyticsManager analytics_{
      &recorder_, nullptr, {}, [] { return std::chrono::system_clock::now(); }};
  Engine::VirtualClock clock_;
  Engine::Random random_{5};
  std::vector<std::string> supervisor_;
  std::vector<FakeProvider*> providers_;
  // Declared last, so it is destroyed first, while the clock, random source and lists it reaches
  // through pointers and lambdas still exist.
  std::optional<AdvertisingManager> manager_;
};

TEST_F(AdvertisingTest, TheTableGivesThePlatformsProvidersAndSkipsUnknownOnes) {
  ASSERT_EQ(manager_->Providers().size(), 2u);
  EXPECT_EQ(manager_->Providers()[0]->GetProviderName(), "First");
  EXPECT_EQ(supervisor_, std::vector<std::string>{"create"});
  // Three ways to have no providers: a text that does not parse, a section of the wrong type, and
  // a table without this platform.
  for (const char* table : {"not json", R"({"Windows": 3})", R"({"iOS": {"first": {}}})"}) {
    SCOPED_TRACE(table);
    Start(table);
    EXPECT_TRUE(manager_->Providers().empty());
  }
}

struct GateCase {
  const char* what;
  bool firstSession;
  bool paid;
  // None means no ad was shown earlier in the case, so the gap between ads cannot refuse the
  // request.
  std::optional<double> lastAdSecondsAgo;
  bool ready;
  // When the completion comes, and with what; none: the ad is on show until it reports.
  double after;
  // None means the request must still be pending at the end of the case.
  std::optional<bool> answer;
  bool shown;
};

TEST_F(AdvertisingTest, TheInterstitialGate) {
  // The gap includes its limit: 59 seconds after an ad is refused, 60 is allowed. Answer and shown
  // are independent: the cross-promotion answers true with no provider ad shown, and a time-out
  // answers false although one was.
  const GateCase cases[] = {
      {"first run", true, false, std::nullopt, true, 0, false, false},
      {"paying player", false, true, std::nullopt, true, 0, false, false},
      {"too soon", false, false, 59, true, 0, false, false},
      {"a minute since the last", false, false, 60, true, 0, std::nullopt, true},
      // After three checks a second apart the cross-promotion takes its place.
      {"none ready", false, false, std::nullopt, false, 3, true, false},
      // An ad that never reports is closed.
      {"time-out", false, false, std::nullopt, true, AdvertisingManager::kTimeoutSeconds, false,
       true},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // These flags are static and outlast the manager. Without the reset, the "paying player" case
    // would also refuse the ads of the cases after it.
    StorageManager::SetLocalFlag(AdvertisingProvider::kPaidUserFlag, false);
    GameAccessLayer::SetFirstSession(false);
    Start(kTable);
    // A real ad is played first so that the manager itself records its time. The clock is then
    // advanced directly, without Wait, so the gap is exactly 59 or 60 seconds.
    if (c.lastAdSecondsAgo) {
      First().interstitialReady = true;
      std::optional<bool> earlier;
      AdvertisingManager::ShowInterstitialAd(Keep(earlier));
      First().Finish(true);
      ASSERT_EQ(earlier, true);
      clock_.Advance(*c.lastAdSecondsAgo);
    }
    // The case's own flags come after the earlier ad, which they could otherwise refuse.
    GameAccessLayer::SetFirstSession(c.firstSession);
    StorageManager::SetLocalFlag(AdvertisingProvider::kPaidUserFlag, c.paid);
    First().interstitialReady = c.ready;
    First().shown.clear();
    recorder_.events.clear();
    std::optional<bool> answer;
    AdvertisingManager::ShowInterstitialAd(Keep(answer));
    // With after at 0 no time passes, so the answer has to come from within the request. For 3
    // seconds the checks fall at 2.8 and 3.4, which leaves room for three waits that each end up
    // to a tenth late.
    if (c.after > 0) {
      // Each wait is measured from the frame that runs it, a frame late at most.
      Wait(c.after - 0.2);
      EXPECT_FALSE(answer) << "too early";
      Wait(0.6);
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(!First().shown.empty(), c.shown);
    // The event is logged when the ad starts, not when it ends: the "a minute since the last" case
    // has it while still unanswered.
    if (c.shown) {
      EXPECT_EQ(recorder_.events.front(), "Ads_Interstitial adProvider=First status=Played");
    }
    // Comparing the whole list shows that the three checks log a single skip, not one each.
    if (!c.ready) {
      EXPECT_EQ(recorder_.events,
                std::vector<std::string>{"Ads_Interstitial adProvider=None status=Skipped"});
    }
  }
}

TEST_F(AdvertisingTest, TheCrossPromotionDoesNotCountAsAnAdShown) {
  std::optional<bool> answer;
  AdvertisingManager::ShowInterstitialAd(Keep(answer));
  Wait(3.1);
  ASSERT_EQ(answer, true);
  // The next transition waits again rather than showing at once.
  First().interstitialReady = true;
  // Only about three seconds have passed, far below the 60 second gap. The ad appears without any
  // Wait, so the cross-promotion did not start that gap.
  std::optional<bool> next;
  AdvertisingManager::ShowInterstitialAd(Keep(next));
  EXPECT_EQ(First().shown.size(), 1u);
}

TEST_F(AdvertisingTest, ATimeOutOrALoadFailureLeavesARewardedVideoRunning) {
  First().interstitialReady = true;
  std::optional<bool> interstitial;
  AdvertisingManager::ShowInterstitialAd(Keep(interstitial));
  // Ending the interstitial ten seconds in puts its old deadline ten seconds before the end of the
  // wait below.
  Wait(10);
  First().Finish(true);
  ASSERT_EQ(interstitial, true);
  First().rewardedReady = true;
  // Drops what was logged before the video, so the list holds only the video's own start and stop.
  supervisor_.clear();
  std::optional<bool> video;
  AdvertisingManager::ShowIncentivizedVideo(Keep(video));
  // The first interstitial's time-out comes while the video plays, and so does a failed load.
  Wait(AdvertisingManager::kTimeoutSeconds);
  Second().FailLoad();
  EXPECT_FALSE(video);
  EXPECT_EQ(supervisor_, std::vector<std::string>{"start"}) << "the video stays supervised";
  First().Finish(true);
  EXPECT_EQ(video, true);
  EXPECT_EQ(supervisor_, (std::vector<std::string>{"start", "stop"}));
  // The failed load reloads every provider later.
  const int loads = First().loads;
  // Second's failure reloads First as well, and exactly once; the half second is slack for the
  // steps.
  Wait(AdvertisingManager::kReloadSeconds + 0.5);
  EXPECT_EQ(First().loads, loads + 1);
}

TEST_F(AdvertisingTest, OnlyTheEndOfTheAdOnShowClosesIt) {
  First().rewardedReady = true;
  Second().rewardedReady = true;
  // Weights 100 and 0 give First 101 of 100 draws, so the choice is certain although both are
  // ready.
  AdvertisingManager::SetSettings(R"({"First": 100, "Second": 0})");
  std::optional<bool> video;
  AdvertisingManager::ShowIncentivizedVideo(Keep(video));
  ASSERT_EQ(First().shown, std::vector<AdType>{AdType::Rewarded});
  // A late end of an earlier interstitial, or another network's report, pays nothing.
  First().Finish(AdType::Interstitial, true);
  Second().Finish(AdType::Rewarded, true);
  EXPECT_FALSE(video);
  // The matching end settles the request even when it reports false, and that value is passed on.
  First().Finish(AdType::Rewarded, false);
  EXPECT_EQ(video, false);
  // An interstitial is closed by its own end only, and the cross-promotion by its dialog only.
  First().interstitialReady = true;
  std::optional<bool> interstitial;
  AdvertisingManager::ShowInterstitialAd(Keep(interstitial));
  First().Finish(AdType::Rewarded, true);
  EXPECT_FALSE(interstitial);
  First().Finish(AdType::Interstitial, true);
  EXPECT_EQ(interstitial, true);
}

TEST_F(AdvertisingTest, ARewardedVideoShownIsLoggedWithItsNetwork) {
  std::optional<bool> none;
  // With nothing ready a video request answers false at once and logs nothing, unlike an
  // interstitial, which logs a skip.
  AdvertisingManager::ShowIncentivizedVideo(Keep(none));
  EXPECT_EQ(none, false);
  EXPECT_TRUE(recorder_.events.empty()) << "no video, nothing played";
  Second().rewardedReady = true;
  AdvertisingManager::ShowIncentivizedVideo([](bool) {});
  EXPECT_EQ(recorder_.events,
            std::vector<std::string>{"Ads_Rewarded adProvider=Second status=Played"});
}

TEST_F(AdvertisingTest, ANewRequestReplacesThePendingOneAndACancelForgetsIt) {
  First().rewardedReady = true;
  std::optional<bool> first;
  std::optional<bool> second;
  AdvertisingManager::ShowIncentivizedVideo(Keep(first));
  AdvertisingManager::ShowIncentivizedVideo(Keep(second));
  // One end, one answer: the replaced completion is dropped without being called, and the newer
  // one gets the result.
  First().Finish(true);
  EXPECT_FALSE(first);
  EXPECT_EQ(second, true);
  std::optional<bool> cancelled;
  AdvertisingManager::ShowIncentivizedVideo(Keep(cancelled));
  // After the cancel the video still ends, but its result reaches nobody.
  AdvertisingManager::CancelDelegateCallback();
  First().Finish(true);
  EXPECT_FALSE(cancelled);
  std::optional<bool> none;
  First().rewardedReady = false;
  AdvertisingManager::ShowIncentivizedVideo(Keep(none));
  EXPECT_EQ(none, false) << "no video ready";
}

// By that rule 50 and 50 give 51 of 100, about 510 in 1000 requests; 0 and 50 give 1 of 50, about
// 20; 0 and 0 go to First every time. The bounds are inclusive and leave room for chance.
TEST_F(AdvertisingTest, TheWeightedChoiceLeansToTheFirstProvider) {
  struct Case {
    const char* weights;
    int firstOf1000Low;
    int firstOf1000High;
  };
  // With weights a and b the first wins a + 1 of the a + b draws.
  const Case cases[] = {
      {R"({"First": 50, "Second": 50})", 460, 560},
      {R"({"First": 0, "Second": 0})", 1000, 1000},
      {R"({"First": 0, "Second": 50})", 5, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weights);
    Start(kTable);
    AdvertisingManager::SetSettings(c.weights);
    First().rewardedReady = true;
    Second().rewardedReady = true;
    // No video is ended here, since a new request simply replaces the pending one. The sum below
    // confirms that every request reached a provider.
    for (int i = 0; i < 1000; ++i) AdvertisingManager::ShowIncentivizedVideo([](bool) {});
    EXPECT_GE(static_cast<int>(First().shown.size()), c.firstOf1000Low);
    EXPECT_LE(static_cast<int>(First().shown.size()), c.firstOf1000High);
    EXPECT_EQ(First().shown.size() + Second().shown.size(), 1000u);
  }
}

TEST_F(AdvertisingTest, RemoteWeightsRemoveAProviderForTheRunAndBadOnesChangeNothing) {
  AdvertisingManager::SetSettings(R"({"First": -1})");
  ASSERT_EQ(manager_->Providers().size(), 1u);
  // A negative weight removed First, and a later valid weight does not bring it back.
  AdvertisingManager::SetSettings(R"({"First": 50})");
  EXPECT_EQ(manager_->Providers().size(), 1u);
  // A truncated text, a weight that is not a number, a root that is not an object, and 2 to the
  // power 32, which would wrap to 0 if cut to 32 bits. Index 0 is Second here, as First is gone.
  for (const char* bad : {"{", R"({"Second": "heavy"})", "[1]", R"({"Second": 4294967296})"}) {
    SCOPED_TRACE(bad);
    AdvertisingManager::SetSettings(bad);
    ASSERT_EQ(manager_->Providers().size(), 1u);
    EXPECT_EQ(manager_->Providers()[0]->BalanceValue, AdvertisingProvider::kDefaultBalance);
  }
  // A valid weight is still accepted after the bad ones.
  AdvertisingManager::SetSettings(R"({"Second": 7})");
  EXPECT_EQ(manager_->Providers()[0]->BalanceValue, 7);
  // A new run starts with every provider again.
  Start(kTable);
  EXPECT_EQ(manager_->Providers().size(), 2u);
}

TEST_F(AdvertisingTest, WithoutAManagerNothingShowsAndEveryRequestIsAnswered) {
  // The static requests must cope with no manager and answer false immediately, so a caller
  // waiting on its completion is not left hanging.
  manager_.reset();
  std::optional<bool> interstitial;
  std::optional<bool> video;
  AdvertisingManager::ShowInterstitialAd(Keep(interstitial));
  AdvertisingManager::ShowIncentivizedVideo(Keep(video));
  EXPECT_EQ(interstitial, false);
  EXPECT_EQ(video, false);
  EXPECT_FALSE(AdvertisingManager::HasIncentivizedVideo());
}

}  // namespace
}  // namespace Tallowen
