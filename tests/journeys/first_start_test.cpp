#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "core/board_records.h"
#include "core/game_access_layer.h"
#include "core/known_cards_records.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/menu_scenes.h"
#include "menus/statistics_card.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"
#include "rules/rummy_board.h"
#include "support/account_screens.h"
#include "table/scene/game_scene_script.h"

namespace Journeys {
namespace {

using Tallowen::GameStage;

class FirstStartTest : public JourneyTest {
 protected:
  // What the statistics dialog shows for games played at a difficulty.
  std::string GamesPlayedShown(const char* difficulty) const {
    Engine::Node* dialog = app_.Find("StatisticsDialog");
    Engine::Node* card = dialog ? dialog->FindDescendant(difficulty) : nullptr;
    Engine::Node* value = card ? card->Find("Games/Played/Value") : nullptr;
    auto* text = value ? value->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : "(not shown)";
  }
};

// A first start played through: the welcome's tutorial game up to level 2, its coins paid once;
// a Medium game quit in mid-hand, resumed at the same position after a new start and finished;
// the statistics then count both games.
TEST_F(FirstStartTest, FromTheWelcomeThroughTheTutorialToAResumedMediumGame) {
  StartProgram();
  ASSERT_TRUE(app_.Find("WelcomeOptions"));
  ASSERT_EQ(PlayerManager::GetCurrentLevel(), 1);
  const auto coins = CurrencyManager::CurrentBalance();

  ASSERT_TRUE(TapAndSettle("TutorialButton", 1.5));
  ASSERT_TRUE(Board() || PlayUntil([this] { return Board() != nullptr; }));
  EXPECT_EQ(Board()->Config().type, Tallowen::GameType::Tutorial);
  ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));
  ASSERT_TRUE(PlayUntil([this] { return AtMainMenu(); }));
  EXPECT_EQ(PlayerManager::GetCurrentLevel(), 2);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + PlayerManager::GetCoinsForLevel(2));
  RestartProgram();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + PlayerManager::GetCoinsForLevel(2));
  EXPECT_FALSE(app_.Find("WelcomeOptions"));

  ASSERT_TRUE(StartGame(Tallowen::GameMode::Regular, Tallowen::Difficulty::Medium));
  const int before = hands_.Moves();
  ASSERT_TRUE(PlayUntil([&] {
    return hands_.Moves() >= before + 5 && hands_.CanMove() && Board()->Stage() == GameStage::Meld;
  }));
  EXPECT_EQ(Board()->Config().type, Tallowen::GameType::Single);
  EXPECT_EQ(Board()->Config().difficulty, Tallowen::Difficulty::Medium);
  const auto quit = Record(*Board());

  RestartProgram();
  // The mode's card now offers the saved game.
  ASSERT_TRUE(TapMenuCard("RegularCard"));
  ASSERT_TRUE(PlayUntil([this] { return hands_.CanMove(); }));
  EXPECT_EQ(Differences(quit, Record(*Board())), "");
  ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));
  ASSERT_TRUE(PlayUntil([this] { return AtMainMenu(); }));

  ASSERT_TRUE(TapAndSettle("ShowStatistics"));
  EXPECT_EQ(GamesPlayedShown("Easy"), "1");  // the tutorial game
  EXPECT_EQ(GamesPlayedShown("Medium"), "1");
}

// The welcome's sign-in, for a player who has an account, with the pages that the game opened.
class WelcomeSignInTest : public JourneyTest {
 protected:
  WelcomeSignInTest() : WelcomeSignInTest(std::make_shared<std::vector<std::string>>()) {}
  explicit WelcomeSignInTest(std::shared_ptr<std::vector<std::string>> opened)
      : JourneyTest(Opening(opened)), opened_(std::move(opened)) {}

  static Testing::AppDriver::Options Opening(const std::shared_ptr<std::vector<std::string>>& to) {
    Testing::AppDriver::Options options = WholeProgram();
    options.openLink = [to](const std::string& address) { to->push_back(address); };
    return options;
  }
  bool SignIn() {
    return Testing::SignInThroughStandIn(app_, "Ada") && Testing::CloseAccountDialog(app_);
  }
  // The player that the support page, opened now from this button, names.
  std::string ContactedAs(std::string_view button) {
    const std::size_t before = opened_->size();
    if (!TapShown(button) || opened_->size() != before + 1) return "(not opened)";
    const std::string& page = opened_->back();
    const std::size_t from = page.find("playfabId=");
    if (from == std::string::npos) return "(no player)";
    const std::size_t start = from + std::string_view("playfabId=").size();
    return page.substr(start, page.find('&', start) - start);
  }

  std::shared_ptr<std::vector<std::string>> opened_;
};

// Signing in from the welcome leaves a player without experience on the tutorial, whose button
// then plays the tutorial game.
TEST_F(WelcomeSignInTest, ANewPlayerWhoSignsInStillPlaysTheTutorial) {
  StartProgram();
  ASSERT_TRUE(TapAndSettle("FacebookButton", 0.6));
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(app_.Find("WelcomeOptions"));
  EXPECT_EQ(Tallowen::GameAccessLayer::GetCurrentGame(), Tallowen::GameType::Tutorial);
  ASSERT_TRUE(TapAndSettle("TutorialButton", 1.5));
  ASSERT_TRUE(Board() || PlayUntil([this] { return Board() != nullptr; }));
  EXPECT_EQ(Board()->Config().type, Tallowen::GameType::Tutorial);
}

// The support page names the backend player once there is one, from the side menu and from the
// instructions.
TEST_F(WelcomeSignInTest, ContactUsNamesTheSignedInPlayer) {
  StartProgram();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  ASSERT_TRUE(TapAndSettle("MenuButton", 0.6));
  EXPECT_EQ(ContactedAs("ContactButton"), "None");
  ASSERT_TRUE(TapAndSettle("Close", 0.6));

  ASSERT_TRUE(TapAndSettle("PlayerInfo", 0.6));
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(Testing::WaitFor(
      app_, [] { return PlayFabManager::IsLoggedIn(); }, 30));
  const std::string player = PlayFabManager::PlayFabIdentifier();
  ASSERT_FALSE(player.empty());
  ASSERT_NE(player, "None");
  ASSERT_TRUE(TapAndSettle("MenuButton", 0.6));
  EXPECT_EQ(ContactedAs("ContactButton"), player);
  ASSERT_TRUE(TapAndSettle("InstructionsButton", 0.6));
  EXPECT_EQ(ContactedAs("ContactButton"), player);
}

}  // namespace
}  // namespace Journeys
