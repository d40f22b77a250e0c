#pragma once

#include <boost/container/small_vector.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "cards/card_collection.h"
#include "cards/wild_card_mapping.h"
#include "rules/game_enums.h"

namespace Tallowen {

using CardLibrary::CardCollection;
using CardLibrary::PlayingCard;
using CardLibrary::PlayingCardSuit;
using CardLibrary::WildCardMapping;

// A meld: a set of one rank, a run in one suit, an undecided meld, a holder of cards to lay off,
// or (Persian) a meld of jokers only. It knows whether it is valid and whether one more card may
// join it, for every mode; its `variant` picks the rules, so a Persian meld stays Persian
// through every copy. Jokers inside it are either unmapped (suit Jokers), mapped (Wild, with a
// mapping record) or committed by the board (Commited, no record).
//
// A meld is a value: a copy owns its cards, its mappings and its list of unmapped jokers.
// Queries never reorder the cards.
// NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
class RummyMeld {
 public:
  // The identifier of a meld that the board has not laid yet; the board gives it one.
  static constexpr int kNoId = -1;
  using WildMaps = boost::container::small_vector<WildCardMapping, 2>;

  explicit RummyMeld(MeldType type = MeldType::Unknown, GameMode variant = GameMode::Regular,
                     JokerType jokerType = JokerType::Wild);

  // Every stored field of a meld, as the saved game keeps them.
  // NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
  struct Stored {
    CardCollection cards;
    int uniqueId = kNoId;
    GameMode variant = GameMode::Regular;
    MeldType type = MeldType::Unknown;
    PlayerId player = PlayerId::One;
    int rank = 0;
    PlayingCardSuit seriesSuit = PlayingCardSuit::None;
    WildMaps wildMaps;
    CardCollection unmappedJokers;
    int multiplier = 1;
    JokerType jokerType = JokerType::Wild;
  };
  // The meld as it was stored, field for field, with nothing derived again.
  static RummyMeld FromStored(Stored stored);

  const CardCollection& Cards() const { return cards_; }
  int Count() const { return cards_.Count(); }
  const PlayingCard& operator[](int index) const { return cards_[index]; }
  auto begin() const { return cards_.begin(); }
  auto end() const { return cards_.end(); }

  int UniqueId() const { return uniqueId_; }
  void SetUniqueId(int id) { uniqueId_ = id; }
  GameMode Variant() const { return variant_; }
  // Changing the rules re-derives the kind of the meld under them.
  void SetVariant(GameMode variant);
  MeldType Type() const { return type_; }
  void SetType(MeldType type) { type_ = type; }
  PlayerId Player() const { return player_; }
  void SetPlayer(PlayerId player) { player_ = player; }
  int Rank() const { return rank_; }
  PlayingCardSuit SeriesSuit() const { return seriesSuit_; }
  const WildMaps& WildCardMaps() const { return wildMaps_; }
  const CardCollection& UnmappedJokers() const { return unmappedJokers_; }
  int Multiplier() const { return multiplier_; }
  void SetMultiplier(int multiplier) { multiplier_ = multiplier; }
  JokerType GetJokerType() const { return jokerType_; }
  void SetJokerType(JokerType type) { jokerType_ = type; }

  // By identity, or a committed joker of the meld that stands for the natural card's face.
  bool ContainsCard(const PlayingCard& card) const;
  bool ContainsJokers() const;
  // The same cards, whatever their order.
  bool SameCards(const RummyMeld& other) const;

  void AppendCard(const PlayingCard& card);
  void RemoveCard(const PlayingCard& card);
  void RemoveAllCards();
  void RefreshMeldType();

  bool IsValidMeld() const;
  // Whether the card may be laid off onto this meld as it stands.
  bool CanAddCard(const PlayingCard& card) const;

  // Aces after a king (without a 2) go last, otherwise first.
  void SortMeld();
  void Sort(CardLibrary::CardSort sort) { cards_.Sort(sort); }

  // Joker assignments.
  void ClearWildCardMaps();
  void RefreshWildCardMaps(const PlayingCard* trigger);
  // The chosen assignment of the meld's joker with this identity.
  void ApplyWildTransform(const CardLibrary::CardId& joker, int rank, PlayingCardSuit suit);
  void UpdateWildMappings();
  // The places the joker could take, as copies of it already standing for each place.
  std::vector<PlayingCard> GetPossibleMappings(const PlayingCard& joker) const;
  bool ContainsWildCards() const;
  void RevertJokerMappings();

  // The points of the cards laid by one seat or team (group `player` + 1). A Double dealer joker
  // doubles the meld the first time its owner's points are counted, and the meld stays doubled.
  int ComputeMeldValueForPlayer(int player);

  // The board's steps when it lays the meld or cards onto it.
  void SetGroupOfCards(int group);
  void CommitWildCards();
  void DropWildMapRecords() { wildMaps_.clear(); }
  // Gives the card with identity `from` the identity `to`, wherever the meld names it.
  void SetCardIdentity(const CardLibrary::CardId& from, const CardLibrary::CardId& to);

  std::string ToString() const;

 private:
  friend class PersianMeld;

  bool IsDealerGambitPower() const {
    return variant_ == GameMode::DealerGambit && jokerType_ != JokerType::Wild;
  }
  void RefreshRummyMeldType();
  bool IsValidRummyMeld() const;
  bool IsValidRun() const;
  bool IsValidSet() const;
  bool CanAddRummyCard(const PlayingCard& card) const;
  void MapJoker(const CardLibrary::CardId& joker, int rank, PlayingCardSuit suit,
                const PlayingCard* trigger);
  void RefreshSetMaps();
  void RefreshRunMaps(const PlayingCard* trigger);

  CardCollection cards_;
  int uniqueId_ = kNoId;
  GameMode variant_ = GameMode::Regular;
  MeldType type_ = MeldType::Unknown;
  PlayerId player_ = PlayerId::One;
  int rank_ = 0;
  PlayingCardSuit seriesSuit_ = PlayingCardSuit::None;
  WildMaps wildMaps_;
  CardCollection unmappedJokers_;
  int multiplier_ = 1;
  JokerType jokerType_ = JokerType::Wild;
};

static_assert(std::is_nothrow_move_constructible_v<RummyMeld> &&
              std::is_nothrow_move_assignable_v<RummyMeld>);

// The Persian rules: jokers never stand for natural cards; they form melds of their own.
class PersianMeld {
 public:
  // A new meld under the Persian rules.
  static RummyMeld New(MeldType type);
  static void RefreshMeldType(RummyMeld& meld);
  static bool IsValidMeld(const RummyMeld& meld);
  static bool CanAddCard(const RummyMeld& meld, const PlayingCard& card);
};

}  // namespace Tallowen
