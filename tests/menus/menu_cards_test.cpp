/*
 * Runs the whole program and checks which cards the main menu's carousel holds, in what order, and
 * what taps, drags and passing time do to them. Purchases, saves and flags go through static calls
 * on the stores, so a test can set them up before Carousel(), which restarts the program and
 * returns the menu built from them. A change made while the menu shows needs a driver.Frame()
 * before the cards are read again. Order() turns the cards into short strings, so a whole carousel
 * is compared at once. Two tests build a single card by hand on the canvas instead.
 */
#include "core/game_access_layer.h"
#include "core/notification_manager.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "menu_fixture.h"
#include "menus/difficulty_options.h"
#include "menus/game_in_progress_alert.h"
#include "menus/game_type_menu_card.h"
#include "menus/game_type_options.h"
#include "menus/game_variant_menu_card.h"
#include "menus/main_menu_script.h"
#include "menus/resume_game_menu_card.h"
#include "menus/small_menu_cards.h"
#include "platform/base/random.h"

namespace MenusTesting {
namespace {

using Tallowen::GameAccessLayer;
using Tallowen::GameMode;
using Tallowen::GameType;
using Tallowen::UnlockType;

class MenuCardsTest : public MenuTest {
 protected:
  // A dealt tutorial game of the mode, saved as a player leaves it: 300 to 100.
  void SaveGame(GameMode mode) {
    auto config = std::make_shared<Tallowen::RummyConfiguration>(
        Tallowen::RummyConfiguration::Plain(mode, GameType::Tutorial));
    Tallowen::RummyBoard board(config, driver.App().BoardServices());
    // The fixed seed deals the same hand in each run.
    Engine::Random random(4);
    board.StartNewHand(random);
    board.DiscardUpturnCard();
    GameAccessLayer::SaveGame(board);
  }
  void Unlock(UnlockType unlock) {
    // Chips for the purchase are added on each call, so several unlocks in a row do not depend on
    // what the earlier ones left. A failed ASSERT here ends this helper, not the test that called
    // it.
    CurrencyManager::AddCurrency(5000, false);
    ASSERT_TRUE(CurrencyManager::UnlockPurchase(unlock, false));
  }
  // The menu after the welcome.
  GameTypeOptions& Carousel() {
    // Set before the restart, since the new start has to find the flag to open on the carousel.
    // Restart() also registers the empty table scenes again.
    StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
    Restart();
    auto* options = driver.Runtime().FindFirst<GameTypeOptions>();
    EXPECT_NE(options, nullptr);
    return *options;
  }
  // The kinds of the carousel's cards, in order: variant cards by their mode's name.
  std::vector<std::string> Order(const GameTypeOptions& options) {
    std::vector<std::string> kinds;
    for (const auto& handle : options.MainMenuCards()) {
      Engine::Node& node = handle->GetNode();
      if (auto* variant = dynamic_cast<GameVariantMenuCard*>(handle.Get())) {
        // The text is the mode's number, with an "r" when the card resumes a save: a saved Three
        // Players game gives "1r", a plain Regular card "0".
        kinds.push_back(std::to_string(static_cast<int>(variant->GameVariant())) +
                        (variant->IsResume() ? "r" : ""));
      } else if (auto* dual = dynamic_cast<DualMenuCard*>(handle.Get())) {
        // Each small card adds four letters in its order within the pair, so an offer beside a
        // locked mode reads "dual(OffrLock)". Types other than Locked and SpecialOffer count as a
        // promotion.
        std::string pair = "dual(";
        for (const auto& small : dual->Cards()) {
          switch (small->type) {
            case Tallowen::MenuCardType::Locked:
              pair += "Lock";
              break;
            case Tallowen::MenuCardType::SpecialOffer:
              pair += "Offr";
              break;
            default:
              pair += "Prom";
              break;
          }
        }
        kinds.push_back(pair + ")");
      } else {
        // Cards of other classes go by their node's name, such as "GameTypeMenuCard" or
        // "PromoMenuCard".
        kinds.push_back(node.Name());
      }
    }
    return kinds;
  }
};

TEST_F(MenuCardsTest, TheCarouselOrdersItsCardsByWhatIsBoughtAndSaved) {
  StartGame();
  {
    // The block ends this reference before the second Carousel() restarts the program and its menu
    // with it.
    GameTypeOptions& options = Carousel();
    // With nothing bought, five modes are locked. Two pairs take four of them, and a small
    // promotion fills the place beside the fifth.
    EXPECT_EQ(Order(options), (std::vector<std::string>{"GameTypeMenuCard", "0", "dual(LockLock)",
                                                        "dual(LockLock)", "dual(LockProm)"}));
  }
  // Everything bought but Speed, with a saved Three Players game: the saved mode comes second
  // and the lone locked card pairs with a small promotion.
  for (UnlockType unlock : {UnlockType::ThreePlayers, UnlockType::Partnership, UnlockType::Persian,
                            UnlockType::DealerGambit}) {
    Unlock(unlock);
  }
  SaveGame(GameMode::ThreePlayers);
  GameTypeOptions& options = Carousel();
  EXPECT_EQ(Order(options), (std::vector<std::string>{"GameTypeMenuCard", "1r", "dual(LockProm)",
                                                      "0", "2", "3", "4"}));
  // A pair takes one slot like a single card, so the seven entries above make seven slots, though
  // eight cards are on show.
  EXPECT_FLOAT_EQ(options.Content()->SizeDelta().x, 7 * GameTypeOptions::kSlotWidth);
}

TEST_F(MenuCardsTest, AnOfferJoinsTheCarouselWhileItRunsAndLeavesWhenItEnds) {
  StartGame();
  GameTypeOptions& options = Carousel();
  // The offer joins five locked modes to make six small cards, hence three full pairs. No place is
  // left for a small promotion, so it stands at the end as a card of its own.
  CurrencyManager::StartSpecialOfferCountDown();
  driver.Frame();
  EXPECT_EQ(Order(options),
            (std::vector<std::string>{"GameTypeMenuCard", "0", "dual(OffrLock)", "dual(LockLock)",
                                      "dual(LockLock)", "PromoMenuCard"}));
  // Seven days on, the offer is over. The same menu, without a restart, has to go back to five
  // locked modes and the promotion beside the last.
  driver.Clock().Advance(7 * 24 * 3600);
  driver.Frame();
  EXPECT_EQ(Order(options).back(), "dual(LockProm)") << "paired anew without the offer";
}

TEST_F(MenuCardsTest, ALockedCardAsksForItsOwnUnlock) {
  StartGame();
  GameTypeOptions& options = Carousel();
  std::vector<UnlockType> asked;
  auto listen = options.DisplayGameTypeStore.Subscribe(
      [&asked](UnlockType unlock) { asked.push_back(unlock); });
  ASSERT_TRUE(driver.Tap("PersianLocked"));
  // Regular is playable from the start, so it has no locked card to tap; a store request made for
  // it is passed on as ThreePlayers.
  options.GameTypeStoreTapped(GameMode::Regular);
  EXPECT_EQ(asked, (std::vector<UnlockType>{UnlockType::Persian, UnlockType::ThreePlayers}));
}

TEST_F(MenuCardsTest, UnlockingAModeWhileTheMenuShowsReplacesItsLockedCard) {
  StartGame();
  GameTypeOptions& options = Carousel();
  // Bought after Carousel(), so the menu already on show has to change its cards itself within the
  // next frame.
  Unlock(UnlockType::Speed);
  driver.Frame();
  std::vector<std::string> order = Order(options);
  EXPECT_NE(std::find(order.begin(), order.end(), "5"), order.end());
  EXPECT_EQ(order.back(), "PromoMenuCard") << "four locked cards pair up evenly";
}

TEST_F(MenuCardsTest, ASavedGameMakesItsCardResumeAndTheTapResumesIt) {
  RegisterStandIns();
  StartGame();
  SaveGame(GameMode::Regular);
  GameTypeOptions& options = Carousel();
  // Index 0 is the GameTypeMenuCard; the saved mode comes right after it.
  auto* regular = dynamic_cast<GameVariantMenuCard*>(options.MainMenuCards()[1].Get());
  ASSERT_TRUE(regular && regular->IsResume());
  EXPECT_TRUE(driver.Shows("You 300"));
  EXPECT_TRUE(driver.Shows("Them 100"));
  regular->CardTapped();
  driver.Advance(Testing::AppDriver::kTransitionWithAdSeconds);
  EXPECT_EQ(driver.Runtime().SceneName(), "GameScene");
  EXPECT_TRUE(GameAccessLayer::GetLoadSavedGame());
}

TEST_F(MenuCardsTest, AStartOverASavedGameAsksFirstAndNewStartsTheChosenMode) {
  RegisterStandIns();
  StartGame();
  Unlock(UnlockType::Persian);
  SaveGame(GameMode::Regular);
  GameTypeOptions& options = Carousel();
  GameVariantMenuCard* persian = nullptr;
  // Searched by mode, because the saved Regular game and the purchases decide where the card
  // stands.
  for (const auto& handle : options.MainMenuCards()) {
    auto* variant = dynamic_cast<GameVariantMenuCard*>(handle.Get());
    if (variant && variant->GameVariant() == GameMode::Persian) persian = variant;
  }
  ASSERT_NE(persian, nullptr);
  persian->CardTapped();
  driver.Frame();
  // The tap on the card opened the difficulty picker. The choice made there does not start a game
  // yet: the save of the other mode brings up the alert first.
  ASSERT_TRUE(TapAndSettle("Hard"));
  ASSERT_NE(driver.Runtime().FindFirst<GameInProgressAlert>(), nullptr);
  auto* card = driver.Runtime().FindFirst<ResumeGameMenuCard>();
  ASSERT_TRUE(card && card->HasBoard()) << "the alert shows the saved game";
  // The alert names the saved mode, not the Persian game just chosen.
  EXPECT_TRUE(driver.Shows("Regular"));
  ASSERT_TRUE(TapAndSettle("NewGameButton", Testing::AppDriver::kTransitionWithAdSeconds));
  EXPECT_EQ(driver.Runtime().SceneName(), "PersianGameScene");
  EXPECT_FALSE(GameAccessLayer::GetLoadSavedGame());
}

TEST_F(MenuCardsTest, TheLockedExpertAsksForTheStoreAndLeavesThePickerOpen) {
  StartGame();
  GameTypeOptions& options = Carousel();
  // With no save and nothing bought, the card at index 1 is Regular, which leads to the picker.
  options.MainMenuCards()[1]->CardTapped();
  driver.Frame();
  auto* picker = driver.Runtime().FindFirst<DifficultyOptions>();
  ASSERT_NE(picker, nullptr);
  int storeAsked = 0;
  auto asked = picker->DisplayExpertStore.Subscribe([&storeAsked] { ++storeAsked; });
  DifficultyMenuCard* expert = picker->DifficultyCards().back().Get();
  ASSERT_TRUE(expert->IsLocked());
  ASSERT_TRUE(driver.Tap("Expert"));
  EXPECT_EQ(storeAsked, 1);
  // Comparing pointers shows that the same picker stayed, not that a new one opened.
  EXPECT_EQ(driver.Runtime().FindFirst<DifficultyOptions>(), picker);
  // The store's unlock page of Expert is over the picker; closing it leaves the picker.
  driver.Advance(0.5);
  ASSERT_NE(driver.Find("UnlockStoreDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("Close"));
  ASSERT_TRUE(TapAndSettle("CancelButton"));
  EXPECT_NE(driver.Runtime().FindFirst<GameTypeOptions>(), nullptr);
}

TEST_F(MenuCardsTest, ADragSnapsTheCarouselToItsNearerEnd) {
  StartGame();
  GameTypeOptions& options = Carousel();
  Engine::ScrollRect& scroll = *options.Scroll();
  struct Case {
    float start;
    float target;
  };
  // The exact middle goes to the start: 0.5 ends at 0, while 0.51 already ends at 1.
  for (const Case& c : {Case{0.5f, 0}, Case{0.51f, 1}, Case{0.9f, 1}, Case{0.45f, 0}}) {
    // Clears movement left by the case before, which could otherwise carry the content on.
    scroll.SetVelocity({});
    scroll.SetHorizontalNormalizedPosition(c.start);
    options.OnEndDrag();
    // At the pace checked below, 0.1 of the width in 0.05 s, the longest way here, 0.5, takes 0.25
    // s.
    driver.Advance(0.25);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), c.target, 0.001f) << c.start;
  }
  // Released at 0.9 the snap takes 0.05 s.
  scroll.SetHorizontalNormalizedPosition(0.9f);
  options.OnEndDrag();
  // Just over 0.05 s, so a snap that took the same 0.25 s for any distance would fail here.
  driver.Advance(0.06);
  EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 1, 0.001f);
}

TEST_F(MenuCardsTest, TheResumeCardOfThreePlayersShowsBothOpponents) {
  StartGame();
  SaveGame(GameMode::ThreePlayers);
  ResumeGameMenuCard& card = ResumeGameMenuCard::Create(*driver.Runtime().Find("Canvas/Content"));
  // SaveGame() writes a Tutorial game, and it has to be found when asked for as Single.
  std::optional<Tallowen::RummyBoard> saved = GameAccessLayer::SavedGame(GameType::Single, nullptr);
  ASSERT_TRUE(saved);
  card.SetBoard(*saved);
  driver.Frame();
  EXPECT_TRUE(driver.Shows("Three Players"));
  const std::string& opponents =
      card.GetNode().FindChild("Opponent")->GetComponent<Engine::Text>()->GetText();
  EXPECT_EQ(std::count(opponents.begin(), opponents.end(), '\n'), 2) << opponents;
}

TEST_F(MenuCardsTest, TheDailyBonusCardCountsDownUntilTheBonusIsDue) {
  StartGame();
  StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
  // The countdown runs before the card is made, so its first frame already has to show the timer
  // in place of "Daily".
  CurrencyManager::StartDailyBonusCountDown();
  SlotMachineMenuCard::Create(*driver.Runtime().Find("Canvas/Content"));
  driver.Frame();
  EXPECT_TRUE(driver.Find("Timer"));
  EXPECT_FALSE(driver.Find("Daily"));
  EXPECT_TRUE(driver.Shows("Next spin in"));
  // More than a full day, by which time the bonus is due and the card has to swap its contents by
  // itself.
  driver.Clock().Advance(25 * 3600);
  driver.Frame();
  EXPECT_TRUE(driver.Shows("Spin now"));
  EXPECT_FALSE(driver.Find("Timer"));
}

}  // namespace
}  // namespace MenusTesting
