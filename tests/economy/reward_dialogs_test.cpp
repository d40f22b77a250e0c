/*
 * Opens the two reward dialogs on a test canvas and reads what they show as scripted time passes.
 * StoreConfirmationAlert shows a single panel, picked by the Load call it is given; LevelUpAlert
 * shows a level and opens a StoreConfirmationAlert as its own child for the coins. Each tells its
 * owner through AlertDone that it has closed, and the fixtures count that in done. Because a
 * dialog slides out first, the count rises only after the driver has moved time on.
 */
#include <optional>

#include "core/sound_manager.h"
#include "core/storage_manager.h"
#include "economy/reward_fixture.h"
#include "economy/rewards/level_up_alert.h"
#include "economy/rewards/store_confirmation_alert.h"

namespace Tallowen {
namespace {

using Panel = StoreConfirmationAlert::RewardPanel;

// In the order of the RewardPanel values, because a panel's value is used as an index both here
// and in rewardAlerts. A new panel needs its name at the same position, or PanelsShown would read
// past the end.
const char* const kPanelNames[] = {"CoinsReward",     "ChipsReward",        "ThemeReward",
                                   "JokersReward",    "SpecialOfferReward", "UnlockReward",
                                   "ExperienceReward"};

class StoreConfirmationAlertTest : public RewardSceneTest {
 protected:
  // Each alert made in a test adds to the same done counter.
  StoreConfirmationAlert& Alert() {
    StoreConfirmationAlert& alert = StoreConfirmationAlert::Create(canvas);
    alert.AlertDone.Bind([this] { ++done; });
    return alert;
  }
  // The panels shown, by name.
  std::vector<std::string> PanelsShown(const StoreConfirmationAlert& alert) const {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < alert.rewardAlerts.size(); ++i) {
      if (Shown(alert.rewardAlerts[i].Get())) shown.emplace_back(kPanelNames[i]);
    }
    return shown;
  }
  // Fills in just the id and the rewards; the other fields keep their defaults.
  static InAppPurchase Entry(std::vector<PurchaseReward> rewards) {
    InAppPurchase entry;
    entry.id = "iap.test";
    entry.rewards = std::move(rewards);
    return entry;
  }

  int done = 0;
};

TEST_F(StoreConfirmationAlertTest, EachLoadShowsItsOwnPanelWithItsText) {
  struct Case {
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*load)(StoreConfirmationAlert&);
    Panel panel;
    std::string text;
  };
  const Case cases[] = {
      {[](StoreConfirmationAlert& a) { a.LoadCoinReward(2750); }, Panel::Coins, "2750"},
      {[](StoreConfirmationAlert& a) { a.LoadChipReward(3000); }, Panel::Chips, "3000"},
      {[](StoreConfirmationAlert& a) { a.LoadJokerReward(10); }, Panel::Jokers, "10"},
      {[](StoreConfirmationAlert& a) { a.LoadXP(240); }, Panel::Experience, "240"},
      // The unlock by the name the store sells it under; one the store does not sell by its
      // member name.
      {[](StoreConfirmationAlert& a) { a.LoadUnlock(UnlockType::Partnership); }, Panel::Unlock,
       "Partnership"},
      {[](StoreConfirmationAlert& a) { a.LoadUnlock(UnlockType::DealerGambit); }, Panel::Unlock,
       "Dealer's Gambit"},
      {[](StoreConfirmationAlert& a) { a.LoadUnlock(UnlockType::ThreePlayers); }, Panel::Unlock,
       "Three Players"},
      {[](StoreConfirmationAlert& a) { a.LoadUnlock(UnlockType::JokerPack2); }, Panel::Unlock,
       "JokerPack2"},
      {[](StoreConfirmationAlert& a) { a.LoadTheme("Tallowen"); }, Panel::Theme, "Tallowen"},
      {[](StoreConfirmationAlert& a) { a.LoadTheme("NoSuchTheme"); }, Panel::Theme, "NoSuchTheme"},
  };
  for (const Case& c : cases) {
    StoreConfirmationAlert& alert = Alert();
    // Until something is loaded no panel is shown.
    EXPECT_TRUE(PanelsShown(alert).empty());
    c.load(alert);
    // Half a second in, the panel is up while the buttons, which come after a second, are not yet
    // there.
    driver.Advance(0.5);
    const auto index = static_cast<std::size_t>(c.panel);
    SCOPED_TRACE(kPanelNames[index]);
    EXPECT_EQ(PanelsShown(alert), std::vector<std::string>{kPanelNames[index]});
    // Each panel is expected to hold its text in a child named "Amount"; the lookup is
    // dereferenced unchecked.
    Engine::Text* text =
        alert.rewardAlerts[index]->FindChild("Amount")->GetComponent<Engine::Text>();
    EXPECT_EQ(text->GetText(), c.text);
    // Each case gets a fresh alert, and the frame clears the old one from the canvas before the
    // next is made.
    alert.GetNode().Destroy();
    driver.Frame();
  }
}

TEST_F(StoreConfirmationAlertTest, ABoughtEntryShowsOnePanelChosenByItsRewards) {
  struct Case {
    std::vector<PurchaseReward> rewards;
    std::vector<std::string> panels;
  };
  // A coin reward of 0 counts as none, so the 500 chips are shown instead. A special reward wins
  // even over 4000 coins. Jokers alone, or no rewards at all, open no panel.
  const Case cases[] = {
      // The last coin reward counts, and coins win over chips.
      {{{"", "coins", 100}, {"", "chips", 500}, {"", "coins", 2750}}, {"CoinsReward"}},
      {{{"", "coins", 0}, {"", "chips", 500}}, {"ChipsReward"}},
      {{{"", "coins", 4000}, {"", "special", 0}, {"", "jokers", 5}}, {"SpecialOfferReward"}},
      {{{"", "jokers", 5}}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    StoreConfirmationAlert& alert = Alert();
    alert.LoadIAP(Entry(c.rewards));
    driver.Advance(0.5);
    EXPECT_EQ(PanelsShown(alert), c.panels);
    // The amounts are not added up: 100 and then 2750 shows 2750, not 2850.
    if (c.panels == std::vector<std::string>{"CoinsReward"}) {
      EXPECT_EQ(alert.textCoins->GetText(), "2750");
    }
    alert.GetNode().Destroy();
    driver.Frame();
  }
}

TEST_F(StoreConfirmationAlertTest, TheSpecialOfferShowsItsCoinsJokersAndTheOffersUnlock) {
  // The unlock shown is the one stored for the running offer, as the "mode" reward below has an
  // empty id. It must be stored before the entry is loaded.
  StorageManager::SetLocalValue("CurrencyManager.SpecialOfferGameMode",
                                std::string("DealerGambit"));
  StoreConfirmationAlert& alert = Alert();
  alert.LoadIAP(
      Entry({{"", "coins", 4000}, {"", "jokers", 5}, {"", "special", 0}, {"", "mode", 0}}));
  driver.Advance(0.5);
  EXPECT_EQ(alert.textSpecialCoins->GetText(), "4000");
  EXPECT_EQ(alert.textSpecialJokers->GetText(), "5");
  EXPECT_TRUE(Shown(alert.specialUnlockTransform.Get()));
  // The pictures are indexed by the unlock's enum value.
  EXPECT_EQ(alert.imageSpecialUnlock->GetSprite(),
            alert.spritesSpecialUnlock[static_cast<std::size_t>(UnlockType::DealerGambit)]);
  EXPECT_EQ(alert.textSpecialUnlock->GetText(), "Dealer's Gambit");

  // Without a "mode" reward, or with an unlock that has no picture, the unlock stays hidden.
  for (std::string mode : {"Speed", "JokerPack2"}) {
    // Speed is loaded without a "mode" reward; JokerPack2 has the reward but no picture. Each
    // leaves the unlock hidden for a different reason.
    StorageManager::SetLocalValue("CurrencyManager.SpecialOfferGameMode", mode);
    StoreConfirmationAlert& other = Alert();
    other.LoadIAP(mode == "Speed"
                      ? Entry({{"", "coins", 15000}, {"", "special", 0}})
                      : Entry({{"", "coins", 15000}, {"", "special", 0}, {"", "mode", 0}}));
    driver.Advance(0.5);
    // The panel itself must be up, otherwise the hidden unlock would prove nothing.
    EXPECT_TRUE(Shown(other.rewardAlerts[static_cast<std::size_t>(Panel::SpecialOffer)].Get()));
    EXPECT_FALSE(Shown(other.specialUnlockTransform.Get())) << mode;
  }
}

TEST_F(StoreConfirmationAlertTest, ContinueShowsAfterASecondAndLeavesWithTheSlide) {
  StoreConfirmationAlert& alert = Alert();
  alert.LoadCoinReward(5);
  // The button is due at one second: 0.95 is just before it, and the 0.1 added below just after.
  driver.Advance(0.95);
  EXPECT_FALSE(Shown(&alert.continueButton->GetNode()));
  EXPECT_FALSE(alert.Initialized());
  driver.Advance(0.1);
  EXPECT_TRUE(Shown(&alert.continueButton->GetNode()));
  EXPECT_TRUE(alert.Initialized());

  ASSERT_TRUE(driver.Tap(alert.continueButton->GetNode()));
  EXPECT_EQ(audio.Count(kTapSound), 1);
  // The tap only starts the slide. Whoever waits for the dialog is told once it has left.
  EXPECT_EQ(done, 0);
  driver.Advance(0.6);
  EXPECT_EQ(done, 1);
}

TEST_F(StoreConfirmationAlertTest, OnlyAGuestIsOfferedToSignIn) {
  // Made before there is any profile. Without the sign-in button, Continue stands in the middle at
  // x = 0.
  StoreConfirmationAlert& stranger = Alert();
  driver.Advance(1.1);
  EXPECT_FALSE(Shown(&stranger.connectButton->GetNode()));
  EXPECT_EQ(stranger.continueButton->GetNode().AnchoredPosition().x, 0);

  // The profile must exist before the second alert is created, which then offers the sign-in.
  MakeGuest(1);
  StoreConfirmationAlert& guest = Alert();
  driver.Advance(1.1);
  EXPECT_TRUE(Shown(&guest.connectButton->GetNode()));
  ASSERT_TRUE(driver.Tap(guest.connectButton->GetNode()));
  EXPECT_EQ(audio.Count(kTapSound), 1);
}

class LevelUpAlertTest : public RewardSceneTest {
 protected:
  LevelUpAlert& Alert() {
    LevelUpAlert& alert = LevelUpAlert::Create(canvas);
    alert.AlertDone.Bind([this] { ++done; });
    return alert;
  }
  // Null once the reward has closed, which is how a test tells that it has gone.
  StoreConfirmationAlert* Reward(LevelUpAlert& alert) {
    return alert.GetNode().GetComponentInChildren<StoreConfirmationAlert>();
  }

  int done = 0;
};

TEST_F(LevelUpAlertTest, ShowsTheLevelAndItsCoinsWithTheRewardOverItWithoutPaying) {
  MakeGuest(5);
  // Read before the dialog opens and compared at the end: the dialog shows coins but must not add
  // them to the balance.
  const std::int64_t balance = CurrencyManager::CurrentBalance();
  const int coins = PlayerManager::GetCoinsForLevel(5);
  // With a reward of 0 the unchanged balance would say nothing.
  ASSERT_GT(coins, 0);
  LevelUpAlert& alert = Alert();
  driver.Advance(0.5);

  EXPECT_EQ(audio.Count(SoundResourcePath(Sounds::LevelUp)), 1);
  EXPECT_EQ(alert.levelLabel->GetText(), "5");
  EXPECT_EQ(alert.currencyLabel->GetText(), "+" + std::to_string(coins));
  StoreConfirmationAlert* reward = Reward(alert);
  ASSERT_NE(reward, nullptr);
  // Index 0 is the coins panel. It shows the bare number, while the level dialog puts a plus in
  // front.
  EXPECT_TRUE(Shown(reward->rewardAlerts[0].Get()));
  EXPECT_EQ(reward->textCoins->GetText(), std::to_string(coins));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), balance);
}

TEST_F(LevelUpAlertTest, TheRewardGoesFirstThenContinueSlidesTheDialogOut) {
  MakeGuest(3);
  LevelUpAlert& alert = Alert();
  // Long enough for the reward's buttons, which appear after a second.
  driver.Advance(1.1);
  // The path goes through the reward, since both dialogs have a Continue button and this one
  // closes only the reward.
  ASSERT_TRUE(
      driver.Tap(*runtime.Find("Canvas/LevelUpAlert/StoreConfirmationAlert/Dialog/Frame/"
                               "Buttons/Continue")));
  driver.Advance(0.6);
  EXPECT_EQ(Reward(alert), nullptr);
  // The reward's closing is its own affair; the level dialog has not reported yet.
  EXPECT_EQ(done, 0);

  Engine::Node& share = *runtime.Find("Canvas/LevelUpAlert/Dialog/Frame/Buttons/Share");
  const int taps = audio.Count(kTapSound);
  ASSERT_TRUE(driver.Tap(share));
  driver.Advance(0.6);
  EXPECT_EQ(audio.Count(kTapSound), taps + 1);
  EXPECT_EQ(done, 0);  // sharing only sounds

  ASSERT_TRUE(driver.Tap(*runtime.Find("Canvas/LevelUpAlert/Dialog/Frame/Buttons/Continue")));
  // As with the reward, the report waits for the slide to finish.
  EXPECT_EQ(done, 0);
  driver.Advance(0.6);
  EXPECT_EQ(done, 1);
}

TEST_F(LevelUpAlertTest, WithoutACoinLabelItStillShowsTheLevelAndTheReward) {
  MakeGuest(4);
  LevelUpAlert& alert = Alert();
  // Cleared between creation and the first frame, so the dialog starts up without the label. The
  // level and the reward must not depend on it.
  alert.currencyLabel = nullptr;
  driver.Frame();
  EXPECT_EQ(alert.levelLabel->GetText(), "4");
  ASSERT_NE(Reward(alert), nullptr);
  EXPECT_EQ(Reward(alert)->textCoins->GetText(),
            std::to_string(PlayerManager::GetCoinsForLevel(4)));
}

}  // namespace
}  // namespace Tallowen
