#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/random.h"
#include "rules/rummy_board.h"

namespace Tallowen::Testing {

// Makes cards from their short forms, each with a fresh identity.
class CardMaker {
 public:
  explicit CardMaker(std::uint64_t seed = 1) : random_(seed) {}

  CardCollection Cards(std::string_view text) {
    auto cards = CardCollection::Parse(text, random_);
    EXPECT_TRUE(cards.has_value()) << text;
    return cards.value_or(CardCollection{});
  }

  PlayingCard Card(std::string_view text) { return Cards(text)[0]; }

  // A meld built card by card, as the table and the analysis build one.
  RummyMeld Meld(std::string_view text, GameMode mode = GameMode::Regular,
                 JokerType power = JokerType::Wild, MeldType type = MeldType::Unknown) {
    return MeldOf(Cards(text), mode, power, type);
  }

  static RummyMeld MeldOf(const CardCollection& cards, GameMode mode = GameMode::Regular,
                          JokerType power = JokerType::Wild, MeldType type = MeldType::Unknown) {
    RummyMeld meld(type, mode, power);
    for (const auto& card : cards) meld.AppendCard(card);
    return meld;
  }

 private:
  Engine::Random random_;
};

// A position of a game: hands per seat, the pile (bottom first), the stock and table melds laid
// by seat One, with the given seat to act at the given stage.
struct Position {
  GameMode mode = GameMode::Regular;
  GameType type = GameType::Single;
  std::vector<std::string_view> hands;
  std::string_view pile;
  std::string_view stock = "2C,3C";
  std::vector<std::string_view> table;
  GameStage stage = GameStage::Meld;
  PlayerId current = PlayerId::One;
  JokerType power = JokerType::Wild;
  std::string_view dealerJoker;
  PlayerId dealer = PlayerId::Two;
};

inline RummyBoard MakeBoard(const Position& position,
                            std::shared_ptr<BoardServices> services = nullptr) {
  // Identities apart from those of the tests' own makers.
  constexpr std::uint64_t kBoardSeed = 0xB0A4D;
  CardMaker maker(kBoardSeed);
  auto config =
      std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(position.mode, position.type));
  if (!services) services = std::make_shared<NullBoardServices>();
  RummyBoard board(config, services);
  BoardRecord record = board.ToRecord();
  for (size_t i = 0; i < position.hands.size(); ++i) {
    record.playerHands[i] = RummyHand(maker.Cards(position.hands[i]));
  }
  record.discardPile = maker.Cards(position.pile);
  record.deck = maker.Cards(position.stock);
  record.dealerJoker = maker.Cards(position.dealerJoker);
  // As the deal and the blocks lay them: the dealer's joker face up, the jokers on it face down.
  for (int i = 0; i < record.dealerJoker.Count(); ++i) {
    record.dealerJoker[i].SetCurrentState(i == 0 ? CardLibrary::CardState::FaceUp
                                                 : CardLibrary::CardState::FaceDown);
  }
  int id = 0;
  for (auto text : position.table) {
    RummyMeld meld = maker.Meld(text, position.mode, position.power);
    meld.CommitWildCards();
    meld.DropWildMapRecords();
    meld.SetGroupOfCards(1);
    meld.SetUniqueId(id++);
    meld.SortMeld();
    record.melds.push_back(meld);
  }
  record.stage = position.stage;
  record.currentPlayer = position.current;
  record.dealer = position.dealer;
  record.jokerType = position.power;
  RummyBoard made = RummyBoard::FromRecord(record, config, services, nullptr);
  made.RefreshHandPoints();
  return made;
}

}  // namespace Tallowen::Testing

namespace Tallowen::Testing {

// The board's own card with this face in the seat's hand.
inline PlayingCard Held(const RummyBoard& board, PlayerId seat, std::string_view face) {
  CardMaker maker;
  const PlayingCard* card = board.Hand(seat).FindCard(maker.Card(face));
  EXPECT_NE(card, nullptr) << face;
  return card ? *card : PlayingCard{};
}

inline PlayingCard OnPile(const RummyBoard& board, std::string_view face) {
  CardMaker maker;
  const PlayingCard* card = board.DiscardPile().FindCard(maker.Card(face));
  EXPECT_NE(card, nullptr) << face;
  return card ? *card : PlayingCard{};
}

// A meld move of the seat's own cards.
inline MeldMove MeldOfHand(const RummyBoard& board, PlayerId seat, std::string_view faces,
                           MeldType type = MeldType::Unknown, int layoffId = -1) {
  CardMaker maker;
  RummyMeld meld(type, board.Mode(), board.GetJokerType());
  for (const auto& face : maker.Cards(faces)) {
    const PlayingCard* card = board.Hand(seat).FindCard(face);
    EXPECT_NE(card, nullptr) << face.ToShortString();
    if (card) meld.AppendCard(*card);
  }
  return {seat, meld, layoffId};
}

// Counts every outward call of a board.
class CountingServices : public NullBoardServices {
 public:
  void SaveGame(const RummyBoard&) override { ++saves; }
  void PostGameStarted(const RummyBoard&) override { ++notices; }
  void PostHandOver(const RummyBoard&, const HandScore&) override { ++notices; }
  void PostGameCompleted(const RummyBoard&) override { ++notices; }
  void PostMeldMade(const RummyBoard&, const MeldMove&) override { ++notices; }
  void RecordHandStatistics(GameMode, Difficulty, bool won, int score) override {
    ++records;
    lastHandWon = won;
    lastHandScore = score;
  }
  void RecordGameStatistics(GameMode, Difficulty, bool, int) override { ++records; }
  void UpdateOnlineGameStatistics(GameMode, bool) override { ++records; }
  void RecordExperience(int amount) override { experience += amount; }
  void LogRoundOver(const RummyBoard&, bool) override { ++records; }
  void StoreDifficulty(Difficulty) override { ++settings; }
  TutorialSettings Tutorial() const override { return tutorial; }

  int saves = 0;
  int notices = 0;
  int records = 0;
  int settings = 0;
  int experience = 0;
  bool lastHandWon = false;
  int lastHandScore = 0;
  TutorialSettings tutorial;
};

}  // namespace Tallowen::Testing
