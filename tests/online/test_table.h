#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/card_id.h"
#include "online/rummy_fixture.h"
#include "rules/playout.h"
#include "rules/random_player.h"

// The part of the game table that speaks to the session, on a real board: it takes the board's
// own steps, plays the seats of its device at random (sending each move as the table does), and
// applies what the peer sent when the queue hands it out. Every change of the board leaves its
// signature in `transcript`, so that two devices can be compared move by move.
// Chances, in percent, that a device's player undoes a draw (at most three a turn) or uses the
// joker powerup (once a hand) in the Draw stage.
struct TableHabits {
  int undo = 0;
  int powerup = 0;
};

class TestTable {
 public:
  using Habits = TableHabits;

  TestTable(RummyNetworkManager& session, const Tallowen::RummyConfiguration& config,
            std::uint64_t seed, Habits habits = Habits())
      : board(std::make_shared<Tallowen::RummyConfiguration>(config),
              std::make_shared<Tallowen::NullBoardServices>()),
        session_(session),
        player_(seed),
        random_(seed + 1),
        habits_(habits) {}

  bool IsHost() const { return board.Config().playerId == Tallowen::PlayerId::One; }
  // The host plays seat One and the computer seats; the other device seat Two.
  bool Plays(Tallowen::PlayerId seat) const {
    return IsHost() ? seat != Tallowen::PlayerId::Two : seat == Tallowen::PlayerId::Two;
  }

  // One step, as the table takes it after an animation: a received entry first, else the stage.
  // False while it waits for the peer, or once the game is over.
  bool Step() {
    using Tallowen::GameStage;
    if (TakeReceived()) return true;
    switch (board.Stage()) {
      case GameStage::GameOver:
        return false;
      case GameStage::Deal:
        if (!IsHost()) return false;
        {
          Tallowen::Move deal = board.StartNewHand(random_);
          Record();
          session_.SendMove(deal);
        }
        return true;
      case GameStage::UpTurn:
        board.DiscardUpturnCard();
        Record();
        return true;
      case GameStage::HandOver:
        board.EndHand();
        Record();
        return true;
      default:
        if (!Plays(board.CurrentPlayer())) return false;
        PlayTurnStep();
        return true;
    }
  }

  // Applies the entry that the queue hands out, if any.
  bool TakeReceived() {
    auto entry = session_.TakePendingMove(board);
    if (!entry) return false;
    using Kind = RummyNetworkManager::ReceivedMove::Kind;
    switch (entry->kind) {
      case Kind::Move:
        EXPECT_TRUE(board.ApplyMove(entry->move)) << Tallowen::MoveText(entry->move);
        break;
      case Kind::Undo:
        EXPECT_TRUE(board.UndoDrawMove(*board.GetDrawMove()));
        break;
      case Kind::Forfeit:
        board.ForfeitForPlayer(IsHost() ? Tallowen::PlayerId::Two : Tallowen::PlayerId::One, true);
        break;
    }
    taken.push_back(entry->kind);
    Record();
    return true;
  }

  // A move of this device: sent, then applied, as the table sends before it applies.
  void Play(Tallowen::Move move) {
    session_.SendMove(move);
    EXPECT_TRUE(board.ApplyMove(move)) << Tallowen::MoveText(move);
    Record();
  }

  void Record() { transcript.push_back(Signature(board)); }

  Tallowen::RummyBoard board;
  std::vector<std::string> transcript;
  std::vector<RummyNetworkManager::ReceivedMove::Kind> taken;
  int undos = 0;
  int powerups = 0;

 private:
  bool Chance(int percent) { return random_.Range(0, 100) < percent; }
  bool PersonsSeat() const { return board.CurrentPlayer() == board.Config().playerId; }

  void PlayTurnStep() {
    using namespace Tallowen;
    switch (board.Stage()) {
      case GameStage::DealerSelect:
        Play(player_.ChooseDealerJoker(board));
        return;
      case GameStage::Draw: {
        const PlayerId seat = board.CurrentPlayer();
        if (PersonsSeat() && board.CanAddJoker(seat) && Chance(habits_.powerup)) {
          // The powerup is applied first and sent after.
          Move powerup =
              PowerupMove{seat, PowerupType::Joker,
                          PlayingCard(2, PlayingCardSuit::Jokers, CardLibrary::NewCardId(random_))};
          EXPECT_TRUE(board.ApplyMove(powerup));
          Record();
          session_.SendMove(powerup);
          ++powerups;
          return;
        }
        Play(player_.ChooseDraw(board));
        if (PersonsSeat() && undosThisTurn_ < 3 && board.CanUndoDraw() && Chance(habits_.undo)) {
          session_.SendUndo();
          EXPECT_TRUE(board.UndoDrawMove(*board.GetDrawMove()));
          Record();
          ++undosThisTurn_;
          ++undos;
        }
        return;
      }
      default: {
        Move move = player_.ChooseMeldStageMove(board);
        if (std::holds_alternative<DiscardMove>(move)) undosThisTurn_ = 0;
        Play(std::move(move));
        return;
      }
    }
  }

  RummyNetworkManager& session_;
  Tallowen::RandomPlayer player_;
  Engine::Random random_;
  Habits habits_;
  int undosThisTurn_ = 0;
};
