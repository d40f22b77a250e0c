// The discard, the dealer's joker power and the joker block.
#include <algorithm>
#include <cstdlib>

#include "ai/computer_player.h"
#include "ai/known_cards.h"

namespace Tallowen {
namespace {

using CardLibrary::kAce;
using CardLibrary::kKing;
using CardLibrary::kQueen;

// The rank above `rank` in a suit: the ace above a king.
int RankAbove(int rank) {
  return rank == kKing ? kAce : rank + 1;
}

// Gives null when the board has no counter or one of another type, so callers must allow for null.
const KnownCards* CounterOf(const RummyBoard& board) {
  return dynamic_cast<const KnownCards*>(board.KnownCards());
}

int JokersIn(const CardCollection& cards) {
  return static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [](const PlayingCard& c) { return c.IsJoker(); }));
}

}  // namespace

DiscardMove ComputerPlayer::ComputeDiscardMove(const RummyBoard& forBoard) {
  // At the mixed levels this rolls again, so the discard may be scored at another difficulty than
  // the meld search before it.
  UpdateDifficulty();
  PlayerId seat = forBoard.CurrentPlayer();
  const RummyHand& hand = forBoard.Hand(seat);
  const auto& drawn = forBoard.DrawnCard();
  std::vector<PlayingCard> lowest;
  int lowestValue = 0;
  for (const auto& card : hand) {
    if (drawn && card.Equals(*drawn)) continue;
    int value = ScoreDiscard(card, forBoard);
    // The lowest score is the card to give up. A new low restarts the list, and equal scores join
    // it for the random pick below.
    if (lowest.empty() || value < lowestValue) {
      lowest.clear();
      lowestValue = value;
    } else if (value > lowestValue) {
      continue;
    }
    lowest.push_back(card);
  }
  // The board keeps a card other than the drawn one; a hand of the drawn card alone discards it.
  if (lowest.empty()) return {seat, hand.Empty() ? PlayingCard() : hand[0]};
  return {seat, lowest[static_cast<size_t>(random_.Next()) % lowest.size()]};
}

// Rates how much the seat wants to keep a card: a base g from its value and the opponent's hand
// size, plus v times a tally of the chances that the card finds partners or helps the next seat.
// Low scores are discarded first.
int ComputerPlayer::ScoreDiscard(const PlayingCard& card, const RummyBoard& forBoard) {
  constexpr int kKeep = 1000;
  PlayerId seat = forBoard.CurrentPlayer();
  const RummyHand& hand = forBoard.Hand(seat);
  bool persian = forBoard.Mode() == GameMode::Persian;
  if (card.IsJoker()) {
    // A lone joker in Persian mode is readily thrown away; from two on, jokers are kept like those
    // of the other modes.
    if (persian && JokersIn(hand) < 2) return -10;
    return kKeep;
  }
  // Every natural card scores the same, so Easy discards at random among them and holds on to its
  // jokers.
  if (difficulty_ == Difficulty::Easy) return 10;

  int n = OpponentHandSize(forBoard);
  int value = forBoard.ValueForCard(card);
  bool ace = card.Rank() == kAce;
  int g = 0;
  int v = 0;
  // Close to the end, costly cards go first: a card worth 10 starts at -20, or at -30 when the
  // opponent holds a single card.
  int nearOut = n == 1 ? -3 * value : -2 * value;
  if (difficulty_ == Difficulty::Medium) {
    if (n > 3) {
      g = ace ? 40 : 2 * value;
      v = 3;
    } else {
      g = nearOut;
      v = 1;
    }
  } else if (n > 7) {
    g = ace ? 40 : 2 * value;
    v = 3;
  } else if (n >= 4) {
    g = ace ? 40 : -value;
    v = 2;
  } else {
    g = nearOut;
    v = 1;
  }

  const KnownCards* known = CounterOf(forBoard);
  // The hand is excluded, so its own cards are not counted as still to come. Without a counter the
  // default tally is used.
  CardsLeftTally left = known ? known->Tally(hand) : CardsLeftTally();
  PlayingCardSuit suit = card.Suit();
  auto u = [&](int rank) { return left.ForSuit(rank, suit); };
  int tally = 0;

  // Partners in hand.
  for (const auto& other : hand) {
    if (other.Equals(card)) continue;
    if (other.Rank() == card.Rank()) {
      // A pair with one joker and two cards of the rank left adds 5 + 24 = 29.
      tally += 5 * left.Jokers() + 12 * left.ForRank(card.Rank());
      continue;
    }
    if (other.Suit() != suit) continue;
    int lower = std::min(card.Rank(), other.Rank());
    int higher = std::max(card.Rank(), other.Rank());
    int distance = higher - lower;
    if (distance == 1) {
      // Neighbours can grow at both ends: 5 and 6 count the fours and sevens of the suit. An ace
      // at the low end has nothing below it, and a king is followed by the ace.
      if (lower >= 2) tally += 10 * u(lower - 1);
      tally += 10 * u(RankAbove(higher));
    } else if (distance == 2) {
      if (IsHardOrExpert()) tally += 8 * u(lower + 1);
    } else if (lower == kAce && higher == kKing) {
      tally += 10 * u(kQueen);
    } else if (lower == kAce && higher == kQueen) {
      tally += 8 * u(kKing);
    }
  }

  // Runs on the table.
  for (const auto& meld : forBoard.Melds()) {
    if (meld.Type() != MeldType::Series || meld.SeriesSuit() != suit || meld.Count() == 0) {
      continue;
    }
    int low = meld[0].Rank();
    int high = meld[meld.Count() - 1].Rank();
    // The card is one gap away from the run. Beside 5-6-7, a 3 waits for the 4 and a 9 for the 8.
    // This relies on the meld's cards being in rank order.
    if (card.Rank() + 2 == low) {
      tally += 9 * u(low - 1);
    } else if (card.Rank() == high + 2) {
      tally += 9 * u(high + 1);
    } else if (high == kQueen && ace) {
      tally += 9 * u(kKing);
    }
  }

  // Added to the tally, so v weights it too: one deep draw opened to the next seat counts 600 at v
  // = 3 and 200 at v = 1.
  tally += NextSeatDeepDraws(card, forBoard, known);

  // The top of the pile.
  if (IsHardOrExpert()) {
    const CardCollection& pile = forBoard.DiscardPile();
    // The top is the last card of the pile. The window shrinks with a short pile, so the index
    // stays at 0 or above.
    int window = std::min(3, pile.Count());
    for (int i = 0; i < window; ++i) {
      const PlayingCard& top = pile[pile.Count() - 1 - i];
      if (top.Rank() == card.Rank()) {
        tally += 6 * left.ForRank(card.Rank());
        continue;
      }
      if (difficulty_ != Difficulty::Expert || top.Suit() != suit) continue;
      int lower = std::min(card.Rank(), top.Rank());
      int higher = std::max(card.Rank(), top.Rank());
      int distance = higher - lower;
      if (distance == 2) {
        tally += 14 * u(lower + 1);
      } else if (distance == 1) {
        tally += 4 * ((lower >= 2 ? u(lower - 1) : 0) + u(RankAbove(higher)));
      } else if (lower == kAce && higher == kQueen) {
        tally += 2 * u(kKing);
      } else if (lower == kAce && higher == kKing) {
        tally += 4 * u(kQueen);
      }
    }
  }
  return g + v * tally;
}

// Lists the draws on a look-ahead copy built from the next seat's known cards and this discard,
// and charges 200 for each MeldDiscard draw found. With no counter the known hand passed in is
// empty.
int ComputerPlayer::NextSeatDeepDraws(const PlayingCard& card, const RummyBoard& forBoard,
                                      const KnownCards* known) {
  constexpr int kPerDeepDraw = 200;
  PlayerId next = forBoard.CurrentPlayer() == PlayerId::One ? PlayerId::Two : PlayerId::One;
  CardCollection knownHand = known ? known->KnownHand(next) : CardCollection();
  RummyBoard copy = forBoard.LookAheadCopy(next, knownHand, card);
  const auto& draws = copy.GetPossibleDrawMoves();
  auto deep = std::count_if(draws.begin(), draws.end(), [](const DrawMove& draw) {
    return draw.drawType == DrawType::MeldDiscard;
  });
  return kPerDeepDraw * static_cast<int>(deep);
}

DealerJokerMove ComputerPlayer::ComputeDealerJokerMove(const RummyBoard& forBoard) {
  int r = R();
  JokerType power = JokerType::Wild;
  if (IsHardOrExpert() && IsPlayerBehind(forBoard)) {
    // R() gives 0 to 99. Behind, Double has 50 chances in 100 and the other two 25 each; ahead,
    // Wild has 60 and the others 20 each; otherwise the three are nearly even, at 33, 33 and 34.
    power = r >= 50 ? JokerType::Double : r >= 25 ? JokerType::DiscardSplit : JokerType::Wild;
  } else if (IsHardOrExpert() && IsPlayerAhead(forBoard)) {
    power = r >= 80 ? JokerType::Double : r >= 60 ? JokerType::DiscardSplit : JokerType::Wild;
  } else {
    power = r >= 67 ? JokerType::DiscardSplit : r >= 34 ? JokerType::Double : JokerType::Wild;
  }
  return {forBoard.CurrentPlayer(), power};
}

std::optional<JokerBlockMove> ComputerPlayer::ComputeJokerBlockMove(const RummyBoard& forBoard) {
  PlayerId seat = forBoard.CurrentPlayer();
  std::optional<JokerBlockMove> block;
  for (const auto& card : forBoard.Hand(seat)) {
    if (!card.IsJoker()) continue;
    int r = R();
    bool blocks = false;
    if (IsHardOrExpert() && IsPlayerAhead(forBoard)) {
      blocks = r <= 74;
    } else if (IsHardOrExpert() && IsPlayerBehind(forBoard)) {
      // A seat that is behind does not block while the joker type is Double; otherwise it blocks
      // 85 times in 100, against 75 when ahead and 50 in the remaining cases.
      blocks = forBoard.GetJokerType() != JokerType::Double && r <= 84;
    } else {
      blocks = r < 50;
    }
    // Each joker gets its own roll and a later success replaces an earlier one. Two jokers at even
    // odds therefore give a block three times in four.
    if (blocks) block = JokerBlockMove{seat, card};
  }
  return block;
}

}  // namespace Tallowen
