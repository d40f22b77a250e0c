// The online game's events between two sessions: the configuration, the queue and its order, and
// whole games whose boards agree after every move.
#include "online/rummy_network_manager.h"

#include "online/test_table.h"
#include "rules/enums.h"

namespace {

using namespace Tallowen;
using Kind = RummyNetworkManager::ReceivedMove::Kind;

class RummySessionTest : public RummyOnlineTest {
 protected:
  // A match of `mode` whose host sent its configuration and whose other device received it,
  // with a table on each.
  void StartGame(GameMode mode, TestTable::Habits habits = {}) {
    std::tie(host_, other_) = Match(std::string(Enums::Name(mode)));
    RummyConfiguration config = RummyConfiguration::Plain(mode, GameType::Online);
    (*host_)->SendConfiguration(config);
    ASSERT_TRUE(Frames([&] { return other_->Heard("configuration"); }));
    hostTable_ = std::make_unique<TestTable>(*host_->session, config, 21, habits);
    otherTable_ =
        std::make_unique<TestTable>(*other_->session, *(*other_)->Configuration(), 42, habits);
  }

  // Frames in which each table takes a step if it can (the other device not while it holds),
  // until `done`.
  bool Play(const std::function<bool()>& done,
            std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return Frames(
        [&] {
          hostTable_->Step();
          if (!otherHolds_ || !otherHolds_()) otherTable_->Step();
          return done();
        },
        limit);
  }
  bool BothOver() const {
    return hostTable_->board.Stage() == GameStage::GameOver &&
           otherTable_->board.Stage() == GameStage::GameOver;
  }

  RummyDevice* host_ = nullptr;
  RummyDevice* other_ = nullptr;
  std::unique_ptr<TestTable> hostTable_;
  std::unique_ptr<TestTable> otherTable_;
  std::function<bool()> otherHolds_;
};

TEST_F(RummySessionTest, TheHostsConfigurationReachesTheOtherDevice) {
  auto [host, other] = Match("DealerGambit");
  other->preferences.values[std::string(kDifficultyKey)] = 3;
  (*host)->SendConfiguration(RummyConfiguration::Plain(GameMode::DealerGambit, GameType::Online));
  ASSERT_TRUE(Frames([&] { return other->Heard("configuration"); }));
  const auto& config = (*other)->Configuration();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->type, GameType::Online);
  EXPECT_EQ(config->variant, GameMode::DealerGambit);
  EXPECT_EQ(config->playerCount, 2);
  EXPECT_EQ(config->playerId, PlayerId::Two);
  EXPECT_EQ(config->difficulty, Difficulty::Easy);
  EXPECT_EQ(other->preferences.values[std::string(kDifficultyKey)], 0);
  EXPECT_EQ(other->preferences.values[std::string(kDifficultyLevelKey)], 0);
  EXPECT_FALSE((*host)->Configuration());

  // A new search forgets the game.
  (*other)->JoinGame("Regular", true);
  EXPECT_FALSE((*other)->Configuration());
}

TEST_F(RummySessionTest, MovesAreAnnouncedOneFrameLaterEachInTurnAndTakenOldestFirst) {
  StartGame(GameMode::DealerGambit);
  // A first hand that the host deals to itself, so that the dealer's choice is the host's.
  Move deal;
  do {
    hostTable_ = std::make_unique<TestTable>(*host_->session, hostTable_->board.Config(), 21);
    deal = hostTable_->board.StartNewHand(random_);
  } while (hostTable_->board.Dealer() != PlayerId::One);
  (*host_)->SendMove(deal);
  (*host_)->SendMove(UpturnMove{});  // never sent
  (*host_)->SendMove(DealerJokerMove{PlayerId::One, JokerType::Double});
  ASSERT_TRUE(Frames([&] { return (*other_)->HasPendingMoves(); }));
  EXPECT_FALSE(other_->Heard("move"));
  Frame();
  EXPECT_EQ(std::count(other_->heard.begin(), other_->heard.end(), "move"), 2);

  auto first = (*other_)->TakePendingMove(otherTable_->board);
  ASSERT_TRUE(first);
  ASSERT_TRUE(std::holds_alternative<DealMove>(first->move));
  const DealMove& received = std::get<DealMove>(first->move);
  EXPECT_EQ(received.deck.ToShortString(), std::get<DealMove>(deal).deck.ToShortString());
  ASSERT_TRUE(received.dealerJoker);
  EXPECT_EQ(received.dealerJoker->ToShortString(), "0J");
  ASSERT_TRUE(otherTable_->board.ApplyMove(first->move));
  auto second = (*other_)->TakePendingMove(otherTable_->board);
  ASSERT_TRUE(second);
  EXPECT_EQ(std::get<DealerJokerMove>(second->move).jokerType, JokerType::Double);
  EXPECT_FALSE((*other_)->HasPendingMoves());
  EXPECT_FALSE(other_->Heard("lost"));
}

TEST_F(RummySessionTest, AnUndoWaitsBehindTheDrawItUndoes) {
  StartGame(GameMode::Regular);
  // Until seat Two is to draw on both boards.
  auto twoToDraw = [](const RummyBoard& board) {
    return board.Stage() == GameStage::Draw && board.CurrentPlayer() == PlayerId::Two;
  };
  otherHolds_ = [&] { return twoToDraw(otherTable_->board); };
  ASSERT_TRUE(Play([&] { return twoToDraw(hostTable_->board) && twoToDraw(otherTable_->board); }));

  // The other device draws, takes the draw back, and draws again; the host hears all three
  // in one frame and must undo the first draw, not the one it has not yet applied.
  RummyBoard& board = otherTable_->board;
  otherTable_->Play(board.GetPossibleDrawMoves().front());
  (*other_)->SendUndo();
  ASSERT_TRUE(board.UndoDrawMove(*board.GetDrawMove()));
  otherTable_->Record();
  otherTable_->Play(board.GetPossibleDrawMoves().back());
  ASSERT_TRUE(Frames([&] { return (*host_)->HasPendingMoves(); }));
  Settle();

  while (hostTable_->TakeReceived()) {
  }
  EXPECT_EQ(hostTable_->taken, (std::vector<Kind>{Kind::Move, Kind::Undo, Kind::Move}));
  EXPECT_EQ(Signature(hostTable_->board), Signature(board));
  EXPECT_FALSE(host_->Heard("lost"));
}

TEST_F(RummySessionTest, ADealThatArrivesEarlyWaitsForTheHandToBeScored) {
  StartGame(GameMode::Regular);
  // The other device lags at the end of the first hand while the host deals the next one.
  otherHolds_ = [&] { return otherTable_->board.Stage() == GameStage::HandOver; };
  ASSERT_TRUE(Play([&] {
    return otherHolds_() && hostTable_->board.GetScoreCard().HandCount() == 1 &&
           hostTable_->board.Stage() != GameStage::Deal;
  }));
  ASSERT_TRUE(Frames([&] { return (*other_)->HasPendingMoves(); }));
  RummyBoard& lagging = otherTable_->board;
  EXPECT_FALSE((*other_)->TakePendingMove(lagging));
  lagging.EndHand();
  otherTable_->Record();
  auto deal = (*other_)->TakePendingMove(lagging);
  ASSERT_TRUE(deal && std::holds_alternative<DealMove>(deal->move));

  // Both boards score the hand alike and go on from the same deal.
  ASSERT_TRUE(lagging.ApplyMove(deal->move));
  otherTable_->Record();
  otherHolds_ = nullptr;
  ASSERT_TRUE(
      Play([&] { return otherTable_->transcript.size() >= hostTable_->transcript.size(); }));
  ASSERT_GE(otherTable_->transcript.size(), hostTable_->transcript.size());
  for (size_t i = 0; i < hostTable_->transcript.size(); ++i) {
    ASSERT_EQ(otherTable_->transcript[i], hostTable_->transcript[i]) << "step " << i;
  }
  EXPECT_FALSE(other_->Heard("lost"));
}

TEST_F(RummySessionTest, AForfeitWaitsForTheBoardAndStopsTheAnnouncements) {
  auto [host, other] = Match("Speed");
  RummyConfiguration config = RummyConfiguration::Plain(GameMode::Speed, GameType::Online);
  (*host)->SendConfiguration(config);
  RummyBoard hostBoard(std::make_shared<RummyConfiguration>(config),
                       std::make_shared<NullBoardServices>());
  (*host)->SendMove(hostBoard.StartNewHand(random_));
  (*host)->SendForfeit();
  EXPECT_FALSE((*host)->IsActive());
  ASSERT_TRUE(Frames([&] { return other->Heard("forfeit"); }));
  Settle();
  // Raised at once, before the other device has a board; the deal behind it is not announced.
  EXPECT_FALSE(other->Heard("move"));
  EXPECT_FALSE((*other)->IsActive());

  TestTable table(*other->session, *(*other)->Configuration(), 5);
  auto forfeit = (*other)->TakePendingMove(table.board);
  ASSERT_TRUE(forfeit);
  EXPECT_EQ(forfeit->kind, Kind::Forfeit);
  table.board.ForfeitForPlayer(PlayerId::One, true);
  EXPECT_EQ(table.board.Stage(), GameStage::GameOver);
  EXPECT_EQ(table.board.Winner(), PlayerId::Two);
  // What is left after the end of the game is dropped, and a second forfeit is not heard.
  EXPECT_FALSE((*other)->TakePendingMove(table.board));
  EXPECT_FALSE((*other)->HasPendingMoves());
  (*host)->SendForfeit();
  Settle();
  EXPECT_EQ(std::count(other->heard.begin(), other->heard.end(), "forfeit"), 1);
  EXPECT_FALSE(other->Heard("lost"));
}

TEST_F(RummySessionTest, AForfeitAfterTheEndOfTheGameIsIgnored) {
  StartGame(GameMode::Speed);
  ASSERT_TRUE(Play([&] { return BothOver(); }));
  const std::string over = Signature(otherTable_->board);
  (*host_)->SendForfeit();
  ASSERT_TRUE(Frames([&] { return other_->Heard("forfeit"); }));
  EXPECT_FALSE(otherTable_->TakeReceived());
  EXPECT_EQ(Signature(otherTable_->board), over);
  EXPECT_FALSE(otherTable_->board.GetScoreCard().IsForfeit());
}

struct GameCase {
  GameMode mode;
  bool server;
};

void PrintTo(const GameCase& c, std::ostream* out) {
  *out << Enums::Name(c.mode) << (c.server ? " through the server" : " in process");
}

class TwoDeviceGameTest : public RummySessionTest, public testing::WithParamInterface<GameCase> {};

// Whole games at random, with undos and powerups: each device plays its own seats and applies
// the other's moves as the queue hands them out, and both boards pass through the same states.
TEST_P(TwoDeviceGameTest, BothBoardsAgreeAfterEveryMove) {
  if (GetParam().server) UseServer();
  StartGame(GetParam().mode, {.undo = 25, .powerup = 10});
  bool over = Play([&] { return BothOver(); }, std::chrono::seconds(60));
  const auto& hostSteps = hostTable_->transcript;
  const auto& otherSteps = otherTable_->transcript;
  for (size_t i = 0; i < std::min(hostSteps.size(), otherSteps.size()); ++i) {
    ASSERT_EQ(hostSteps[i], otherSteps[i]) << "step " << i << " after\n"
                                           << (i ? hostSteps[i - 1] : "");
  }
  ASSERT_TRUE(over) << hostSteps.size() << " " << otherSteps.size() << " pending "
                    << (*host_)->HasPendingMoves() << (*other_)->HasPendingMoves() << " lost "
                    << host_->Heard("lost") << other_->Heard("lost") << "\n"
                    << Signature(hostTable_->board) << "\n---\n"
                    << Signature(otherTable_->board);
  ASSERT_EQ(hostSteps.size(), otherSteps.size());
  EXPECT_GT(hostTable_->undos + otherTable_->undos, 0);
  EXPECT_GT(hostTable_->powerups + otherTable_->powerups, 0);
  EXPECT_FALSE(host_->Heard("lost") || other_->Heard("lost"));
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoDeviceGameTest,
                         testing::Values(GameCase{GameMode::Regular, false},
                                         GameCase{GameMode::ThreePlayers, false},
                                         GameCase{GameMode::Speed, false},
                                         GameCase{GameMode::DealerGambit, false},
                                         GameCase{GameMode::DealerGambit, true}),
                         [](const auto& test) {
                           return std::string(Enums::Name(test.param.mode)) +
                                  (test.param.server ? "ThroughTheServer" : "InProcess");
                         });

}  // namespace
