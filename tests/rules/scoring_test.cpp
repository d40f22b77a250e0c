/*
 * Checks how played hands become totals, a winner and experience. The first tests feed ready-made
 * hands to a bare ScoreCard; the next ones end hands or forfeit on real boards, where bonuses and
 * the reports to CountingServices come in. The last two cover reading enums from text and settings
 * from a store, with a map playing the store.
 */
#include <gtest/gtest.h>

#include <map>

#include "fixtures.h"
#include "rules/enums.h"
#include "rules/move_check.h"

namespace Tallowen {
namespace {

using Testing::CountingServices;
using Testing::Held;
using Testing::MakeBoard;
using Testing::MeldOfHand;

// Both lists need one entry per player, in seat order. The size is read before melded is moved
// away, since a moved-from vector no longer tells it.
HandScore Hand(std::vector<int> melded, std::vector<int> kept) {
  HandScore score(static_cast<int>(melded.size()));
  score.meldPoints = std::move(melded);
  score.handPoints = std::move(kept);
  return score;
}

TEST(ScoreCard, WinnerAndTies) {
  ScoreCard tie;
  // Starting at 480 and 470, the hand brings both totals to 510, so the seat passed in decides the
  // winner. The copy must be taken before the hand is recorded, so that both cards start from the
  // same totals.
  tie.PlayerScores() = {480, 470};
  ScoreCard tieTwo = tie;
  tie.RecordHandScore(Hand({30, 40}, {0, 0}), PlayerId::One, false);
  EXPECT_EQ(tie.Winner(), PlayerId::One);
  tieTwo.RecordHandScore(Hand({30, 40}, {0, 0}), PlayerId::Two, false);
  EXPECT_EQ(tieTwo.Winner(), PlayerId::Two) << "the local seat takes a tie";
  EXPECT_EQ(tie.PlayerScores()[0], 510);
  EXPECT_EQ(tie.HandCount(), 1);

  ScoreCard second;
  // When one total alone is high enough, the seat passed in does not matter: Two wins with 520
  // although One is the local seat. In the next card 100 is too low for anyone to win.
  second.RecordHandScore(Hand({300, 520}, {0, 0}), PlayerId::One, false);
  EXPECT_EQ(second.Winner(), PlayerId::Two);
  ScoreCard early;
  early.RecordHandScore(Hand({100, 20}, {0, 0}), PlayerId::One, false);
  EXPECT_EQ(early.Winner(), PlayerId::None);

  // A copied card has totals of its own, so changing them leaves the original at 300, while the
  // recorded hand still compares equal in both.
  ScoreCard copy = second;
  copy.PlayerScores()[0] = 7;
  EXPECT_EQ(second.PlayerScores()[0], 300);
  EXPECT_EQ(copy.HandScores()[0], second.HandScores()[0]);
}

// With the winning score at 0, a player wins by losing nothing: -20 and -35 are both below it,
// while a hand emptied to 0 reaches it.
TEST(ScoreCard, SpeedEndsAtZero) {
  ScoreCard below;
  below.SetWinScore(0);
  below.RecordHandScore(Hand({0, 0}, {20, 35}), PlayerId::One, false);
  EXPECT_EQ(below.Winner(), PlayerId::None);
  ScoreCard even;
  even.SetWinScore(0);
  even.RecordHandScore(Hand({0, 0}, {0, 35}), PlayerId::One, false);
  EXPECT_EQ(even.Winner(), PlayerId::One);
}

// Online each device passes its own seat: a hand ending 0 to -35 must end the game on both.
TEST(ScoreCard, OnlineZeroLeadsOnBothDevices) {
  for (PlayerId local : {PlayerId::One, PlayerId::Two}) {
    ScoreCard card;
    card.SetWinScore(0);
    card.RecordHandScore(Hand({0, 0}, {0, 35}), local, true);
    EXPECT_EQ(card.Winner(), PlayerId::One) << Enums::Name(local);
  }
  // The same totals and the same seat gave a winner in the loop above, so the last argument alone
  // makes the difference here.
  ScoreCard offline;
  offline.SetWinScore(0);
  offline.RecordHandScore(Hand({0, 0}, {0, 35}), PlayerId::Two, false);
  EXPECT_EQ(offline.Winner(), PlayerId::None);
}

TEST(Scoring, RegularHand) {
  auto services = std::make_shared<CountingServices>();
  RummyBoard board =
      MakeBoard({.hands = {"10C,JC,QC,KC,10D,JD,QD,3S,2S", "5H,6H,7H,KS,QS,10S"}}, services);
  Move meld = MeldOfHand(board, PlayerId::One, "10C,JC,QC,KC");
  ASSERT_TRUE(board.ApplyMove(meld));
  Move second = MeldOfHand(board, PlayerId::One, "10D,JD,QD");
  ASSERT_TRUE(board.ApplyMove(second));
  Move discard = DiscardMove{PlayerId::One, Held(board, PlayerId::One, "2S")};
  ASSERT_TRUE(board.ApplyMove(discard));
  // Seven cards worth 10 each were melded, and after the 2S is discarded the 3S stays in hand. Two
  // never played and holds 5, 6 and 7 plus three cards of 10, which is 48. EndHand then books 70 -
  // 3 = 67 and 0 - 48.
  EXPECT_EQ(board.MeldPoints()[0], 70);
  EXPECT_EQ(board.HandPoints()[0], 3);
  EXPECT_EQ(board.HandPoints()[1], 48);
  board.EndHand();
  EXPECT_EQ(board.PlayerScores()[0], 67);
  EXPECT_EQ(board.PlayerScores()[1], -48);
  EXPECT_TRUE(services->lastHandWon);
  EXPECT_EQ(services->lastHandScore, 67);
  // After scoring, the board waits for the next deal and no player is on turn.
  EXPECT_EQ(board.Stage(), GameStage::Deal);
  EXPECT_EQ(board.CurrentPlayer(), PlayerId::None);
}

TEST(Scoring, PersianEndsAfterTheSecondHand) {
  RummyBoard board =
      MakeBoard({.mode = GameMode::Persian, .hands = {"5H,6H,7H", "2C", "3C", "4C"}});
  Move meld = MeldOfHand(board, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(board.ApplyMove(meld));
  board.EndHand();
  // Opposite seats form a team. One's run gives 18 with a bonus of 25, and the 3C held by Three
  // costs 3, which makes 40. Two and Four lose 2 and 4.
  EXPECT_EQ(board.PlayerScores()[0], 18 + 25 - 3);
  EXPECT_EQ(board.PlayerScores()[1], -6);
  EXPECT_EQ(board.Stage(), GameStage::Deal);
  // No new deal comes in between, so the same cards are scored again. The first team adds another
  // 40 and then 50 for winning, 130 in all.
  board.EndHand();
  EXPECT_EQ(board.Stage(), GameStage::GameOver);
  EXPECT_EQ(board.Winner(), PlayerId::One);
  EXPECT_EQ(board.PlayerScores()[0], 18 + 25 - 3 + 18 + 25 - 3 + 50);
}

TEST(Scoring, PersianTiesGoToTheFirstTeam) {
  // The hands are chosen for a tie: each team holds a two and a three and loses 5 per hand, so
  // both stand at -10 after two. The bonus of 50 then lifts the first team to 40.
  RummyBoard board = MakeBoard({.mode = GameMode::Persian, .hands = {"2C", "2D", "3C", "3D"}});
  board.EndHand();
  board.EndHand();
  EXPECT_EQ(board.Winner(), PlayerId::One);
  EXPECT_EQ(board.PlayerScores()[0], -10 + 50);
}

TEST(Scoring, ForfeitAndExperience) {
  auto services = std::make_shared<CountingServices>();
  RummyBoard board = MakeBoard({.hands = {"2C", "3C"}}, services);
  board.ForfeitForPlayer(PlayerId::One, false);
  EXPECT_EQ(board.Winner(), PlayerId::Two);
  EXPECT_TRUE(board.GetScoreCard().IsForfeit());
  EXPECT_EQ(board.Stage(), GameStage::GameOver);
  EXPECT_EQ(board.RecordExperience(), 0);
  EXPECT_EQ(services->experience, 0);

  RummyBoard won = MakeBoard({.hands = {"2C", "3C"}}, services);
  won.ForfeitForPlayer(PlayerId::Two, true);
  EXPECT_EQ(won.RecordExperience(), 0) << "a forfeited single game earns nothing";

  // Online the flag passed with the forfeit counts. When One gives up, true earns 40 and false
  // earns nothing; when Two gives up with true, One earns 120.
  RummyBoard online = MakeBoard({.type = GameType::Online, .hands = {"2C", "3C"}}, services);
  online.ForfeitForPlayer(PlayerId::One, true);
  EXPECT_EQ(online.RecordExperience(), 40);
  RummyBoard own = MakeBoard({.type = GameType::Online, .hands = {"2C", "3C"}}, services);
  own.ForfeitForPlayer(PlayerId::One, false);
  EXPECT_EQ(own.RecordExperience(), 0);
  RummyBoard winner = MakeBoard({.type = GameType::Online, .hands = {"2C", "3C"}}, services);
  winner.ForfeitForPlayer(PlayerId::Two, true);
  EXPECT_EQ(winner.RecordExperience(), 120);
}

// Ending a regular hand reports to the services, as RegularHand shows, but online both counters
// must stay at zero.
TEST(Scoring, OnlineHandsRecordNoStatistics) {
  auto services = std::make_shared<CountingServices>();
  RummyBoard board = MakeBoard({.type = GameType::Online, .hands = {"2C", "3C"}}, services);
  board.EndHand();
  EXPECT_EQ(services->records, 0);
  EXPECT_EQ(services->saves, 0) << "online games are never saved";
}

// Parse takes an exact name or a number, with spaces around it allowed. Numbers are the enum's
// values and start at 0, so 3 is Four and -1 is None. A name in the wrong case or a number with no
// seat throws.
TEST(Enums, NamesAndNumbers) {
  EXPECT_EQ(Enums::Parse<PlayerId>("Two"), PlayerId::Two);
  EXPECT_EQ(Enums::Parse<PlayerId>(" 3 "), PlayerId::Four);
  EXPECT_EQ(Enums::Parse<PlayerId>("-1"), PlayerId::None);
  EXPECT_THROW(Enums::Parse<PlayerId>("two"), std::invalid_argument);
  EXPECT_THROW(Enums::Parse<PlayerId>("9"), std::invalid_argument);
  PlayerId seat = PlayerId::Three;
  // A failed TryParse still writes to its output: seat goes from Three to the fallback One.
  EXPECT_FALSE(Enums::TryParse<PlayerId>("two", PlayerId::One, seat));
  EXPECT_EQ(seat, PlayerId::One);
  EXPECT_EQ(Enums::Name(JokerType::DiscardSplit), "DiscardSplit");
  EXPECT_EQ(static_cast<int>(SortOption::None), 2);
}

TEST(Configuration, StoredValues) {
  class Preferences : public ConfigurationPreferences {
   public:
    // A missing key gives nullopt and not 0, so the reader can tell an unset value from a stored
    // zero.
    std::optional<std::int64_t> ReadInteger(std::string_view key) const override {
      auto found = values.find(std::string(key));
      if (found == values.end()) return std::nullopt;
      return found->second;
    }
    void WriteIntegerAndSave(std::string_view key, std::int64_t value) override {
      values[std::string(key)] = value;
    }
    std::map<std::string, std::int64_t> values;
  } preferences;
  RummyConfiguration fresh = RummyConfiguration::Load(preferences);
  EXPECT_EQ(fresh.type, GameType::Single);
  EXPECT_EQ(fresh.playerCount, 2);
  fresh.SetDifficulty(Difficulty::Hard, preferences);
  // The change is stored at once, as the number of the enum value, and the next configuration
  // built from the same store reads it back.
  EXPECT_EQ(preferences.values["difficulty"], 2);
  EXPECT_EQ(RummyConfiguration::ForMode(GameMode::Persian, preferences).difficulty,
            Difficulty::Hard);
  RummyConfiguration online =
      RummyConfiguration::ForGameType(GameType::Online, GameMode::ThreePlayers, preferences);
  EXPECT_EQ(online.playerCount, 3);
  // Choosing an online game leaves the stored type alone, so it does not carry over into
  // configurations read later.
  EXPECT_FALSE(preferences.values.contains("gameType"));
  // Changing the mode must also correct the number of players, from 3 back to 2.
  online.UpdateVariant(GameMode::Speed);
  EXPECT_EQ(online.playerCount, 2);

  // Damaged stored values read as the defaults; "gameType" holds only what the menus write.
  struct Row {
    std::int64_t difficulty, gameType;
    Difficulty readDifficulty;
    GameType readType;
  };
  // The two values are read independently: in the last row a valid 1 still gives Medium while the
  // type -1 falls back to Single. Difficulty runs from 0 to 3, so 7 and -1 read as Easy. For the
  // type, 2 and 3 fall back as well.
  for (Row row : {Row{3, 1, Difficulty::Expert, GameType::Tutorial},
                  Row{7, 2, Difficulty::Easy, GameType::Single},
                  Row{-1, 3, Difficulty::Easy, GameType::Single},
                  Row{1, -1, Difficulty::Medium, GameType::Single}}) {
    preferences.values["difficulty"] = row.difficulty;
    preferences.values["gameType"] = row.gameType;
    RummyConfiguration read = RummyConfiguration::ForMode(GameMode::Regular, preferences);
    EXPECT_EQ(read.difficulty, row.readDifficulty) << row.difficulty;
    EXPECT_EQ(read.type, row.readType) << row.gameType;
  }
}

}  // namespace
}  // namespace Tallowen
