/*
 * Judges a proposed move against the board without changing either, and answers with a fault and a
 * reason, or with an empty `MoveCheck` for a legal move. `CheckMove` picks the check by the type
 * of the move. The checks for a seat's move start with `CheckTurn`, so the seat is known to exist
 * before its hand is read. After that they compare the move with what the board itself holds or
 * offers, and the first rule that fails decides the fault reported.
 */
#include "rules/move_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "rules/enums.h"
#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

using CardLibrary::CardId;
using CardLibrary::PlayingCardSuit;

MoveCheck Fault(MoveFault fault, std::string reason) {
  return {fault, std::move(reason)};
}

// Rejects None, whose index is -1, and seats beyond the player count: with three players, Four
// (index 3) is no seat.
bool IsSeat(const RummyBoard& board, PlayerId seat) {
  return SeatIndex(seat) >= 0 && SeatIndex(seat) < board.PlayerCount();
}

// The seat, turn and stage every seat move shares.
MoveCheck CheckTurn(const RummyBoard& board, PlayerId player,
                    std::initializer_list<GameStage> stages) {
  // The seat is tested first, so callers can use the player as an index once this check passes. A
  // move that is both in the wrong stage and out of turn is reported as a stage fault.
  if (!IsSeat(board, player)) return Fault(MoveFault::Seat, "no such seat");
  if (std::find(stages.begin(), stages.end(), board.Stage()) == stages.end()) {
    return Fault(MoveFault::Stage,
                 fmt::format("not a move of the {} stage", Enums::Name(board.Stage())));
  }
  if (player != board.CurrentPlayer()) {
    return Fault(MoveFault::Turn, fmt::format("seat {} is not to move", Enums::Name(player)));
  }
  return {};
}

// The card of `from` that a move names: by identity, else by face.
const PlayingCard* Find(const CardCollection& from, const PlayingCard& card) {
  // Identity wins, so that the exact card is found when several could match. The result points
  // into `from`, or is null when neither lookup finds a card, and must not outlive that
  // collection.
  if (const auto* same = from.FindById(card.UniqueId())) return same;
  return from.FindCard(card);
}

bool Matches(const PlayingCard& wanted, const PlayingCard& card) {
  return wanted.Equals(card) || wanted.IsSameCard(card);
}

MoveCheck CheckDeal(const RummyBoard& board, const DealMove& move) {
  if (board.Stage() != GameStage::Deal) return Fault(MoveFault::Stage, "no hand to deal");
  // The move names its seat twice, as player and as dealer, and both must agree.
  if (!IsSeat(board, move.dealer) || move.player != move.dealer) {
    return Fault(MoveFault::Seat, "no such dealer");
  }
  // With no dealer yet, any seat may deal; afterwards only the seat following the last dealer.
  if (board.Dealer() != PlayerId::None && move.dealer != board.NextSeat(board.Dealer())) {
    return Fault(MoveFault::UnsoundDeal, "the deal passes to the next seat");
  }
  if (move.handCount != DealMove::HandCountForMode(board.Mode())) {
    return Fault(MoveFault::UnsoundDeal, "wrong number of cards a hand");
  }
  // The mode's deck: every natural card once and the mode's jokers, less the dealer's joker.
  std::multiset<std::pair<int, int>> expected;
  for (int suit = 0; suit < CardLibrary::kSuitCount; ++suit) {
    for (int rank = CardLibrary::kAce; rank <= CardLibrary::kKing; ++rank) {
      expected.insert({suit, rank});
    }
  }
  // Jokers are told apart by rank: 0 to 3 in Persian, 0 and 1 in the other modes.
  int jokers = board.Mode() == GameMode::Persian ? 4 : 2;
  for (int rank = 0; rank < jokers; ++rank) {
    expected.insert({static_cast<int>(PlayingCardSuit::Jokers), rank});
  }
  std::set<CardId> ids;
  // Ticks one card off the expected deck. A repeated face fails because its entry is already
  // erased, and a repeated identity fails at the insert, even when the faces differ. A failure may
  // leave the sets half updated, which does not matter because every caller then rejects the deal.
  auto take = [&](const PlayingCard& card) {
    auto found = expected.find({static_cast<int>(card.Suit()), card.Rank()});
    if (card.Type() != CardLibrary::CardType::Regular || found == expected.end()) return false;
    expected.erase(found);
    return ids.insert(card.UniqueId()).second;
  };
  // The joker set aside is ticked off before the deck is read, so a deck that still contains it
  // fails as a duplicate. The test for its presence must stay first, as the later ones dereference
  // it.
  if (board.Mode() == GameMode::DealerGambit) {
    if (!move.dealerJoker || !move.dealerJoker->IsJoker() || move.dealerJoker->Rank() != 0 ||
        !take(*move.dealerJoker)) {
      return Fault(MoveFault::UnsoundDeal, "the dealer's joker is the joker of rank 0");
    }
  } else if (move.dealerJoker) {
    return Fault(MoveFault::UnsoundDeal, "only DealerGambit sets a joker aside");
  }
  for (const auto& card : move.deck) {
    if (!take(card)) return Fault(MoveFault::UnsoundDeal, "not the mode's deck");
  }
  // Every card dealt was expected, but a short deck leaves entries behind, so this catches what
  // the loop cannot.
  if (!expected.empty()) return Fault(MoveFault::UnsoundDeal, "cards missing from the deck");
  return {};
}

MoveCheck CheckDraw(const RummyBoard& board, const DrawMove& move) {
  if (auto turn = CheckTurn(board, move.player, {GameStage::Draw}); !turn) return turn;
  // The board's own list of draws is the authority: the move must agree with one entry in both the
  // draw type and the card.
  auto draws = board.ComputePossibleDrawMoves();
  bool offered = std::any_of(draws.begin(), draws.end(), [&](const DrawMove& draw) {
    return draw.drawType == move.drawType && Matches(draw.card, move.card);
  });
  if (!offered) return Fault(MoveFault::CardsHeld, "not a card that this seat can draw");
  // A plain draw is finished here; the rest concerns the joker that pays for a split.
  if (!move.isSplitDiscard) return {};
  if (board.Mode() != GameMode::DealerGambit || board.GetJokerType() != JokerType::DiscardSplit ||
      move.drawType == DrawType::Deck) {
    return Fault(MoveFault::NotAllowed, "no split of the discard pile here");
  }
  if (!move.joker || !move.joker->IsJoker()) {
    return Fault(MoveFault::CardsHeld, "a split spends a joker");
  }
  // The joker that pays comes from one of two places. The dealer's pile is open only to the dealer
  // and only while it holds exactly one card; otherwise the joker must be in the seat's own hand.
  if (move.isDealerJoker) {
    if (move.player != board.Dealer() || board.DealerJoker().Count() != 1 ||
        !Matches(board.DealerJoker()[0], *move.joker)) {
      return Fault(MoveFault::CardsHeld, "the dealer's joker is not free to spend");
    }
  } else if (Find(board.Hand(move.player), *move.joker) == nullptr) {
    return Fault(MoveFault::CardsHeld, "the seat holds no such joker");
  }
  return {};
}

// Natural faces must not repeat within one meld.
bool FacesDistinct(const RummyMeld& meld) {
  std::set<std::pair<int, int>> faces;
  for (const auto& card : meld) {
    // Jokers are left out, so two of them in a meld do not count as a repeated face.
    if (card.IsJoker()) continue;
    if (!faces.insert({static_cast<int>(card.Suit()), card.Rank()}).second) return false;
  }
  return true;
}

MoveCheck CheckMeld(const RummyBoard& board, const MeldMove& move) {
  if (auto turn = CheckTurn(board, move.player, {GameStage::Meld, GameStage::MeldDiscard}); !turn) {
    return turn;
  }
  // From here on the cards judged are those the board resolved, not those written in the move;
  // only the lay-off target is still read from the move.
  auto resolved = board.ResolveMeldMove(move);
  if (!resolved) return Fault(MoveFault::CardsHeld, "the seat does not hold these cards");
  const RummyMeld& cards = resolved->meld;
  bool usesDealerJoker = std::any_of(cards.begin(), cards.end(), [&](const PlayingCard& card) {
    return board.DealerJoker().ContainsCard(card);
  });
  // A dealer's joker among the resolved cards needs the board's separate permission, whether the
  // meld is new or a lay-off.
  if (usesDealerJoker && !board.CanMeldDealerJoker()) {
    return Fault(MoveFault::CardsHeld, "the dealer's joker cannot be melded now");
  }
  if (!FacesDistinct(cards)) return Fault(MoveFault::InvalidMeld, "a card face twice");
  if (cards.Type() == MeldType::Layoff) {
    if (cards.Multiplier() != 1) return Fault(MoveFault::Multiplier, "a lay-off is not doubled");
    const RummyMeld* target = board.LayoffTarget(cards, move.layoffId);
    if (target == nullptr || !board.LayoffFits(*target, cards)) {
      return Fault(MoveFault::LayoffDoesNotFit, "the cards do not fit the meld as a whole");
    }
    // Tries the lay-off on a copy, so the table meld stays as it is. The count shows whether every
    // card was really taken: three cards on the table and two laid off must make five.
    RummyMeld joined = *target;
    for (const auto& card : cards) joined.AppendCard(card);
    if (joined.Count() != target->Count() + cards.Count() || !joined.IsValidMeld()) {
      return Fault(MoveFault::LayoffDoesNotFit, "the meld would not stay valid");
    }
    return {};
  }
  RummyMeld meld = cards;
  // The joker type and the mode come from the board before validation, so the meld is judged by
  // the rules in force and not by whatever the move carried.
  meld.SetJokerType(board.GetJokerType());
  meld.SetVariant(board.Mode());
  if (!meld.IsValidMeld()) return Fault(MoveFault::InvalidMeld, "not a valid meld");
  // Doubling is limited to Persian melds of four or more cards that are ranks or all jokers. Four
  // of a rank may have multiplier 1 or 2; three of a rank only 1, and a multiplier of 3 is always
  // refused.
  bool mayDouble = board.Mode() == GameMode::Persian && meld.Count() >= 4 &&
                   (meld.Type() == MeldType::Rank || meld.Type() == MeldType::Jokers);
  if (meld.Multiplier() != 1 && !(mayDouble && meld.Multiplier() == 2)) {
    return Fault(MoveFault::Multiplier, "a new meld is not doubled");
  }
  return {};
}

MoveCheck CheckDiscard(const RummyBoard& board, const DiscardMove& move) {
  if (auto turn = CheckTurn(board, move.player, {GameStage::Meld}); !turn) return turn;
  const PlayingCard* card = Find(board.Hand(move.player), move.card);
  if (card == nullptr) return Fault(MoveFault::CardsHeld, "the seat does not hold this card");
  // `card` is the card found in the hand, so the comparison holds even if the move named it by
  // face only.
  if (board.DrawnCard() && board.DrawnCard()->Equals(*card)) {
    return Fault(MoveFault::CardsHeld, "the card just taken from the pile stays this turn");
  }
  return {};
}

// Looks up the identity alone, through the deck, the discard pile, the dealer's joker, the hands
// and the melds. A face already in play under another identity does not count.
bool OnBoard(const RummyBoard& board, const PlayingCard& card) {
  auto holds = [&](const CardCollection& cards) { return cards.FindById(card.UniqueId()); };
  if (holds(board.Deck()) || holds(board.DiscardPile()) || holds(board.DealerJoker())) return true;
  for (const auto& hand : board.PlayerHands()) {
    if (holds(hand)) return true;
  }
  return std::any_of(board.Melds().begin(), board.Melds().end(),
                     [&](const RummyMeld& meld) { return holds(meld.Cards()); });
}

int JokersHeld(const CardCollection& hand) {
  return static_cast<int>(std::count_if(hand.begin(), hand.end(),
                                        [](const PlayingCard& card) { return card.IsJoker(); }));
}

// The jokers a hand may hold when a powerup adds one more.
int MostJokersForPowerup(const RummyBoard& board) {
  // This is the count before the new joker arrives: outside Persian a hand with one joker may grow
  // to two, and in Persian a hand with three may grow to four.
  return board.Mode() == GameMode::Persian ? 3 : 1;
}

MoveCheck CheckPowerup(const RummyBoard& board, const PowerupMove& move) {
  if (auto turn =
          CheckTurn(board, move.player, {GameStage::Draw, GameStage::MeldDiscard, GameStage::Meld});
      !turn) {
    return turn;
  }
  if (move.powerupType != PowerupType::Joker)
    return Fault(MoveFault::NotAllowed, "no such powerup");
  // The board remembers only its own seat's powerup of the hand; another seat (the peer) is held
  // to the jokers it may hold, which its own board checked against its powerup.
  bool allowed = move.player == board.Config().playerId
                     ? board.CanAddJoker(move.player)
                     : JokersHeld(board.Hand(move.player)) <= MostJokersForPowerup(board);
  if (!allowed) return Fault(MoveFault::NotAllowed, "no joker allowed now");
  // The first rank after the deck's own jokers, which end at 1, or at 3 in Persian. The powerup
  // joker thus never shares a face with a dealt one.
  int rank = board.Mode() == GameMode::Persian ? 4 : 2;
  if (!move.card.IsJoker() || move.card.Rank() != rank || OnBoard(board, move.card)) {
    return Fault(MoveFault::CardsHeld, "not a new powerup joker");
  }
  return {};
}

MoveCheck CheckJokerBlock(const RummyBoard& board, const JokerBlockMove& move) {
  if (auto turn = CheckTurn(board, move.player, {GameStage::Meld}); !turn) return turn;
  if (!board.CanBlockDealerJoker()) return Fault(MoveFault::NotAllowed, "nothing to block");
  // The joker must come from the hand; the dealer's joker pile is not searched.
  const PlayingCard* card = Find(board.Hand(move.player), move.card);
  if (card == nullptr || !card->IsJoker()) {
    return Fault(MoveFault::CardsHeld, "a block spends a joker of the hand");
  }
  return {};
}

}  // namespace

MoveCheck CheckMove(const RummyBoard& board, const Move& move) {
  return std::visit(
      [&](const auto& m) -> MoveCheck {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, DealMove>) {
          return CheckDeal(board, m);
        } else if constexpr (std::is_same_v<T, UpturnMove>) {
          // Refused on any board, since this move is not one that a seat makes.
          return Fault(MoveFault::NotAllowed, "the board turns up the first card itself");
        } else if constexpr (std::is_same_v<T, DrawMove>) {
          return CheckDraw(board, m);
        } else if constexpr (std::is_same_v<T, MeldMove>) {
          return CheckMeld(board, m);
        } else if constexpr (std::is_same_v<T, DiscardMove>) {
          return CheckDiscard(board, m);
        } else if constexpr (std::is_same_v<T, PowerupMove>) {
          return CheckPowerup(board, m);
        } else if constexpr (std::is_same_v<T, DealerJokerMove>) {
          if (board.Mode() != GameMode::DealerGambit) {
            return Fault(MoveFault::NotAllowed, "only DealerGambit has a dealer's joker");
          }
          // Here the seat, the stage and the turn are the whole check; the joker type chosen is
          // not examined.
          return CheckTurn(board, m.player, {GameStage::DealerSelect});
        } else {
          // Only JokerBlockMove is left for this branch. A further alternative added to `Move`
          // would land here too, so it needs a branch of its own above.
          if (board.Mode() != GameMode::DealerGambit) {
            return Fault(MoveFault::NotAllowed, "only DealerGambit has a dealer's joker");
          }
          return CheckJokerBlock(board, m);
        }
      },
      move);
}

}  // namespace Tallowen
