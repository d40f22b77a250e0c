/*
 * Creates, classifies and checks melds by the Persian rules, where joker-like cards form melds of
 * their own instead of filling in for natural ones.
 */
#include <algorithm>

#include "rules/rummy_meld.h"

namespace Tallowen {
namespace {

// A committed joker counts as natural here; a wild one does not.
bool IsJokerLike(const PlayingCard& card) {
  return card.IsJoker() || card.Type() == CardLibrary::CardType::Wild;
}

bool AllJokers(const RummyMeld& meld) {
  return std::all_of(meld.begin(), meld.end(),
                     [](const PlayingCard& card) { return card.IsJoker(); });
}

}  // namespace

RummyMeld PersianMeld::New(MeldType type) {
  return RummyMeld(type, GameMode::Persian);
}

void PersianMeld::RefreshMeldType(RummyMeld& meld) {
  meld.RefreshRummyMeldType();
  // Has to follow the general pass, whose type it overrides; a single joker keeps the general
  // type.
  if (meld.type_ != MeldType::Layoff && meld.Count() >= 2 && AllJokers(meld)) {
    meld.type_ = MeldType::Jokers;
  }
}

bool PersianMeld::IsValidMeld(const RummyMeld& meld) {
  // all_of holds for an empty meld, so the count test sends that one to the general check.
  if (meld.Count() >= 1 && std::all_of(meld.begin(), meld.end(), IsJokerLike)) {
    return meld.Count() >= 3;
  }
  return meld.IsValidRummyMeld() && std::none_of(meld.begin(), meld.end(), IsJokerLike);
}

bool PersianMeld::CanAddCard(const RummyMeld& meld, const PlayingCard& card) {
  if (meld.ContainsCard(card)) return false;
  if (!card.IsJoker()) {
    if (meld.Type() == MeldType::Jokers) return false;
    return meld.CanAddRummyCard(card);
  }
  if (meld.Type() == MeldType::Series) return false;
  // Also true for an empty meld, so a joker can open one.
  return AllJokers(meld);
}

}  // namespace Tallowen
