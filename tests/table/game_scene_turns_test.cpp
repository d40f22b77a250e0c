#include <gtest/gtest.h>

#include <fstream>

#include "account/player_manager.h"
#include "analytics/analytics_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "game_scene_fixture.h"
#include "platform/scene/text.h"

namespace SceneTesting {
namespace {

using Tallowen::Difficulty;
using Tallowen::MoveType;
using Tallowen::StatisticType;

class TurnsTest : public GameSceneTest {
 protected:
  // The player's own turn, open for input and with nothing else going on.
  bool PlayerIdle() const {
    return PlayerTurn() && View().inputOn && !View().animating && !Controller().MoveInProgress();
  }
  bool PlayerIdleIn(GameStage stage) const { return PlayerIdle() && Board().Stage() == stage; }
  void PlayerMoves() {
    View().inputOn = false;
    View().MoveHandler.Raise(PlayerMove());
  }
  bool Shown(const char* name) const { return app_.Find(name) != nullptr; }
  // The count on the joker button; empty while it is hidden.
  std::string JokerBadge() const {
    Engine::Node* button = app_.Find("JokerButton");
    Engine::Node* count = button ? button->Find("Badge/Count") : nullptr;
    return count && app_.Find(count->Path()) ? count->GetComponent<Engine::Text>()->GetText() : "";
  }
  static void GiveJokers(int count) {
    CurrencyManager::SetCurrencyUnlocked(true);
    CurrencyManager::SetJokerUnlocked(true);
    CurrencyManager::SetJokerBalance(count);
  }
};

// An introduction that closes while something is under way does not start the stage again.
TEST_F(TurnsTest, TheFirstDealWaitsForTheIntroductionAndHappensOnce) {
  Open(GameMode::Persian);
  ASSERT_TRUE(Dialogs().IsOpen("Introduction"));
  Frames(10);
  EXPECT_EQ(View().Count(MoveType::Deal), 0);
  ASSERT_TRUE(Dialogs().Close("Introduction"));
  EXPECT_EQ(View().Count(MoveType::Deal), 1);
  Controller().ApplyCurrentStage();
  EXPECT_EQ(View().Count(MoveType::Deal), 1);

  // Resuming with the introduction due again: the resumed game waits for it too.
  StorageManager::SetLocalFlag(GameSceneScript::kPersianIntroFlag, false);
  Restart();
  ASSERT_TRUE(Dialogs().IsOpen("Introduction"));
  Frames(10);
  EXPECT_EQ(View().applied.size(), 0u);
  ASSERT_TRUE(Dialogs().Close("Introduction"));
  ASSERT_EQ(View().applied.size(), 1u);
  Controller().ApplyCurrentStage();
  EXPECT_EQ(View().applied.size(), 1u);

  // The introduction shows once: the next Persian game deals at once.
  Dialogs().open.clear();
  Tallowen::GameAccessLayer::UpdateLoadSavedGame(false);
  Reopen();
  EXPECT_FALSE(Dialogs().IsOpen("Introduction"));
  EXPECT_EQ(View().Count(MoveType::Deal), 1);
}

TEST_F(TurnsTest, TheComputerThinksOnceATurnWhateverElseAsksForTheStage) {
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return Controller().IsComputing(); }));
  const std::size_t before = View().applied.size();
  Controller().ApplyCurrentStage();
  View().FinishAnimation();  // a stray end of an animation
  ASSERT_TRUE(StepUntil([this] { return View().animating; }));
  EXPECT_EQ(View().applied.size(), before + 1);
  EXPECT_FALSE(Controller().IsComputing());
}

// Only the current seat's move, with nothing under way, reaches the board; a move that the board
// refuses is not animated, and the turn opens again.
TEST_F(TurnsTest, AMoveOutOfTurnOrDuringAnAnimationIsDropped) {
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return PlayerIdleIn(GameStage::Draw); }));
  const Tallowen::Move draw = PlayerMove();
  View().MoveHandler.Raise(draw);
  const std::size_t applied = View().applied.size();
  ASSERT_TRUE(View().animating);
  const auto hand = Board().Hand(PlayerId::One).Count();
  // A second move while the draw animates, and an undo, change nothing.
  View().MoveHandler.Raise(Tallowen::DiscardMove{PlayerId::One, Board().Hand(PlayerId::One)[0]});
  View().UndoMoveHandler.Raise(*Board().GetDrawMove());
  EXPECT_EQ(View().applied.size(), applied);
  EXPECT_EQ(Board().Hand(PlayerId::One).Count(), hand);
  EXPECT_TRUE(View().undone.empty());
  View().FinishAnimation();
  ASSERT_TRUE(PlayerIdleIn(GameStage::Meld));

  // The computer seat's move on the player's turn is dropped.
  View().MoveHandler.Raise(Tallowen::DiscardMove{PlayerId::Two, Board().Hand(PlayerId::Two)[0]});
  EXPECT_EQ(View().applied.size(), applied);

  // A card that is not in the hand: the board refuses, the view shows nothing, the turn reopens.
  const int enables = View().enables;
  View().MoveHandler.Raise(Tallowen::DiscardMove{PlayerId::One, Board().Hand(PlayerId::Two)[0]});
  EXPECT_EQ(View().applied.size(), applied);
  EXPECT_EQ(Board().Hand(PlayerId::One).Count(), hand);
  Frames(2);
  EXPECT_GT(View().enables, enables);
  EXPECT_TRUE(PlayerIdleIn(GameStage::Meld));

  // A joker block is refused where the dealer's joker does not allow one.
  View().MoveHandler.Raise(Tallowen::JokerBlockMove{PlayerId::One, Board().Hand(PlayerId::One)[0]});
  EXPECT_EQ(View().applied.size(), applied);
  EXPECT_EQ(Board().Hand(PlayerId::One).Count(), hand);
}

TEST_F(TurnsTest, AForfeitEndsTheGameOnceAndNothingRevivesIt) {
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return Controller().IsComputing(); }));
  const int losses = Tallowen::StatisticsAccessLayer::GetStatistic(
      GameMode::Regular, StatisticType::Loss, Difficulty::Easy);
  // Two menus, each with its confirmation open.
  Controller().MenuButtonTapped();
  Controller().MenuButtonTapped();
  Dialogs().Take("Menu")->menu.forfeit();
  Dialogs().Take("Menu")->menu.forfeit();
  ASSERT_TRUE(Dialogs().Close("Forfeit"));
  EXPECT_EQ(Board().Stage(), GameStage::GameOver);
  EXPECT_EQ(Board().Winner(), PlayerId::Two);
  EXPECT_EQ(Dialogs().gameOvers, 1);
  ASSERT_TRUE(Dialogs().Close("Forfeit"));
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_EQ(Tallowen::StatisticsAccessLayer::GetStatistic(GameMode::Regular, StatisticType::Loss,
                                                          Difficulty::Easy),
            losses + 1);

  // The computer's move that was being computed never arrives, nor does anyone else's.
  const std::size_t applied = View().applied.size();
  Frames(400);
  View().MoveHandler.Raise(Tallowen::DiscardMove{PlayerId::One, Board().Hand(PlayerId::One)[0]});
  Controller().HintButtonTapped();
  Frames(10);
  EXPECT_EQ(View().applied.size(), applied);
  EXPECT_TRUE(View().hints.empty());
  EXPECT_FALSE(Controller().IsComputing());
  // A forfeit from a menu opened now is not offered.
  Controller().MenuButtonTapped();
  Dialogs().Take("Menu")->menu.forfeit();
  EXPECT_FALSE(Dialogs().IsOpen("Forfeit"));
}

// Without a board (online games are not set up at this table) the forfeit, the hint and the
// joker do nothing; the menu still opens.
TEST_F(TurnsTest, TheJokerConfirmationLastsOnlyForThePlayersIdleTurn) {
  GiveJokers(3);
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return PlayerIdleIn(GameStage::Draw); }));
  ASSERT_TRUE(app_.Tap("JokerButton"));
  EXPECT_TRUE(Shown("JokerConfirmation"));
  // The joker button toggles it.
  ASSERT_TRUE(app_.Tap("JokerButton"));
  EXPECT_FALSE(Shown("JokerConfirmation"));
  ASSERT_TRUE(app_.Tap("JokerButton"));

  // A move closes it, and while the move animates it can neither open nor confirm.
  PlayerMoves();
  EXPECT_FALSE(Shown("JokerConfirmation"));
  Controller().JokerButtonTapped();
  EXPECT_FALSE(Shown("JokerConfirmation"));
  Controller().ConfirmJokerTapped();
  EXPECT_EQ(View().Count(MoveType::Powerup), 0);
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 3);

  // On the player's idle turn the confirmation plays the joker.
  View().FinishAnimation();
  ASSERT_TRUE(PlayerIdle());
  ASSERT_TRUE(app_.Tap("JokerButton"));
  ASSERT_TRUE(app_.Tap("ConfirmJoker"));
  EXPECT_FALSE(Shown("JokerConfirmation"));
  EXPECT_EQ(View().Count(MoveType::Powerup), 1);
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 2);
  EXPECT_EQ(JokerBadge(), "2");
  const auto& joker = std::get<Tallowen::PowerupMove>(View().applied.back());
  EXPECT_EQ(joker.card.Rank(), 2);
  EXPECT_TRUE(joker.card.IsJoker());

  // On the computer's turn nothing opens.
  ASSERT_TRUE(StepUntil([this] { return Controller().IsComputing(); }));
  Controller().JokerButtonTapped();
  EXPECT_FALSE(Shown("JokerConfirmation"));
}

int Logged(const std::filesystem::path& folder, const std::string& event);

TEST_F(TurnsTest, WithNoJokersLeftTheButtonOpensTheJokerStore) {
  AnalyticsManager::InitializeAnalytics();  // the first launch only records itself
  AnalyticsManager::InitializeAnalytics();
  GiveJokers(0);
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return PlayerIdleIn(GameStage::Draw); }));
  ASSERT_TRUE(app_.Find("Plus"));
  EXPECT_EQ(JokerBadge(), "0");
  Controller().JokerButtonTapped();
  EXPECT_FALSE(Shown("JokerConfirmation"));
  EXPECT_TRUE(Dialogs().IsOpen("JokerStore"));
  EXPECT_EQ(Logged(app_.DataFolder(), "Powerup_Joker_StoreDisplayed"), 1);
  // Jokers bought: the count follows, in full, and the plus sign goes.
  for (const std::int64_t balance : {120, 12345}) {
    CurrencyManager::SetJokerBalance(balance);
    Frames(1);
    EXPECT_EQ(JokerBadge(), std::to_string(balance));
    EXPECT_FALSE(app_.Find("Plus"));
  }
}

TEST_F(TurnsTest, AHintIsForThePlayersOwnTurnAndAMoveCancelsIt) {
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return Controller().IsComputing(); }));
  Controller().HintButtonTapped();
  EXPECT_FALSE(Controller().IsHintRunning());

  ASSERT_TRUE(StepUntil([this] { return PlayerIdleIn(GameStage::Meld); }));
  Controller().HintButtonTapped();
  ASSERT_TRUE(Controller().IsHintRunning());
  PlayerMoves();
  EXPECT_FALSE(Controller().IsHintRunning());
  Frames(100);
  EXPECT_TRUE(View().hints.empty());

  // Left alone, a hint arrives: a draw for the Draw stage.
  ASSERT_TRUE(StepUntil([this] { return PlayerIdleIn(GameStage::Draw); }));
  Controller().HintButtonTapped();
  Frames(100);
  ASSERT_EQ(View().hints.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<Tallowen::DrawMove>(View().hints[0]));
}

TEST_F(TurnsTest, UndoingTheDrawGivesTheDrawBack) {
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return PlayerIdleIn(GameStage::Draw); }));
  const auto stock = Board().Deck().Count();
  const auto pile = Board().DiscardPile().Count();
  const auto hand = Board().Hand(PlayerId::One).Count();
  PlayerMoves();
  View().FinishAnimation();
  ASSERT_TRUE(PlayerIdleIn(GameStage::Meld));
  const Tallowen::DrawMove draw = *Board().GetDrawMove();
  View().UndoMoveHandler.Raise(draw);
  ASSERT_EQ(View().undone.size(), 1u);
  EXPECT_EQ(Board().Stage(), GameStage::Draw);
  // The undo's animation ends in the same player's Draw stage again.
  View().FinishAnimation();
  EXPECT_TRUE(PlayerIdleIn(GameStage::Draw));
  EXPECT_EQ(Board().Deck().Count(), stock);
  EXPECT_EQ(Board().DiscardPile().Count(), pile);
  EXPECT_EQ(Board().Hand(PlayerId::One).Count(), hand);
  // A second undo of the same draw is refused by the board and changes nothing.
  View().UndoMoveHandler.Raise(draw);
  EXPECT_EQ(View().undone.size(), 1u);
}

// An online game's finer strength does not carry over to the next offline game.
TEST_F(TurnsTest, ANewOfflineGameForgetsTheStoredDifficultyLevel) {
  app_.App().ConfigurationPreferences().WriteIntegerAndSave(Tallowen::kDifficultyLevelKey, 5);
  Open(GameMode::Regular, GameType::Single, Difficulty::Hard);
  EXPECT_EQ(Board().Config().difficulty, Difficulty::Hard);
  EXPECT_EQ(Board().Config().difficultyLevel, 0);
  EXPECT_EQ(app_.App().ConfigurationPreferences().ReadInteger(Tallowen::kDifficultyLevelKey), 0);
}

TEST_F(TurnsTest, ATutorialGameAfterLevelOneIsASingleGame) {
  Tallowen::StatisticsAccessLayer::RecordExperience(PlayerManager::ExperienceForLevel(3));
  ASSERT_GT(PlayerManager::GetCurrentLevel(), 1);
  Open(GameMode::Regular, GameType::Tutorial);
  EXPECT_EQ(Board().Config().type, GameType::Single);
  EXPECT_EQ(app_.App().ConfigurationPreferences().ReadInteger(Tallowen::kGameTypeKey),
            static_cast<int>(GameType::Single));
}

TEST_F(TurnsTest, ASpeedGameFromTheRegularTableShowsNoTutorial) {
  Open(GameMode::Speed, GameType::Tutorial);
  EXPECT_EQ(Controller().Variant(), GameMode::Speed);
  EXPECT_FALSE(Dialogs().IsOpen("Introduction"));
  EXPECT_EQ(Board().Mode(), GameMode::Speed);
}

// Past level 1 with jokers still locked, the first Draw stage teaches the joker powerup: the
// player gets one joker free in the hand and two for later.
TEST_F(TurnsTest, TheJokerTutorialGivesAFreeJokerOnce) {
  Tallowen::StatisticsAccessLayer::RecordExperience(PlayerManager::ExperienceForLevel(3));
  GiveJokers(0);
  CurrencyManager::SetJokerUnlocked(false);
  ASSERT_TRUE(CurrencyManager::ShouldPresentJokerTutorial());
  Open(GameMode::Regular);
  ASSERT_TRUE(StepUntil([this] { return Dialogs().IsOpen("PowerupIntro"); }));
  Controller().ApplyCurrentStage();
  std::optional<FakeGameDialogs::Open> intro = Dialogs().Take("PowerupIntro");
  EXPECT_FALSE(Dialogs().IsOpen("PowerupIntro"));
  intro->selected();
  intro->selected();
  intro->done();
  EXPECT_EQ(View().Count(MoveType::Powerup), 1);
  EXPECT_TRUE(CurrencyManager::IsJokerUnlocked());
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 2);
  EXPECT_TRUE(Shown("JokerButton"));
  EXPECT_EQ(JokerBadge(), "2");
  const auto& joker = std::get<Tallowen::PowerupMove>(View().applied.back());
  EXPECT_EQ(joker.player, PlayerId::One);
  View().FinishAnimation();
  EXPECT_FALSE(Dialogs().IsOpen("PowerupIntro"));
}

// How often the analytics log holds an event.
int Logged(const std::filesystem::path& folder, const std::string& event) {
  std::ifstream log(folder / "analytics.jsonl");
  int count = 0;
  for (std::string line; std::getline(log, line);) {
    count += line.find('"' + event + '"') != std::string::npos ? 1 : 0;
  }
  return count;
}

// The tutorial's first turn and first round are logged once, by the first discard and the first
// hand's end.
TEST_F(TurnsTest, TheTutorialLogsItsFirstTurnAndRoundOnce) {
  AnalyticsManager::InitializeAnalytics();  // the first launch only records itself
  AnalyticsManager::InitializeAnalytics();
  Open(GameMode::Regular, GameType::Tutorial);
  ASSERT_TRUE(Dialogs().Close("Introduction"));
  ASSERT_TRUE(StepUntil([this] { return View().Count(MoveType::Discard) > 0; }));
  ASSERT_TRUE(StepUntil([this] { return View().Count(MoveType::Deal) == 2; }));
  EXPECT_EQ(Logged(app_.DataFolder(), "FTUE_CompletedFirstTurnCompletedWelcome"), 1);
  EXPECT_EQ(Logged(app_.DataFolder(), "FTUE_CompletedFirstRound"), 1);
}

TEST_F(TurnsTest, TheBackKeyOpensTheMenuAndTheOverlaysShowForTheDefaultTheme) {
  app_.Runtime().RegisterScene(GameSceneScript::kMainMenuScene, [](Engine::Node&) {});
  Open(GameMode::Regular);
  EXPECT_TRUE(Shown("RummyOverlays"));
  app_.Press(Engine::Key::Escape);
  Frames(1);
  EXPECT_TRUE(Dialogs().IsOpen("Menu"));
  // Returning to the main menu from the menu leaves the table.
  Dialogs().Take("Menu")->menu.returnToMain();
  Frames(2);
  EXPECT_EQ(app_.Runtime().SceneName(), GameSceneScript::kMainMenuScene);
}

}  // namespace
}  // namespace SceneTesting
