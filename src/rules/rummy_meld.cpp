/*
 * Keeps the cards of one meld and works out what the meld is, whether it is valid, what it accepts
 * and what its jokers stand for. Adding or removing a card releases the mapped jokers, derives
 * type, rank and suit again, then maps the jokers anew. The cards stay in cards_ throughout, while
 * their jokers move between unmappedJokers_ and wildMaps_, so the three must agree. With the
 * Persian variant the questions of type, validity and acceptance go to PersianMeld.
 */
#include "rules/rummy_meld.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "rules/enums.h"

namespace Tallowen {
namespace {

using CardLibrary::CardType;
using CardLibrary::kAce;
using CardLibrary::kKing;

constexpr int kLargestSet = 4;
constexpr int kLongestRun = 13;
// Lets an ace sort and count after the king, which is 13, although its own rank is the lowest.
constexpr int kAceAboveKing = 14;

// A card that is not a joker standing for nothing: a natural card or a standing-in joker.
bool IsNatural(const PlayingCard& card) {
  return !card.IsJoker();
}

// Plain suits must number from 0 to below kSuitCount: they index arrays of that size, and
// RefreshSetMaps turns an index back into a suit.
int SuitIndex(PlayingCardSuit suit) {
  return static_cast<int>(suit);
}

bool IsPlainSuit(PlayingCardSuit suit) {
  return suit != PlayingCardSuit::None && suit != PlayingCardSuit::Jokers;
}

// Ranks and suits of a run sorted by rank, then suit, without reordering the meld itself.
struct Face {
  int rank;
  PlayingCardSuit suit;
  bool joker;
  bool standsIn;
};

using Faces = boost::container::small_vector<Face, 16>;

Faces SortedFaces(const CardCollection& cards) {
  Faces faces;
  for (const auto& card : cards) {
    faces.push_back({card.Rank(), card.Suit(), card.IsJoker(), card.StandsForCard()});
  }
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return SuitIndex(a.suit) < SuitIndex(b.suit);
  });
  return faces;
}

int CardPoints(const PlayingCard& card, GameMode variant) {
  constexpr int kJokerPoints = 15;
  constexpr int kPersianJokerPoints = 20;
  constexpr int kAcePoints = 15;
  constexpr int kFacePoints = 10;
  // Tested before the rank, so a wild card is priced by the mode and not by the rank it shows.
  if (card.IsWildCard()) {
    if (variant == GameMode::DealerGambit) return 0;
    if (variant == GameMode::Persian) return kPersianJokerPoints;
    return kJokerPoints;
  }
  if (card.Rank() == kAce) return kAcePoints;
  if (card.Rank() >= 10) return kFacePoints;
  return card.Rank();
}

}  // namespace

RummyMeld::RummyMeld(MeldType type, GameMode variant, JokerType jokerType)
    : variant_(variant), type_(type), jokerType_(jokerType) {}

// Takes the derived fields as stored and works nothing out again, so type, mappings and multiplier
// come back as they were saved.
RummyMeld RummyMeld::FromStored(Stored stored) {
  RummyMeld meld(stored.type, stored.variant, stored.jokerType);
  meld.cards_ = std::move(stored.cards);
  meld.uniqueId_ = stored.uniqueId;
  meld.player_ = stored.player;
  meld.rank_ = stored.rank;
  meld.seriesSuit_ = stored.seriesSuit;
  meld.wildMaps_ = std::move(stored.wildMaps);
  meld.unmappedJokers_ = std::move(stored.unmappedJokers);
  meld.multiplier_ = stored.multiplier;
  return meld;
}

void RummyMeld::SetVariant(GameMode variant) {
  variant_ = variant;
  RefreshMeldType();
}

bool RummyMeld::ContainsCard(const PlayingCard& card) const {
  bool natural = !card.IsJoker() && !card.StandsForCard();
  for (const auto& mine : cards_) {
    if (mine.Equals(card)) return true;
    if (natural && mine.Type() == CardType::Commited && mine.Rank() == card.Rank() &&
        mine.Suit() == card.Suit()) {
      return true;
    }
  }
  return false;
}

bool RummyMeld::ContainsJokers() const {
  return std::any_of(cards_.begin(), cards_.end(),
                     [](const PlayingCard& card) { return card.IsWildCard(); });
}

bool RummyMeld::SameCards(const RummyMeld& other) const {
  // Both directions are needed: 5-6-7 is wholly contained in 5-6-7-8, but not the reverse. Two
  // empty melds count as the same.
  return std::all_of(cards_.begin(), cards_.end(),
                     [&](const PlayingCard& card) { return other.ContainsCard(card); }) &&
         std::all_of(other.cards_.begin(), other.cards_.end(),
                     [&](const PlayingCard& card) { return ContainsCard(card); });
}

void RummyMeld::AppendCard(const PlayingCard& card) {
  if (ContainsCard(card)) return;
  cards_.AppendCard(card);
  if (card.IsJoker() && !unmappedJokers_.ContainsCard(card)) unmappedJokers_.AppendCard(card);
  // The order matters: mapped jokers are released before the type is derived, and the mapping
  // needs the new type. Adding a 6 to 5, joker as 6, 7 thus frees the joker. A joker that arrives
  // already standing for a card has no entry in wildMaps_ and keeps its place.
  ClearWildCardMaps();
  RefreshMeldType();
  RefreshWildCardMaps(&card);
}

void RummyMeld::RemoveCard(const PlayingCard& card) {
  // Releasing first puts a mapped joker back into unmappedJokers_, so the removals below take it
  // out of both lists.
  ClearWildCardMaps();
  cards_.RemoveCard(card);
  unmappedJokers_.RemoveCard(card);
  RefreshMeldType();
  RefreshWildCardMaps(nullptr);
}

void RummyMeld::RemoveAllCards() {
  type_ = MeldType::Unknown;
  rank_ = 0;
  seriesSuit_ = PlayingCardSuit::None;
  cards_.RemoveAllCards();
  // Stale mappings or unmapped jokers would make the next cards look like a valid meld.
  wildMaps_.clear();
  unmappedJokers_.RemoveAllCards();
}

void RummyMeld::RefreshMeldType() {
  if (variant_ == GameMode::Persian) {
    PersianMeld::RefreshMeldType(*this);
  } else {
    RefreshRummyMeldType();
  }
}

void RummyMeld::RefreshRummyMeldType() {
  // A lay-off holder collects cards for another meld, so its type must survive the adding of
  // cards.
  if (type_ == MeldType::Layoff) return;
  rank_ = 0;
  seriesSuit_ = PlayingCardSuit::None;
  type_ = MeldType::Unknown;
  bool first = true;
  for (const auto& card : cards_) {
    if (!IsNatural(card)) continue;
    // The first natural card fixes rank and suit, and a later one that shares either decides the
    // type. The 7 and 8 of spades make a run; an 8 of hearts after them turns it back to Unknown.
    // With fewer than two natural cards the type stays Unknown.
    if (first) {
      rank_ = card.Rank();
      seriesSuit_ = card.Suit();
      first = false;
      continue;
    }
    if (type_ == MeldType::Series && card.Suit() != seriesSuit_) {
      type_ = MeldType::Unknown;
      return;
    }
    if (type_ == MeldType::Rank && card.Rank() != rank_) {
      type_ = MeldType::Unknown;
      return;
    }
    // A card that shares neither is passed over here. The validity checks look at the cards again
    // and refuse it.
    if (card.Rank() == rank_) {
      type_ = MeldType::Rank;
    } else if (card.Suit() == seriesSuit_) {
      type_ = MeldType::Series;
    }
  }
}

bool RummyMeld::IsValidMeld() const {
  return variant_ == GameMode::Persian ? PersianMeld::IsValidMeld(*this) : IsValidRummyMeld();
}

bool RummyMeld::IsValidRummyMeld() const {
  if (Count() < 3) return false;
  switch (type_) {
    case MeldType::Rank:
      return IsValidSet();
    case MeldType::Series:
      return IsValidRun();
    case MeldType::Unknown:
      // One natural card and two jokers that stand for nothing yet; the dealer's joker powers
      // other than Wild allow no such meld.
      return Count() == 3 && unmappedJokers_.Count() == 2 && !IsDealerGambitPower();
    default:
      return false;
  }
}

bool RummyMeld::IsValidSet() const {
  if (Count() > kLargestSet) return false;
  int jokers = 0;
  for (const auto& card : cards_) {
    if (card.IsWildCard()) {
      ++jokers;
      // Under these powers a joker does not replace a card of the set: with Double, 7-7-7-joker
      // passes and 7-7-joker does not. DiscardSplit allows no joker at all.
      if (IsDealerGambitPower()) {
        if (jokerType_ == JokerType::DiscardSplit) return false;
        if (jokers > 1 || Count() <= 3) return false;
      }
      continue;
    }
    if (card.Rank() != rank_) return false;
  }
  return true;
}

bool RummyMeld::IsValidRun() const {
  // Thirteen ranks: a joker beside a full suit has no place.
  if (Count() > kLongestRun) return false;
  Faces faces = SortedFaces(cards_);
  int jokers = 0;
  for (const auto& face : faces) jokers += face.joker ? 1 : 0;
  bool aceSeen = false;
  int aces = 0;
  int low = 0;
  int high = 0;
  int previous = 0;
  bool any = false;
  for (const auto& face : faces) {
    if (face.suit != seriesSuit_) {
      if (face.joker) continue;
      return false;
    }
    if (face.rank == kAce) {
      // Aces skip the gap test, so a second one is refused here.
      if (aces++ > 0) return false;
      // The ace's place is settled after the loop, with the jokers left over from inner gaps.
      // A-4-5 needs 4 - 2 = 2 of them below or 13 - 5 = 8 above, so one is too few; A-J-Q needs
      // just one, as the king.
      aceSeen = true;
      continue;
    }
    int rank = face.rank;
    low = any ? std::min(low, rank) : rank;
    high = any ? std::max(high, rank) : rank;
    if (any && rank != previous + 1) {
      // Between 5 and 8 the gap is 8 - 5 - 1 = 2 and uses up two plain jokers. A repeated rank
      // gives -1 and is refused.
      int gap = rank - previous - 1;
      if (gap < 0 || gap > jokers) return false;
      if (IsDealerGambitPower()) return false;
      jokers -= gap;
    }
    // A 2 gives the ace its place directly below, so the check after the loop no longer applies.
    if (rank == 2) aceSeen = false;
    if (IsDealerGambitPower() && face.standsIn) return false;
    previous = rank;
    any = true;
  }
  // An ace without a 2 must fit below the lowest card or above the highest one.
  if (aceSeen && any && low - 2 > jokers && kKing - high > jokers) return false;
  // These jokers were not needed for inner gaps. A Wild one extends the run, a Double one needs at
  // least three other cards beside it, and DiscardSplit allows none.
  if (variant_ == GameMode::DealerGambit && jokers >= 1) {
    switch (jokerType_) {
      case JokerType::Wild:
        return true;
      case JokerType::Double:
        return Count() > 3 && jokers == 1;
      case JokerType::DiscardSplit:
        return false;
    }
  }
  return true;
}

bool RummyMeld::CanAddCard(const PlayingCard& card) const {
  return variant_ == GameMode::Persian ? PersianMeld::CanAddCard(*this, card)
                                       : CanAddRummyCard(card);
}

bool RummyMeld::CanAddRummyCard(const PlayingCard& card) const {
  // A meld must be valid before it can grow, so one or two cards cannot be built up through this
  // method. The hand analysis therefore starts growing from three cards.
  if (ContainsCard(card) || !IsValidMeld()) return false;
  if (variant_ == GameMode::DealerGambit) {
    if (card.IsJoker()) {
      if (jokerType_ == JokerType::DiscardSplit) return false;
      if (jokerType_ == JokerType::Double) {
        // One Double joker a meld, and never beyond a full set or run.
        if (ContainsJokers()) return false;
        RummyMeld joined = *this;
        joined.AppendCard(card);
        return joined.IsValidMeld();
      }
    } else if (jokerType_ == JokerType::Double && multiplier_ > 1) {
      // ComputeMeldValueForPlayer raises the multiplier when it counts the Double joker; from then
      // on the meld takes no natural cards.
      return false;
    }
  }
  switch (type_) {
    case MeldType::Series: {
      if (Count() > kLongestRun - 1) return false;
      // A valid run of at most twelve cards has a rank left for the joker, so no trial is needed.
      if (card.IsJoker()) return true;
      // Tried on a copy, because the new card may take a rank that a joker holds now and send that
      // joker elsewhere.
      RummyMeld joined = *this;
      joined.AppendCard(card);
      return joined.IsValidMeld();
    }
    case MeldType::Rank: {
      if (card.IsJoker()) return Count() < kLargestSet;
      if (card.Rank() != rank_ || Count() >= kLargestSet) return false;
      return std::none_of(cards_.begin(), cards_.end(),
                          [&](const PlayingCard& mine) { return mine.Suit() == card.Suit(); });
    }
    case MeldType::Unknown: {
      // A third joker leaves one natural card and three jokers, which no rule accepts.
      if (card.IsJoker()) return false;
      if (card.Rank() == rank_) {
        return std::none_of(cards_.begin(), cards_.end(),
                            [&](const PlayingCard& mine) { return mine.Suit() == card.Suit(); });
      }
      Faces faces = SortedFaces(cards_);
      if (card.Suit() != faces.front().suit) return false;
      return card.Rank() == faces.front().rank - 1 || card.Rank() == faces.back().rank + 1;
    }
    default:
      return false;
  }
}

void RummyMeld::SortMeld() {
  // The ace's place depends on the other cards of its suit, so kings and twos are noted first.
  // Q-K-A gets the keys 12, 13 and 14; if a 2 is there as well, the ace stays at the bottom.
  std::array<bool, CardLibrary::kSuitCount> hasKing{};
  std::array<bool, CardLibrary::kSuitCount> hasTwo{};
  for (const auto& card : cards_) {
    if (!IsPlainSuit(card.Suit())) continue;
    if (card.Rank() == kKing) hasKing[static_cast<size_t>(SuitIndex(card.Suit()))] = true;
    if (card.Rank() == 2) hasTwo[static_cast<size_t>(SuitIndex(card.Suit()))] = true;
  }
  // The pairwise order is no strict ordering, so sort by a key computed once per card.
  auto key = [&](const PlayingCard& card) {
    int rank = card.Rank();
    if (rank == kAce && IsPlainSuit(card.Suit())) {
      auto suit = static_cast<size_t>(SuitIndex(card.Suit()));
      if (hasKing[suit] && !hasTwo[suit]) rank = kAceAboveKing;
    }
    return std::pair(rank, SuitIndex(card.Suit()));
  };
  std::stable_sort(cards_.begin(), cards_.end(),
                   [&](const PlayingCard& a, const PlayingCard& b) { return key(a) < key(b); });
}

void RummyMeld::ClearWildCardMaps() {
  // The mapping holds a copy, so the card to revert is looked up in cards_ by its id. A card that
  // has left the meld is skipped.
  for (const auto& mapping : wildMaps_) {
    PlayingCard* card = cards_.FindById(mapping.card.UniqueId());
    if (card == nullptr) continue;
    card->RevertWildTransform();
    unmappedJokers_.AppendCard(*card);
  }
  wildMaps_.clear();
}

void RummyMeld::MapJoker(const CardLibrary::CardId& joker, int rank, PlayingCardSuit suit,
                         const PlayingCard* trigger) {
  PlayingCard* card = cards_.FindById(joker);
  if (card == nullptr) return;
  // Transformed before it is copied into the mapping, so both show the same rank and suit. Taking
  // the joker out of unmappedJokers_ is left to the caller.
  card->ApplyWildTransform(suit, rank);
  WildCardMapping mapping{*card, rank, suit, std::nullopt};
  if (trigger != nullptr) mapping.triggerCard = *trigger;
  wildMaps_.push_back(mapping);
}

void RummyMeld::RefreshWildCardMaps(const PlayingCard* trigger) {
  if (IsDealerGambitPower()) return;
  // A set waits for its fourth card: in 7-7-joker two suits are still open, and fixing one would
  // be arbitrary.
  if (type_ == MeldType::Rank && Count() == kLargestSet && !unmappedJokers_.Empty()) {
    RefreshSetMaps();
    return;
  }
  if (type_ == MeldType::Series && !unmappedJokers_.Empty()) RefreshRunMaps(trigger);
}

void RummyMeld::RefreshSetMaps() {
  std::array<bool, CardLibrary::kSuitCount> used{};
  for (const auto& card : cards_) {
    if (IsPlainSuit(card.Suit())) used[static_cast<size_t>(SuitIndex(card.Suit()))] = true;
  }
  CardCollection jokers = unmappedJokers_;
  for (const auto& joker : jokers) {
    if (!joker.IsJoker()) continue;
    // Free suits are taken from the highest index down: with 0 and 2 used, two jokers get 3 and
    // then 1.
    int free = CardLibrary::kSuitCount - 1;
    while (free >= 0 && used[static_cast<size_t>(free)]) --free;
    if (free < 0) continue;
    used[static_cast<size_t>(free)] = true;
    MapJoker(joker.UniqueId(), rank_, static_cast<PlayingCardSuit>(free), nullptr);
  }
  unmappedJokers_.RemoveAllCards();
}

void RummyMeld::RefreshRunMaps(const PlayingCard* trigger) {
  std::array<bool, kAceAboveKing + 2> present{};
  int low = 0;
  int high = 0;
  bool any = false;
  bool ace = false;
  for (const auto& card : cards_) {
    if (!IsNatural(card)) continue;
    present[static_cast<size_t>(card.Rank())] = true;
    if (card.Rank() == kAce) {
      ace = true;
      continue;
    }
    low = any ? std::min(low, card.Rank()) : card.Rank();
    high = any ? std::max(high, card.Rank()) : card.Rank();
    any = true;
  }
  if (!any) return;
  if (ace) {
    int jokers = unmappedJokers_.Count();
    // The ace joins an end that the jokers can reach. For A-4 with two jokers, 4 - 2 <= 2 sets low
    // to the ace, and 2 and 3 are to be filled. For A-Q with one joker, 1 + 12 >= 13 sets high to
    // 14, and the king is to be filled.
    if (low - jokers <= 2) low = kAce;
    if (jokers + high >= kKing) high = kAceAboveKing;
  }
  auto takeJoker = [&]() -> std::optional<PlayingCard> {
    while (!unmappedJokers_.Empty()) {
      PlayingCard card = *unmappedJokers_.DealCard();
      if (card.IsJoker()) return card;
    }
    return std::nullopt;
  };
  // Inner gaps are filled first, from the bottom. The loop stops before `high`, which is held
  // already; an ace counted as 14 is marked in `present` under its own rank.
  for (int rank = low; rank < high && !unmappedJokers_.Empty(); ++rank) {
    if (present[static_cast<size_t>(rank)]) continue;
    if (auto joker = takeJoker()) {
      MapJoker(joker->UniqueId(), rank, seriesSuit_, trigger);
      present[static_cast<size_t>(rank)] = true;
    }
  }
  for (int rank = low; rank < high; ++rank) {
    if (!present[static_cast<size_t>(rank)]) {
      // Mapping the inner gaps is all or nothing: with too few jokers, those placed so far are
      // released again.
      ClearWildCardMaps();
      return;
    }
  }
  if (unmappedJokers_.Empty()) return;
  // A leftover joker gets a rank only where an ace closes one end: A-2-3 sends it to 4, Q-K-A to
  // the jack. 5-6-7 is open at both ends, so its joker stays unmapped.
  if (low == kAce) {
    for (int rank = high + 1; rank <= kKing && !unmappedJokers_.Empty(); ++rank) {
      if (auto joker = takeJoker()) MapJoker(joker->UniqueId(), rank, seriesSuit_, trigger);
    }
  } else if (ace && high >= kKing) {
    for (int rank = low - 1; rank > kAce && !unmappedJokers_.Empty(); --rank) {
      if (auto joker = takeJoker()) MapJoker(joker->UniqueId(), rank, seriesSuit_, trigger);
    }
  }
}

// Puts a joker where the caller says. Unlike AppendCard it does not release the mapped jokers
// first, so earlier placements count as natural cards when the type is derived, and the remaining
// jokers are mapped around them.
void RummyMeld::ApplyWildTransform(const CardLibrary::CardId& joker, int rank,
                                   PlayingCardSuit suit) {
  PlayingCard* card = cards_.FindById(joker);
  if (card == nullptr) return;
  MapJoker(joker, rank, suit, nullptr);
  PlayingCard placed = *card;
  unmappedJokers_.RemoveCard(placed);
  RefreshMeldType();
  RefreshWildCardMaps(&placed);
}

void RummyMeld::UpdateWildMappings() {
  if (unmappedJokers_.Empty()) return;
  PlayingCard joker = unmappedJokers_[0];
  auto candidates = GetPossibleMappings(joker);
  // A joker with two or more possible places is left unmapped, so the choice stays open.
  if (candidates.size() == 1) {
    ApplyWildTransform(joker.UniqueId(), candidates[0].Rank(), candidates[0].Suit());
  }
}

std::vector<PlayingCard> RummyMeld::GetPossibleMappings(const PlayingCard& joker) const {
  std::vector<PlayingCard> result;
  if (!IsValidMeld()) return result;
  CardCollection cards = cards_;
  // In rank order the ace is met first, which the handling of `low` and `high` below relies on.
  if (type_ == MeldType::Series) cards.Sort(CardLibrary::CardSort::RankSuit);
  std::array<bool, kAceAboveKing + 2> present{};
  int jokers = 0;
  bool aceNoted = false;
  bool seen = false;
  int low = 0;
  int high = 0;
  int lowestOther = 0;
  for (const auto& card : cards) {
    if (card.IsJoker()) {
      ++jokers;
      continue;
    }
    present[static_cast<size_t>(card.Rank())] = true;
    if (card.Rank() == kAce) {
      aceNoted = true;
      if (!seen) low = high = kAce;
      seen = true;
      continue;
    }
    low = seen ? std::min(low, card.Rank()) : card.Rank();
    high = seen ? std::max(high, card.Rank()) : card.Rank();
    lowestOther = lowestOther == 0 ? card.Rank() : std::min(lowestOther, card.Rank());
    seen = true;
  }
  bool aceFlag = aceNoted && low != 2;
  if (aceNoted && low == 2) low = kAce;
  int next = high + 1;
  // Above a king comes the ace, given its own low rank so that it passes the `next <= kKing` tests
  // below. If the ace is already held, 14 fails them and nothing is offered above.
  if (high == kKing) next = aceFlag ? kAceAboveKing : kAce;
  if (high == kKing && aceFlag && low == kAce) {
    // Beside a king the ace counts as the top, so the bottom is the lowest other card: Q-K-A gives
    // 12, and its joker is offered the jack.
    low = lowestOther == 0 ? kKing : lowestOther;
    if (low == 2) low = kAce;
  }
  auto add = [&](int rank, PlayingCardSuit suit) {
    PlayingCard candidate = joker;
    candidate.ApplyWildTransform(suit, rank);
    result.push_back(candidate);
  };
  auto suitHeld = [&](PlayingCardSuit suit) {
    return std::any_of(cards.begin(), cards.end(), [&](const PlayingCard& card) {
      return !card.IsJoker() && card.Suit() == suit;
    });
  };
  if (type_ == MeldType::Rank) {
    for (auto suit : {PlayingCardSuit::Clubs, PlayingCardSuit::Diamonds, PlayingCardSuit::Spades,
                      PlayingCardSuit::Hearts}) {
      if (!suitHeld(suit)) add(rank_, suit);
    }
    return result;
  }
  if (type_ == MeldType::Series && low < high) {
    for (int rank = low; rank < high; ++rank) {
      if (!present[static_cast<size_t>(rank)]) add(rank, seriesSuit_);
    }
    // While an inner gap is open, the ends are not offered, since a joker there would leave the
    // run broken.
    if (!result.empty()) return result;
  }
  if (jokers == 1) {
    if (low >= 2 && Count() < kLongestRun) add(low - 1, seriesSuit_);
    if (next <= kKing) add(next, seriesSuit_);
  } else if (jokers == 2) {
    if (!aceFlag && low >= 2) add(low - 1, seriesSuit_);
    if (next <= kKing) add(next, seriesSuit_);
    // A lone ace can start A-2-3 or close Q-K-A, so the king is offered beside the 2.
    if (next == 2 && aceFlag) add(kKing, seriesSuit_);
    // One natural card with two jokers may still become a set, so its rank in the other suits is
    // offered too.
    if (low == high && Count() == 3) {
      for (auto suit : {PlayingCardSuit::Hearts, PlayingCardSuit::Diamonds, PlayingCardSuit::Spades,
                        PlayingCardSuit::Clubs}) {
        if (suit != seriesSuit_) add(rank_, suit);
      }
    }
  }
  return result;
}

bool RummyMeld::ContainsWildCards() const {
  if (variant_ == GameMode::DealerGambit && jokerType_ == JokerType::Double) return false;
  return std::any_of(cards_.begin(), cards_.end(),
                     [](const PlayingCard& card) { return card.IsJoker(); });
}

void RummyMeld::RevertJokerMappings() {
  ClearWildCardMaps();
  for (auto& card : cards_) {
    // Catches jokers that arrived already standing for a card and so have no entry in wildMaps_.
    // Committed cards are left as they are.
    if (card.Type() != CardType::Wild) continue;
    card.RevertWildTransform();
    if (!unmappedJokers_.ContainsCard(card)) unmappedJokers_.AppendCard(card);
  }
}

int RummyMeld::ComputeMeldValueForPlayer(int player) {
  int sum = 0;
  for (const auto& card : cards_) {
    // Groups count from 1 and players from 0, so player 0 is credited with the cards of group 1.
    if (card.Group() != player + 1) continue;
    if (variant_ == GameMode::DealerGambit && card.IsWildCard() &&
        jokerType_ == JokerType::Double) {
      // Kept in the meld, so later calls are doubled as well. It is applied to the finished sum,
      // so the joker's position does not matter: 7-7-7 and the joker, all credited to one player,
      // give (21 + 0) * 2 = 42.
      multiplier_ = 2;
    }
    sum += CardPoints(card, variant_);
  }
  return sum * multiplier_;
}

void RummyMeld::SetGroupOfCards(int group) {
  for (auto& card : cards_) card.SetGroup(group);
}

void RummyMeld::SetCardIdentity(const CardLibrary::CardId& from, const CardLibrary::CardId& to) {
  if (from == to) return;
  // The same joker can appear in cards_, unmappedJokers_ and a mapping. The ids must change
  // together, because ClearWildCardMaps finds the card to revert by the id in the mapping.
  if (auto* card = cards_.FindById(from)) card->SetUniqueId(to);
  if (auto* card = unmappedJokers_.FindById(from)) card->SetUniqueId(to);
  for (auto& mapping : wildMaps_) {
    if (mapping.card.UniqueId() == from) mapping.card.SetUniqueId(to);
  }
}

void RummyMeld::CommitWildCards() {
  for (auto& card : cards_) card.CommitWildTransform();
}

std::string RummyMeld::ToString() const {
  return fmt::format("[RummyMeld: Type={}, Rank={}, Cards={}]", Enums::Name(type_), rank_,
                     cards_.ToString());
}

}  // namespace Tallowen
