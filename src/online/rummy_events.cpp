/*
 * Turns the moves of the rules into coded events of keys and values, and back again. On the way
 * out a move is matched by its type and its fields are written as text or 32-bit integers. On the
 * way in the code picks a decoder, and the decoders pull their values through one reader that
 * remembers that a read failed and carries on. That failure is acted on once, at the end of
 * decoding, so a half-read move is dropped there. The keys and value types that a decoder reads
 * must match those its encoder writes.
 */
#include "online/rummy_events.h"

#include <string>
#include <string_view>

#include "cards/card_id.h"
#include "platform/base/random.h"
#include "rules/enums.h"

namespace {

using namespace Tallowen;
using Engine::EventContent;
using Engine::EventValue;
using Code = RummyEvents::EventCodes;

constexpr std::string_view kTrue = "true";
// The highest joker rank: the deck's jokers and the powerup's.
constexpr int kHighestJoker = 4;

std::string Name(auto value) {
  return std::string(Enums::Name(value));
}

// "" for a move that carries no card.
std::string CardText(const PlayingCard& card) {
  // A nil id marks an empty card; Reader::CardOrNone turns the "" back into a default PlayingCard.
  return card.UniqueId().is_nil() ? std::string() : card.ToShortString();
}

std::string CardText(const std::optional<PlayingCard>& card) {
  return card ? CardText(*card) : std::string();
}

std::string Flag(bool value) {
  return value ? "true" : "false";
}

EventContent Seat(PlayerId player) {
  return {{"Player", Name(player)}};
}

RummyEvents::Encoded EncodeDeal(const DealMove& move) {
  EventContent content = Seat(move.player);
  content["Dealer"] = Name(move.dealer);
  content["Deck"] = move.deck.ToShortString();
  // The braces fix the type at 32 bits: Reader::Int accepts that alternative of the value and no
  // other.
  content["Count"] = std::int32_t{move.handCount};
  // The key is left out when there is no dealer's joker, so DecodeDeal asks Has first; reading a
  // missing key would make the whole event malformed.
  if (move.dealerJoker) content["Joker"] = CardText(*move.dealerJoker);
  return {Code::Deal, std::move(content)};
}

RummyEvents::Encoded EncodeDraw(const DrawMove& move) {
  EventContent content = Seat(move.player);
  content["Type"] = Name(move.drawType);
  content["Card"] = CardText(move.card);
  content["Joker"] = CardText(move.joker);
  content["Hand"] = move.handCards.ToShortString();
  content["Split"] = move.splitCards.ToShortString();
  content["isSplit"] = Flag(move.isSplitDiscard);
  content["isDealer"] = Flag(move.isDealerJoker);
  return {Code::Draw, std::move(content)};
}

RummyEvents::Encoded EncodeMeld(const MeldMove& move) {
  const RummyMeld& meld = move.meld;
  // A joker fixed on the sender's table travels as the card it stands for with the joker after
  // it, 7H(0J); the sender's own meld keeps its committed jokers.
  CardCollection cards = meld.Cards();
  for (auto& card : cards) card.UndoWildTransformCommit();
  EventContent content = Seat(move.player);
  content["layoff"] = std::int32_t{move.layoffId};
  content["id"] = std::int32_t{meld.UniqueId()};
  content["type"] = Name(meld.Type());
  content["rank"] = std::int32_t{meld.Rank()};
  content["suit"] = Name(meld.SeriesSuit());
  content["mult"] = std::int32_t{meld.Multiplier()};
  content["joker"] = Name(meld.GetJokerType());
  content["cards"] = cards.ToShortString();
  return {Code::Meld, std::move(content)};
}

RummyEvents::Encoded WithCard(Code code, PlayerId player, const PlayingCard& card) {
  EventContent content = Seat(player);
  content["Card"] = CardText(card);
  return {code, std::move(content)};
}

bool NaturalFace(int rank, PlayingCardSuit suit) {
  return suit >= PlayingCardSuit::Clubs && suit <= PlayingCardSuit::Hearts &&
         rank >= CardLibrary::kAce && rank <= CardLibrary::kKing;
}

bool JokerFace(int rank, PlayingCardSuit suit) {
  return suit == PlayingCardSuit::Jokers && rank >= 0 && rank <= kHighestJoker;
}

// Reads the values of one event's content. A value that is missing or unreadable marks the whole
// event malformed; the reader then answers neutral values, which the caller throws away.
class Reader {
 public:
  // Keeps references to both arguments and copies neither, so they must outlive the reader. Text
  // also hands out views into the content's own strings.
  Reader(const EventContent& content, Engine::Random& random)
      : content_(content), random_(random) {}

  bool Ok() const { return ok_; }
  bool Has(const std::string& key) const { return content_.contains(key); }

  std::string_view Text(const std::string& key) {
    if (const auto* text = Value<std::string>(key)) return *text;
    return {};
  }

  int Int(const std::string& key) {
    if (const auto* number = Value<std::int32_t>(key)) return *number;
    return 0;
  }

  template <class E>
  E Enum(const std::string& key) {
    E value{};
    if (!Enums::TryParse(Text(key), E{}, value)) ok_ = false;
    return value;
  }

  // Exactly "true" is true; any other text is false.
  bool Flag(const std::string& key) { return Text(key) == kTrue; }

  // None for "".
  std::optional<PlayingCard> OptionalCard(const std::string& key) {
    std::string_view text = Text(key);
    if (text.empty()) return std::nullopt;
    return ReadCard(text);
  }

  // A card that may be missing ("") becomes the move's empty card.
  PlayingCard CardOrNone(const std::string& key) {
    return OptionalCard(key).value_or(PlayingCard{});
  }

  CardCollection Cards(const std::string& key) {
    CardCollection cards;
    std::string_view text = Text(key);
    // "7H,8H" gives the piece 7H, then 8H, which has no comma and ends the loop. An empty text is
    // an empty list and stays valid, while "7H," is malformed. If an earlier value failed, ok_ is
    // already false and the list is not read at all.
    while (ok_ && !text.empty()) {
      std::size_t comma = text.find(',');
      std::optional<PlayingCard> card = ReadCard(text.substr(0, comma));
      if (card) cards.AppendCard(*card);
      // A trailing comma leaves an empty piece, which is no card.
      if (comma == std::string_view::npos) break;
      text.remove_prefix(comma + 1);
      if (text.empty()) ok_ = false;
    }
    return cards;
  }

 private:
  template <class T>
  const T* Value(const std::string& key) {
    auto found = content_.find(key);
    // get_if yields null when the value holds another type, so an integer sent as text fails just
    // as a missing key does; nothing is converted.
    const T* value = found == content_.end() ? nullptr : std::get_if<T>(&found->second);
    if (value == nullptr) ok_ = false;
    return value;
  }

  // Only the texts that the short form writes for a real card: a natural card, a joker, or a
  // joker standing for a natural card.
  std::optional<PlayingCard> ReadCard(std::string_view text) {
    // Parse takes the id up front, so a fresh one is drawn from random_ for each text, including
    // one that is then turned down.
    auto card = PlayingCard::Parse(text, CardLibrary::NewCardId(random_));
    // Writing the card back must give the same text, so a different spelling is refused even if
    // Parse accepts it. The faces are then checked by kind: for 7H(0J) the current rank and suit
    // must be a natural card, the seven of hearts, and the previous ones the joker 0J. A plain 7H
    // or 0J has to pass just one of the two tests.
    bool real = card && card->ToShortString() == text &&
                (card->StandsForCard() ? NaturalFace(card->Rank(), card->Suit()) &&
                                             JokerFace(card->PreviousRank(), card->PreviousSuit())
                                       : NaturalFace(card->Rank(), card->Suit()) ||
                                             JokerFace(card->Rank(), card->Suit()));
    if (!real) {
      ok_ = false;
      return std::nullopt;
    }
    return card;
  }

  const EventContent& content_;
  Engine::Random& random_;
  // Goes from true to false and never back, so a good read can't hide an earlier bad one.
  bool ok_ = true;
};

DealMove DecodeDeal(Reader& read) {
  DealMove move;
  move.player = read.Enum<PlayerId>("Player");
  move.dealer = move.player;
  move.deck = read.Cards("Deck");
  move.handCount = read.Int("Count");
  if (read.Has("Joker")) move.dealerJoker = read.OptionalCard("Joker");
  return move;
}

DrawMove DecodeDraw(Reader& read) {
  DrawMove move;
  move.player = read.Enum<PlayerId>("Player");
  move.drawType = read.Enum<DrawType>("Type");
  // For the same empty text, card becomes a default PlayingCard while joker stays unset.
  move.card = read.CardOrNone("Card");
  move.joker = read.OptionalCard("Joker");
  move.handCards = read.Cards("Hand");
  move.splitCards = read.Cards("Split");
  move.isDealerJoker = read.Flag("isDealer");
  move.isSplitDiscard = read.Flag("isSplit");
  return move;
}

// Rebuilds the meld from its cards to learn what the jokers stand for, then stores that result
// together with the id, rank, suit and multiplier that the sender gave.
MeldMove DecodeMeld(Reader& read, GameMode mode) {
  PlayerId player = read.Enum<PlayerId>("Player");
  auto type = read.Enum<MeldType>("type");
  auto power = read.Enum<JokerType>("joker");
  CardCollection cards = read.Cards("cards");
  // The mode and the joker power first: under other rules the appended jokers would take other
  // places (a Double joker beside three sevens would stand for the fourth).
  RummyMeld meld(type, mode, power);
  for (const auto& card : cards) meld.AppendCard(card);
  // Restores the commitment that EncodeMeld lifted for sending. It has to come before the meld is
  // copied into stored, which takes the committed cards and the joker maps.
  meld.CommitWildCards();
  RummyMeld::Stored stored{.cards = meld.Cards(),
                           .uniqueId = read.Int("id"),
                           .variant = mode,
                           .type = meld.Type(),
                           .player = meld.Player(),
                           .rank = read.Int("rank"),
                           .seriesSuit = read.Enum<PlayingCardSuit>("suit"),
                           .wildMaps = meld.WildCardMaps(),
                           .unmappedJokers = meld.UnmappedJokers(),
                           .multiplier = read.Int("mult"),
                           .jokerType = power};
  MeldMove move{player, RummyMeld::FromStored(std::move(stored))};
  move.layoffId = read.Int("layoff");
  return move;
}

// Returns a move even if a read failed, with neutral values in it, so Decode has to check Ok
// before the move is used.
std::optional<Move> DecodeMove(Code code, Reader& read, GameMode mode) {
  switch (code) {
    case Code::Deal:
      return DecodeDeal(read);
    case Code::Draw:
      return DecodeDraw(read);
    case Code::Meld:
      return DecodeMeld(read, mode);
    case Code::Discard:
      return DiscardMove{read.Enum<PlayerId>("Player"), read.CardOrNone("Card")};
    case Code::Powerup:
      // The event holds no powerup type, so a received powerup is always given the joker type.
      return PowerupMove{read.Enum<PlayerId>("Player"), PowerupType::Joker,
                         read.CardOrNone("Card")};
    case Code::DealerJoker:
      return DealerJokerMove{read.Enum<PlayerId>("Player"), read.Enum<JokerType>("type")};
    case Code::JokerBlock:
      return JokerBlockMove{read.Enum<PlayerId>("Player"), read.CardOrNone("Card")};
    default:
      return std::nullopt;
  }
}

}  // namespace

RummyEvents::Encoded RummyEvents::EncodeConfiguration(GameMode variant) {
  return {EventCodes::Configuration, {{"Variant", Name(variant)}}};
}

std::optional<RummyEvents::Encoded> RummyEvents::EncodeMove(const Move& move) {
  return std::visit(
      [](const auto& m) -> std::optional<Encoded> {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, DealMove>) {
          return EncodeDeal(m);
        } else if constexpr (std::is_same_v<T, UpturnMove>) {
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, DrawMove>) {
          return EncodeDraw(m);
        } else if constexpr (std::is_same_v<T, MeldMove>) {
          return EncodeMeld(m);
        } else if constexpr (std::is_same_v<T, DiscardMove>) {
          return WithCard(EventCodes::Discard, m.player, m.card);
        } else if constexpr (std::is_same_v<T, PowerupMove>) {
          return WithCard(EventCodes::Powerup, m.player, m.card);
        } else if constexpr (std::is_same_v<T, DealerJokerMove>) {
          EventContent content = Seat(m.player);
          content["type"] = Name(m.jokerType);
          return Encoded{EventCodes::DealerJoker, std::move(content)};
        } else {
          // The last branch catches what is left, the joker block. A new kind of move with a
          // player and a card would also land here and be sent under this code, so it needs a
          // branch of its own above.
          return WithCard(EventCodes::JokerBlock, m.player, m.card);
        }
      },
      move);
}

RummyEvents::Encoded RummyEvents::EncodeForfeit() {
  return {EventCodes::Forfeit, {}};
}

RummyEvents::Encoded RummyEvents::EncodeUndo() {
  return {EventCodes::Undo, {}};
}

std::optional<RummyEvents::Decoded> RummyEvents::Decode(std::uint8_t code,
                                                        const EventContent& content, GameMode mode,
                                                        Engine::Random& random) {
  // Tested before the cast, so code 10 ends here. kLastCode has to rise with the enumeration, or
  // events of a new code are dropped.
  if (code > kLastCode) return std::nullopt;
  const auto event = static_cast<EventCodes>(code);
  Reader read(content, random);
  std::optional<Decoded> decoded;
  switch (event) {
    case EventCodes::Configuration:
      decoded = Configuration{read.Enum<GameMode>("Variant")};
      break;
    case EventCodes::Forfeit:
      decoded = Forfeit{};
      break;
    case EventCodes::Undo:
      decoded = Undo{};
      break;
    default:
      if (auto move = DecodeMove(event, read, mode)) decoded = std::move(*move);
      break;
  }
  // The one place where failed reads are acted on. Keys that no decoder asks for don't count as
  // failures.
  if (!read.Ok()) return std::nullopt;
  return decoded;
}
