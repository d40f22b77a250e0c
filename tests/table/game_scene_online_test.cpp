#include <gtest/gtest.h>

#include "ai/known_cards.h"
#include "core/settings_access_layer.h"
#include "economy/currency_manager.h"
#include "rules/enums.h"
#include "table/online_table_fixture.h"

namespace SceneTesting {
namespace {

using Tallowen::DrawType;
using Tallowen::MoveType;
using Tallowen::OutcomeType;

class OnlineTableTestBase : public OnlineTableTest {
 protected:
  bool LocalIdleIn(GameStage stage) const {
    return LocalTurn() && View().inputOn && !View().animating && Board().Stage() == stage;
  }
  // Ends the running animations and lets the peer answer, until the table rests.
  void Settle() {
    for (int i = 0; i < 200; ++i) {
      if (View().animating) View().FinishAnimation();
      Frame();
    }
  }
  template <class T>
  const T* LastApplied() const {
    return View().applied.empty() ? nullptr : std::get_if<T>(&View().applied.back());
  }
  bool Shown(const char* name) const { return app_.Find(name) != nullptr; }
  static void GiveJokers(int count) {
    CurrencyManager::SetCurrencyUnlocked(true);
    CurrencyManager::SetJokerUnlocked(true);
    CurrencyManager::SetJokerBalance(count);
  }
};

// --- Whole games between the table and a peer ---

struct GameCase {
  const char* name;
  GameMode mode;
  bool tableHosts;
};

void PrintTo(const GameCase& c, std::ostream* out) {
  *out << Tallowen::Enums::Name(c.mode) << (c.tableHosts ? ", hosted" : ", joined");
}

class OnlineGames : public OnlineTableTestBase, public testing::WithParamInterface<GameCase> {};

// Both boards agree at the end of a whole game with undos and powerups from the peer and undos
// from the table; nobody is refused or left.
TEST_P(OnlineGames, BothBoardsAgreeToTheEnd) {
  const GameCase& c = GetParam();
  OpenOnline(c.mode, c.tableHosts, TableHabits{30, 25});
  ASSERT_TRUE(OnlineStepUntil([this] { return Dialogs().IsOpen("GameOver"); }))
      << "table:\n"
      << Signature(Board()) << "\npeer:\n"
      << (peerTable_ ? Signature(peerTable_->board) : "");
  ASSERT_TRUE(PumpUntil([this] {
    PeerStep();
    return peerTable_ && peerTable_->board.Stage() == GameStage::GameOver;
  }));
  EXPECT_EQ(Signature(Board()), Signature(peerTable_->board));
  EXPECT_EQ(Dialogs().disconnects, 0);
  EXPECT_FALSE(peer_->Heard("lost"));
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_GT(localUndos_, 0);
  EXPECT_GT(peerTable_->undos, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OnlineGames,
    testing::Values(GameCase{"RegularHosted", GameMode::Regular, true},
                    GameCase{"RegularJoined", GameMode::Regular, false},
                    GameCase{"ThreePlayersHosted", GameMode::ThreePlayers, true},
                    GameCase{"ThreePlayersJoined", GameMode::ThreePlayers, false},
                    GameCase{"DealerGambitJoined", GameMode::DealerGambit, false},
                    GameCase{"SpeedHosted", GameMode::Speed, true}),
    [](const testing::TestParamInfo<GameCase>& param) { return std::string(param.param.name); });

// --- The joining device's wait for the configuration ---

TEST_F(OnlineTableTestBase, AJoiningTableWaitsAMinuteThenOffersADrawThatRefundsTheBet) {
  Tallowen::SettingsAccessLayer::UpdateOnlineBetLevel(2);
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  OpenOnline(GameMode::Regular, false, {}, false);
  ASSERT_EQ(Controller().Board(), nullptr);
  EXPECT_TRUE(Shown("WaitingLabel"));
  EXPECT_TRUE(View().waiting);
  EXPECT_TRUE(View().defaultScores);
  EXPECT_TRUE(Controller().MoveTimeActive());
  EXPECT_NEAR(Controller().MoveTimeLeft(), GameSceneScript::kConfigurationWaitSeconds, 1);

  // Jokers were locked: the online introduction gives two, and the game does not wait for it.
  ASSERT_TRUE(Dialogs().Close("JokerIntro"));
  EXPECT_TRUE(CurrencyManager::IsJokerUnlocked());
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 2);

  // Without a board the table's buttons do nothing.
  Controller().MenuButtonTapped();
  ASSERT_TRUE(Dialogs().IsOpen("Menu"));
  Dialogs().Take("Menu")->menu.forfeit();
  Controller().HintButtonTapped();
  Controller().JokerButtonTapped();
  Controller().ConfirmJokerTapped();
  Controller().ShowDiscardInspectDialog();
  EXPECT_TRUE(Dialogs().open.empty());

  Wait(GameSceneScript::kConfigurationWaitSeconds + 1);
  ASSERT_TRUE(Dialogs().IsOpen("Disconnect"));
  ASSERT_NE(Controller().Board(), nullptr);
  EXPECT_EQ(Board().PlayerScores(), (std::vector<int>{0, 0}));
  EXPECT_FALSE(Shown("WaitingLabel"));
  EXPECT_FALSE(Controller().HoldsSession());
  EXPECT_TRUE(View().applied.empty());

  ASSERT_TRUE(Dialogs().ChooseOutcome(OutcomeType::Draw));
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + CurrencyManager::ChipsBetForLevel(2));
  Frame();
  EXPECT_EQ(app_.Runtime().SceneName(), GameSceneScript::kMainMenuScene);
}

// The configuration that comes during the wait builds the board, and the host's deal follows.
TEST_F(OnlineTableTestBase, AConfigurationDuringTheWaitBuildsTheBoard) {
  OpenOnline(GameMode::Regular, false, {}, false);
  ASSERT_EQ(Controller().Board(), nullptr);
  Wait(10);
  StartPeer();
  ASSERT_TRUE(OnlineStepUntil([this] { return Controller().Board() != nullptr; }, 200));
  EXPECT_FALSE(Shown("WaitingLabel"));
  EXPECT_FALSE(View().waiting);
  EXPECT_EQ(Board().Config().playerId, PlayerId::Two);
  ASSERT_TRUE(OnlineStepUntil([this] { return View().Count(MoveType::Deal) == 1; }, 400));
  Wait(60);
  EXPECT_EQ(Dialogs().disconnects, 0);
}

// --- The substitute opponent ---

TEST_F(OnlineTableTestBase, TheSubstituteOpponentIsPlayedHereAtHardAndLooksLikeAPerson) {
  mine_->session->CreateBotOpponent();
  OpenTable(GameMode::Regular);
  ASSERT_NE(Controller().Board(), nullptr);
  EXPECT_FALSE(Controller().IsConnectionActive());
  EXPECT_EQ(Board().Config().difficulty, Tallowen::Difficulty::Hard);
  EXPECT_EQ(Board().Config().difficultyLevel, GameSceneScript::kSubstituteDifficultyLevel);
  auto& preferences = app_.App().ConfigurationPreferences();
  EXPECT_EQ(preferences.ReadInteger(Tallowen::kDifficultyKey),
            static_cast<int>(Tallowen::Difficulty::Hard));
  EXPECT_EQ(preferences.ReadInteger(Tallowen::kDifficultyLevelKey),
            GameSceneScript::kSubstituteDifficultyLevel);
  // Three turns of the computer, each of its decisions behind the waiting indicator.
  int computerMoves = 0;
  bool wasComputing = false;
  ASSERT_TRUE(OnlineStepUntil([&] {
    const bool computing = Controller().IsComputing();
    if (computing && !wasComputing) {
      EXPECT_TRUE(View().waiting);
      View().waiting = false;
    }
    wasComputing = computing;
    computerMoves = 0;
    for (const auto& move : View().applied) {
      computerMoves +=
          Tallowen::PlayerOf(move) == PlayerId::Two && Tallowen::TypeOf(move) == MoveType::Discard
              ? 1
              : 0;
    }
    return computerMoves >= 3;
  }));
  EXPECT_EQ(Dialogs().disconnects, 0);

  // The session keeps its flag until the next search; a Single game after it shows no waiting.
  ASSERT_TRUE(mine_->session->IsBotOpponent());
  Open(GameMode::Regular, GameType::Single);
  int computerDiscards = 0;
  ASSERT_TRUE(StepUntil([&] {
    computerDiscards = 0;
    for (const auto& move : View().applied) {
      computerDiscards +=
          Tallowen::PlayerOf(move) == PlayerId::Two && Tallowen::TypeOf(move) == MoveType::Discard
              ? 1
              : 0;
    }
    return computerDiscards >= 3;
  }));
  EXPECT_EQ(View().waitingShown, 0);
}

// --- Received events ---

// A forfeit that came before the board waits for it; one after the end changes nothing.
TEST_F(OnlineTableTestBase, APeersForfeitBeforeTheBoardWaitsForItAndOneAfterTheEndIsIgnored) {
  Match(GameMode::Regular, false);
  StartPeer();
  peer_->session->SendForfeit();
  ASSERT_TRUE(PumpUntil([this] { return mine_->Heard("forfeit"); }));
  OpenTable(GameMode::Regular);
  ASSERT_NE(Controller().Board(), nullptr);
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_EQ(Board().Stage(), GameStage::GameOver);
  EXPECT_EQ(Board().Winner(), PlayerId::Two);
  peer_->session->SendForfeit();
  Wait(1);
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_EQ(Dialogs().disconnects, 0);
}

// The player's forfeit from the menu ends the game on both devices, once; leaving the table then
// leaves the room, so that the next search meets someone.
TEST_F(OnlineTableTestBase, AForfeitEndsTheGameOnBothAndLeavingTheTableLeavesTheRoom) {
  OpenOnline(GameMode::Regular, true);
  ASSERT_TRUE(OnlineStepUntil([this] { return LocalIdleIn(GameStage::Draw); }));
  Controller().MenuButtonTapped();
  Dialogs().Take("Menu")->menu.forfeit();
  ASSERT_TRUE(Dialogs().Close("Forfeit"));
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_EQ(Board().Winner(), PlayerId::Two);
  EXPECT_FALSE(Board().CanRecordExperience());
  ASSERT_TRUE(PumpUntil([this] {
    PeerStep();
    return peerTable_->board.Stage() == GameStage::GameOver;
  }));
  EXPECT_EQ(peerTable_->board.Winner(), PlayerId::Two);
  // The peer's own forfeit arrives late and changes nothing here.
  peer_->session->SendForfeit();
  Wait(1);
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_EQ(Dialogs().disconnects, 0);

  ASSERT_TRUE(Dialogs().Close("GameOver"));
  Frame();
  ASSERT_EQ(app_.Runtime().SceneName(), GameSceneScript::kMainMenuScene);
  ASSERT_TRUE(
      PumpUntil([this] { return peer_->Heard("lost") && mine_->session->PlayerCount() == 0; }));
  mine_->heard.clear();
  peer_->heard.clear();
  mine_->session->JoinGame("Regular", true);
  ASSERT_TRUE(PumpUntil([this] { return mine_->session->PlayerCount() == 1; }));
  peer_->session->JoinGame("Regular", true);
  EXPECT_TRUE(PumpUntil([this] { return mine_->Heard("ready") && peer_->Heard("ready"); }));
}

// A well-formed event that the board finds illegal is handled as a lost connection, and the
// board stays as it was.
struct HostileCase {
  const char* name;
  std::function<void(RummyNetworkManager&, const Tallowen::RummyBoard&)> send;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

class HostileEvents : public OnlineTableTestBase,
                      public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileEvents, LeaveTheBoardUnchangedAndEndTheLink) {
  OpenOnline(GameMode::Regular, true);
  // The peer's Draw stage: the table waits for it.
  ASSERT_TRUE(OnlineStepUntil([this] {
    return View().board && Board().Stage() == GameStage::Draw &&
           Board().CurrentPlayer() == PlayerId::Two && !View().animating &&
           !mine_->session->HasPendingMoves();
  }));
  peerTable_.reset();  // the peer plays no more by the rules
  const std::string before = Signature(Board());
  const std::size_t applied = View().applied.size();
  GetParam().send(*peer_->session, Board());
  ASSERT_TRUE(OnlineStepUntil([this] { return Dialogs().IsOpen("Disconnect"); }, 400));
  EXPECT_EQ(Signature(Board()), before);
  EXPECT_EQ(View().applied.size(), applied);
  EXPECT_FALSE(Controller().IsConnectionActive());
  EXPECT_TRUE(PumpUntil([this] { return peer_->Heard("lost"); }));
}

INSTANTIATE_TEST_SUITE_P(
    Events, HostileEvents,
    testing::Values(
        HostileCase{
            "DiscardBeforeTheDraw",
            [](RummyNetworkManager& peer, const Tallowen::RummyBoard& board) {
              peer.SendMove(Tallowen::DiscardMove{PlayerId::Two, board.Hand(PlayerId::Two)[0]});
            }},
        HostileCase{"DrawOfACardNotOnTop",
                    [](RummyNetworkManager& peer, const Tallowen::RummyBoard& board) {
                      peer.SendMove(Tallowen::DrawMove{PlayerId::Two,
                                                       DrawType::Deck,
                                                       board.Hand(PlayerId::One)[0],
                                                       {},
                                                       {},
                                                       false,
                                                       std::nullopt,
                                                       false});
                    }},
        HostileCase{"MoveForTheHostsSeat",
                    [](RummyNetworkManager& peer, const Tallowen::RummyBoard& board) {
                      peer.SendMove(Tallowen::DrawMove{PlayerId::One,
                                                       DrawType::Deck,
                                                       *board.Deck().GetLastCard(),
                                                       {},
                                                       {},
                                                       false,
                                                       std::nullopt,
                                                       false});
                    }},
        HostileCase{"UndoWithoutADraw", [](RummyNetworkManager& peer,
                                           const Tallowen::RummyBoard&) { peer.SendUndo(); }}),
    [](const testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

// --- The disconnect dialog ---

struct OutcomeCase {
  const char* name;
  OutcomeType outcome;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
  *out << Tallowen::Enums::Name(c.outcome);
}

class Disconnects : public OnlineTableTestBase, public testing::WithParamInterface<OutcomeCase> {};

// The peer leaves during the animation of its discard, before the host's computer seat: nothing
// moves behind the dialog, a second loss changes nothing, and each choice settles the game once.
TEST_P(Disconnects, NothingMovesBehindTheDialogAndEachChoiceSettlesOnce) {
  Tallowen::SettingsAccessLayer::UpdateOnlineBetLevel(1);
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  OpenOnline(GameMode::ThreePlayers, true);
  ASSERT_TRUE(OnlineStepUntil([this] {
    const auto* discard = LastApplied<Tallowen::DiscardMove>();
    return View().animating && discard && discard->player == PlayerId::Two;
  }));
  peer_->session->LeaveGame();
  ASSERT_TRUE(PumpUntil([this] {
    app_.Frame();
    return Dialogs().IsOpen("Disconnect");
  }));
  View().FinishAnimation();
  const std::size_t applied = View().applied.size();
  Wait(45);
  EXPECT_FALSE(Controller().IsComputing());
  EXPECT_FALSE(Controller().MoveTimeActive());
  EXPECT_EQ(View().applied.size(), applied);
  Controller().ConnectionLost();
  EXPECT_EQ(Dialogs().disconnects, 1);
  EXPECT_FALSE(Controller().HoldsSession());

  const OutcomeType outcome = GetParam().outcome;
  ASSERT_TRUE(Dialogs().ChooseOutcome(outcome));
  switch (outcome) {
    case OutcomeType::Draw:
      EXPECT_EQ(CurrencyManager::CurrentChipsBalance(),
                chips + CurrencyManager::ChipsBetForLevel(1));
      Frame();
      EXPECT_EQ(app_.Runtime().SceneName(), GameSceneScript::kMainMenuScene);
      return;
    case OutcomeType::Win:
      EXPECT_EQ(Board().Winner(), PlayerId::One);
      break;
    case OutcomeType::Lose:
      EXPECT_EQ(Board().Winner(), PlayerId::Two);
      break;
    default:
      // The game goes on against the computer to its end.
      EXPECT_EQ(Board().Config().difficulty, Tallowen::Difficulty::Hard);
      EXPECT_EQ(Board().Config().difficultyLevel, GameSceneScript::kSubstituteDifficultyLevel);
      ASSERT_TRUE(OnlineStepUntil([this] { return Dialogs().IsOpen("GameOver"); }));
      EXPECT_GT(View().applied.size(), applied);
      break;
  }
  EXPECT_EQ(Board().Stage(), GameStage::GameOver);
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_EQ(Dialogs().disconnects, 1);
  // No refund beside whatever the game-over screen pays.
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Disconnects,
                         testing::Values(OutcomeCase{"Continue", OutcomeType::Continue},
                                         OutcomeCase{"Win", OutcomeType::Win},
                                         OutcomeCase{"Lose", OutcomeType::Lose},
                                         OutcomeCase{"Draw", OutcomeType::Draw}),
                         [](const testing::TestParamInfo<OutcomeCase>& param) {
                           return std::string(param.param.name);
                         });

// --- The turn timer ---

// Out of time, the table draws from the stock and then discards for the player, as any move, and
// the peer's board follows.
TEST_F(OnlineTableTestBase, TheTimerDrawsAndDiscardsForThePlayer) {
  OpenOnline(GameMode::Regular, true);
  ASSERT_TRUE(OnlineStepUntil([this] { return LocalIdleIn(GameStage::Draw); }));
  EXPECT_TRUE(Controller().MoveTimeActive());
  const CardLibrary::PlayingCard top = *Board().Deck().GetLastCard();
  Wait(GameSceneScript::kTurnSeconds + 0.5);
  const auto* draw = LastApplied<Tallowen::DrawMove>();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->drawType, DrawType::Deck);
  EXPECT_TRUE(draw->card.Equals(top));
  EXPECT_GT(View().touchDisabled, 0);
  View().FinishAnimation();
  ASSERT_TRUE(LocalIdleIn(GameStage::Meld));
  EXPECT_NEAR(Controller().MoveTimeLeft(), GameSceneScript::kTurnSeconds, 0.5);
  const CardLibrary::PlayingCard last =
      Board().Hand(PlayerId::One)[Board().Hand(PlayerId::One).Count() - 1];
  Wait(GameSceneScript::kTurnSeconds + 0.5);
  const auto* discard = LastApplied<Tallowen::DiscardMove>();
  ASSERT_NE(discard, nullptr);
  EXPECT_FALSE(discard->card.Equals(last));
  Settle();
  EXPECT_EQ(Signature(Board()), Signature(peerTable_->board));
}

// An automatic draw used up the draw time: undoing it does not leave a turn without a countdown,
// which would keep the peer waiting for ever; the stock is drawn again at once.
TEST_F(OnlineTableTestBase, UndoingTheTimersDrawDrawsAgainAtOnce) {
  OpenOnline(GameMode::Regular, true);
  ASSERT_TRUE(OnlineStepUntil([this] { return LocalIdleIn(GameStage::Draw); }));
  Wait(GameSceneScript::kTurnSeconds + 0.5);
  ASSERT_NE(LastApplied<Tallowen::DrawMove>(), nullptr);
  View().FinishAnimation();
  ASSERT_TRUE(LocalIdleIn(GameStage::Meld));
  const std::size_t applied = View().applied.size();
  View().UndoMoveHandler.Raise(*Board().GetDrawMove());
  ASSERT_EQ(View().undone.size(), 1u);
  View().FinishAnimation();
  Wait(0.2);
  ASSERT_EQ(View().applied.size(), applied + 1);
  EXPECT_NE(LastApplied<Tallowen::DrawMove>(), nullptr);
  Settle();
  EXPECT_EQ(Signature(Board()), Signature(peerTable_->board));
}

// Whatever the timer discards, it is never the card just taken from the top of the pile.
TEST_F(OnlineTableTestBase, TheTimersDiscardSparesTheCardTakenFromThePile) {
  OpenOnline(GameMode::Regular, true);
  int checked = 0;
  for (int turn = 0; turn < 20; ++turn) {  // the discard is drawn at random: many turns
    if (!OnlineStepUntil([this] { return LocalIdleIn(GameStage::Draw); })) break;
    const std::vector<Tallowen::DrawMove>& draws = View().board->GetPossibleDrawMoves();
    auto pile = std::find_if(draws.begin(), draws.end(), [](const Tallowen::DrawMove& draw) {
      return draw.drawType == DrawType::Discard;
    });
    ASSERT_NE(pile, draws.end());
    const CardLibrary::PlayingCard taken = pile->card;
    View().MoveHandler.Raise(*pile);
    View().FinishAnimation();
    if (!LocalIdleIn(GameStage::Meld)) break;  // the hand ended
    Wait(GameSceneScript::kTurnSeconds + 0.5);
    const auto* discard = LastApplied<Tallowen::DiscardMove>();
    ASSERT_NE(discard, nullptr);
    EXPECT_FALSE(discard->card.Equals(taken));
    ++checked;
    View().FinishAnimation();
  }
  EXPECT_GE(checked, 10);
  Settle();
  EXPECT_EQ(Signature(Board()), Signature(peerTable_->board));
}

// An undo keeps what was left of the draw time; a powerup stops the timer while it animates;
// the fourth undo of a turn is refused.
TEST_F(OnlineTableTestBase, UndosAndPowerupsGiveNoFreshDrawTime) {
  GiveJokers(2);
  OpenOnline(GameMode::Regular, true);
  ASSERT_TRUE(OnlineStepUntil([this] { return LocalIdleIn(GameStage::Draw); }));
  Wait(5);
  Controller().JokerButtonTapped();
  Controller().ConfirmJokerTapped();
  ASSERT_NE(LastApplied<Tallowen::PowerupMove>(), nullptr);
  EXPECT_FALSE(Controller().MoveTimeActive());
  Wait(GameSceneScript::kTurnSeconds);
  EXPECT_NE(LastApplied<Tallowen::PowerupMove>(), nullptr);
  View().FinishAnimation();
  ASSERT_TRUE(LocalIdleIn(GameStage::Draw));
  EXPECT_NEAR(Controller().MoveTimeLeft(), GameSceneScript::kTurnSeconds - 5, 0.5);

  for (int undo = 0; undo < 3; ++undo) {
    Wait(5);
    View().MoveHandler.Raise(PlayerMove());
    View().FinishAnimation();
    ASSERT_TRUE(LocalIdleIn(GameStage::Meld) || LocalIdleIn(GameStage::MeldDiscard));
    View().UndoMoveHandler.Raise(*Board().GetDrawMove());
    ASSERT_EQ(View().undone.size(), static_cast<std::size_t>(undo + 1));
    View().FinishAnimation();
    ASSERT_TRUE(LocalIdleIn(GameStage::Draw));
    EXPECT_NEAR(Controller().MoveTimeLeft(),
                GameSceneScript::kTurnSeconds - 10 - 5 * static_cast<float>(undo), 0.5);
  }
  EXPECT_FALSE(View().undoInteractable);
  View().MoveHandler.Raise(PlayerMove());
  View().FinishAnimation();
  View().UndoMoveHandler.Raise(*Board().GetDrawMove());
  EXPECT_EQ(View().undone.size(), 3u);
  EXPECT_FALSE(View().animating);
  Settle();
  EXPECT_EQ(Signature(Board()), Signature(peerTable_->board));
  EXPECT_EQ(Dialogs().disconnects, 0);
}

// A card taken from deep in the pile and not melded in time: the draw is undone, sent as any
// undo, and the stock's top card is drawn at once.
TEST_F(OnlineTableTestBase, ATimeOutInMeldDiscardUndoesTheDrawAndDrawsAgain) {
  OpenOnline(GameMode::Regular, true);
  bool deep = false;
  for (int turn = 0; turn < 200 && !deep; ++turn) {
    ASSERT_TRUE(OnlineStepUntil([this] { return LocalIdleIn(GameStage::Draw); }));
    for (const Tallowen::DrawMove& draw : View().board->GetPossibleDrawMoves()) {
      if (draw.drawType == DrawType::MeldDiscard) {
        View().inputOn = false;
        View().MoveHandler.Raise(draw);
        deep = true;
        break;
      }
    }
    if (!deep) OnlineStep();
  }
  ASSERT_TRUE(deep);
  View().FinishAnimation();
  ASSERT_TRUE(LocalIdleIn(GameStage::MeldDiscard));
  const std::size_t applied = View().applied.size();
  const std::size_t undone = View().undone.size();
  Wait(GameSceneScript::kTurnSeconds + 0.5);
  ASSERT_EQ(View().undone.size(), undone + 1);
  View().FinishAnimation();
  Wait(0.2);
  ASSERT_EQ(View().applied.size(), applied + 1);
  const auto* draw = LastApplied<Tallowen::DrawMove>();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->drawType, DrawType::Deck);
  Settle();
  EXPECT_EQ(Signature(Board()), Signature(peerTable_->board));
  EXPECT_EQ(Dialogs().disconnects, 0);
}

// With the stock empty the automatic draw takes the top of the pile.
TEST_F(OnlineTableTestBase, WithAnEmptyStockTheTimerTakesTheTopOfThePile) {
  mine_->session->CreateBotOpponent();
  OpenTable(GameMode::Regular);
  ASSERT_TRUE(OnlineStepUntil([this] { return LocalIdleIn(GameStage::Draw); }));
  // The stock goes under the pile, and a card that sets with a pair of the hand on top of it.
  Tallowen::RummyBoard& board = *View().board;
  Tallowen::BoardRecord record = board.ToRecord();
  const CardLibrary::CardCollection& hand = board.Hand(PlayerId::One);
  std::optional<CardLibrary::PlayingCard> third;
  for (const auto& card : record.deck) {
    int same = 0;
    for (const auto& held : hand) same += held.Rank() == card.Rank() && !held.IsJoker() ? 1 : 0;
    if (same >= 2 && !card.IsJoker()) third = card;
  }
  ASSERT_TRUE(third.has_value());
  CardLibrary::CardCollection pile;
  for (const auto& card : record.discardPile) pile.AppendCard(card);
  for (const auto& card : record.deck) {
    if (!card.Equals(*third)) pile.AppendCard(card);
  }
  pile.AppendCard(*third);
  record.discardPile = pile;
  record.deck = CardLibrary::CardCollection();
  record.drawMoves.clear();
  auto counter = std::make_unique<Tallowen::KnownCards>(board.PlayerCount());
  board = Tallowen::RummyBoard::FromRecord(record, board.SharedConfig(), app_.App().BoardServices(),
                                           std::move(counter));
  Wait(GameSceneScript::kTurnSeconds + 0.5);
  const auto* draw = LastApplied<Tallowen::DrawMove>();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->drawType, DrawType::Discard);
  EXPECT_TRUE(draw->card.Equals(*third));
}

}  // namespace
}  // namespace SceneTesting

namespace SceneTesting {
namespace {

// The table's own disconnect dialog: the wait for the configuration ends in it, and its Continue
// plays the game against the computer from the first deal.
TEST_F(OnlineTableTestBase, TheDisconnectDialogsContinuePlaysOnAgainstTheComputer) {
  realDialogs_ = true;
  OpenOnline(GameMode::Regular, false, {}, false);
  Wait(GameSceneScript::kConfigurationWaitSeconds + 1);
  ASSERT_NE(app_.Find("DisconnectAlertDialog"), nullptr);
  EXPECT_TRUE(View().applied.empty());
  // The joker introduction has left by itself by now: this is the dialog's Continue.
  ASSERT_TRUE(app_.Tap("Continue"));
  Wait(2);
  EXPECT_EQ(app_.Find("DisconnectAlertDialog"), nullptr);
  EXPECT_EQ(View().Count(MoveType::Deal), 1);
  EXPECT_EQ(Board().Config().difficulty, Tallowen::Difficulty::Hard);
}

}  // namespace
}  // namespace SceneTesting

namespace SceneTesting {
namespace {

class FriendlyGames : public OnlineTableTestBase, public testing::WithParamInterface<bool> {};

// Both devices keep the friendly game for a rematch: its name, mode and who created it.
TEST_P(FriendlyGames, TheTableRecordsTheFriendlyGame) {
  const bool tableCreates = GetParam();
  mode_ = GameMode::ThreePlayers;
  MatchFriendly(mode_, tableCreates, "Tea at five");
  if (!tableCreates) StartPeer();
  OpenTable(mode_);
  ASSERT_TRUE(OnlineStepUntil([this] { return View().Count(MoveType::Deal) == 1; }, 400));
  EXPECT_TRUE(Tallowen::GameAccessLayer::HasFriendlyGame());
  EXPECT_EQ(Tallowen::GameAccessLayer::GetFriendlyGameName(), "Tea at five");
  EXPECT_EQ(Tallowen::GameAccessLayer::GetFriendlyGameVariant(),
            static_cast<int>(GameMode::ThreePlayers));
  EXPECT_EQ(Tallowen::GameAccessLayer::GetFriendlyGameCreated(), tableCreates);
}

INSTANTIATE_TEST_SUITE_P(Sides, FriendlyGames, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Created" : "Joined");
                         });

}  // namespace
}  // namespace SceneTesting
