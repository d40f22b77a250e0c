// The online page of the main menu and the lobby's lists of modes, reached by taps.
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "lobby_fixture.h"
#include "menus/leaderboard_menu_card.h"
#include "menus/main_menu_script.h"
#include "menus/online_game_variant_options.h"
#include "menus/online_menu_cards.h"
#include "menus/online_menu_options.h"
#include "menus/small_menu_cards.h"
#include "platform/scene/button.h"

namespace MenusTesting {
namespace {

using Tallowen::GameAccessLayer;
using Tallowen::GameMode;
using Tallowen::GameType;
using Tallowen::UnlockType;

TEST_F(LobbyTest, TheOnlinePageOffersEveryBetLevelWithItsWinnings) {
  OpenOnlinePage();
  auto* page = driver.Runtime().FindFirst<OnlineMenuOptions>();
  ASSERT_NE(page, nullptr);
  // The daily bonus, then pairs: single and friend, bets 0 and 1, 2 and 3, 4 and a promotion;
  // then the weekly board.
  ASSERT_EQ(page->MainMenuCards().size(), 6u);
  EXPECT_NE(dynamic_cast<SlotMachineMenuCard*>(page->MainMenuCards()[0].Get()), nullptr);
  EXPECT_NE(dynamic_cast<LeaderboardMenuCard*>(page->MainMenuCards()[5].Get()), nullptr);
  EXPECT_FLOAT_EQ(page->Content()->SizeDelta().x, 6 * 450);
  struct Level {
    const char* card;
    const char* bet;
    const char* win;
  };
  for (const Level& level :
       {Level{"Bet0", "200 chips", "Win 350"}, Level{"Bet1", "500 chips", "Win 900"},
        Level{"Bet2", "1000 chips", "Win 1800"}, Level{"Bet3", "2500 chips", "Win 4750"},
        Level{"Bet4", "5000 chips", "Win 9500"}}) {
    SCOPED_TRACE(level.card);
    Engine::Node* card = driver.Find(level.card);
    ASSERT_NE(card, nullptr);
    auto texts = [card] {
      std::vector<std::string> shown;
      for (auto* text : card->GetComponentsInChildren<Engine::Text>()) {
        shown.push_back(text->GetText());
      }
      return shown;
    }();
    EXPECT_THAT(texts, testing::IsSupersetOf({level.bet, level.win}));
  }
}

TEST_F(LobbyTest, AGuestIsAskedOnTheBoardsCardToSignIn) {
  OpenOnlinePage();
  auto* card = driver.Runtime().FindFirst<LeaderboardMenuCard>();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(driver.Find("Connect"));
  EXPECT_FALSE(driver.Find("Loading"));
  int tapped = 0;
  auto subscription = card->EventHandler.Subscribe([&tapped](MainMenuCard&) { ++tapped; });
  card->CardTapped();
  driver.Advance(1.0);
  EXPECT_EQ(tapped, 0);
  EXPECT_TRUE(driver.Find("PlayerProfileAlert"));
}

// A bet the chips do not cover must leave the page usable, not dead until the next visit.
TEST_F(LobbyTest, ABetTheChipsDoNotCoverLeavesThePageUsable) {
  OpenOnlinePage();
  CurrencyManager::SetChips(300);
  ASSERT_TRUE(TapAndSettle("Bet1"));
  EXPECT_EQ(driver.Runtime().SceneName(), MenuScenes::kMainMenu);
  // The chip page opens instead of the lobby; the page is usable once it closes.
  ASSERT_NE(driver.Find("ChipsStoreDialog"), nullptr);
  ASSERT_TRUE(TapAndSettle("Close"));
  for (Engine::Button* button :
       driver.Find("OnlineMenuOptions")->GetComponentsInChildren<Engine::Button>()) {
    if (button->GetNode().Name() == "PromoMenuCard") continue;
    EXPECT_TRUE(button->Interactable()) << button->GetNode().Path();
  }
  // The stake it covers opens the lobby.
  ASSERT_TRUE(TapAndSettle("Bet0", 1.5));
  EXPECT_EQ(driver.Runtime().SceneName(), MenuScenes::kOnlineLobby);
  EXPECT_EQ(Tallowen::SettingsAccessLayer::GetOnlineBetLevel(), 0);
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Online);
  // The lobby takes the stake, not the menu.
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 300);
}

TEST_F(LobbyTest, AFriendlyGameNeedsNoChips) {
  OpenOnlinePage();
  CurrencyManager::SetChips(0);
  ASSERT_TRUE(TapAndSettle("FriendMenuCard", 1.5));
  EXPECT_EQ(driver.Runtime().SceneName(), MenuScenes::kOnlineLobby);
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Friendly);
  EXPECT_EQ(Tallowen::SettingsAccessLayer::GetOnlineBetLevel(), -1);
  EXPECT_FALSE(driver.Find("Stakes"));
}

TEST_F(LobbyTest, TheFirstOnlineVisitShowsTheTutorialPageOnce) {
  StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
  StartAtMainMenu();
  ASSERT_TRUE(TapAndSettle("GameTypeMenuCard"));
  ASSERT_TRUE(driver.Find("OnlineTutorialOptions"));
  ASSERT_TRUE(TapAndSettle("OnlineBetButton", 1.5));
  EXPECT_TRUE(StorageManager::LocalFlag(MainMenuScript::kOnlineTutorialFlag));
  EXPECT_EQ(Tallowen::SettingsAccessLayer::GetOnlineBetLevel(), 0);
  // The lobby's first visit shows its tutorial list; its way back is to the online page.
  ASSERT_TRUE(driver.Find("OnlineTutorialList"));
  ASSERT_TRUE(TapAndSettle("TutorialBackButton", 1.5));
  EXPECT_EQ(driver.Runtime().SceneName(), MenuScenes::kMainMenu);
  EXPECT_TRUE(driver.Find("OnlineMenuOptions"));
}

OnlineGameMenuCard* GameCard(Testing::AppDriver& driver, std::string_view name) {
  Engine::Node* node = driver.Find(name);
  return node ? node->GetComponent<OnlineGameMenuCard>() : nullptr;
}

TEST_F(LobbyTest, TheOnlineListShowsFourModesAndWhichCanOnlyBeJoined) {
  OpenLobby();
  CurrencyManager::AddCurrency(5000, false);
  ASSERT_TRUE(CurrencyManager::UnlockPurchase(UnlockType::Speed, false));
  driver.Frame();
  auto* list = driver.Runtime().FindFirst<OnlineGameVariantOptions>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->MainMenuCards().size(), 4u);
  struct Case {
    const char* card;
    bool joinOnly;
  };
  // Three Players shows its record even when not bought; Speed was bought.
  for (const Case& c : {Case{"RegularCard", false}, Case{"ThreePlayersCard", false},
                        Case{"SpeedCard", false}, Case{"DealerGambitCard", true}}) {
    SCOPED_TRACE(c.card);
    OnlineGameMenuCard* card = GameCard(driver, c.card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ShowsJoinOnly(), c.joinOnly);
  }
  EXPECT_TRUE(driver.Shows("Not played online yet"));
}

TEST_F(LobbyTest, TheFriendlyListRebuildsWhenAModeIsUnlocked) {
  OpenLobby("FriendMenuCard");
  auto* list = driver.Runtime().FindFirst<OnlineGameVariantOptions>();
  ASSERT_NE(list, nullptr);
  // Regular, the join card, and the three locked modes paired with a promotion.
  EXPECT_EQ(list->MainMenuCards().size(), 4u);
  EXPECT_TRUE(driver.Find("SpeedLocked"));
  CurrencyManager::AddCurrency(10000, false);
  for (UnlockType unlock :
       {UnlockType::ThreePlayers, UnlockType::Speed, UnlockType::DealerGambit}) {
    ASSERT_TRUE(CurrencyManager::UnlockPurchase(unlock, false));
  }
  driver.Frame();
  // A create card a mode and the join card, and no pair at all.
  EXPECT_EQ(list->MainMenuCards().size(), 5u);
  for (const char* card : {"RegularCreate", "ThreePlayersCreate", "SpeedCreate",
                           "DealerGambitCreate", "OnlineJoinMenuCard"}) {
    EXPECT_TRUE(driver.Find(card)) << card;
  }
  EXPECT_FALSE(driver.Find("DualMenuCard"));
  EXPECT_FLOAT_EQ(list->Content()->SizeDelta().x, 5 * 450 + 200);
}

TEST_F(LobbyTest, TheLastFriendlyGameShowsItsNameAndWhoMadeIt) {
  GameAccessLayer::RecordFriendlyGame("Pat-77", GameMode::ThreePlayers, false);
  OpenLobby("FriendMenuCard");
  ASSERT_TRUE(driver.Find("OnlineLastMatchMenuCard"));
  EXPECT_TRUE(driver.Shows("Pat-77"));
  EXPECT_TRUE(driver.Find("Joined"));
  EXPECT_FALSE(driver.Find("Created"));
}

TEST_F(LobbyTest, TheInformationPopUpShowsOnTheFirstListOnly) {
  OpenLobby("Bet0", false);
  ASSERT_TRUE(driver.Find("OnlineIntroDialog"));
  ASSERT_TRUE(TapAndSettle("ContinueButton"));
  EXPECT_FALSE(driver.Find("OnlineIntroDialog"));
  EXPECT_TRUE(StorageManager::LocalFlag(NetworkLobbyScene::kDisplayedOnlineInfoFlag));
  ASSERT_TRUE(TapAndSettle("BackButton", 1.5));
  ASSERT_TRUE(TapAndSettle("Bet0", 1.5));
  EXPECT_TRUE(driver.Find("RegularCard"));
  EXPECT_FALSE(driver.Find("OnlineIntroDialog"));
}

}  // namespace
}  // namespace MenusTesting
