/*
 * Holds the list operations behind stocks, piles and hands: reading and writing text, dealing,
 * searching, moving, sorting and shuffling. Cards are stored by value in one vector, so pointers
 * from the Find methods and GetCardAtIndex last only until the list next changes. Removing and
 * moving go through IndexOfCard, while FindCard matches by face.
 */
#include "cards/card_collection.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/random.h"

namespace CardLibrary {

// For "AH,10S" the first piece ends at comma 2, the next starts at 3 and runs to the end. An
// identity is drawn before each piece is read, so even a failed parse advances `random`.
std::optional<CardCollection> CardCollection::Parse(std::string_view text, Engine::Random& random) {
  CardCollection collection;
  // Without this, empty text would count as one empty piece and fail.
  if (text.empty()) return collection;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    auto card = PlayingCard::Parse(piece, NewCardId(random));
    if (!card) return std::nullopt;
    collection.AppendCard(*card);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return collection;
}

const PlayingCard* CardCollection::GetCardAtIndex(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &cards_[static_cast<size_t>(index)];
}

std::optional<PlayingCard> CardCollection::DealCard() {
  if (cards_.empty()) return std::nullopt;
  PlayingCard card = cards_.back();
  cards_.pop_back();
  return card;
}

// Gives none only for an empty list; otherwise the index must lie from 0 to Count() - 1.
std::optional<PlayingCard> CardCollection::DealCardAtIndex(int index) {
  if (cards_.empty()) return std::nullopt;
  PlayingCard card = cards_[static_cast<size_t>(index)];
  cards_.erase(cards_.begin() + index);
  return card;
}

int CardCollection::IndexOfCard(const PlayingCard& card) const {
  for (size_t i = 0; i < cards_.size(); ++i) {
    if (cards_[i].Equals(card)) return static_cast<int>(i);
  }
  return -1;
}

PlayingCard* CardCollection::FindById(const CardId& id) {
  for (auto& card : cards_) {
    if (card.UniqueId() == id) return &card;
  }
  return nullptr;
}

const PlayingCard* CardCollection::FindById(const CardId& id) const {
  for (const auto& card : cards_) {
    if (card.UniqueId() == id) return &card;
  }
  return nullptr;
}

const PlayingCard* CardCollection::FindCard(const PlayingCard& card) const {
  for (const auto& mine : cards_) {
    if (mine.IsSameCard(card)) return &mine;
  }
  return nullptr;
}

// Inserts before the card now at `index`; an index equal to Count() appends.
void CardCollection::AppendCardAtIndex(const PlayingCard& card, int index) {
  cards_.insert(cards_.begin() + index, card);
}

void CardCollection::AppendCardsFromCollection(const CardCollection& other) {
  cards_.insert(cards_.end(), other.cards_.begin(), other.cards_.end());
}

bool CardCollection::RemoveCard(const PlayingCard& card) {
  int index = IndexOfCard(card);
  if (index < 0) return false;
  cards_.erase(cards_.begin() + index);
  return true;
}

// The index counts after the card is taken out: moving A to 2 in A B C D gives B C A D. An index
// past the end appends, and a card not in the list changes nothing.
void CardCollection::MoveCardToIndex(const PlayingCard& card, int index) {
  int at = IndexOfCard(card);
  if (at < 0) return;
  PlayingCard moved = cards_[static_cast<size_t>(at)];
  cards_.erase(cards_.begin() + at);
  if (index <= Count()) {
    AppendCardAtIndex(moved, index);
  } else {
    AppendCard(moved);
  }
}

// std::sort is not stable, so cards with equal faces may end up in either order.
void CardCollection::Sort(CardSort sort) {
  if (sort == CardSort::RankSuit) {
    std::sort(cards_.begin(), cards_.end(), [](const PlayingCard& a, const PlayingCard& b) {
      return CompareCardsRankSuit(a, b) < 0;
    });
  } else {
    std::sort(cards_.begin(), cards_.end(), [](const PlayingCard& a, const PlayingCard& b) {
      return CompareCardsSuitRank(a, b) < 0;
    });
  }
}

void CardCollection::Shuffle(Engine::Random& random) {
  int count = Count();
  for (int i = 0; i + 1 < count; ++i) {
    // Range must leave out its upper bound, since `count` is past the end. With three cards, i = 0
    // picks from 0 to 2 and i = 1 from 1 to 2.
    int j = random.Range(i, count);
    if (j != i) std::swap(cards_[static_cast<size_t>(i)], cards_[static_cast<size_t>(j)]);
  }
}

// Identities are not written, so parsing the text back makes new ones.
std::string CardCollection::ToShortString() const {
  std::string text;
  for (const auto& card : cards_) {
    if (!text.empty()) text += ',';
    text += card.ToShortString();
  }
  return text;
}

std::string CardCollection::ToString() const {
  return fmt::format("[CardCollection: Cards={}]", ToShortString());
}

}  // namespace CardLibrary
