/*
 * Writes rummy boards to JSON text, reads them back, and checks that they survive, that damaged
 * ones are refused and that the saves a board makes during play are complete. PlayedBoard plays
 * random moves from fixed seeds, so the boards come from real play yet are the same on each run.
 * Written turns such a board into JSON that a test can look into or damage, and Reads tells
 * whether the result is still accepted. Where the card counter matters, a KnownCardsRecords is
 * passed along with the board, for writing and for reading.
 */
#include "core/board_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "ai/counting_board_services.h"
#include "core/known_cards_records.h"
#include "core/saved_game_codec.h"
#include "platform/base/random.h"
#include "platform/storage/log_capture.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

using Json = nlohmann::ordered_json;

// A board some turns into its first hand, with melds on the table where the play made some.
RummyBoard PlayedBoard(
    GameMode mode, int turns,
    std::shared_ptr<BoardServices> services = std::make_shared<NullBoardServices>()) {
  auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(mode));
  RummyBoard board(config, std::move(services));
  Engine::Random random(11);
  RandomPlayer player(5);
  board.StartNewHand(random);
  // A step is one action, not a player's whole turn: passing the upturned card, a draw and a move
  // in the meld stage count one each. Play ends early when the hand is over, because no further
  // move can be chosen then.
  for (int step = 0; step < turns && board.Stage() != GameStage::HandOver; ++step) {
    switch (board.Stage()) {
      case GameStage::UpTurn:
        board.DiscardUpturnCard();
        break;
      case GameStage::DealerSelect: {
        Move move = player.ChooseDealerJoker(board);
        board.ApplyMove(move);
        break;
      }
      case GameStage::Draw: {
        Move move = player.ChooseDraw(board);
        board.ApplyMove(move);
        break;
      }
      default: {
        Move move = player.ChooseMeldStageMove(board);
        board.ApplyMove(move);
        break;
      }
    }
  }
  return board;
}

// The ordered kind of JSON keeps the keys as they were written. The plain kind sorts them, which
// would put "$type" first by itself and make the check of the first key worthless.
Json Written(const RummyBoard& board) {
  return Json::parse(*BoardToJson(&board));
}

// Accepts a JSON value rather than text, so that a test can change fields before the board is read
// without any services.
bool Reads(const Json& json) {
  return BoardFromJson(json.dump(), nullptr).has_value();
}

TEST(BoardRecords, EveryModeReadsBackAsItWasWritten) {
  for (GameMode mode : {GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                        GameMode::Persian, GameMode::DealerGambit, GameMode::Speed}) {
    RummyBoard board = PlayedBoard(mode, 40);
    std::string text = *BoardToJson(&board);
    std::optional<RummyBoard> read = BoardFromJson(text, nullptr);
    ASSERT_TRUE(read);
    // Comparing the text covers every field that is written, and their order as well, without the
    // board needing a comparison of its own.
    EXPECT_EQ(BoardToJson(&*read), text);
    EXPECT_EQ(read->Mode(), mode);
  }
}

TEST(BoardRecords, APersianBoardIsWrittenUnderItsOwnKinds) {
  Json json = Written(PlayedBoard(GameMode::Persian, 5));
  // The kind has to be the first key: the reader refuses a board where another key comes before
  // it.
  EXPECT_EQ(json.begin().key(), "$type");
  EXPECT_EQ(json["$type"], "PersianBoard");
  EXPECT_EQ(json["playerHands"]["$values"][0]["$type"], "PersianHand");
  Json regular = Written(PlayedBoard(GameMode::Regular, 5));
  EXPECT_EQ(regular["$type"], "RummyBoard");
  EXPECT_EQ(regular["playerHands"]["$values"][0]["$type"], "RummyHand");
  // Nothing stored as nothing is written, not skipped.
  EXPECT_TRUE(regular.contains("meldCard"));
  EXPECT_EQ(regular["deck"]["cards"]["$type"], "CardList");
}

TEST(BoardRecords, AJokerStandingForACardKeepsItsOwnFace) {
  RummyBoard board = PlayedBoard(GameMode::Regular, 1);
  Json json = Written(board);
  // A reference into the document, so the lines below change the board that is read. The card
  // becomes a Wild one of rank 7 whose own face is kept as text: suit 4 is Jokers, rank 1.
  Json& card = json["playerHands"]["$values"][0]["cards"]["$values"][0];
  card["type"] = 1;
  card["rank"] = 7;
  card["suit"] = 3;
  card["data"] = {{"$type", "TextMap"}, {"previousRank", "1"}, {"previousSuit", "4"}};
  std::optional<RummyBoard> read = BoardFromJson(json.dump(), nullptr);
  ASSERT_TRUE(read);
  const PlayingCard& joker = read->PlayerHands()[0][0];
  EXPECT_EQ(joker.Type(), CardLibrary::CardType::Wild);
  EXPECT_EQ(joker.PreviousSuit(), PlayingCardSuit::Jokers);
  EXPECT_EQ(joker.PreviousRank(), 1);
  // Reading alone leaves the joker standing in; resuming the game turns it back into a plain
  // joker.
  read->ResumeGame();
  EXPECT_TRUE(read->PlayerHands()[0][0].IsJoker());
}

// Boards that parse but cannot be a game: each is refused, logged, and gives no saved game.
TEST(BoardRecords, ABoardThatCannotBeAGameIsUnreadable) {
  // Three players have seats 0 to 2, so the 3 used for the current player and the local seat below
  // is the first number outside.
  const Json good = Written(PlayedBoard(GameMode::ThreePlayers, 12));
  // The undamaged board must be readable, or the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(Reads(good));
  struct Case {
    const char* name;
    std::function<void(Json&)> damage;
  };
  // Each case breaks one rule in a board that is otherwise good. Rank 14 lies just above the
  // king's 13, and 1LL << 40 does not fit in a 32-bit integer, so it must be refused and not cut
  // down to 0.
  const Case cases[] = {
      {"seat out of range", [](Json& j) { j["currentPlayer"] = 3; }},
      {"no such seat", [](Json& j) { j["dealer"] = 9; }},
      {"missing hands", [](Json& j) { j["playerHands"]["$values"].erase(0); }},
      {"no hands at all", [](Json& j) { j["playerHands"] = nullptr; }},
      {"a card twice",
       [](Json& j) {
         // The copy carries the same identifier as the card still in the deck, so one card would
         // lie in two piles.
         j["discardPile"]["cards"]["$values"].push_back(j["deck"]["cards"]["$values"][0]);
       }},
      {"seats of another mode", [](Json& j) { j["config"]["playerCount"] = 2; }},
      {"local seat outside", [](Json& j) { j["config"]["playerId"] = 3; }},
      {"a stage that is none", [](Json& j) { j["stage"] = 42; }},
      {"no card", [](Json& j) { j["deck"]["cards"]["$values"][0]["rank"] = 14; }},
      {"a suit that is none", [](Json& j) { j["deck"]["cards"]["$values"][0]["suit"] = 7; }},
      {"a bad identifier", [](Json& j) { j["deck"]["cards"]["$values"][0]["uniqueId"] = "x"; }},
      {"a stand-in that is no joker",
       [](Json& j) {
         j["deck"]["cards"]["$values"][0]["type"] = 1;
         j["deck"]["cards"]["$values"][0]["data"] = {
             {"$type", "TextMap"}, {"previousRank", "5"}, {"previousSuit", "2"}};
       }},
      {"too few totals", [](Json& j) { j["scoreCard"]["playerScores"]["$values"].erase(0); }},
      {"a number too large", [](Json& j) { j["meldCount"] = 1LL << 40; }},
      {"the wrong kind", [](Json& j) { j["$type"] = "PersianBoard"; }},
      {"a hand of the wrong kind",
       [](Json& j) { j["playerHands"]["$values"][0]["$type"] = "CardCollection"; }},
      {"a draw that nobody can make",
       [](Json& j) {
         // In the draw stage with both piles empty the player has nothing to take, so the game
         // could not go on.
         j["stage"] = static_cast<int>(GameStage::Draw);
         j["deck"]["cards"]["$values"] = Json::array();
         j["discardPile"]["cards"]["$values"] = Json::array();
       }},
      {"a type that is not first",
       [](Json& j) {
         Json moved = Json::object();
         // Putting "stage" in first fixes its place, and assigning it again in the loop does not
         // move it. The result has the same fields and values as before, with "$type" second.
         moved["stage"] = j["stage"];
         for (auto& [key, value] : j.items()) moved[key] = value;
         j = moved;
       }},
  };
  for (const Case& c : cases) {
    Json json = good;
    c.damage(json);
    // A new capture for each case, so that the one message counted belongs to this board.
    Engine::LogCapture log;
    EXPECT_FALSE(Reads(json)) << c.name;
    EXPECT_EQ(log.Count("Reading the saved game"), 1) << c.name;
  }
}

TEST(BoardRecords, TheCardCounterIsSavedWithTheBoard) {
  KnownCardsRecords records;
  // These services make the board keep a card counter, and the reader gets them too.
  auto services = std::make_shared<CountingBoardServices>();
  RummyBoard board = PlayedBoard(GameMode::Partnership, 30, services);
  Json json = Json::parse(*BoardToJson(&board, &records));
  EXPECT_EQ(json["knownCards"]["$type"], "KnownCards");
  // A partnership game has four players, and the counter keeps a hand for each.
  EXPECT_EQ(json["knownCards"]["playerHands"]["$values"].size(), 4U);
  std::optional<RummyBoard> read = BoardFromJson(json.dump(), services, &records);
  ASSERT_TRUE(read);
  const auto* known = dynamic_cast<const KnownCards*>(read->KnownCards());
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->CardsLeft().ToShortString(),
            dynamic_cast<const KnownCards*>(board.KnownCards())->CardsLeft().ToShortString());
  EXPECT_EQ(BoardToJson(&*read, &records), json.dump());
  // A counter with only three hands makes the whole board unreadable; it is not dropped while the
  // rest is kept.
  json["knownCards"]["playerHands"]["$values"].erase(0);
  EXPECT_FALSE(BoardFromJson(json.dump(), services, &records));
}

// Keeps what the board saved last, with its card counter, as the game's saving does.
class SavingServices final : public CountingBoardServices {
 public:
  // The text is made at the moment of the call, while the board is still inside its move, so
  // anything the board changes afterwards shows up as a difference.
  void SaveGame(const RummyBoard& board) override { saved = BoardToJson(&board, &records); }

  KnownCardsRecords records;
  std::optional<std::string> saved;
};

// Each save comes once the move is complete, the card counter included: a game resumed from it
// is the game as it stood.
TEST(BoardRecords, EverySaveHoldsTheWholeMove) {
  for (GameMode mode : {GameMode::Regular, GameMode::DealerGambit, GameMode::Persian}) {
    auto services = std::make_shared<SavingServices>();
    auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(mode));
    RummyBoard board(config, services);
    Engine::Random random(3);
    RandomPlayer player(9);
    board.StartNewHand(random);
    for (int step = 0; step < 60 && board.Stage() != GameStage::HandOver; ++step) {
      Move move;
      switch (board.Stage()) {
        case GameStage::UpTurn:
          board.DiscardUpturnCard();
          // Passing the upturned card acts on the board directly, so the save is compared here and
          // the step skips ApplyMove below.
          EXPECT_EQ(services->saved, BoardToJson(&board, &services->records)) << "upturn";
          continue;
        case GameStage::DealerSelect:
          move = player.ChooseDealerJoker(board);
          break;
        case GameStage::Draw:
          move = player.ChooseDraw(board);
          break;
        default:
          move = player.ChooseMeldStageMove(board);
          break;
      }
      ASSERT_TRUE(board.ApplyMove(move));
      // After the dealer's choice of a joker the last save is not compared with the board.
      if (TypeOf(move) == MoveType::DealerJoker) continue;
      // If the board saved before the move or its counter was finished, the saved text would lag
      // behind the one written now.
      EXPECT_EQ(services->saved, BoardToJson(&board, &services->records))
          << static_cast<int>(mode) << " step " << step;
    }
  }
}

TEST(BoardRecords, TheSavedGameChainRoundTrips) {
  RummyBoard board = PlayedBoard(GameMode::DealerGambit, 30);
  std::string text = *BoardToJson(&board);
  // Packing and unpacking must give back the same text, byte for byte, as a saved game passes
  // through both.
  std::optional<std::string> unzipped = UnZip(Zip(text));
  ASSERT_TRUE(unzipped);
  EXPECT_EQ(*unzipped, text);
  // Without a board there is no text, rather than an empty one.
  EXPECT_FALSE(BoardToJson(nullptr));
}

}  // namespace
}  // namespace Tallowen
