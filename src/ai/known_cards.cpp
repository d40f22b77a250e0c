/*
 * Keeps a record of the cards that open play has revealed, so the scoring can estimate what may
 * still turn up. The moves passed to ApplyMove update three things together: the cards not yet
 * seen, the discard pile and the cards known to be in each hand. The count queries and Tally read
 * the unseen cards plus the newest part of the pile, less the cards the caller excludes. A deal
 * must come first, since it supplies the deck.
 */
#include "ai/known_cards.h"

#include <algorithm>

namespace Tallowen {
namespace {

// KnownHand returns a reference, so an unknown seat needs an empty collection that outlives the
// call.
const CardCollection kNoCards;

}  // namespace

int CardsLeftTally::ForRank(int rank) const {
  // Ranks outside the table count as 0, so a caller may ask without checking the range itself.
  if (rank < CardLibrary::kAce || rank >= kRanks) return 0;
  int sum = 0;
  for (int count : counts_[static_cast<size_t>(rank)]) sum += count;
  return sum;
}

int CardsLeftTally::ForSuit(int rank, PlayingCardSuit suit) const {
  int index = static_cast<int>(suit);
  if (rank < CardLibrary::kAce || rank >= kRanks || index < 0 || index >= CardLibrary::kSuitCount) {
    return 0;
  }
  return counts_[static_cast<size_t>(rank)][static_cast<size_t>(index)];
}

void CardsLeftTally::Add(const PlayingCard& card) {
  // Jokers are counted apart, before rank and suit are used as table indices.
  if (card.IsJoker()) {
    ++jokers_;
    return;
  }
  int index = static_cast<int>(card.Suit());
  if (card.Rank() < CardLibrary::kAce || card.Rank() >= kRanks || index < 0 ||
      index >= CardLibrary::kSuitCount) {
    return;
  }
  ++counts_[static_cast<size_t>(card.Rank())][static_cast<size_t>(index)];
}

KnownCards::KnownCards(int playerCount)
    : playerHands_(static_cast<size_t>(playerCount)),
      discardedCards_(static_cast<size_t>(playerCount)) {}

CardCollection* KnownCards::HandOf(PlayerId seat) {
  auto index = static_cast<size_t>(SeatIndex(seat));
  // The sign is tested on the signed value, because a negative seat cast to size_t becomes a huge
  // number. Callers must check for null.
  return SeatIndex(seat) >= 0 && index < playerHands_.size() ? &playerHands_[index] : nullptr;
}

const CardCollection& KnownCards::KnownHand(PlayerId seat) const {
  auto index = static_cast<size_t>(SeatIndex(seat));
  return SeatIndex(seat) >= 0 && index < playerHands_.size() ? playerHands_[index] : kNoCards;
}

// Follows one move of the game. Kinds of move without a branch here change nothing in the record.
void KnownCards::ApplyMove(const Move& move) {
  std::visit(
      [this](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, DealMove>) {
          RecordDeal(m);
        } else if constexpr (std::is_same_v<T, UpturnMove>) {
          cardsLeft_.RemoveCard(m.card);
          discardPile_.AppendCard(m.card);
        } else if constexpr (std::is_same_v<T, DrawMove>) {
          RecordDraw(m);
        } else if constexpr (std::is_same_v<T, MeldMove>) {
          CardCollection* hand = HandOf(m.player);
          for (const auto& card : m.meld) {
            // A melded card is open to view, so it leaves the unseen cards as well as the hand it
            // was known to be in.
            cardsLeft_.RemoveCard(card);
            if (hand != nullptr) hand->RemoveCard(card);
          }
        } else if constexpr (std::is_same_v<T, DiscardMove>) {
          cardsLeft_.RemoveCard(m.card);
          discardPile_.AppendCard(m.card);
          if (CardCollection* hand = HandOf(m.player)) hand->RemoveCard(m.card);
        }
      },
      move);
}

void KnownCards::RecordDeal(const DealMove& move) {
  // Only the first two seats are cleared: the scoring watches one opponent.
  for (size_t seat = 0; seat < 2; ++seat) {
    if (seat < playerHands_.size()) playerHands_[seat].RemoveAllCards();
    if (seat < discardedCards_.size()) discardedCards_[seat].RemoveAllCards();
  }
  cardsLeft_ = move.deck;
}

void KnownCards::RecordDraw(const DrawMove& move) {
  // A stock card is hidden, so it stays among the unseen cards until it is melded or discarded.
  if (move.drawType == DrawType::Deck) return;
  CardCollection* hand = HandOf(move.player);
  // Cards from the pile were seen by everyone, so they pass to the player's known hand. They
  // already left the unseen cards when they reached the pile.
  auto take = [&](const PlayingCard& card) {
    if (hand != nullptr) hand->AppendCard(card);
    discardPile_.RemoveCard(card);
  };
  take(move.card);
  for (const auto& card : move.handCards) take(card);
}

template <class Test>
int KnownCards::Count(const CardCollection& exclusion, Test test) const {
  auto counts = [&](const PlayingCard& card) {
    return test(card) && !exclusion.ContainsCard(card);
  };
  int sum = static_cast<int>(std::count_if(cardsLeft_.begin(), cardsLeft_.end(), counts));
  // Taking the smaller number keeps the start of the window inside a short pile.
  int window = std::min(kPileWindow, discardPile_.Count());
  sum += static_cast<int>(std::count_if(discardPile_.end() - window, discardPile_.end(), counts));
  return sum;
}

int KnownCards::JokersLeft(const CardCollection& exclusion) const {
  return Count(exclusion, [](const PlayingCard& card) { return card.IsJoker(); });
}

int KnownCards::CardsLeftForRank(int rank, const CardCollection& exclusion) const {
  return Count(exclusion,
               [rank](const PlayingCard& card) { return !card.IsJoker() && card.Rank() == rank; });
}

int KnownCards::CardsLeftForSuit(int rank, PlayingCardSuit suit,
                                 const CardCollection& exclusion) const {
  return Count(exclusion, [rank, suit](const PlayingCard& card) {
    return card.Rank() == rank && card.Suit() == suit;
  });
}

// Sorts the same cards that Count examines into a table in one pass. ScoreDiscard looks up many
// ranks for a single card, and this spares it a scan for each. The window here must match the one
// in Count, or the two would disagree.
CardsLeftTally KnownCards::Tally(const CardCollection& exclusion) const {
  CardsLeftTally tally;
  auto add = [&](const PlayingCard& card) {
    if (!exclusion.ContainsCard(card)) tally.Add(card);
  };
  std::for_each(cardsLeft_.begin(), cardsLeft_.end(), add);
  int window = std::min(kPileWindow, discardPile_.Count());
  std::for_each(discardPile_.end() - window, discardPile_.end(), add);
  return tally;
}

}  // namespace Tallowen
