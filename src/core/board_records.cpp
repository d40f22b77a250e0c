/*
 * Turns a rummy board into a typed JSON record and back. ReadBoard takes the configuration first,
 * because its mode decides which type names and how many score entries to expect, then fills a
 * BoardRecord, checks seats and cards across the whole record, and only then builds the
 * RummyBoard. Small field readers supply a fallback for a missing member and throw on a value of
 * the wrong kind. The writers use the same type names and keys as the readers, so a change to one
 * side needs the same change to the other.
 */
#include "core/board_records.h"

#include <fmt/format.h>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace Tallowen::BoardRecords {
namespace {

using CardLibrary::CardId;
using CardLibrary::CardState;
using CardLibrary::CardType;
using TypedJson::Error;

// These names are written into the records and matched on reading. Renaming one makes boards
// stored under the former name fail to load.
constexpr std::string_view kCardType = "PlayingCard";
constexpr std::string_view kCollectionType = "CardCollection";
constexpr std::string_view kHandType = "RummyHand";
constexpr std::string_view kPersianHandType = "PersianHand";
constexpr std::string_view kMeldType = "RummyMeld";
constexpr std::string_view kPersianMeldType = "PersianMeld";
constexpr std::string_view kMappingType = "WildCardMapping";
constexpr std::string_view kDrawMoveType = "DrawMove";
constexpr std::string_view kScoreCardType = "ScoreCard";
constexpr std::string_view kHandScoreType = "HandScore";
constexpr std::string_view kConfigurationType = "RummyConfiguration";
constexpr std::string_view kPlayerType = "Player";
constexpr std::string_view kBoardType = "RummyBoard";
constexpr std::string_view kPersianBoardType = "PersianBoard";
constexpr std::string_view kTextMapType = "TextMap";
constexpr std::string_view kCardListType = "CardList";
constexpr std::string_view kIntListType = "IntList";
constexpr std::string_view kPlayerListType = "PlayerList";
constexpr std::string_view kHandListType = "HandList";
constexpr std::string_view kMeldListType = "MeldList";
constexpr std::string_view kMappingListType = "WildCardMappingList";
constexpr std::string_view kDrawMoveListType = "DrawMoveList";
constexpr std::string_view kHandScoreListType = "HandScoreList";

// Keys in a joker's "data" map; WriteCard and ReadCard must agree on them.
constexpr std::string_view kPreviousRank = "previousRank";
constexpr std::string_view kPreviousSuit = "previousSuit";
// A joker's own face has a rank from 0 to this one, both included.
constexpr int kHighestJokerRank = 4;

// Reading ---------------------------------------------------------------------------------------

void ExpectType(const Json& record, std::string_view type) {
  // Runs before a record's members are read. Missing members turn into fallbacks, so without this
  // check a record of another type could load as a plausible object full of defaults.
  if (TypedJson::TypeName(record) != type) {
    throw Error(
        fmt::format("a \"{}\" stands where a \"{}\" belongs", TypedJson::TypeName(record), type));
  }
}

// The member, or nothing when the record does not store it.
const Json* Field(const Json& record, std::string_view key) {
  // The pointer leads into the record, so it lasts only as long as the record stays alive and
  // unchanged. A stored null gives a pointer to a null value, not nullptr, which is why callers
  // that accept null test for both.
  auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

// The library keeps signed and unsigned whole numbers apart, so each is fetched in its own 64-bit
// type and compared with the int range before narrowing. 2147483647 passes, while 2147483648
// throws instead of wrapping to a negative number. A 3.0 is a floating-point value and throws too.
int ToInt(const Json& json, std::string_view key) {
  if (json.is_number_integer()) {
    if (json.is_number_unsigned()) {
      auto whole = json.get<std::uint64_t>();
      if (whole <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return static_cast<int>(whole);
      }
    } else {
      auto whole = json.get<std::int64_t>();
      if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
        return static_cast<int>(whole);
      }
    }
  }
  throw Error(fmt::format("\"{}\" is not a 32-bit whole number", key));
}

// The fallback covers a missing member only; a stored null reaches ToInt and throws.
int Int(const Json& record, std::string_view key, int fallback) {
  const Json* field = Field(record, key);
  return field == nullptr ? fallback : ToInt(*field, key);
}

bool Bool(const Json& record, std::string_view key, bool fallback) {
  const Json* field = Field(record, key);
  if (field == nullptr) return fallback;
  // Numbers are not taken as truth values: a stored 0 or 1 throws, and so does null.
  if (!field->is_boolean()) throw Error(fmt::format("\"{}\" is not true or false", key));
  return field->get<bool>();
}

// Goes through the enumerators that Boost.Describe knows for T. An enumerator left out of T's
// description counts as no member, so stored values of it are refused. Gaps in the numbering are
// handled, which a test of lowest and highest value would not do.
template <class T>
bool IsMember(int value) {
  bool member = false;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
      [&](auto d) { member = member || static_cast<int>(d.value) == value; });
  return member;
}

template <class T>
T Enum(const Json& record, std::string_view key, T fallback) {
  // The fallback passes through the same membership test as a stored value, so it must itself be a
  // described enumerator; otherwise a missing member would throw.
  int value = Int(record, key, static_cast<int>(fallback));
  if (!IsMember<T>(value)) throw Error(fmt::format("\"{}\" holds no member: {}", key, value));
  return static_cast<T>(value);
}

std::string Text(const Json& record, std::string_view key) {
  const Json* field = Field(record, key);
  // Unlike the number and boolean readers, this one treats null as missing and gives an empty text
  // for both.
  if (field == nullptr || field->is_null()) return {};
  if (!field->is_string()) throw Error(fmt::format("\"{}\" is not a text", key));
  return field->get<std::string>();
}

// A stored list's elements; a missing or null list reads as empty.
template <class Read>
void ForEach(const Json& record, std::string_view key, std::string_view listType, Read read) {
  const Json* field = Field(record, key);
  if (field == nullptr || field->is_null()) return;
  for (const Json& item : TypedJson::ListValues(*field, listType)) read(item);
}

std::vector<int> Ints(const Json& record, std::string_view key) {
  std::vector<int> values;
  // Elements are reported under the list's key, since they have no key of their own.
  ForEach(record, key, kIntListType, [&](const Json& item) { values.push_back(ToInt(item, key)); });
  return values;
}

// The length is tested first because Boost's parser also accepts other forms, such as 32 digits
// without hyphens or a text in braces. A missing identifier reads as an empty text and fails the
// same test, so no stored card gets a nil identity by omission.
CardId ReadId(const Json& record) {
  std::string text = Text(record, "uniqueId");
  // The standard form only: 36 characters with hyphens.
  if (text.size() != 36) throw Error("a card's identifier is not in its standard form");
  return boost::uuids::string_generator()(text);
}

// The suit test is a range over the enumerators from Clubs to Hearts, so it depends on their order
// in PlayingCardSuit: a suit added between them would count as natural.
bool IsNaturalFace(int rank, PlayingCardSuit suit) {
  return rank >= CardLibrary::kAce && rank <= CardLibrary::kKing &&
         suit >= PlayingCardSuit::Clubs && suit <= PlayingCardSuit::Hearts;
}

bool IsJokerFace(int rank, PlayingCardSuit suit) {
  return suit == PlayingCardSuit::Jokers && rank >= 0 && rank <= kHighestJokerRank;
}

// The text map holds its numbers as texts, so a JSON number here is refused. WriteCard produces
// the matching form with std::to_string.
int DataNumber(const Json& data, std::string_view key) {
  const Json* entry = Field(data, key);
  if (entry == nullptr || !entry->is_string()) {
    throw Error(fmt::format("a joker standing for a card lacks its \"{}\"", key));
  }
  const std::string& text = entry->get_ref<const std::string&>();
  std::size_t used = 0;
  int number = std::stoi(text, &used);
  // std::stoi stops at the first character that is not part of the number. For "12x" it returns 12
  // with `used` at 2, and the size of 3 exposes the leftover.
  if (used != text.size()) throw Error(fmt::format("\"{}\" is not a number", key));
  return number;
}

// A regular card is built straight from its stored face. A joker standing for a card is stored
// with the face it shows in "rank" and "suit" and its own face in "data", so both are checked
// before the card is rebuilt.
PlayingCard ReadCard(const Json& record) {
  ExpectType(record, kCardType);
  auto state = Enum(record, "currentState", CardState::FaceDown);
  auto type = Enum(record, "type", CardType::Regular);
  int rank = Int(record, "rank", 0);
  auto suit = Enum(record, "suit", PlayingCardSuit::None);
  PlayingCard card;
  if (type == CardType::Regular) {
    if (!IsNaturalFace(rank, suit) && !IsJokerFace(rank, suit)) {
      throw Error(fmt::format("rank {} of suit {} is no card", rank, static_cast<int>(suit)));
    }
    card = PlayingCard(rank, suit, ReadId(record));
  } else if (type == CardType::Wild || type == CardType::Commited) {
    const Json* data = Field(record, "data");
    if (data == nullptr || data->is_null()) throw Error("a joker standing for a card has no data");
    ExpectType(*data, kTextMapType);
    int ownRank = DataNumber(*data, kPreviousRank);
    int ownSuit = DataNumber(*data, kPreviousSuit);
    if (!IsJokerFace(ownRank, static_cast<PlayingCardSuit>(ownSuit)) ||
        !IsNaturalFace(rank, suit)) {
      throw Error("a card stands for another card but is not a joker standing for a card");
    }
    // Starts from the joker's own face and replays the transforms, so that the card ends up with
    // both faces and the right type. A Commited record with rank 7, Hearts and previousRank "0"
    // becomes joker 0, then the 7 of Hearts, then committed: "7H(0J)". Committing follows the
    // transform, as it applies to a joker that already stands for a card.
    card = PlayingCard(ownRank, PlayingCardSuit::Jokers, ReadId(record));
    card.ApplyWildTransform(suit, rank);
    if (type == CardType::Commited) card.CommitWildTransform();
  } else {
    throw Error("a card of a type that no game deals");
  }
  // State, group and played are set after the branches, because each branch assigns a whole new
  // card and would wipe them.
  card.SetCurrentState(state);
  int group = Int(record, "group", 0);
  // Checked while still an int: SetGroup narrows to 8 bits, where 256 would turn into 0 and look
  // valid.
  if (group < 0 || group > 4) throw Error("a card's group names no seat");
  card.SetGroup(group);
  card.SetPlayed(Bool(record, "played", false));
  return card;
}

std::optional<PlayingCard> ReadOptionalCard(const Json& record, std::string_view key) {
  const Json* field = Field(record, key);
  // Missing and null both mean no card; WriteOptionalCard stores null for that case.
  if (field == nullptr || field->is_null()) return std::nullopt;
  return ReadCard(*field);
}

// The "cards" of a collection record (a collection, hand or meld).
CardCollection ReadCardList(const Json& record) {
  CardCollection cards;
  ForEach(record, "cards", kCardListType,
          [&](const Json& item) { cards.AppendCard(ReadCard(item)); });
  return cards;
}

// A missing or null pile is an empty one. A pile that is present must be a plain collection
// record, so a hand or meld stored in its place is refused.
CardCollection ReadCollectionField(const Json& record, std::string_view key) {
  const Json* field = Field(record, key);
  if (field == nullptr || field->is_null()) return {};
  ExpectType(*field, kCollectionType);
  return ReadCardList(*field);
}

WildCardMapping ReadMapping(const Json& record) {
  ExpectType(record, kMappingType);
  const Json* card = Field(record, "card");
  if (card == nullptr || card->is_null()) throw Error("a joker mapping names no joker");
  // The values fill WildCardMapping by position, so they must keep the order of its fields: card,
  // rank, suit, triggerCard.
  return {ReadCard(*card), Int(record, "rank", 0), Enum(record, "suit", PlayingCardSuit::None),
          ReadOptionalCard(record, "triggerCard")};
}

RummyMeld ReadMeld(const Json& record, GameMode boardMode) {
  RummyMeld::Stored stored;
  // The variant is read before the type name is checked, because it decides which of the two meld
  // names is right. The later comparison with the board's mode then stops a consistent Persian
  // meld from lying on a board of another mode, and the reverse.
  stored.variant = Enum(record, "variant", GameMode::Regular);
  bool persian = stored.variant == GameMode::Persian;
  ExpectType(record, persian ? kPersianMeldType : kMeldType);
  if (stored.variant != boardMode) throw Error("a meld of another mode lies on the table");
  stored.cards = ReadCardList(record);
  stored.uniqueId = Int(record, "uniqueId", RummyMeld::kNoId);
  stored.type = Enum(record, "type", MeldType::Unknown);
  stored.player = Enum(record, "player", PlayerId::One);
  stored.rank = Int(record, "rank", 0);
  stored.seriesSuit = Enum(record, "seriesSuit", PlayingCardSuit::None);
  ForEach(record, "wildMaps", kMappingListType,
          [&](const Json& item) { stored.wildMaps.push_back(ReadMapping(item)); });
  stored.unmappedJokers = ReadCollectionField(record, "unmappedJokers");
  stored.multiplier = Int(record, "multiplier", 1);
  stored.jokerType = Enum(record, "jokerType", JokerType::Wild);
  // The meld's jokers are its own cards, matched by identity.
  for (const auto& mapping : stored.wildMaps) {
    if (!stored.cards.FindById(mapping.card.UniqueId())) {
      throw Error("a meld maps a joker that it does not hold");
    }
  }
  for (const auto& joker : stored.unmappedJokers) {
    if (!stored.cards.FindById(joker.UniqueId())) {
      throw Error("a meld lists a joker that it does not hold");
    }
  }
  return RummyMeld::FromStored(std::move(stored));
}

DrawMove ReadDrawMove(const Json& record) {
  ExpectType(record, kDrawMoveType);
  // A record without "moveType" counts as a draw; one that names another kind of move is refused,
  // since DrawMove has no place to keep it.
  if (Enum(record, "moveType", MoveType::Draw) != MoveType::Draw) {
    throw Error("a draw is stored as another kind of move");
  }
  DrawMove move;
  move.player = Enum(record, "player", PlayerId::None);
  move.drawType = Enum(record, "drawType", DrawType::Deck);
  std::optional<PlayingCard> card = ReadOptionalCard(record, "card");
  // The drawn card is the one card a draw cannot lack; the joker may be absent, and missing hand
  // or split cards read as empty collections.
  if (!card) throw Error("a draw names no card");
  move.card = *card;
  move.handCards = ReadCollectionField(record, "handCards");
  move.splitCards = ReadCollectionField(record, "splitCards");
  move.isSplitDiscard = Bool(record, "isSplitDiscard", false);
  move.joker = ReadOptionalCard(record, "joker");
  move.isDealerJoker = Bool(record, "isDealerJoker", false);
  return move;
}

// `entries` is the number of totals on the score card, and each of the three lists must match it.
// With two totals, a hand holding three bonus entries is refused, and so is one whose list is
// missing, as that reads as empty.
HandScore ReadHandScore(const Json& record, std::size_t entries) {
  ExpectType(record, kHandScoreType);
  HandScore score;
  score.meldPoints = Ints(record, "meldPoints");
  score.handPoints = Ints(record, "handPoints");
  score.bonusPoints = Ints(record, "bonusPoints");
  if (score.meldPoints.size() != entries || score.handPoints.size() != entries ||
      score.bonusPoints.size() != entries) {
    throw Error("a hand's score does not have one entry for each total");
  }
  return score;
}

ScoreCard ReadScoreCard(const Json& record, std::size_t entries) {
  ExpectType(record, kScoreCardType);
  ScoreCard card(static_cast<int>(entries));
  std::vector<int> totals = Ints(record, "playerScores");
  if (totals.size() != entries) throw Error("the score card's totals do not fit the mode");
  // Replaces the starting totals through the reference that PlayerScores returns; the size was
  // compared first, so the card keeps as many totals as it was built with.
  card.PlayerScores() = totals;
  std::vector<HandScore> hands;
  ForEach(record, "handScores", kHandScoreListType,
          [&](const Json& item) { hands.push_back(ReadHandScore(item, entries)); });
  int handCount = Int(record, "handCount", 0);
  if (handCount < 0) throw Error("the score card counts fewer than no hands");
  // The hand count is stored apart from the list of hands and handed over as its own number, not
  // derived from the list's length.
  card.RestoreHands(std::move(hands), handCount);
  PlayerId winner = Enum(record, "winner", PlayerId::None);
  // None is tested first and means no winner yet. Otherwise the seat's index must fall within the
  // totals: with two totals, indexes 0 and 1 pass and 2 throws.
  if (winner != PlayerId::None && static_cast<std::size_t>(SeatIndex(winner)) >= entries) {
    throw Error("the score card's winner has no total");
  }
  card.SetWinner(winner);
  int winScore = Int(record, "winScore", ScoreCard::kDefaultWinScore);
  if (winScore < 0) throw Error("the target score is below 0");
  card.SetWinScore(winScore);
  card.SetForfeit(Bool(record, "isForfeit", false));
  return card;
}

RummyConfiguration ReadConfiguration(const Json& record) {
  ExpectType(record, kConfigurationType);
  RummyConfiguration config;
  config.type = Enum(record, "type", GameType::Single);
  config.variant = Enum(record, "variant", GameMode::Regular);
  config.difficulty = Enum(record, "difficulty", Difficulty::Easy);
  config.difficultyLevel = Int(record, "difficultyLevel", 0);
  config.playerCount = Int(record, "playerCount", 2);
  config.playerId = Enum(record, "playerId", PlayerId::One);
  if (config.type == GameType::None) throw Error("a game of no type");
  // The seat count is stored although the mode fixes it, so the two are compared. A record that
  // omits the count is taken to have 2 seats and loads only in a mode for two.
  if (config.playerCount != RummyConfiguration::PlayerCountForMode(config.variant)) {
    throw Error("the number of seats does not fit the mode");
  }
  // SeatIndex is reached only for a real seat, because the test for None comes first and ends the
  // condition.
  if (config.playerId == PlayerId::None || SeatIndex(config.playerId) >= config.playerCount) {
    throw Error("the local seat is not a seat of the game");
  }
  return config;
}

// Looks at this seat alone. Whether it stands at the right position in the list is decided in
// CheckSeats, once the whole list is known.
Player ReadPlayer(const Json& record) {
  ExpectType(record, kPlayerType);
  Player player;
  player.playerId = Enum(record, "playerId", PlayerId::None);
  player.type = Enum(record, "type", PlayerType::User);
  if (player.type == PlayerType::None) throw Error("a seat of no type");
  player.name = Text(record, "name");
  return player;
}

// In these modes the score card has two totals instead of one for each seat; ReadBoard uses this
// to size it.
bool IsTeamMode(GameMode mode) {
  return mode == GameMode::Partnership || mode == GameMode::Persian;
}

// Stages in which the game waits for a seat. CheckSeats demands a current player in these and
// accepts None in the others.
bool SeatActs(GameStage stage) {
  return stage == GameStage::Draw || stage == GameStage::MeldDiscard || stage == GameStage::Meld ||
         stage == GameStage::DealerSelect;
}

// Every card of the board lies in one place only. (The cards drawn this turn are references,
// which may outlive the card's stay in the hand.)
void CheckCards(const BoardRecord& board) {
  std::set<CardId> seen;
  auto add = [&](const CardCollection& cards) {
    for (const auto& card : cards) {
      // `insert` reports false for an identity already seen, in the same pile or in an earlier
      // one. Two cards with equal faces but different identities are fine.
      if (!seen.insert(card.UniqueId()).second) throw Error("a card lies twice on the board");
    }
  };
  add(board.deck);
  add(board.discardPile);
  add(board.dealerJoker);
  for (const auto& hand : board.playerHands) add(hand);
  // Only the meld's own cards are added. Its joker mappings and unmapped jokers name those same
  // cards again and would be reported as duplicates.
  for (const auto& meld : board.melds) add(meld.Cards());
}

void CheckSeats(const BoardRecord& board) {
  const auto count = static_cast<std::size_t>(board.config.playerCount);
  // The sizes come first, because the loop below indexes `players` up to `count`.
  if (board.players.size() != count || board.playerHands.size() != count ||
      board.meldPoints.size() != count || board.handPoints.size() != count) {
    throw Error("the board does not hold one seat, hand and points for each player");
  }
  for (std::size_t i = 0; i < count; ++i) {
    // A seat's position in the list must equal its seat index, so hands and points can be looked
    // up by the same index. Two players stored in swapped order fail here at i = 0.
    if (static_cast<std::size_t>(SeatIndex(board.players[i].playerId)) != i) {
      throw Error("a seat is stored in another seat's place");
    }
  }
  auto isSeat = [&](PlayerId seat) {
    return seat != PlayerId::None && static_cast<std::size_t>(SeatIndex(seat)) < count;
  };
  // None is accepted at this point, and the next check narrows that for the stages that wait for a
  // seat.
  if (board.currentPlayer != PlayerId::None && !isSeat(board.currentPlayer)) {
    throw Error("the seat to act is not a seat of the game");
  }
  if (SeatActs(board.stage) && !isSeat(board.currentPlayer)) {
    throw Error("no seat acts in a stage that waits for one");
  }
  if (board.dealer != PlayerId::None && !isSeat(board.dealer)) {
    throw Error("the dealer is not a seat of the game");
  }
  for (const auto& meld : board.melds) {
    if (!isSeat(meld.Player())) throw Error("a meld belongs to no seat of the game");
  }
  if (board.meldCount < 0 || board.jokerCount < 0) throw Error("a count below 0");
}

// Writing ---------------------------------------------------------------------------------------

Json WriteCard(const PlayingCard& card) {
  // "rank" and "suit" hold the face the card shows now. A joker standing for a card adds its own
  // face to "data", without which ReadCard could not rebuild it. The map is written for other
  // cards too, but stays empty.
  Json record = TypedJson::Record(kCardType);
  record["currentState"] = static_cast<int>(card.CurrentState());
  record["uniqueId"] = boost::uuids::to_string(card.UniqueId());
  record["type"] = static_cast<int>(card.Type());
  record["rank"] = card.Rank();
  record["suit"] = static_cast<int>(card.Suit());
  record["group"] = card.Group();
  record["played"] = card.Played();
  Json data = TypedJson::Record(kTextMapType);
  if (card.StandsForCard()) {
    data[std::string(kPreviousRank)] = std::to_string(card.PreviousRank());
    data[std::string(kPreviousSuit)] = std::to_string(static_cast<int>(card.PreviousSuit()));
  }
  record["data"] = std::move(data);
  return record;
}

Json WriteOptionalCard(const std::optional<PlayingCard>& card) {
  return card ? WriteCard(*card) : Json(nullptr);
}

Json WriteCardList(const CardCollection& cards) {
  Json values = Json::array();
  for (const auto& card : cards) values.push_back(WriteCard(card));
  return TypedJson::List(kCardListType, std::move(values));
}

Json WriteCollection(std::string_view type, const CardCollection& cards) {
  Json record = TypedJson::Record(type);
  record["cards"] = WriteCardList(cards);
  return record;
}

Json WriteInts(const std::vector<int>& values) {
  return TypedJson::List(kIntListType, Json(values));
}

Json WriteMeld(const RummyMeld& meld) {
  // A meld is a collection record under another type name with further members added, which is why
  // ReadMeld can take its "cards" through the same ReadCardList as a hand or pile.
  Json record = WriteCollection(meld.Variant() == GameMode::Persian ? kPersianMeldType : kMeldType,
                                meld.Cards());
  record["uniqueId"] = meld.UniqueId();
  record["variant"] = static_cast<int>(meld.Variant());
  record["type"] = static_cast<int>(meld.Type());
  record["player"] = static_cast<int>(meld.Player());
  record["rank"] = meld.Rank();
  record["seriesSuit"] = static_cast<int>(meld.SeriesSuit());
  Json maps = Json::array();
  for (const auto& mapping : meld.WildCardMaps()) {
    Json map = TypedJson::Record(kMappingType);
    // The joker is written out in full, though the meld holds it already; on reading, its identity
    // ties the mapping back to the meld's card.
    map["card"] = WriteCard(mapping.card);
    map["rank"] = mapping.rank;
    map["suit"] = static_cast<int>(mapping.suit);
    map["triggerCard"] = WriteOptionalCard(mapping.triggerCard);
    maps.push_back(std::move(map));
  }
  record["wildMaps"] = TypedJson::List(kMappingListType, std::move(maps));
  record["unmappedJokers"] = WriteCollection(kCollectionType, meld.UnmappedJokers());
  record["multiplier"] = meld.Multiplier();
  record["jokerType"] = static_cast<int>(meld.GetJokerType());
  return record;
}

Json WriteDrawMove(const DrawMove& move) {
  Json record = TypedJson::Record(kDrawMoveType);
  // A constant, as a DrawMove is always a draw; ReadDrawMove refuses another value.
  record["moveType"] = static_cast<int>(MoveType::Draw);
  record["player"] = static_cast<int>(move.player);
  record["drawType"] = static_cast<int>(move.drawType);
  record["card"] = WriteCard(move.card);
  record["handCards"] = WriteCollection(kCollectionType, move.handCards);
  record["splitCards"] = WriteCollection(kCollectionType, move.splitCards);
  record["isSplitDiscard"] = move.isSplitDiscard;
  record["joker"] = WriteOptionalCard(move.joker);
  record["isDealerJoker"] = move.isDealerJoker;
  return record;
}

Json WriteScoreCard(const ScoreCard& card) {
  Json record = TypedJson::Record(kScoreCardType);
  record["playerScores"] = WriteInts(card.PlayerScores());
  Json hands = Json::array();
  for (const auto& hand : card.HandScores()) {
    Json score = TypedJson::Record(kHandScoreType);
    score["meldPoints"] = WriteInts(hand->meldPoints);
    score["handPoints"] = WriteInts(hand->handPoints);
    score["bonusPoints"] = WriteInts(hand->bonusPoints);
    hands.push_back(std::move(score));
  }
  record["handScores"] = TypedJson::List(kHandScoreListType, std::move(hands));
  record["winner"] = static_cast<int>(card.Winner());
  // Written separately because the count is the card's own number and need not be worked out from
  // "handScores" when reading.
  record["handCount"] = card.HandCount();
  record["winScore"] = card.WinScore();
  record["isForfeit"] = card.IsForfeit();
  return record;
}

Json WriteConfiguration(const RummyConfiguration& config) {
  Json record = TypedJson::Record(kConfigurationType);
  record["type"] = static_cast<int>(config.type);
  record["variant"] = static_cast<int>(config.variant);
  record["difficulty"] = static_cast<int>(config.difficulty);
  record["difficultyLevel"] = config.difficultyLevel;
  record["playerCount"] = config.playerCount;
  record["playerId"] = static_cast<int>(config.playerId);
  return record;
}

Json WritePlayer(const Player& player) {
  Json record = TypedJson::Record(kPlayerType);
  record["playerId"] = static_cast<int>(player.playerId);
  record["type"] = static_cast<int>(player.type);
  record["name"] = player.name;
  return record;
}

// Keeps the order of the items. For players and hands the order carries meaning, since a position
// stands for a seat.
template <class T, class Write>
Json WriteList(std::string_view type, const std::vector<T>& items, Write write) {
  Json values = Json::array();
  for (const auto& item : items) values.push_back(write(item));
  return TypedJson::List(type, std::move(values));
}

}  // namespace

Json WriteCards(const CardCollection& cards) {
  return WriteCollection(kCollectionType, cards);
}

// Reads a single collection outside a board, so cards are checked one by one; the search for an
// identity lying in two places belongs to ReadBoard.
CardCollection ReadCards(const Json& record) {
  ExpectType(record, kCollectionType);
  return ReadCardList(record);
}

Json WriteBoard(const RummyBoard& board, const CardCounterRecords* counters) {
  // The mode picks the type names of the board and its hands together, while each meld picks its
  // own from its variant. ReadBoard compares all of them with the mode in the configuration.
  bool persian = board.Mode() == GameMode::Persian;
  std::string_view handType = persian ? kPersianHandType : kHandType;
  Json record = TypedJson::Record(persian ? kPersianBoardType : kBoardType);
  record["players"] = WriteList(kPlayerListType, board.Players(), WritePlayer);
  record["stage"] = static_cast<int>(board.Stage());
  record["currentPlayer"] = static_cast<int>(board.CurrentPlayer());
  record["dealer"] = static_cast<int>(board.Dealer());
  record["deck"] = WriteCollection(kCollectionType, board.Deck());
  record["discardPile"] = WriteCollection(kCollectionType, board.DiscardPile());
  record["playerHands"] = WriteList(kHandListType, board.PlayerHands(), [&](const RummyHand& hand) {
    return WriteCollection(handType, hand);
  });
  record["melds"] = WriteList(kMeldListType, board.Melds(), WriteMeld);
  record["meldPoints"] = WriteInts(board.MeldPoints());
  record["handPoints"] = WriteInts(board.HandPoints());
  record["config"] = WriteConfiguration(board.Config());
  record["meldCard"] = WriteOptionalCard(board.MeldCard());
  record["drawnCard"] = WriteOptionalCard(board.DrawnCard());
  record["drawMoves"] = WriteList(kDrawMoveListType, board.DrawMoves(), WriteDrawMove);
  record["scoreCard"] = WriteScoreCard(board.GetScoreCard());
  // Null is stored when the caller passes no counter records or the board has no counter.
  // ReadBoard then starts a fresh counter if it has services to make one.
  record["knownCards"] = counters != nullptr && board.KnownCards() != nullptr
                             ? counters->Write(*board.KnownCards())
                             : Json(nullptr);
  record["meldCount"] = board.MeldCount();
  record["jokerType"] = static_cast<int>(board.GetJokerType());
  const std::optional<DrawMove>& drawMove = board.GetDrawMove();
  record["drawMove"] = drawMove ? WriteDrawMove(*drawMove) : Json(nullptr);
  record["hasJokerPowerup"] = board.HasJokerPowerup();
  record["jokerCount"] = board.JokerCount();
  record["dealerJoker"] = WriteCollection(kCollectionType, board.DealerJoker());
  record["canRecordExperience"] = board.CanRecordExperience();
  record["sortOption"] = static_cast<int>(board.GetSortOption());
  return record;
}

RummyBoard ReadBoard(const Json& record, std::shared_ptr<BoardServices> services,
                     const CardCounterRecords* counters) {
  std::string_view type = TypedJson::TypeName(record);
  if (type != kBoardType && type != kPersianBoardType) {
    throw Error(fmt::format("a \"{}\" is not a board", type));
  }
  const Json* config = Field(record, "config");
  if (config == nullptr || config->is_null()) throw Error("a board without its configuration");
  BoardRecord board;
  board.config = ReadConfiguration(*config);
  GameMode mode = board.config.variant;
  bool persian = mode == GameMode::Persian;
  // Compares two yes-or-no answers, so it throws both for a Persian record with another mode and
  // for a plain record with the Persian mode.
  if ((type == kPersianBoardType) != persian) throw Error("the board's kind does not fit its mode");

  ForEach(record, "players", kPlayerListType,
          [&](const Json& item) { board.players.push_back(ReadPlayer(item)); });
  board.stage = Enum(record, "stage", GameStage::Deal);
  board.currentPlayer = Enum(record, "currentPlayer", PlayerId::None);
  board.dealer = Enum(record, "dealer", PlayerId::None);
  board.deck = ReadCollectionField(record, "deck");
  board.discardPile = ReadCollectionField(record, "discardPile");
  ForEach(record, "playerHands", kHandListType, [&](const Json& item) {
    ExpectType(item, persian ? kPersianHandType : kHandType);
    board.playerHands.emplace_back(ReadCardList(item));
  });
  ForEach(record, "melds", kMeldListType,
          [&](const Json& item) { board.melds.push_back(ReadMeld(item, mode)); });
  board.meldPoints = Ints(record, "meldPoints");
  board.handPoints = Ints(record, "handPoints");
  board.meldCard = ReadOptionalCard(record, "meldCard");
  board.drawnCard = ReadOptionalCard(record, "drawnCard");
  ForEach(record, "drawMoves", kDrawMoveListType,
          [&](const Json& item) { board.drawMoves.push_back(ReadDrawMove(item)); });
  const Json* scoreCard = Field(record, "scoreCard");
  if (scoreCard == nullptr || scoreCard->is_null()) throw Error("a board without its score card");
  // A team mode has two totals however many seats it has; elsewhere there is one for each seat.
  // The totals, the lists of each hand's score and the winner are all checked against this number.
  auto entries = static_cast<std::size_t>(IsTeamMode(mode) ? 2 : board.config.playerCount);
  board.scoreCard = ReadScoreCard(*scoreCard, entries);
  board.meldCount = Int(record, "meldCount", 0);
  board.jokerType = Enum(record, "jokerType", JokerType::Wild);
  if (const Json* draw = Field(record, "drawMove"); draw != nullptr && !draw->is_null()) {
    board.drawMove = ReadDrawMove(*draw);
  }
  board.hasJokerPowerup = Bool(record, "hasJokerPowerup", false);
  board.jokerCount = Int(record, "jokerCount", 0);
  board.dealerJoker = ReadCollectionField(record, "dealerJoker");
  // Unlike the other flags, this one falls back to true, so a board stored without it still counts
  // for experience.
  board.canRecordExperience = Bool(record, "canRecordExperience", true);
  board.sortOption = Enum(record, "sortOption", SortOption::Suit);
  // Both checks need the complete record, as they compare piles, hands, melds and seats with each
  // other. They run before the counter and the board are built, so neither is made from a record
  // that fails them.
  CheckSeats(board);
  CheckCards(board);

  std::unique_ptr<CardCounter> counter;
  const Json* known = Field(record, "knownCards");
  // Stored knowledge is used only when the caller can read it and the record has some. Otherwise
  // the services supply a new counter for this number of seats, and without services the board
  // gets none.
  if (counters != nullptr && known != nullptr && !known->is_null()) {
    counter = counters->Read(*known, board.config.playerCount);
  } else if (services) {
    counter = services->NewCardCounter(board.config.playerCount);
  }
  // The board receives its configuration as a shared object, copied from the record here. This
  // must stay below the counter's creation, because `services` is moved away in the next statement
  // and is empty afterwards.
  auto shared = std::make_shared<RummyConfiguration>(board.config);
  RummyBoard read =
      RummyBoard::FromRecord(board, std::move(shared), std::move(services), std::move(counter));
  // The board ends a hand before it waits for a draw that nobody can make; a stored one that waits
  // for one could never go on.
  if (read.Stage() == GameStage::Draw && read.ComputePossibleDrawMoves().empty()) {
    throw Error("a draw that no seat can make");
  }
  return read;
}

}  // namespace Tallowen::BoardRecords
