/*
 * Places a real PlayerInfoNode on a test canvas and reads its labels, bar, overlay and events.
 * Header creates it and runs one frame, so a test that wants a state shown from the start sets it
 * up before that call; later changes reach the header through the managers' events or a direct
 * UpdatePlayerInfo. Two clocks are involved: driver.Advance moves the scene and its animations,
 * while app.Advance moves the time that offers are measured by.
 */
#include "economy/header/player_info_node.h"

#include <chrono>
#include <optional>

#include "economy/reward_fixture.h"
#include "platform/storage/preference_store.h"

namespace Tallowen {
namespace {

class PlayerInfoNodeTest : public RewardSceneTest {
 protected:
  PlayerInfoNode& Header(PlayerInfoNode::Options options = {}) {
    PlayerInfoNode& header = PlayerInfoNode::Create(canvas, options);
    driver.Frame();
    return header;
  }
  // The bar is filled by scaling its image sideways: 0 is empty and 1 is full.
  static float Fill(const PlayerInfoNode& header) {
    return header.fillImage->GetNode().LocalScale().x;
  }
  static std::string Level(const PlayerInfoNode& header) { return header.levelLabel->GetText(); }
  // Takes a path below the header, such as "Coins/Plus". The part must exist, since the result is
  // dereferenced unchecked.
  Engine::Node& Part(std::string_view name) {
    return *runtime.Find("Canvas/PlayerInfoNode/" + std::string(name));
  }
};

TEST_F(PlayerInfoNodeTest, FillsItselfFromTheProfileAndTheBalancesWhenItStarts) {
  MakeGuest(3);
  GainExperience(100);  // a third of the way from level 3 (300) to level 4 (600)
  // Set before the header exists, so the 1450 can only come from what it reads as it starts.
  CurrencyManager::SetChips(1450);
  PlayerInfoNode& header = Header();

  EXPECT_EQ(header.nameLabel->GetText(), PlayerManager::GetPlayerName());
  EXPECT_TRUE(header.nameLabel->GetText().starts_with("Guest"));
  EXPECT_EQ(Level(header), "Level 3");
  // 100 of the 300 experience between the two levels.
  EXPECT_NEAR(Fill(header), 1.0f / 3, 1e-5);
  EXPECT_EQ(header.CurrentLevel(), 3);
  EXPECT_FALSE(Shown(&header.overlayImage->GetNode()));
  EXPECT_EQ(header.playerImage->GetSprite().path, PlayerManager::kDefaultCameo);
  EXPECT_TRUE(Shown(&Part("Coins")));
  EXPECT_EQ(header.currencyLabel->GetText(), std::to_string(CurrencyManager::CurrentBalance()));
  EXPECT_EQ(header.chipsLabel->GetText(), "1450");

  // A balance change refreshes the labels; the profile's change event refreshes the name.
  CurrencyManager::AddChips(50, false);
  EXPECT_EQ(header.chipsLabel->GetText(), "1500");
  PlayerManager::UpdatePlayerName("Ada");
  EXPECT_EQ(header.nameLabel->GetText(), "Ada");
}

TEST_F(PlayerInfoNodeTest, TheCoinsShowOnlyOnceTheyAreUnlocked) {
  MakeGuest(1);
  // Guards the setup: if a new guest already had coins unlocked, the hidden part below would prove
  // nothing.
  ASSERT_FALSE(CurrencyManager::IsCurrencyUnlocked());
  Header();
  EXPECT_FALSE(Shown(&Part("Coins")));
  EXPECT_TRUE(Shown(&Part("Chips")));
  CurrencyManager::SetCurrencyUnlocked(true);
  // A balance change follows the unlock, because that is what makes the header refresh its parts.
  CurrencyManager::AddCurrency(75, false);
  EXPECT_TRUE(Shown(&Part("Coins")));
}

TEST_F(PlayerInfoNodeTest, AHeaderLeftToItsScreenFollowsOnlyTheBalances) {
  MakeGuest(2);
  PlayerInfoNode& header = Header({.applyUpdatesAutomatically = false});
  // -1 stands for no level applied yet.
  EXPECT_EQ(header.CurrentLevel(), -1);
  EXPECT_EQ(header.chipsLabel->GetText(), "0");  // the template's
  PlayerManager::UpdatePlayerName("Ada");
  // With automatic updates off, the profile's change event leaves the name alone.
  EXPECT_NE(header.nameLabel->GetText(), "Ada");
  CurrencyManager::SetChips(300);
  CurrencyManager::AddChips(1, false);
  // The balances are followed all the same: 300 + 1.
  EXPECT_EQ(header.chipsLabel->GetText(), "301");

  // Its screen drives it: the first update writes the level, however it stands.
  header.UpdatePlayerInfo(false);
  EXPECT_EQ(Level(header), "Level 2");
  EXPECT_EQ(header.CurrentLevel(), 2);
}

TEST_F(PlayerInfoNodeTest, AnUpdateThatChangesNothingWritesNothing) {
  MakeGuest(2);
  PlayerInfoNode& header = Header();
  // A marker that any write to the label would replace. Neither the plain nor the animated update
  // may touch it, and two seconds leave time for an animation to show itself.
  header.levelLabel->SetText("untouched");
  header.UpdatePlayerInfo(false);
  header.UpdatePlayerInfo(true);
  driver.Advance(2);
  EXPECT_EQ(Level(header), "untouched");
}

TEST_F(PlayerInfoNodeTest, AnimatedExperienceWithinTheLevelMovesTheBarForASecond) {
  MakeGuest(3);
  PlayerInfoNode& header = Header({.animatedUpdates = true});
  int levelUps = 0;
  auto counting = header.PlayerInfoLevelUp.Subscribe([&] { ++levelUps; });
  // CurrentFill is the settled value, while Fill is what is drawn at the moment. The two differ
  // while the bar moves.
  const float before = header.CurrentFill();

  // Level 3 runs from 300 to 600, so 150 more is a fill of 0.5.
  GainExperience(150);  // half of level 3
  driver.Advance(0.5);
  EXPECT_GT(Fill(header), before);
  EXPECT_EQ(header.CurrentFill(), before);  // settles only when the sequence ends
  // 1.05 seconds in all, just past the one-second movement.
  driver.Advance(0.55);
  EXPECT_NEAR(Fill(header), 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(header.CurrentFill(), 0.5f);
  EXPECT_EQ(Level(header), "Level 3");
  EXPECT_EQ(levelUps, 0);
}

TEST_F(PlayerInfoNodeTest, AnAnimatedLevelUpFillsTheBarThenShowsTheFinalLevelOnce) {
  MakeGuest(2);
  PlayerInfoNode& header = Header({.animatedUpdates = true});
  std::optional<std::string> labelAtLevelUp;
  std::optional<float> fillAtLevelUp;
  int levelUps = 0;
  // Copies the label and the bar at the moment of the event, because both have moved on by the
  // time the test looks again.
  auto counting = header.PlayerInfoLevelUp.Subscribe([&] {
    ++levelUps;
    labelAtLevelUp = Level(header);
    fillAtLevelUp = Fill(header);
  });

  // Two levels at once, and a quarter into level 4 (600 to 1000).
  GainExperience(PlayerManager::ExperienceForLevel(4) + 100 -
                 StatisticsAccessLayer::GetExperience());
  ASSERT_EQ(PlayerManager::GetCurrentLevel(), 4);
  // The first movement fills the bar to the end of the old level and takes a second, so at 0.9
  // nothing has been announced.
  driver.Advance(0.9);
  EXPECT_EQ(levelUps, 0);
  EXPECT_EQ(Level(header), "Level 2");

  driver.Advance(0.2);
  EXPECT_EQ(levelUps, 1);
  // The label goes from 2 straight to 4. The level passed on the way is neither shown nor raised
  // as an event.
  EXPECT_EQ(labelAtLevelUp, "Level 4");
  EXPECT_GT(fillAtLevelUp.value_or(0), 0.99f);
  EXPECT_LT(Fill(header), 0.25f);  // started again from the left
  // The settled level stays at the old value until the second movement is over.
  EXPECT_EQ(header.CurrentLevel(), 2);

  // 2.2 seconds in all: one second to fill the bar and one to move to the new place, with a little
  // to spare.
  driver.Advance(1.1);
  EXPECT_EQ(levelUps, 1);
  EXPECT_NEAR(Fill(header), 0.25f, 1e-3);
  EXPECT_EQ(header.CurrentLevel(), 4);
  EXPECT_FLOAT_EQ(header.CurrentFill(), 0.25f);
}

TEST_F(PlayerInfoNodeTest, EachAreaRaisesItsOwnEventAfterTheTapSound) {
  MakeGuest(3);
  PlayerInfoNode& header = Header();
  struct Case {
    std::string_view path;
    Engine::Event<>* event;
  };
  // The plus signs raise the same event as the area they lie in.
  for (const Case& c : {Case{"PlayerInfo", &header.PlayerInfoSelected},
                        Case{"Coins", &header.PlayerInfoStoreSelected},
                        Case{"Coins/Plus", &header.PlayerInfoStoreSelected},
                        Case{"Chips", &header.PlayerInfoChipsStoreSelected},
                        Case{"Chips/Plus", &header.PlayerInfoChipsStoreSelected}}) {
    SCOPED_TRACE(c.path);
    // The list and the three subscriptions belong to one turn of the loop. They end with it, which
    // is why nobody is listening after the loop.
    std::vector<std::string> heard;
    auto a = header.PlayerInfoSelected.Subscribe([&] { heard.emplace_back("PlayerInfo"); });
    auto b = header.PlayerInfoStoreSelected.Subscribe([&] { heard.emplace_back("Coins"); });
    auto d = header.PlayerInfoChipsStoreSelected.Subscribe([&] { heard.emplace_back("Chips"); });
    // Taps add up over the whole test, so each turn compares with the count just before it.
    const int taps = audio.Count(kTapSound);
    ASSERT_TRUE(driver.Tap(Part(c.path)));
    EXPECT_EQ(audio.Count(kTapSound), taps + 1);
    // Exactly one: a tap on a plus must not also raise the event of the area around it a second
    // time.
    ASSERT_EQ(heard.size(), 1u);
    // "Coins/Plus" begins with "Coins", so one check serves both an area and its plus.
    EXPECT_TRUE(c.path.starts_with(heard[0]));
  }
  // Nobody listening: the tap still sounds.
  const int taps = audio.Count(kTapSound);
  ASSERT_TRUE(driver.Tap(Part("Chips")));
  EXPECT_EQ(audio.Count(kTapSound), taps + 1);
}

TEST_F(PlayerInfoNodeTest, TheOfferTagCountsDownWhileTheOfferRunsAndHidesWhenItEnds) {
  MakeGuest(3);
  PlayerInfoNode& header = Header();
  EXPECT_FALSE(Shown(&Part("SpecialOffer")));

  CurrencyManager::StartSpecialOfferCountDown();
  // Moves the offer's clock only; the frame after it lets the header write the new time.
  app.Advance(std::chrono::seconds(1));
  driver.Frame();
  EXPECT_TRUE(header.SpecialOfferDisplayed());
  EXPECT_TRUE(Shown(&Part("SpecialOffer")));
  EXPECT_EQ(header.specialOfferExpiry->GetText(), "47:59:59");

  // One second past the end of the 48 hours.
  app.Advance(std::chrono::hours(48));
  driver.Frame();
  EXPECT_FALSE(header.SpecialOfferDisplayed());
  EXPECT_FALSE(Shown(&Part("SpecialOffer")));
}

TEST_F(PlayerInfoNodeTest, AnOfferRunningWhenItStartsShowsAtOnce) {
  MakeGuest(3);
  // Started before the header exists and with no time passing, so the full 48:00:00 is shown.
  CurrencyManager::StartSpecialOfferCountDown();
  PlayerInfoNode& header = Header();
  EXPECT_TRUE(header.SpecialOfferDisplayed());
  EXPECT_EQ(header.specialOfferExpiry->GetText(), "48:00:00");
}

TEST_F(PlayerInfoNodeTest, AnAccountStillSigningInShowsTheWaitingOverlay) {
  // A stored account type must be in place before Initialize, which then leaves the manager
  // loading instead of ready.
  app.App().Store().SetInt(PlayerManager::kAccountTypeKey,
                           static_cast<int>(PlayerManager::AccountType::Email));
  PlayerManager::Initialize();
  ASSERT_EQ(PlayerManager::GetCurrentState(), PlayerManager::State::Loading);
  PlayerInfoNode& header = Header();
  EXPECT_TRUE(Shown(&header.overlayImage->GetNode()));
  EXPECT_EQ(header.overlayImage->GetSprite().path, PlayerInfoNode::kOfflineCameoTimer);
}

TEST_F(PlayerInfoNodeTest, AGoneHeaderNoLongerFollows) {
  MakeGuest(2);
  // The frame after Destroy lets the removal take effect. Experience, chips and an offer then
  // change in turn, and a handler still bound to the header would be called on a dead object.
  Header().GetNode().Destroy();
  driver.Frame();
  GainExperience(500);
  CurrencyManager::AddChips(10, false);
  CurrencyManager::StartSpecialOfferCountDown();
  // Longer than an animated level-up, so a movement started by mistake would have time to run.
  driver.Advance(2.5);
  EXPECT_EQ(runtime.Find("Canvas/PlayerInfoNode"), nullptr);
}

// With no profile the header waits with its timer overlay and no picture.
class PlayerInfoNodeAloneTest : public Engine::Testing::SceneTest {};

// This fixture sets up no profile, so the header has to manage with what it has: a waiting text,
// no picture and no level, while its area can still be tapped.
TEST_F(PlayerInfoNodeAloneTest, WithoutAProfileItShowsLoading) {
  Engine::Node& canvas = MakeCanvas();
  PlayerInfoNode& header = PlayerInfoNode::Create(canvas);
  driver.Frame();
  EXPECT_EQ(header.nameLabel->GetText(), "Loading...");
  EXPECT_FALSE(driver.IsShown(header.playerImage->GetNode()));
  EXPECT_TRUE(driver.IsShown(header.overlayImage->GetNode()));
  EXPECT_EQ(header.overlayImage->GetSprite().path, PlayerInfoNode::kOfflineCameoTimer);
  EXPECT_EQ(header.CurrentLevel(), -1);
  EXPECT_TRUE(driver.Tap(*runtime.Find("Canvas/PlayerInfoNode/PlayerInfo")));
}

}  // namespace
}  // namespace Tallowen
