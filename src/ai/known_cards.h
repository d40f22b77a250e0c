#pragma once

#include <array>
#include <vector>

#include "cards/card_collection.h"
#include "rules/card_counter.h"
#include "rules/game_enums.h"

namespace Tallowen {

using CardLibrary::CardCollection;
using CardLibrary::PlayingCard;
using CardLibrary::PlayingCardSuit;

// The counts of cards that may still come, for one asking hand: the unseen cards and the top
// five of the pile record, less the hand's own cards.
class CardsLeftTally {
 public:
  int Jokers() const { return jokers_; }
  int ForRank(int rank) const;
  int ForSuit(int rank, PlayingCardSuit suit) const;

 private:
  friend class KnownCards;
  static constexpr int kRanks = 14;
  void Add(const PlayingCard& card);

  int jokers_ = 0;
  std::array<std::array<int, CardLibrary::kSuitCount>, kRanks> counts_{};
};

// The computer opponent's memory of a hand: the cards it has not seen on the table, its record
// of the discard pile (bottom first), and the cards each seat took from the pile and still
// holds. The board feeds it every move it applies. Cards are compared by identity.
class KnownCards : public CardCounter {
 public:
  // Seats are added by whoever restores a stored counter.
  KnownCards() = default;
  explicit KnownCards(int playerCount);

  void ApplyMove(const Move& move) override;

  // Each count skips the cards of `exclusion`, the asking seat's hand.
  int JokersLeft(const CardCollection& exclusion) const;
  int CardsLeftForRank(int rank, const CardCollection& exclusion) const;
  int CardsLeftForSuit(int rank, PlayingCardSuit suit, const CardCollection& exclusion) const;
  // All three counts at once, for a decision that asks many times.
  CardsLeftTally Tally(const CardCollection& exclusion) const;

  // The stored fields ("cardsLeft", "discardPile", "playerHands", "discardedCards").
  CardCollection& CardsLeft() { return cardsLeft_; }
  const CardCollection& CardsLeft() const { return cardsLeft_; }
  CardCollection& DiscardPile() { return discardPile_; }
  const CardCollection& DiscardPile() const { return discardPile_; }
  std::vector<CardCollection>& PlayerHands() { return playerHands_; }
  const std::vector<CardCollection>& PlayerHands() const { return playerHands_; }
  std::vector<CardCollection>& DiscardedCards() { return discardedCards_; }
  const std::vector<CardCollection>& DiscardedCards() const { return discardedCards_; }

  // The cards the seat is known to hold; empty for a seat the counter does not have.
  const CardCollection& KnownHand(PlayerId seat) const;

 private:
  static constexpr int kPileWindow = 5;

  void RecordDeal(const DealMove& move);
  void RecordDraw(const DrawMove& move);
  CardCollection* HandOf(PlayerId seat);
  template <class Test>
  int Count(const CardCollection& exclusion, Test test) const;

  CardCollection cardsLeft_;
  CardCollection discardPile_;
  std::vector<CardCollection> playerHands_;
  std::vector<CardCollection> discardedCards_;
};

}  // namespace Tallowen
