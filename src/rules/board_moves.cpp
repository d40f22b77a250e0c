// Applying moves, undoing a draw, and the lay-off tests.
#include <algorithm>
#include <set>

#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

using CardLibrary::CardId;

// Finds the move's card in `from`: by identity, else the first card with the same face, which
// then replaces the move's card. Returns whether it was found.
bool Resolve(const CardCollection& from, PlayingCard& card) {
  if (from.ContainsCard(card)) return true;
  if (const PlayingCard* same = from.FindCard(card)) {
    card = *same;
    return true;
  }
  return false;
}

}  // namespace

// Refuses a move from a seat that does not exist, lets the matching branch change the board, then
// tells the card counter and saves. Handlers may rewrite the move with the board's own cards, and
// the counter and the caller see that version.
bool RummyBoard::ApplyMove(Move& move) {
  bool seatMove =
      !std::holds_alternative<DealMove>(move) && !std::holds_alternative<UpturnMove>(move);
  if (seatMove && !IsSeatIndex(PlayerOf(move))) return false;
  if (const auto* deal = std::get_if<DealMove>(&move); deal && !IsSeatIndex(deal->dealer)) {
    return false;
  }
  bool applied = std::visit(
      [this](auto& m) -> bool {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, DealMove>) {
          ApplyDealMove(m);
          return true;
        } else if constexpr (std::is_same_v<T, UpturnMove>) {
          return true;
        } else if constexpr (std::is_same_v<T, DrawMove>) {
          return ApplyDrawMove(m);
        } else if constexpr (std::is_same_v<T, MeldMove>) {
          return ApplyMeldMove(m);
        } else if constexpr (std::is_same_v<T, DiscardMove>) {
          return ApplyDiscardMove(m);
        } else if constexpr (std::is_same_v<T, PowerupMove>) {
          return ApplyPowerupMove(m);
        } else if constexpr (std::is_same_v<T, DealerJokerMove>) {
          jokerType_ = m.jokerType;
          stage_ = GameStage::UpTurn;
          return true;
        } else {
          return ApplyJokerBlockMove(m);
        }
      },
      move);
  // The deal told the counter as it finished.
  if (applied && knownCards_ && !std::holds_alternative<DealMove>(move)) {
    knownCards_->ApplyMove(move);
  }
  // Saved once the counter knows of the move too, so that a resumed game counts the same cards.
  if (applied && seatMove && !std::holds_alternative<DealerJokerMove>(move)) SaveGame();
  return applied;
}

bool RummyBoard::ApplyDrawMove(DrawMove& move) {
  RummyHand& hand = MutableHand(move.player);
  bool fromPile = move.drawType != DrawType::Deck;
  // The lookups come before the first change, so a refused draw leaves the board as it was.
  if (!Resolve(fromPile ? discardPile_ : deck_, move.card)) return false;
  if (fromPile && move.isSplitDiscard) {
    if (!move.joker || !Resolve(move.isDealerJoker ? dealerJoker_ : hand, *move.joker)) {
      return false;
    }
  }
  drawMoves_.clear();
  drawnCard_.reset();
  meldCard_.reset();
  meldCount_ = 0;
  if (fromPile) {
    hand.AppendCard(move.card);
    int index = hand.Count() - 1;
    move.handCards.RemoveAllCards();
    // With a pile of A B C D, D on top, drawing B takes D and then C from above it; handCards then
    // holds D, C, the order UndoDrawMove relies on. Inserting each at index + 1 keeps C before D
    // in the hand until it is sorted.
    while (auto top = discardPile_.DealCard()) {
      if (top->Equals(move.card)) break;
      hand.AppendCardAtIndex(*top, index + 1);
      move.handCards.AppendCard(*top);
    }
    if (move.drawType == DrawType::MeldDiscard) {
      meldCard_ = move.card;
    } else {
      drawnCard_ = move.card;
    }
    if (move.isSplitDiscard) {
      // A split clears the cards below the drawn one off the pile and spends the joker; the move
      // keeps both for an undo.
      move.splitCards = discardPile_;
      discardPile_.RemoveAllCards();
      (move.isDealerJoker ? dealerJoker_ : hand).RemoveCard(*move.joker);
    }
  } else {
    hand.AppendCard(move.card);
    deck_.RemoveCard(move.card);
  }
  SortUserHand(move.player);
  RefreshHandPoints();
  // The MeldDiscard stage holds until a meld contains meldCard_; ApplyMeldMove then opens the
  // normal Meld stage.
  stage_ = move.drawType == DrawType::MeldDiscard ? GameStage::MeldDiscard : GameStage::Meld;
  // A split can leave the drawn card alone in the hand; it must then be the discard.
  CheckDrawnCard();
  // Stored last, so that the undo record includes the resolved cards, handCards and splitCards.
  drawMove_ = move;
  return true;
}

// Matches each card of the move to a card on the board, first by identity and then by face, so
// that a move whose identifiers differ can still apply. It changes only the move, and returns
// false when a card has no match or two cards claim the same one.
bool RummyBoard::FixMeldMoveCards(MeldMove& move) const {
  const RummyHand& hand = Hand(move.player);
  const RummyHand& current = Hand(currentPlayer_);
  std::set<CardId> used;
  CardCollection cards = move.meld.Cards();
  for (const auto& card : cards) {
    const PlayingCard* found = hand.FindById(card.UniqueId());
    auto sameFace = [&](const CardCollection& from) -> const PlayingCard* {
      // Each board card answers for one move card only (two powerup jokers share a face).
      for (const auto& mine : from) {
        if (mine.IsSameCard(card) && !used.contains(mine.UniqueId())) return &mine;
      }
      return nullptr;
    };
    if (found == nullptr) found = sameFace(hand);
    if (found == nullptr && Mode() == GameMode::DealerGambit) {
      found = dealerJoker_.FindById(card.UniqueId());
      if (found == nullptr) found = sameFace(dealerJoker_);
    }
    if (found == nullptr || !used.insert(found->UniqueId()).second) return false;
    // ApplyMeldMove takes cards from the current player's hand, so a match found only in another
    // seat's hand is refused.
    if (!dealerJoker_.ContainsCard(*found) && !current.ContainsCard(*found)) return false;
    move.meld.SetCardIdentity(card.UniqueId(), found->UniqueId());
  }
  return true;
}

std::optional<MeldMove> RummyBoard::ResolveMeldMove(const MeldMove& move) const {
  MeldMove fixed = move;
  if (fixed.meld.Count() == 0 || !IsSeatIndex(move.player) || !IsSeatIndex(currentPlayer_) ||
      !FixMeldMoveCards(fixed)) {
    return std::nullopt;
  }
  return fixed;
}

// A layoffId of -1 allows any meld, and the first that takes at least one of the holder's cards is
// chosen. LayoffFits is stricter and wants them all to fit.
const RummyMeld* RummyBoard::LayoffTarget(const RummyMeld& holder, int layoffId) const {
  for (const auto& meld : melds_) {
    if (layoffId != -1 && meld.UniqueId() != layoffId) continue;
    if (std::any_of(holder.begin(), holder.end(),
                    [&](const PlayingCard& card) { return meld.CanAddCard(card); })) {
      return &meld;
    }
  }
  return nullptr;
}

bool RummyBoard::ApplyMeldMove(MeldMove& move) {
  auto fixed = ResolveMeldMove(move);
  if (!fixed) return false;
  move = std::move(*fixed);
  ++meldCount_;
  if (meldCard_ && move.meld.Cards().ContainsCard(*meldCard_)) {
    meldCard_.reset();
    stage_ = GameStage::Meld;
  }
  move.meld.SortMeld();
  move.meld.CommitWildCards();
  int group = OwnerGroup(currentPlayer_);
  auto takeCard = [&](const PlayingCard& card) {
    if (!dealerJoker_.RemoveCard(card)) MutableHand(currentPlayer_).RemoveCard(card);
  };
  if (move.meld.Type() == MeldType::Layoff) {
    if (const RummyMeld* found = LayoffTarget(move.meld, move.layoffId)) {
      // LayoffTarget returns a pointer to const; its distance from the start of melds_ gives the
      // index for changing the same meld.
      auto& target = melds_[static_cast<size_t>(found - melds_.data())];
      move.layoffId = target.UniqueId();
      move.meld.SetGroupOfCards(group);
      for (const auto& card : move.meld) {
        takeCard(card);
        target.AppendCard(card);
      }
      target.SortMeld();
    }
  } else {
    RummyMeld& meld = move.meld;
    meld.SetVariant(Mode());
    meld.SetJokerType(jokerType_);
    meld.SetPlayer(move.player);
    meld.DropWildMapRecords();
    // Identifiers follow the table, so that both devices of an online game agree on them.
    int largest = -1;
    // With melds 0, 1 and 4 on the table a new one gets 5, and on an empty table 0. An identifier
    // that came with the move is kept when it is free.
    for (const auto& table : melds_) largest = std::max(largest, table.UniqueId());
    if (meld.UniqueId() < 0 || GetMeldForIdentifier(meld.UniqueId()) != nullptr) {
      meld.SetUniqueId(largest + 1);
    }
    meld.SetGroupOfCards(group);
    for (const auto& card : meld) takeCard(card);
    if (Mode() == GameMode::Persian &&
        (meld.Type() == MeldType::Rank || meld.Type() == MeldType::Jokers) && meld.Count() >= 4) {
      meld.SetMultiplier(2);
    }
    meld.SortMeld();
    melds_.push_back(meld);
  }
  // Undoing the draw now would bring back cards that lie on the table.
  drawMove_.reset();
  if (players_[static_cast<size_t>(SeatIndex(move.player))].type == PlayerType::User) {
    services_->PostMeldMade(*this, move);
  }
  RefreshHandPoints();
  RefreshMeldPoints();
  CheckDrawnCard();
  CheckForEndOfHand();
  return true;
}

bool RummyBoard::ApplyDiscardMove(DiscardMove& move) {
  RummyHand& hand = MutableHand(move.player);
  if (!Resolve(hand, move.card)) return false;
  hand.RemoveCard(move.card);
  discardPile_.AppendCard(move.card);
  RefreshHandPoints();
  stage_ = GameStage::Draw;
  // Stage and seat change first, because the end test looks at what the next player can draw.
  currentPlayer_ = NextSeat(currentPlayer_);
  CheckForEndOfHand();
  return true;
}

bool RummyBoard::ApplyPowerupMove(PowerupMove& move) {
  if (move.powerupType == PowerupType::Joker) {
    if (move.player == config_->playerId) hasJokerPowerup_ = true;
    ++jokerCount_;
    MutableHand(move.player).AppendCard(move.card);
    SortUserHand(move.player);
    // The added joker may make more pile cards meldable, so the list of draws is stale.
    if (stage_ == GameStage::Draw) drawMoves_.clear();
  }
  return true;
}

bool RummyBoard::ApplyJokerBlockMove(JokerBlockMove& move) {
  RummyHand& hand = MutableHand(move.player);
  if (!Resolve(hand, move.card)) return false;
  hand.RemoveCard(move.card);
  move.card.SetCurrentState(CardLibrary::CardState::FaceDown);
  dealerJoker_.AppendCard(move.card);
  // The blocked card may be the one just drawn; an undo would then put it back on the pile or the
  // deck as well.
  drawMove_.reset();
  RefreshHandPoints();
  CheckDrawnCard();
  CheckForEndOfHand();
  return true;
}

void RummyBoard::RefreshMeldPoints() {
  std::fill(meldPoints_.begin(), meldPoints_.end(), 0);
  for (auto& meld : melds_) {
    for (int p = 0; p < PlayerCount(); ++p) {
      meldPoints_[static_cast<size_t>(p)] += meld.ComputeMeldValueForPlayer(p);
    }
  }
}

void RummyBoard::CheckDrawnCard() {
  if (currentPlayer_ != PlayerId::None && Hand(currentPlayer_).Count() == 1) drawnCard_.reset();
}

// drawMove_ survives the discard, so the stage test is what closes the undo when the turn ends; a
// meld or a joker block clears the record itself.
bool RummyBoard::CanUndoDraw() const {
  return drawMove_.has_value() && (stage_ == GameStage::Meld || stage_ == GameStage::MeldDiscard);
}

bool RummyBoard::UndoDrawMove(const DrawMove& requested) {
  if (!CanUndoDraw() || !requested.card.IsSameCard(drawMove_->card)) return false;
  DrawMove move = *drawMove_;
  RummyHand& hand = MutableHand(move.player);
  drawMoves_.clear();
  drawnCard_.reset();
  meldCard_.reset();
  drawMove_.reset();
  meldCount_ = 0;
  if (move.drawType != DrawType::Deck) {
    if (move.isSplitDiscard) {
      // The pile is rebuilt from the bottom: the split-off cards, the drawn card, then handCards
      // from back to front. With B drawn and handCards D, C, the pile becomes A B C D again.
      discardPile_.AppendCardsFromCollection(move.splitCards);
      if (move.joker) (move.isDealerJoker ? dealerJoker_ : hand).AppendCard(*move.joker);
    }
    hand.RemoveCard(move.card);
    discardPile_.AppendCard(move.card);
    for (int i = move.handCards.Count() - 1; i >= 0; --i) {
      hand.RemoveCard(move.handCards[i]);
      discardPile_.AppendCard(move.handCards[i]);
    }
  } else {
    hand.RemoveCard(move.card);
    deck_.AppendCard(move.card);
  }
  SortUserHand(move.player);
  RefreshHandPoints();
  stage_ = GameStage::Draw;
  SaveGame();
  return true;
}

// Works on copies and adds cards one at a time until none fits. After each success it starts over,
// since one card can make room for another: on a run of 5-6-7, a holder of 9 and 8 fails with 9,
// takes 8, then takes 9.
bool RummyBoard::LayoffFits(const RummyMeld& target, const RummyMeld& holder) const {
  if (holder.Count() == 0) return false;
  RummyMeld meld = target;
  CardCollection rest = holder.Cards();
  bool doubleJoker = Mode() == GameMode::DealerGambit && jokerType_ == JokerType::Double;
  bool accepted = true;
  while (accepted && !rest.Empty()) {
    accepted = false;
    for (const auto& card : rest) {
      // While jokers are of the Double type, a holder with a joker never fits, because that card
      // stays in rest.
      if (doubleJoker && card.IsJoker()) continue;
      if (!meld.CanAddCard(card)) continue;
      // Copied because card lives in rest, and RemoveCard would invalidate what it refers to; the
      // break then leaves the loop over the changed collection.
      PlayingCard taken = card;
      meld.AppendCard(taken);
      rest.RemoveCard(taken);
      accepted = true;
      break;
    }
  }
  return rest.Empty();
}

bool RummyBoard::IsValidLayoff(const RummyMeld& holder) const {
  return std::any_of(melds_.begin(), melds_.end(),
                     [&](const RummyMeld& meld) { return LayoffFits(meld, holder); });
}

// The pointers lead into melds_ and hold only until a meld is added or removed.
std::vector<const RummyMeld*> RummyBoard::GetPossibleMeldsForLayoff(const RummyMeld& holder) const {
  std::vector<const RummyMeld*> fitting;
  for (const auto& meld : melds_) {
    if (LayoffFits(meld, holder)) fitting.push_back(&meld);
  }
  return fitting;
}

}  // namespace Tallowen
