/*
 * Finds what a hand can do at the table: candidate new melds, lay-offs onto table melds and usable
 * discard-pile cards. New melds come from a finder that walks cards sorted by suit and rank,
 * builds trial melds and lets the meld class judge them. Lay-offs are grown by asking a copy of a
 * table meld which cards it accepts. The discard analysis adds pile cards one by one to a working
 * copy of the hand and runs both searches on it. In Persian mode separate functions handle the
 * jokers but share the finder and the lay-off passes.
 */
#include "rules/rummy_hand.h"

#include <algorithm>
#include <array>

#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

using CardLibrary::CardSort;
using CardLibrary::kAce;
using CardLibrary::kKing;
using CardLibrary::kQueen;

constexpr int kLongestRun = 13;

bool Holds(const RummyMeld& meld, const PlayingCard& card) {
  return meld.Cards().ContainsCard(card);
}

// Whether a table meld could ever take the natural card `focus` in a lay-off.
bool MayTake(const RummyMeld& meld, const PlayingCard* focus) {
  if (focus == nullptr || focus->IsJoker()) return true;
  switch (meld.Type()) {
    case MeldType::Series:
      return meld.SeriesSuit() == focus->Suit();
    case MeldType::Rank:
      return meld.Rank() == focus->Rank();
    case MeldType::Jokers:
      return false;
    default:
      // Covers one natural card with two jokers, whose type is still Unknown: it can become a set
      // or a run, so neither rank nor suit may rule it out.
      return true;
  }
}

// Builds the candidate melds of a sorted card list: runs per suit, sets per rank, then the
// DealerGambit Double joker copies.
class MeldFinder {
 public:
  // Expects `cards` sorted by suit, then rank, and keeps references to it and to the board, so
  // both must outlive the finder. A joker as focus counts as no focus.
  MeldFinder(const CardCollection& cards, const RummyBoard& board, const PlayingCard* focus)
      : cards_(cards), board_(board), focus_(focus && !focus->IsJoker() ? focus : nullptr) {
    for (const auto& card : cards_) {
      if (card.IsJoker()) {
        jokers_.push_back(card);
      } else {
        ++counts_[static_cast<size_t>(card.Rank())];
        if (card.Rank() == kAce) aces_[static_cast<size_t>(card.Suit())] = true;
      }
    }
    // With these powers a joker fills no place in a run or set, so the searches must see none.
    // AddDoubleJokerCopies does not read jokers_ and is unaffected.
    if (board_.Mode() == GameMode::DealerGambit && board_.GetJokerType() != JokerType::Wild) {
      jokers_.clear();
    }
  }

  std::vector<RummyMeld> Find() {
    // The copies come last because they are made from the runs and sets already in result_. The
    // list is then moved out, so a finder serves for one search.
    FindRuns();
    FindSets();
    AddDoubleJokerCopies();
    return std::move(result_);
  }

 private:
  RummyMeld NewMeld(MeldType type) const {
    return RummyMeld(type, board_.Mode(), board_.GetJokerType());
  }

  int Jokers() const { return static_cast<int>(jokers_.size()); }

  PlayingCard WildJoker(int which, PlayingCardSuit suit, int rank) const {
    PlayingCard joker = jokers_[static_cast<size_t>(which)];
    // Rank 14 is the place above the king and becomes an ace, so callers can simply count upwards:
    // a queen with two jokers asks for 13 and 14.
    joker.ApplyWildTransform(suit, rank == kKing + 1 ? kAce : rank);
    return joker;
  }

  // Keeps the candidates that are melds at all, each sorted by suit, then rank.
  void Emit(RummyMeld meld) {
    if (!meld.IsValidMeld()) return;
    meld.Sort(CardSort::SuitRank);
    result_.push_back(std::move(meld));
  }

  // Within a suit this visits falling ranks, so one pass follows a chain: once a joker stands for
  // 4, a held 3 is accepted and then a 2. GrowUp does the same upwards.
  void GrowDown(RummyMeld& meld, int from) const {
    for (int i = from; i >= 0; --i) TryGrow(meld, cards_[i]);
  }
  void GrowUp(RummyMeld& meld, int from) const {
    for (int i = from; i < cards_.Count(); ++i) TryGrow(meld, cards_[i]);
  }
  void TryGrow(RummyMeld& meld, const PlayingCard& card) const {
    // The suit test also keeps plain jokers out, which CanAddCard would take into a valid run; how
    // many jokers a candidate spends is the caller's choice.
    if (card.Suit() == suit_ && meld.CanAddCard(card)) meld.AppendCard(card);
  }
  void Grow(RummyMeld& meld, bool downFirst) const {
    if (downFirst) {
      GrowDown(meld, runStart_ - 1);
      GrowUp(meld, runStart_);
    } else {
      GrowUp(meld, runStart_);
      GrowDown(meld, runStart_ - 1);
    }
  }

  const PlayingCard* FirstAce(int from) const {
    for (int i = std::min(from, cards_.Count() - 1); i >= 0; --i) {
      if (cards_[i].Suit() == suit_ && cards_[i].Rank() == kAce) return &cards_[i];
    }
    return nullptr;
  }

  void FindRuns() {
    int length = 0;
    // Goes one step past the end so that the last stretch is closed too. A repeated rank ends a
    // stretch as a gap does: 5-6-6-7 gives 5-6 and 6-7.
    for (int pos = 0; pos <= cards_.Count(); ++pos) {
      if (pos < cards_.Count() && length > 0) {
        const auto& previous = cards_[pos - 1];
        const auto& current = cards_[pos];
        if (current.Suit() == previous.Suit() && current.Rank() == previous.Rank() + 1) {
          ++length;
          continue;
        }
      }
      if (length > 0) CloseRun(runStart_, length, pos);
      runStart_ = pos;
      length = 1;
    }
  }

  void CloseRun(int start, int length, int pos) {
    // Grow reads runStart_ and suit_, so both must describe this stretch before a candidate is
    // built.
    runStart_ = start;
    const auto& last = cards_[start + length - 1];
    suit_ = last.Suit();
    // A stretch of jokers yields nothing.
    if (suit_ == PlayingCardSuit::Jokers) return;
    if (focus_ != nullptr && focus_->Suit() != suit_) return;
    int wrap = 0;
    // An ace above counts if the stretch reaches the king with the jokers' help: a queen and one
    // joker give 12 + 1 = 13. A stretch of thirteen already contains its ace.
    if (length <= kLongestRun - 1 && last.Rank() + Jokers() >= kKing) {
      wrap = aces_[static_cast<size_t>(suit_)] ? 1 : 0;
    }
    if (wrap + length + Jokers() >= 3) AddRunCandidates(start, length, pos, wrap);
    // A lone 5 with a 7 behind it and one joker is too short for the test above, so the joker is
    // placed between them. After a longer stretch such as 4-5, extending upwards and growing
    // reaches the 7 anyway.
    if (length == 1 && Jokers() > 0 && pos < cards_.Count() && cards_[pos].Suit() == suit_ &&
        cards_[pos].Rank() == last.Rank() + 2) {
      AddMiddleJokerMeld(start, pos);
    }
  }

  void AddRunCandidates(int start, int length, int pos, int wrap) {
    RummyMeld run = NewMeld(MeldType::Series);
    for (int i = start; i < start + length; ++i) run.AppendCard(cards_[i]);
    if (wrap == 1 && run[run.Count() - 1].Rank() == kKing) {
      if (const auto* ace = FirstAce(pos)) run.AppendCard(*ace);
    }
    if (run.Count() >= 3) Emit(run);
    if (run.Count() >= 2 && Jokers() >= 1) {
      auto withOne = AddJokerMelds(run, 0);
      if (Jokers() >= 2) {
        for (const auto& meld : withOne) AddJokerMelds(meld, 1);
      }
    }
    // Queen, joker as king, ace. A lone king needs no such case, because it has gained its ace
    // above and counts as two cards.
    if (run.Count() == 1 && Jokers() >= 1 && wrap == 1 && run[0].Rank() == kQueen) {
      RummyMeld meld = run;
      meld.AppendCard(WildJoker(0, suit_, kKing));
      if (const auto* ace = FirstAce(cards_.Count() - 1)) meld.AppendCard(*ace);
      Emit(meld);
    }
    if (run.Count() == 1 && Jokers() >= 2) AddTwoJokerMelds(run);
  }

  // The one-joker extensions of `meld` with the joker `which`; returns those made.
  std::vector<RummyMeld> AddJokerMelds(const RummyMeld& meld, int which) {
    std::vector<RummyMeld> made;
    RummyMeld sorted = meld;
    sorted.Sort(CardSort::SuitRank);
    const PlayingCard* low = &sorted[0];
    const PlayingCard& high = sorted[sorted.Count() - 1];
    bool aceAbove = false;
    // The sort puts an ace first. If the next card is a 3 or higher, the ace belongs above the
    // king, so K-A is extended downwards from the king, with a queen.
    if (low->Rank() == kAce && sorted.Count() > 1 && sorted[1].Rank() >= 3) {
      low = &sorted[1];
      aceAbove = true;
    }
    PlayingCardSuit suit = low->Suit();
    auto extend = [&](int rank, bool downFirst) {
      RummyMeld extended = sorted;
      extended.AppendCard(WildJoker(which, suit, rank));
      Grow(extended, downFirst);
      made.push_back(extended);
      Emit(extended);
    };
    if (low->Rank() > kAce) extend(low->Rank() - 1, true);
    if (high.Rank() <= kQueen) extend(high.Rank() + 1, false);
    if (!aceAbove && high.Rank() == kKing) extend(kAce, true);
    return made;
  }

  void AddTwoJokerMelds(const RummyMeld& single) {
    int rank = single[0].Rank();
    auto extend = [&](int first, int second) {
      RummyMeld meld = single;
      meld.AppendCard(WildJoker(0, suit_, first));
      meld.AppendCard(WildJoker(1, suit_, second));
      Grow(meld, true);
      Emit(meld);
    };
    // The pairs go below, above and around the card. The limits keep them between ace and the
    // place above the king: a 3 gets 2 and ace below it, while an ace gets just 2 and 3.
    if (rank > 2) extend(rank - 1, rank - 2);
    if (rank <= kQueen) extend(rank + 1, rank + 2);
    if (rank >= 2 && rank <= kKing) extend(rank - 1, rank + 1);
  }

  void AddMiddleJokerMeld(int lone, int current) {
    const auto& card = cards_[lone];
    RummyMeld meld = NewMeld(MeldType::Series);
    meld.AppendCard(card);
    meld.AppendCard(WildJoker(0, card.Suit(), card.Rank() + 1));
    meld.AppendCard(cards_[current]);
    GrowDown(meld, lone - 1);
    GrowUp(meld, current);
    Emit(meld);
  }

  void FindSets() {
    for (int rank = kAce; rank <= kKing; ++rank) {
      int count = counts_[static_cast<size_t>(rank)];
      if (count + Jokers() < 3) continue;
      if (focus_ != nullptr && focus_->Rank() != rank) continue;
      RummyMeld set = NewMeld(MeldType::Rank);
      for (const auto& card : cards_) {
        if (!card.IsJoker() && card.Rank() == rank) set.AppendCard(card);
      }
      if (count >= 3) Emit(set);
      // The size is read from the built set, not from `count`, because AppendCard ignores a card
      // the meld already contains. Three cards leave room for one joker and two cards for two,
      // within the limit of four.
      if (count >= 2 && Jokers() >= 1 && set.Count() <= 3) {
        RummyMeld meld = set;
        meld.AppendCard(jokers_[0]);
        Emit(meld);
      }
      if (count >= 1 && Jokers() >= 2 && set.Count() <= 2) {
        RummyMeld meld = set;
        meld.AppendCard(jokers_[0]);
        meld.AppendCard(jokers_[1]);
        Emit(meld);
      }
    }
  }

  void AddDoubleJokerCopies() {
    if (board_.Mode() != GameMode::DealerGambit || board_.GetJokerType() != JokerType::Double) {
      return;
    }
    std::optional<PlayingCard> joker;
    if (board_.CanMeldDealerJoker()) {
      if (board_.DealerJoker().Empty()) return;
      joker = *board_.DealerJoker().GetLastCard();
    } else {
      for (const auto& card : cards_) {
        if (card.IsJoker()) {
          joker = card;
          break;
        }
      }
    }
    if (!joker || result_.empty()) return;
    // The count is fixed first, since Emit appends to the same list. 7-7-7 with the joker becomes
    // a valid set of four; a set of four would reach five cards and is dropped by Emit.
    size_t count = result_.size();
    for (size_t i = 0; i < count; ++i) {
      RummyMeld meld = result_[i];
      meld.SetJokerType(board_.GetJokerType());
      meld.AppendCard(*joker);
      Emit(meld);
    }
  }

  const CardCollection& cards_;
  const RummyBoard& board_;
  const PlayingCard* focus_;
  std::vector<PlayingCard> jokers_;
  std::array<int, kKing + 1> counts_{};
  std::array<bool, CardLibrary::kSuitCount + 1> aces_{};
  int runStart_ = 0;
  PlayingCardSuit suit_ = PlayingCardSuit::None;
  std::vector<RummyMeld> result_;
};

// Walks the hand and appends, as copies, every card the test meld accepts; repeats while a
// pass appended something.
void RunPasses(RummyMeld& test, RummyMeld& holder, const CardCollection& hand, bool naturalsOnly) {
  bool appended = true;
  // One pass can miss cards, as the hand may be in any order: for a test run 5-6-7 and a hand of
  // 9, 8, the 8 fits in the first pass and the 9 in the second. The loop ends because CanAddCard
  // refuses a card the test meld already holds.
  while (appended) {
    appended = false;
    for (const auto& card : hand) {
      if (naturalsOnly && card.IsJoker()) continue;
      if (!test.CanAddCard(card)) continue;
      test.AppendCard(card);
      holder.AppendCard(card);
      appended = true;
    }
  }
}

}  // namespace

std::vector<RummyMeld> RummyHand::ComputePossibleMelds(const RummyBoard& board) const {
  CardCollection cards = *this;
  if (board.CanMeldDealerJoker() && !board.DealerJoker().Empty()) {
    cards.AppendCard(*board.DealerJoker().GetLastCard());
  }
  return ComputeMeldsForCards(cards, board);
}

std::vector<RummyMeld> RummyHand::ComputeMeldsForCards(CardCollection& cards,
                                                       const RummyBoard& board,
                                                       const PlayingCard* focus) {
  if (board.Mode() == GameMode::Persian) {
    return PersianHand::ComputeMeldsForCards(cards, board, focus);
  }
  // The finder sees a run only as neighbouring cards, so it depends on this order.
  cards.Sort(CardSort::SuitRank);
  return MeldFinder(cards, board, focus).Find();
}

std::vector<MeldMove> RummyHand::ComputePossibleLayoffs(const RummyBoard& board,
                                                        const PlayingCard* focus) const {
  if (board.Mode() == GameMode::Persian) {
    return PersianHand::ComputePossibleLayoffs(*this, board, focus);
  }
  return ComputeRummyLayoffs(board, focus);
}

std::vector<MeldMove> RummyHand::ComputeRummyLayoffs(const RummyBoard& board,
                                                     const PlayingCard* focus) const {
  std::vector<MeldMove> result;
  // A deep pile card is justified on the hand sorted by suit (the discard-pile analysis sorts
  // it), so the lay-offs of the turn that must meld it are found in that same order.
  CardCollection hand = *this;
  if (board.Stage() == GameStage::MeldDiscard) hand.Sort(CardSort::SuitRank);
  std::vector<PlayingCard> jokers;
  for (const auto& card : hand) {
    if (card.IsJoker()) jokers.push_back(card);
  }
  auto newHolder = [&]() {
    return RummyMeld(MeldType::Layoff, board.Mode(), board.GetJokerType());
  };
  for (const auto& card : hand) {
    for (const auto& meld : board.Melds()) {
      if (!MayTake(meld, focus) || !meld.CanAddCard(card)) continue;
      RummyMeld test = meld;
      test.AppendCard(card);
      RummyMeld holder = newHolder();
      holder.AppendCard(card);
      RunPasses(test, holder, hand, true);
      AddMeldMove({board.CurrentPlayer(), holder, meld.UniqueId()}, result);
      for (const auto& joker : jokers) {
        if (joker.Equals(card)) continue;
        // The joker variant starts from the opening card alone, as its test meld does, so that
        // no joker is spent twice.
        RummyMeld withJoker = newHolder();
        withJoker.AppendCard(card);
        withJoker.AppendCard(joker);
        RummyMeld jokerTest = meld;
        jokerTest.AppendCard(card);
        jokerTest.AppendCard(joker);
        RunPasses(jokerTest, withJoker, hand, true);
        // The joker must open the way for a further card. Onto 5-6-7 with 8, 10 and a joker in
        // hand, the plain holder has just the 8 and the variant has 8, joker and 10: 3 > 1 + 1
        // keeps it. Without the 10 it is dropped, and the joker as opening card finds that pair.
        if (withJoker.Count() > holder.Count() + 1) {
          AddMeldMove({board.CurrentPlayer(), withJoker, meld.UniqueId()}, result);
        }
      }
    }
  }
  if (board.Mode() == GameMode::DealerGambit && board.GetJokerType() != JokerType::Wild) {
    std::erase_if(result, [](const MeldMove& move) { return move.meld.ContainsJokers(); });
  }
  return result;
}

std::vector<PlayingCard> RummyHand::ComputeDiscardMelds(const CardCollection& discardPile,
                                                        const RummyBoard& board) const {
  std::vector<PlayingCard> result;
  if (discardPile.Empty()) return result;
  RummyHand working(*this);
  CardCollection pile = discardPile;
  // The top card is listed without a test; the cards below it are listed if a search finds a use
  // for them.
  PlayingCard top = *pile.DealCard();
  result.push_back(top);
  working.AppendCard(top);
  while (!pile.Empty()) {
    PlayingCard card = *pile.DealCard();
    // Cards already passed stay in the working hand, so a deeper card is judged together with
    // those above it.
    working.AppendCard(card);
    // `card` is a separate copy, so the focus pointer survives the sorting of `working`. The focus
    // narrows the search by suit or rank, and a result may still lack the card itself, hence the
    // Holds test.
    auto melds = ComputeMeldsForCards(working, board, &card);
    if (std::any_of(melds.begin(), melds.end(),
                    [&](const RummyMeld& meld) { return Holds(meld, card); })) {
      result.push_back(card);
    }
    auto layoffs = working.ComputePossibleLayoffs(board, &card);
    if (std::any_of(layoffs.begin(), layoffs.end(),
                    [&](const MeldMove& move) { return Holds(move.meld, card); })) {
      result.push_back(card);
    }
  }
  return result;
}

void RummyHand::SortHand(SortOption sort) {
  if (sort == SortOption::Suit) {
    Sort(CardSort::SuitRank);
  } else if (sort == SortOption::Rank) {
    Sort(CardSort::RankSuit);
    // Jokers go to the end, and the stable partition keeps the rank order of the rest. Other sort
    // options leave the hand as it is.
    std::stable_partition(begin(), end(), [](const PlayingCard& card) { return !card.IsJoker(); });
  }
}

void RummyHand::AddMeldMove(MeldMove move, std::vector<MeldMove>& moves) {
  // Laying 4 and 8 on 5-6-7 is found twice, once from either card as the opening one. MeldMove's
  // comparison decides which moves count as the same.
  if (std::find(moves.begin(), moves.end(), move) != moves.end()) return;
  moves.push_back(std::move(move));
}

std::vector<RummyMeld> PersianHand::ComputeMeldsForCards(const CardCollection& cards,
                                                         const RummyBoard& board,
                                                         const PlayingCard* focus) {
  CardCollection jokers;
  CardCollection others;
  // With the jokers taken out, the finder builds runs and sets from natural cards alone.
  for (const auto& card : cards) (card.IsJoker() ? jokers : others).AppendCard(card);
  others.Sort(CardSort::SuitRank);
  auto result = MeldFinder(others, board, focus).Find();
  if (jokers.Count() >= 3 && (focus == nullptr || focus->IsJoker())) {
    // Every joker in one meld of its own, under the Persian rules it will be laid with.
    RummyMeld meld = PersianMeld::New(MeldType::Jokers);
    for (const auto& joker : jokers) meld.AppendCard(joker);
    result.push_back(std::move(meld));
  }
  return result;
}

std::vector<MeldMove> PersianHand::ComputePossibleLayoffs(const CardCollection& hand,
                                                          const RummyBoard& board,
                                                          const PlayingCard* focus) {
  std::vector<MeldMove> result;
  for (const auto& card : hand) {
    for (const auto& meld : board.Melds()) {
      if (!MayTake(meld, focus)) continue;
      RummyMeld test = meld;
      // The copy is judged by Persian rules whatever variant the table meld carries; SetVariant
      // also derives the type again before CanAddCard reads it.
      test.SetVariant(GameMode::Persian);
      if (!test.CanAddCard(card)) continue;
      test.AppendCard(card);
      RummyMeld holder = PersianMeld::New(MeldType::Layoff);
      holder.AppendCard(card);
      // Jokers take part in these passes, so no separate joker variant is built; CanAddCard
      // decides which melds they may join.
      RunPasses(test, holder, hand, false);
      RummyHand::AddMeldMove({board.CurrentPlayer(), holder, meld.UniqueId()}, result);
    }
  }
  return result;
}

}  // namespace Tallowen
