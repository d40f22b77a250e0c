#include <gtest/gtest.h>

#include "account/player_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "engagement/review_manager.h"
#include "game_scene_fixture.h"

namespace SceneTesting {
namespace {

using Tallowen::MoveType;

// The controller with the table's own dialogs: each one opens when its moment comes, its buttons
// lead on, and it is gone once it has left.
class DialogsTest : public GameSceneTest {
 protected:
  DialogsTest() {
    realDialogs_ = true;
    app_.Runtime().RegisterScene(GameSceneScript::kMainMenuScene, [](Engine::Node&) {});
  }

  // Ends animations and makes the player's moves; lets time pass otherwise.
  void Play() {
    const bool shown = app_.Runtime().FindFirst<FakeGameView>() != nullptr;
    if (shown && View().animating) {
      View().FinishAnimation();
    } else if (shown && View().inputOn && PlayerTurn()) {
      View().inputOn = false;
      View().MoveHandler.Raise(PlayerMove());
    } else {
      app_.Advance(0.1);
    }
  }
  bool PlayUntil(const std::function<bool()>& condition, int limit = 40000) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Play();
    }
    return false;
  }
  bool Shown(std::string_view name) const { return app_.Find(name) != nullptr; }
};

TEST_F(DialogsTest, AHandEndsWithTheNoticeAndTheScoreCardThenTheNextDeal) {
  Open(GameMode::Regular);
  ASSERT_TRUE(PlayUntil([this] { return Shown("RoundOverNotification"); }));
  EXPECT_EQ(View().Count(MoveType::Deal), 1);
  // The notice ends by itself, and the score card waits for Continue.
  ASSERT_TRUE(PlayUntil([this] { return Shown("ScoreCardScene"); }));
  EXPECT_FALSE(Shown("RoundOverNotification"));
  app_.Advance(5);
  EXPECT_EQ(View().Count(MoveType::Deal), 1);
  ASSERT_TRUE(app_.Tap("Continue"));
  ASSERT_TRUE(PlayUntil([this] { return View().Count(MoveType::Deal) == 2; }));
  EXPECT_FALSE(Shown("ScoreCardScene"));
}

TEST_F(DialogsTest, TheGameOverScreenLeadsBackToTheMainMenu) {
  StorageManager::SetLocalFlag(ReviewManager::kInstagramFollowCheck, true);  // answered before
  Open(GameMode::Speed);
  ASSERT_TRUE(PlayUntil([this] { return Shown("GameOverScene"); }));
  // Continue shows once the screen has entered and the experience is recorded.
  ASSERT_TRUE(PlayUntil([this] { return Shown("Continue"); }));
  ASSERT_TRUE(app_.Tap("Continue"));
  // The game's experience reaches the next level: a video that would double it is offered first.
  ASSERT_TRUE(Shown("VideoOffer"));
  ASSERT_TRUE(app_.Tap("Decline"));
  PlayUntil([] { return false; }, 100);  // the screen slides out
  EXPECT_EQ(app_.Runtime().SceneName(), GameSceneScript::kMainMenuScene);
}

TEST_F(DialogsTest, TheModeIntroductionHoldsTheDealUntilItHasLeft) {
  Open(GameMode::Persian);
  ASSERT_TRUE(Shown("PersianIntroAlert"));
  app_.Advance(3);
  EXPECT_EQ(View().Count(MoveType::Deal), 0);
  ASSERT_TRUE(app_.Tap("Continue"));
  ASSERT_TRUE(PlayUntil([this] { return View().Count(MoveType::Deal) == 1; }));
  EXPECT_FALSE(Shown("PersianIntroAlert"));
}

TEST_F(DialogsTest, TheDealersChoiceBecomesTheDealersMove) {
  Open(GameMode::DealerGambit);
  ASSERT_TRUE(app_.Tap("Continue"));  // the mode's introduction
  // The player deals every other hand.
  ASSERT_TRUE(PlayUntil([this] { return Shown("JokerSelectionDialog"); }));
  app_.Advance(1);  // its entrance
  ASSERT_TRUE(app_.Tap("Double"));
  ASSERT_TRUE(PlayUntil([this] {
    return View().Count(MoveType::DealerJoker) > 0 && !Shown("JokerSelectionDialog");
  }));
  const auto& choice = std::get<Tallowen::DealerJokerMove>(*std::find_if(
      View().applied.rbegin(), View().applied.rend(),
      [](const Tallowen::Move& m) { return Tallowen::TypeOf(m) == MoveType::DealerJoker; }));
  EXPECT_EQ(choice.player, PlayerId::One);
  EXPECT_EQ(choice.jokerType, Tallowen::JokerType::Double);
}

TEST_F(DialogsTest, TheJokerTutorialPlaysItsJokerAndLeaves) {
  Tallowen::StatisticsAccessLayer::RecordExperience(PlayerManager::ExperienceForLevel(3));
  CurrencyManager::SetCurrencyUnlocked(true);
  Open(GameMode::Regular);
  ASSERT_TRUE(PlayUntil([this] { return Shown("PowerupIntroDialog"); }));
  app_.Advance(1);
  ASSERT_TRUE(app_.Tap("UseJoker"));
  EXPECT_EQ(View().Count(MoveType::Powerup), 1);
  ASSERT_TRUE(PlayUntil([this] { return !Shown("PowerupIntroDialog"); }));
  EXPECT_TRUE(Shown("JokerButton"));
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 2);
}

TEST_F(DialogsTest, ThePileInspectorOpensFromTheViewAndCloses) {
  Open(GameMode::Regular);
  ASSERT_TRUE(PlayUntil([this] { return Board().DiscardPile().Count() > 0; }));
  View().GameViewShowDiscardInspect.Raise();
  ASSERT_TRUE(PlayUntil([this] { return Shown("DiscardInspectAlert"); }));
  app_.Advance(1);
  ASSERT_TRUE(app_.Tap("Done"));
  app_.Advance(1);
  EXPECT_FALSE(app_.Runtime().FindByName("DiscardInspectAlert"));
}

TEST_F(DialogsTest, TheForfeitConfirmationAnswersOnceItHasLeft) {
  Open(GameMode::Regular);
  auto& presenter = *app_.Runtime().FindFirst<TableDialogPresenter>();
  int accepted = 0, canceled = 0;
  presenter.ShowForfeitConfirmation([&] { ++accepted; }, [&] { ++canceled; });
  app_.Advance(1);
  ASSERT_TRUE(app_.Tap("Stay"));
  app_.Advance(1);
  EXPECT_EQ(canceled, 1);
  EXPECT_FALSE(app_.Runtime().FindByName("ForfeitAlertDialog"));
  presenter.ShowForfeitConfirmation([&] { ++accepted; }, [&] { ++canceled; });
  app_.Advance(1);
  ASSERT_TRUE(app_.Tap("Forfeit"));
  app_.Advance(1);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(canceled, 1);
  EXPECT_FALSE(app_.Runtime().FindByName("ForfeitAlertDialog"));
}

// The side menu from the menu button: its forfeit asks for confirmation, which ends the game with
// the game-over screen.
TEST_F(DialogsTest, TheSideMenuForfeitsOnlyAfterConfirmationAndOnce) {
  Open(GameMode::Regular);
  ASSERT_TRUE(PlayUntil([this] { return Controller().Board() != nullptr; }));
  ASSERT_TRUE(app_.Tap("MenuButton"));
  app_.Advance(1);
  ASSERT_TRUE(app_.Tap("ForfeitButton"));
  app_.Advance(1);
  EXPECT_FALSE(app_.Runtime().FindByName("GameMenuScene"));
  ASSERT_TRUE(app_.Tap("Forfeit"));
  ASSERT_TRUE(PlayUntil([this] { return Shown("GameOverScene"); }));
  EXPECT_EQ(Board().Winner(), PlayerId::Two);
  EXPECT_FALSE(app_.Runtime().FindByName("ForfeitAlertDialog"));

  // A menu opened over the game-over screen offers no second forfeit.
  app_.Press(Engine::Key::Escape);
  app_.Advance(1);
  ASSERT_TRUE(app_.Tap("ForfeitButton"));
  app_.Advance(1);
  EXPECT_FALSE(app_.Runtime().FindByName("ForfeitAlertDialog"));
}

TEST_F(DialogsTest, TheSideMenusMainMenuButtonLeavesTheTable) {
  Open(GameMode::Regular);
  ASSERT_TRUE(app_.Tap("MenuButton"));
  app_.Advance(1);
  ASSERT_TRUE(app_.Tap("MainMenuButton"));
  app_.Advance(0.1);
  EXPECT_EQ(app_.Runtime().SceneName(), GameSceneScript::kMainMenuScene);
}

}  // namespace
}  // namespace SceneTesting
