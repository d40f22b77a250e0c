#pragma once

#include <memory>
#include <string>

#include "rules/card_counter.h"
#include "rules/game_enums.h"

namespace Tallowen {

class RummyBoard;
struct HandScore;
struct MeldMove;

// The tutorial values of the settings access layer.
struct TutorialSettings {
  Difficulty difficulty = Difficulty::Easy;
  int userScore = 0;
  int opponentScore = 0;
  bool betterHands = false;
};

// Everything the board reaches outside the rules: saving, its notices, statistics and experience,
// the player's level, analytics, the tutorial settings, the online session and the card counter.
// The application connects a real implementation; copies and tests use `NullBoardServices`.
class BoardServices {
 public:
  virtual ~BoardServices() = default;

  // Stores the board as the saved game, or removes the saved game when the game is over.
  virtual void SaveGame(const RummyBoard& board) = 0;

  virtual void PostGameStarted(const RummyBoard& board) = 0;
  virtual void PostHandOver(const RummyBoard& board, const HandScore& score) = 0;
  virtual void PostGameCompleted(const RummyBoard& board) = 0;
  virtual void PostMeldMade(const RummyBoard& board, const MeldMove& move) = 0;

  virtual void RecordHandStatistics(GameMode mode, Difficulty difficulty, bool won, int score) = 0;
  virtual void RecordGameStatistics(GameMode mode, Difficulty difficulty, bool won, int score) = 0;
  virtual void UpdateOnlineGameStatistics(GameMode mode, bool won) = 0;
  // Records positive experience (and pays a level-up).
  virtual void RecordExperience(int amount) = 0;
  virtual int ExperienceForLevel(int level) const = 0;
  virtual int CurrentLevel() const = 0;
  virtual void LogRoundOver(const RummyBoard& board, bool won) = 0;

  virtual TutorialSettings Tutorial() const = 0;
  // Stores the difficulty that a tutorial game plays at.
  virtual void StoreDifficulty(Difficulty difficulty) = 0;

  // The online session: whether a game with a peer runs, whether the lobby seated a computer
  // opponent, and the opponent's name.
  virtual bool IsOnlineGameActive() const = 0;
  virtual bool IsBotOpponent() const = 0;
  virtual std::string OpponentName() const = 0;

  // A new, empty card counter for a board of `playerCount` seats; none leaves the board without.
  virtual std::unique_ptr<CardCounter> NewCardCounter(int playerCount) const = 0;
};

// Does nothing and records nothing: the services of board copies and tests.
class NullBoardServices : public BoardServices {
 public:
  void SaveGame(const RummyBoard&) override {}
  void PostGameStarted(const RummyBoard&) override {}
  void PostHandOver(const RummyBoard&, const HandScore&) override {}
  void PostGameCompleted(const RummyBoard&) override {}
  void PostMeldMade(const RummyBoard&, const MeldMove&) override {}
  void RecordHandStatistics(GameMode, Difficulty, bool, int) override {}
  void RecordGameStatistics(GameMode, Difficulty, bool, int) override {}
  void UpdateOnlineGameStatistics(GameMode, bool) override {}
  void RecordExperience(int) override {}
  int ExperienceForLevel(int) const override { return 0; }
  int CurrentLevel() const override { return 1; }
  void LogRoundOver(const RummyBoard&, bool) override {}
  TutorialSettings Tutorial() const override { return {}; }
  void StoreDifficulty(Difficulty) override {}
  bool IsOnlineGameActive() const override { return false; }
  bool IsBotOpponent() const override { return false; }
  std::string OpponentName() const override { return "Opponent"; }
  std::unique_ptr<CardCounter> NewCardCounter(int) const override { return nullptr; }
};

}  // namespace Tallowen
