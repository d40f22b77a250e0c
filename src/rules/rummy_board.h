#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cards/card_collection.h"
#include "rules/board_services.h"
#include "rules/card_counter.h"
#include "rules/moves.h"
#include "rules/rummy_configuration.h"
#include "rules/rummy_hand.h"
#include "rules/rummy_meld.h"
#include "rules/score_card.h"

namespace Engine {
class Random;
}

namespace Tallowen {

// The stored fields of a board, each written under its own name in the saved game. The card
// counter is stored beside them by its own owner.
struct BoardRecord {
  std::vector<Player> players;
  GameStage stage = GameStage::Deal;
  PlayerId currentPlayer = PlayerId::None;
  PlayerId dealer = PlayerId::None;
  CardCollection deck;
  CardCollection discardPile;
  std::vector<RummyHand> playerHands;
  std::vector<RummyMeld> melds;
  std::vector<int> meldPoints;
  std::vector<int> handPoints;
  RummyConfiguration config;
  std::optional<PlayingCard> meldCard;
  std::optional<PlayingCard> drawnCard;
  std::vector<DrawMove> drawMoves;
  ScoreCard scoreCard;
  int meldCount = 0;
  JokerType jokerType = JokerType::Wild;
  std::optional<DrawMove> drawMove;
  bool hasJokerPowerup = false;
  int jokerCount = 0;
  CardCollection dealerJoker;
  bool canRecordExperience = true;
  SortOption sortOption = SortOption::Suit;
};

// The whole state of one game, for every mode: seats, stage, current seat, dealer, stock,
// discard pile, hands, table melds, points, configuration, score card and card counter. It runs
// each hand through its stages and applies every move. A Persian board follows the Persian rules
// through its mode.
//
// The board reaches out only through its `BoardServices`; a simulation copy gets services that
// do nothing, so it never saves, posts, records or writes settings. It checks no move itself:
// `CheckMove` (move_check.h) says whether a move is legal, and `ApplyMove` refuses, unchanged, a
// move whose cards it cannot find.
class RummyBoard {
 public:
  RummyBoard(std::shared_ptr<RummyConfiguration> config, std::shared_ptr<BoardServices> services);
  // NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
  RummyBoard(RummyBoard&&) = default;
  // NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
  RummyBoard& operator=(RummyBoard&&) = default;

  // A copy for look-ahead: its own cards and melds, the same configuration object, a new empty
  // card counter, no draw list, no draw to undo, and services that do nothing.
  RummyBoard SimulationCopy() const;
  // A simulation copy that looks one seat ahead: `discard` lies on top of the pile, and `seat`,
  // holding `hand`, is the current seat; the stage stays as it is.
  RummyBoard LookAheadCopy(PlayerId seat, const CardCollection& hand,
                           const PlayingCard& discard) const;

  // The stored fields, and a board rebuilt from them (a resumed game then calls `ResumeGame`).
  // The configuration object is shared with whoever passes it.
  BoardRecord ToRecord() const;
  static RummyBoard FromRecord(const BoardRecord& record,
                               std::shared_ptr<RummyConfiguration> config,
                               std::shared_ptr<BoardServices> services,
                               std::unique_ptr<CardCounter> knownCards);

  // Dealing and the stages.
  DealMove StartNewHand(Engine::Random& random);
  DealMove StartPowerupTutorialHand(Engine::Random& random);
  DealMove StartHandWithDeck(const CardCollection& cards, bool shuffle, Engine::Random& random);
  UpturnMove DiscardUpturnCard();
  // Rebuilds and returns the board's list of possible draws of the current seat.
  const std::vector<DrawMove>& GetPossibleDrawMoves();
  // The same list, computed without touching the board.
  std::vector<DrawMove> ComputePossibleDrawMoves() const;
  void CheckForEndOfHand();

  // Applies a move and tells the card counter of it; the move gets what was done. Returns false,
  // with nothing changed, when a card of the move is not where the move takes it from.
  bool ApplyMove(Move& move);
  // Reverses the current turn's draw; refused (false, nothing changed) once a meld, lay-off or
  // joker block followed it, or when `move` is not that draw.
  bool UndoDrawMove(const DrawMove& move);
  bool CanUndoDraw() const;
  // The meld move with its cards matched to the mover's cards (each board card once), as
  // `ApplyMove` would lay it; none when a card is not there.
  std::optional<MeldMove> ResolveMeldMove(const MeldMove& move) const;

  // Lay-off tests: whether the holder's cards fit a table meld as a whole, and which ones.
  bool IsValidLayoff(const RummyMeld& holder) const;
  std::vector<const RummyMeld*> GetPossibleMeldsForLayoff(const RummyMeld& holder) const;
  // Whether the holder's cards fit this table meld as a whole.
  bool LayoffFits(const RummyMeld& target, const RummyMeld& holder) const;
  // The table meld that a lay-off with this holder and target identifier goes to, if any.
  const RummyMeld* LayoffTarget(const RummyMeld& holder, int layoffId) const;

  // End of hand and game.
  void EndHand();
  void ForfeitForPlayer(PlayerId seat, bool allowExperience);
  int RecordExperience();

  void ResumeGame();
  void SaveGame();
  void MoveCardToIndex(PlayerId seat, const PlayingCard& card, int index);
  void ToggleSortOption();

  bool CanAddJoker(PlayerId seat) const;
  bool CanMeldDealerJoker() const;
  bool CanBlockDealerJoker() const;

  // Queries.
  GameMode Mode() const { return config_->variant; }
  int PlayerCount() const { return static_cast<int>(players_.size()); }
  const std::vector<Player>& Players() const { return players_; }
  GameStage Stage() const { return stage_; }
  PlayerId CurrentPlayer() const { return currentPlayer_; }
  PlayerType CurrentPlayerType() const;
  PlayerId Dealer() const { return dealer_; }
  PlayerId NextSeat(PlayerId seat) const;
  bool IsSeatIndex(PlayerId seat) const {
    return SeatIndex(seat) >= 0 && SeatIndex(seat) < PlayerCount();
  }
  // The owner group that cards laid by this seat carry (partners share one).
  int OwnerGroup(PlayerId seat) const;
  bool IsTeamMode() const;
  const CardCollection& Deck() const { return deck_; }
  const CardCollection& DiscardPile() const { return discardPile_; }
  const std::vector<RummyHand>& PlayerHands() const { return playerHands_; }
  const RummyHand& Hand(PlayerId seat) const {
    return playerHands_[static_cast<size_t>(SeatIndex(seat))];
  }
  const std::vector<RummyMeld>& Melds() const { return melds_; }
  const RummyMeld* GetMeldForIdentifier(int id) const;
  const std::vector<int>& MeldPoints() const { return meldPoints_; }
  const std::vector<int>& HandPoints() const { return handPoints_; }
  const RummyConfiguration& Config() const { return *config_; }
  const std::shared_ptr<RummyConfiguration>& SharedConfig() const { return config_; }
  const std::optional<PlayingCard>& MeldCard() const { return meldCard_; }
  const std::optional<PlayingCard>& DrawnCard() const { return drawnCard_; }
  const std::vector<DrawMove>& DrawMoves() const { return drawMoves_; }
  const ScoreCard& GetScoreCard() const { return scoreCard_; }
  const std::vector<int>& PlayerScores() const { return scoreCard_.PlayerScores(); }
  PlayerId Winner() const { return scoreCard_.Winner(); }
  CardCounter* KnownCards() const { return knownCards_.get(); }
  int MeldCount() const { return meldCount_; }
  JokerType GetJokerType() const { return jokerType_; }
  const std::optional<DrawMove>& GetDrawMove() const { return drawMove_; }
  bool HasJokerPowerup() const { return hasJokerPowerup_; }
  int JokerCount() const { return jokerCount_; }
  const CardCollection& DealerJoker() const { return dealerJoker_; }
  bool CanRecordExperience() const { return canRecordExperience_; }
  SortOption GetSortOption() const { return sortOption_; }
  bool IsOnline() const { return config_->type == GameType::Online; }

  int ValueForCard(const PlayingCard& card) const;
  int ValueForMeldMove(const MeldMove& move) const;
  int ComputeDeadwoodForCards(const CardCollection& cards) const;
  void RefreshHandPoints();

 private:
  struct CopyTag {};
  RummyBoard(const RummyBoard& source, CopyTag);

  RummyHand& MutableHand(PlayerId seat) {
    return playerHands_[static_cast<size_t>(SeatIndex(seat))];
  }
  void SetUpSeats();
  void ResetHandState();
  void DealRounds(int handCount);
  void FinishDeal(const DealMove& move);
  void ImproveDealMove(Engine::Random& random);
  int EvaluateRummyHand(const RummyHand& hand) const;
  static void RearrangePowerupDeck(CardCollection& deck);

  bool ApplyDrawMove(DrawMove& move);
  bool ApplyMeldMove(MeldMove& move);
  bool ApplyDiscardMove(DiscardMove& move);
  bool ApplyPowerupMove(PowerupMove& move);
  bool ApplyJokerBlockMove(JokerBlockMove& move);
  void ApplyDealMove(const DealMove& move);
  bool FixMeldMoveCards(MeldMove& move) const;
  void RefreshMeldPoints();
  void CheckDrawnCard();
  void SortUserHand(PlayerId seat);
  void RecordHandOverStatistics();
  void RecordGameOverStatistics();

  std::vector<Player> players_;
  GameStage stage_ = GameStage::Deal;
  PlayerId currentPlayer_ = PlayerId::None;
  PlayerId dealer_ = PlayerId::None;
  CardCollection deck_;
  CardCollection discardPile_;
  std::vector<RummyHand> playerHands_;
  std::vector<RummyMeld> melds_;
  std::vector<int> meldPoints_;
  std::vector<int> handPoints_;
  std::shared_ptr<RummyConfiguration> config_;
  std::optional<PlayingCard> meldCard_;
  std::optional<PlayingCard> drawnCard_;
  std::vector<DrawMove> drawMoves_;
  ScoreCard scoreCard_;
  std::unique_ptr<CardCounter> knownCards_;
  int meldCount_ = 0;
  JokerType jokerType_ = JokerType::Wild;
  std::optional<DrawMove> drawMove_;
  bool hasJokerPowerup_ = false;
  int jokerCount_ = 0;
  CardCollection dealerJoker_;
  bool canRecordExperience_ = true;
  SortOption sortOption_ = SortOption::Suit;

  std::shared_ptr<BoardServices> services_;
};

}  // namespace Tallowen
