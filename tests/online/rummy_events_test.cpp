// The wire format of an online game's events: keys, encodings, and what the decoder refuses.
#include "online/rummy_events.h"

#include "platform/base/random.h"
#include "rules/fixtures.h"
#include "rules/playout.h"

namespace {

using namespace Tallowen;
using Engine::EventContent;
using Tallowen::Testing::CardMaker;
using Code = RummyEvents::EventCodes;

// Checks the event format from both sides. A table pairs moves with the code and content each must
// produce; one test encodes every move, compares the event literally, then decodes the encoder's
// output and compares the two moves as text. Other tests give the decoder hand-written content, so
// its reading of jokers and its refusals are checked without the encoder. Contents are maps from
// key to text or number, and the kind of value matters as much as the value itself.
struct Sent {
  std::string name;
  Move move;
  Code code;
  EventContent content;
};

// Sets just the fields that every draw in the table needs. The rest keep their defaults, and the
// plain "draw" row relies on that: it expects empty texts for Joker, Hand and Split and "false"
// for both flags.
DrawMove MakeDraw(PlayerId player, DrawType type, const PlayingCard& card) {
  DrawMove draw;
  draw.player = player;
  draw.drawType = type;
  draw.card = card;
  return draw;
}

// The expected contents are written out as literals and not computed, so a renamed key, or a
// number sent as text, fails the comparison. To add a kind of move, add a row with its exact keys.
std::vector<Sent> SentMoves() {
  CardMaker make;
  // Without a dealer's joker the deal has no "Joker" key at all, unlike a draw, which sends the
  // key with an empty text. The count travels by itself: the deck here lists three cards while
  // Count stays 13.
  DealMove regular{PlayerId::Two, PlayerId::Two, make.Cards("AS,2S,10D"), std::nullopt, 13};
  DealMove gambit{PlayerId::One, PlayerId::One, make.Cards("KC,QH"), make.Card("0J"), 13};
  DrawMove draw = MakeDraw(PlayerId::One, DrawType::Deck, make.Card("3C"));
  DrawMove split = MakeDraw(PlayerId::Two, DrawType::Discard, make.Card("9S"));
  // Both flags go out as the texts "true" and "false", not as numbers.
  split.isSplitDiscard = true;
  split.isDealerJoker = true;
  split.joker = make.Card("0J");
  // A joker fixed on the table for the seven of hearts.
  RummyMeld run = CardMaker::MeldOf(make.Cards("5H,6H,7H(0J)"));
  // Must come before the run is put into its MeldMove in the table below, so that the move holds
  // the joker already committed.
  run.CommitWildCards();
  MeldMove layoff{PlayerId::Two, CardMaker::MeldOf(make.Cards("8H"), GameMode::Regular,
                                                   JokerType::Wild, MeldType::Layoff)};
  // The run above leaves this field alone and is expected to send -1; a lay-off sends the id set
  // here, so its row expects 3.
  layoff.layoffId = 3;
  return {
      {"deal",
       regular,
       Code::Deal,
       {{"Player", "Two"}, {"Dealer", "Two"}, {"Deck", "AS,2S,10D"}, {"Count", 13}}},
      {"deal with the dealer's joker",
       gambit,
       Code::Deal,
       {{"Player", "One"}, {"Dealer", "One"}, {"Deck", "KC,QH"}, {"Count", 13}, {"Joker", "0J"}}},
      {"draw",
       draw,
       Code::Draw,
       {{"Player", "One"},
        {"Type", "Deck"},
        {"Card", "3C"},
        {"Joker", ""},
        {"Hand", ""},
        {"Split", ""},
        {"isSplit", "false"},
        {"isDealer", "false"}}},
      {"split of the pile",
       split,
       Code::Draw,
       {{"Player", "Two"},
        {"Type", "Discard"},
        {"Card", "9S"},
        {"Joker", "0J"},
        {"Hand", ""},
        {"Split", ""},
        {"isSplit", "true"},
        {"isDealer", "true"}}},
      {"meld",
       MeldMove{PlayerId::One, run},
       Code::Meld,
       {{"Player", "One"},
        {"layoff", -1},
        {"id", -1},
        {"type", "Series"},
        {"rank", 5},
        {"suit", "Hearts"},
        {"mult", 1},
        {"joker", "Wild"},
        {"cards", "5H,6H,7H(0J)"}}},
      {"lay-off",
       layoff,
       Code::Meld,
       {{"Player", "Two"},
        {"layoff", 3},
        {"id", -1},
        {"type", "Layoff"},
        {"rank", 0},
        {"suit", "None"},
        {"mult", 1},
        {"joker", "Wild"},
        {"cards", "8H"}}},
      {"discard",
       DiscardMove{PlayerId::Two, make.Card("QD")},
       Code::Discard,
       {{"Player", "Two"}, {"Card", "QD"}}},
      {"powerup",
       PowerupMove{PlayerId::Two, PowerupType::Joker, make.Card("2J")},
       Code::Powerup,
       {{"Player", "Two"}, {"Card", "2J"}}},
      {"dealer's joker",
       DealerJokerMove{PlayerId::One, JokerType::DiscardSplit},
       Code::DealerJoker,
       {{"Player", "One"}, {"type", "DiscardSplit"}}},
      {"joker block",
       JokerBlockMove{PlayerId::Two, make.Card("1J")},
       Code::JokerBlock,
       {{"Player", "Two"}, {"Card", "1J"}}},
  };
}

TEST(RummyEventsTest, EveryMoveTravelsUnderItsKeysAndComesBackTheSame) {
  Engine::Random random(5);
  for (const auto& sent : SentMoves()) {
    // All rows share the same assertions, so the row's name in the trace is what tells which move
    // failed.
    SCOPED_TRACE(sent.name);
    auto encoded = RummyEvents::EncodeMove(sent.move);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->code, sent.code);
    EXPECT_EQ(encoded->content, sent.content);
    // Takes the code as a plain byte, as it would arrive, and the content just encoded, not the
    // expected one.
    auto decoded = RummyEvents::Decode(static_cast<std::uint8_t>(encoded->code), encoded->content,
                                       GameMode::Regular, random);
    ASSERT_TRUE(decoded);
    // A decoded event is a variant in which a Move is one alternative beside the configuration,
    // undo and forfeit. Asking by pointer turns a wrong alternative into a failed assertion
    // instead of an exception.
    const Move* move = std::get_if<Move>(&*decoded);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(MoveText(*move), MoveText(sent.move));
  }
}

TEST(RummyEventsTest, TheEventsWithoutAMove) {
  Engine::Random random(5);
  // An upturn has no event, so the encoder returns an empty result.
  EXPECT_FALSE(RummyEvents::EncodeMove(UpturnMove{PlayerId::One, {}}));
  auto configuration = RummyEvents::EncodeConfiguration(GameMode::DealerGambit);
  EXPECT_EQ(configuration.code, Code::Configuration);
  EXPECT_EQ(configuration.content, (EventContent{{"Variant", "DealerGambit"}}));
  // The mode passed in is Regular while the content names DealerGambit, so the check below shows
  // that the variant is read from the content.
  auto decoded = RummyEvents::Decode(0, configuration.content, GameMode::Regular, random);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::get<RummyEvents::Configuration>(*decoded).variant, GameMode::DealerGambit);
  EXPECT_EQ(RummyEvents::EncodeForfeit().code, Code::Forfeit);
  EXPECT_TRUE(RummyEvents::EncodeForfeit().content.empty());
  EXPECT_EQ(RummyEvents::EncodeUndo().code, Code::Undo);
  EXPECT_TRUE(std::holds_alternative<RummyEvents::Undo>(
      *RummyEvents::Decode(6, {}, GameMode::Regular, random)));
  // A key the event does not use is ignored, not a reason to refuse it.
  EXPECT_TRUE(std::holds_alternative<RummyEvents::Forfeit>(
      *RummyEvents::Decode(5, {{"extra", 1}}, GameMode::Regular, random)));
}

// Decodes content as a meld event, code 4. The function returns a value, so it cannot use ASSERT;
// a refused event is recorded as a failure and a bare meld is returned, which the callers' count
// checks then stop on before they index into it.
MeldMove ReceivedMeld(const EventContent& content, GameMode mode) {
  Engine::Random random(9);
  auto decoded = RummyEvents::Decode(4, content, mode, random);
  EXPECT_TRUE(decoded);
  return decoded ? std::get<MeldMove>(std::get<Move>(*decoded))
                 : MeldMove{PlayerId::None, RummyMeld()};
}

TEST(RummyEventsTest, AReceivedMeldKeepsItsJokersAsTheSenderLaidThem) {
  // Standing for the seven of hearts: committed on arrival, the joker kept as its own face.
  MeldMove run = ReceivedMeld({{"Player", "One"},
                               {"layoff", -1},
                               {"id", 4},
                               {"type", "Series"},
                               {"rank", 5},
                               {"suit", "Hearts"},
                               {"mult", 1},
                               {"joker", "Wild"},
                               {"cards", "5H,6H,7H(0J)"}},
                              GameMode::Regular);
  ASSERT_EQ(run.meld.Count(), 3);
  const PlayingCard& joker = run.meld[2];
  EXPECT_EQ(joker.Type(), CardLibrary::CardType::Commited);
  // The card stood for comes first and the joker's own face in brackets; a joker that stands for
  // nothing prints as its face alone, as "0J" does in the second meld.
  EXPECT_EQ(joker.ToShortStringWithJoker(), "7H(0J)");
  EXPECT_EQ(run.meld.UniqueId(), 4);
  EXPECT_EQ(run.meld.SeriesSuit(), PlayingCardSuit::Hearts);

  // The dealer's Double joker beside three sevens stands for no card; under the Regular rules it
  // would become the seven of clubs.
  MeldMove set = ReceivedMeld({{"Player", "One"},
                               {"layoff", -1},
                               {"id", 0},
                               {"type", "Rank"},
                               {"rank", 7},
                               {"suit", "Hearts"},
                               {"mult", 1},
                               {"joker", "Double"},
                               {"cards", "7H,7S,7D,0J"}},
                              GameMode::DealerGambit);
  ASSERT_EQ(set.meld.Count(), 4);
  EXPECT_EQ(set.meld[3].ToShortStringWithJoker(), "0J");
  EXPECT_FALSE(set.meld[3].StandsForCard());
  EXPECT_EQ(set.meld.GetJokerType(), JokerType::Double);
  // The content carries no mode, so the meld's variant comes from the mode given to the decoder.
  EXPECT_EQ(set.meld.Variant(), GameMode::DealerGambit);
  EXPECT_TRUE(set.meld.IsValidMeld());
}

TEST(RummyEventsTest, MalformedEventsAreDiscarded) {
  // A complete draw that decodes. Most rows below change one thing in it, so a refusal can be put
  // down to that change. Its empty Hand and Split also show that an empty list is accepted, while
  // an empty piece within one, as in "AS,,2S", is not.
  const EventContent draw = {{"Player", "One"},    {"Type", "Deck"},     {"Card", "3C"},
                             {"Joker", ""},        {"Hand", ""},         {"Split", ""},
                             {"isSplit", "false"}, {"isDealer", "false"}};
  // Takes the content by value, so the shared draw stays intact for the next row.
  auto with = [](EventContent content, const std::string& key, Engine::EventValue value) {
    content[key] = std::move(value);
    return content;
  };
  auto without = [](EventContent content, const std::string& key) {
    content.erase(key);
    return content;
  };
  struct Row {
    std::string name;
    // A raw byte and not the enum, so that a row can hold a code such as 10 that belongs to no
    // event.
    std::uint8_t code;
    EventContent content;
  };
  const std::vector<Row> rows = {
      {"a code that is none of ours", 10, draw},
      {"a key missing", 2, without(draw, "Type")},
      {"a number where a text belongs", 2, with(draw, "Type", 0)},
      {"a text where a number belongs",
       1,
       {{"Player", "One"}, {"Dealer", "One"}, {"Deck", "AS"}, {"Count", "13"}}},
      {"a seat number out of range", 2, with(draw, "Player", "7")},
      {"a seat name in the wrong case", 2, with(draw, "Player", "one")},
      {"a draw type out of range", 2, with(draw, "Type", "3")},
      {"no such card", 2, with(draw, "Card", "15H")},
      {"a face that is no card", 2, with(draw, "Card", "JJ")},
      {"a joker of no deck", 2, with(draw, "Joker", "9J")},
      {"a card standing for a joker", 2, with(draw, "Card", "0J(1J)")},
      {"a natural card standing for another", 2, with(draw, "Card", "7H(7S)")},
      {"an empty piece in a card list", 2, with(draw, "Hand", "AS,,2S")},
      {"a trailing comma", 2, with(draw, "Split", "AS,")},
      {"blanks in a card list", 2, with(draw, "Hand", "AS, 2S")},
      {"a joker power out of range", 8, {{"Player", "One"}, {"type", "3"}}},
      {"a configuration without its mode", 0, {}},
      {"a mode out of range", 0, {{"Variant", "6"}}},
      {"no such mode", 0, {{"Variant", "Tournament"}}},
      {"a meld without its cards",
       4,
       {{"Player", "One"},
        {"layoff", -1},
        {"id", 0},
        {"type", "Rank"},
        {"rank", 7},
        {"suit", "Hearts"},
        {"mult", 1},
        {"joker", "Wild"}}},
      {"a meld suit out of range",
       4,
       {{"Player", "One"},
        {"layoff", -1},
        {"id", 0},
        {"type", "Rank"},
        {"rank", 7},
        {"suit", "5"},
        {"mult", 1},
        {"joker", "Wild"},
        {"cards", "7H,7S,7D"}}},
  };
  Engine::Random random(3);
  for (const auto& row : rows) {
    // EXPECT lets the remaining rows run after a failure.
    EXPECT_FALSE(RummyEvents::Decode(row.code, row.content, GameMode::Regular, random)) << row.name;
  }
  // As the format has it: a seat by its number, and a flag that is not exactly "true".
  auto decoded = RummyEvents::Decode(2, with(with(draw, "Player", "1"), "isSplit", "True"),
                                     GameMode::Regular, random);
  ASSERT_TRUE(decoded);
  const auto& read = std::get<DrawMove>(std::get<Move>(*decoded));
  // The text "1" is seat Two, not seat One: the number is the seat's value, not its name.
  EXPECT_EQ(read.player, PlayerId::Two);
  // A flag in the wrong case reads as false and the event stands, whereas a seat name in the wrong
  // case, "one" above, refuses the whole event.
  EXPECT_FALSE(read.isSplitDiscard);
}

}  // namespace
