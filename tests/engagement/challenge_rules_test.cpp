/*
 * Checks single challenges without a manager: JSON rows become challenges, events are handed to
 * them directly, and counts, states and texts are read back. The large table covers kinds 0 to 7,
 * pairing a row with a lambda that sends its events and with the result expected. Small helpers
 * build the ended boards, hand scores and melds those events carry. The remaining tests pass times
 * measured from one fixed moment to follow the wait, the running day and the expiry, and take a
 * challenge through its saved text and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "core/typed_json.h"
#include "engagement/challenge.h"
#include "rules/fixtures.h"

namespace Tallowen {
namespace {

using Testing::CardMaker;

const Challenge::Clock::time_point kNow{std::chrono::hours(500'000)};

// Starts the challenge at kNow with no wait before it. A row that gives no challenge comes back as
// null, which the callers assert on before use.
std::unique_ptr<Challenge> Running(std::string_view row) {
  std::unique_ptr<Challenge> challenge = Challenge::FromRow(TypedJson::Parse(row));
  if (challenge) challenge->StartChallenge(kNow);
  return challenge;
}

// A board of the mode at its end: the totals, the winner and whether it was forfeited.
RummyBoard Ended(GameMode mode, std::vector<int> totals, PlayerId winner, bool forfeit = false) {
  std::vector<std::string_view> hands{"2C", "3C"};
  // Persian is played by four hands in two teams, so the board needs four hands while its callers
  // still pass two totals.
  if (mode == GameMode::Persian) hands = {"2C", "3C", "4C", "5C"};
  RummyBoard board = Testing::MakeBoard({.mode = mode, .hands = hands});
  // The result is written into the board's record and a new board is built from that, so no game
  // has to be played to reach a given score.
  BoardRecord record = board.ToRecord();
  record.scoreCard.PlayerScores() = std::move(totals);
  record.scoreCard.SetWinner(winner);
  record.scoreCard.SetForfeit(forfeit);
  return RummyBoard::FromRecord(record, board.SharedConfig(), std::make_shared<NullBoardServices>(),
                                nullptr);
}

HandScore Hand(std::vector<int> meld, std::vector<int> hand, std::vector<int> bonus = {}) {
  HandScore score;
  score.meldPoints = std::move(meld);
  score.handPoints = std::move(hand);
  // Without a bonus, both sides get 0. The size must come from score.meldPoints, since meld has
  // already been moved from.
  score.bonusPoints = bonus.empty() ? std::vector<int>(score.meldPoints.size()) : std::move(bonus);
  return score;
}

MeldMove Meld(std::string_view cards, MeldType type = MeldType::Unknown, bool commit = true) {
  CardMaker maker;
  RummyMeld meld = maker.Meld(cards, GameMode::Regular, JokerType::Wild, type);
  // Settles what a joker stands for before the event is sent; the joker cases below depend on it.
  if (commit) meld.CommitWildCards();
  // The last field tells the two sorts of move apart: -1 for a new meld, 3 for a lay-off.
  return {PlayerId::One, meld, type == MeldType::Layoff ? 3 : -1};
}

struct Case {
  const char* what;
  const char* row;
  std::function<void(Challenge&)> events;
  int count;
  ChallengeState state;
};

TEST(ChallengeRulesTest, EachKindCountsWhatItsRuleSays) {
  const RummyBoard regular = Testing::MakeBoard({.hands = {"2C", "3C"}});
  const Case cases[] = {
      {"a played game counts", R"({"name":"P","description":"","type":0,"parameters":{"n":"2"}})",
       [](Challenge& c) {
         // Player One loses this game 10 to 500, and it still counts as played.
         c.RecordGameEvent(Ended(GameMode::Regular, {10, 500}, PlayerId::Two));
       },
       1, ChallengeState::Active},
      {"a forfeited game does not",
       R"({"name":"P","description":"","type":0,"parameters":{"n":"2"}})",
       [](Challenge& c) {
         c.RecordGameEvent(Ended(GameMode::Regular, {10, 500}, PlayerId::Two, true));
       },
       0, ChallengeState::Active},
      {"a won game completes", R"({"name":"W","description":"","type":1,"parameters":{"n":"1"}})",
       [](Challenge& c) {
         c.RecordGameEvent(Ended(GameMode::Regular, {510, 40}, PlayerId::One));
       },
       1, ChallengeState::Completed},
      {"a lost game is no win", R"({"name":"W","description":"","type":1,"parameters":{"n":"1"}})",
       [](Challenge& c) {
         c.RecordGameEvent(Ended(GameMode::Regular, {40, 510}, PlayerId::Two));
       },
       0, ChallengeState::Active},
      {"a win by the other side's forfeit is no win",
       R"({"name":"W","description":"","type":1,"parameters":{"n":"1"}})",
       [](Challenge& c) {
         // Same winner as in the completed case above, so the forfeit alone keeps the count at 0.
         c.RecordGameEvent(Ended(GameMode::Regular, {40, 10}, PlayerId::One, true));
       },
       0, ChallengeState::Active},
      {"a Persian hand counts when the team's meld and bonus less its hand beats the other's",
       R"({"name":"H","description":"","type":2,"parameters":{"n":"3"}})",
       [](Challenge& c) {
         const RummyBoard persian = Ended(GameMode::Persian, {0, 0}, PlayerId::None);
         c.RecordHandEvent(persian, Hand({40, 60}, {0, 5}, {25, 0}));  // 65 against 55
         c.RecordHandEvent(persian, Hand({40, 60}, {0, 5}));           // 40 against 55
         c.RecordHandEvent(persian, Hand({50, 50}, {0, 0}));           // a tie wins nothing
       },
       1, ChallengeState::Active},
      {"each hand's score replaces the last",
       R"({"name":"S","description":"","type":4,"parameters":{"n":"60"}})",
       [&regular](Challenge& c) {
         // The hands score 30 - 5 = 25 and 45 - 5 = 40. The count ends at 40; adding them would
         // give 65 and complete the target of 60.
         c.RecordHandEvent(regular, Hand({30, 10}, {5, 0}));
         c.RecordHandEvent(regular, Hand({45, 10}, {5, 0}));
       },
       40, ChallengeState::Active},
      {"a game's running total does not complete, its final total does",
       R"({"name":"G","description":"","type":3,"parameters":{"n":"500"}})",
       [](Challenge& c) {
         // The board holds 510 from the start, past the target of 500, so the state after the hand
         // event shows that reaching the number is not enough until the game event checks it.
         const RummyBoard ended = Ended(GameMode::Regular, {510, 300}, PlayerId::One);
         c.RecordGameStartEvent(ended);
         c.RecordHandEvent(ended, Hand({100, 0}, {0, 0}));
         EXPECT_EQ(c.StoredState(), ChallengeState::Active) << "a hand does not check";
         c.RecordGameEvent(ended);
       },
       510, ChallengeState::Completed},
      {"a joker standing for a heart is no heart",
       R"({"name":"M","description":"","type":5,"parameters":{"n":"8","suit":"Hearts"}})",
       [](Challenge& c) {
         // 3H and 4H give 2 and the laid-off 9H makes 3. Here lay-offs do count.
         c.RecordMeldEvent(Meld("3H,4H,0J"));
         c.RecordMeldEvent(Meld("9H", MeldType::Layoff));
       },
       3, ChallengeState::Active},
      {"aces count one by one, a joker for one does not",
       R"({"name":"A","description":"","type":6,"parameters":{"n":"4","rank":"1"}})",
       [](Challenge& c) {
         // Two aces and the laid-off third make 3 of 4; counting the joker as well would complete
         // the challenge.
         c.RecordMeldEvent(Meld("AS,AH,0J"));
         c.RecordMeldEvent(Meld("AD", MeldType::Layoff));
       },
       3, ChallengeState::Active},
      {"a set of the rank and length counts once, a lay-off never",
       R"({"name":"Q","description":"","type":6,"parameters":{"n":"2","rank":"12","length":"3"}})",
       [](Challenge& c) {
         // With a length given, whole sets are counted, not cards: the three queens add 1, the
         // kings have the wrong rank, and the laid-off queen adds nothing.
         c.RecordMeldEvent(Meld("QS,QH,QD"));
         c.RecordMeldEvent(Meld("KS,KH,KD"));
         c.RecordMeldEvent(Meld("QC", MeldType::Layoff));
       },
       1, ChallengeState::Active},
      {"a run of five counts for runs of four, a lay-off onto a run does not",
       R"({"name":"R","description":"","type":7,"parameters":{"n":"2","length":"4"}})",
       [](Challenge& c) {
         // The length is a minimum: five cards pass for four, and the run of three is too short.
         // The lay-off has four cards, so it is left out for being a lay-off.
         c.RecordMeldEvent(Meld("3S,4S,5S,6S,7S"));
         c.RecordMeldEvent(Meld("8S,9S,10S,JS", MeldType::Layoff));
         c.RecordMeldEvent(Meld("3D,4D,5D"));
       },
       1, ChallengeState::Active},
      {"a target of 0 completes at the first event that checks",
       R"({"name":"Z","description":"","type":0,"parameters":{"n":"0"}})",
       [](Challenge& c) {
         // Progress must cope with a target of 0, where a plain division would fail. The forfeited
         // game then adds nothing but still triggers the check, and 0 of 0 is complete.
         EXPECT_EQ(c.Progress(), 0);
         c.RecordGameEvent(Ended(GameMode::Regular, {0, 0}, PlayerId::Two, true));
       },
       0, ChallengeState::Completed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Challenge> challenge = Running(c.row);
    ASSERT_TRUE(challenge);
    c.events(*challenge);
    // Count belongs to CountedChallenge, so the cast also proves that the row made a challenge of
    // that family.
    auto counted = dynamic_cast<CountedChallenge*>(challenge.get());
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->Count(), c.count);
    // The stored state is compared because State takes a time and may move the challenge on.
    EXPECT_EQ(challenge->StoredState(), c.state);
  }
}

TEST(ChallengeRulesTest, ProgressAndTimeTexts) {
  std::unique_ptr<Challenge> challenge =
      Running(R"({"name":"P","description":"Play","type":0,"parameters":{"n":"3"}})");
  ASSERT_TRUE(challenge);
  challenge->RecordGameEvent(Ended(GameMode::Regular, {0, 0}, PlayerId::Two));
  EXPECT_EQ(challenge->ProgressText(), "1 / 3");
  // One of three is 33.3 percent, cut to 33.
  EXPECT_EQ(challenge->Progress(), 33);
  EXPECT_EQ(challenge->ProgressTypeText(), "Games");
  // 24:00:00 less 1:01:00 leaves 22:59:00. Past the end, the text below stays at zero instead of
  // going negative.
  EXPECT_EQ(challenge->TimeLeftForChallengeProgress(kNow + std::chrono::minutes(61)), "22:59:00");
  EXPECT_EQ(challenge->TimeLeftForChallengeProgress(kNow + std::chrono::hours(25)), "00:00:00");
}

TEST(ChallengeRulesTest, TheClockStartsAWaitAndExpiresADay) {
  std::unique_ptr<Challenge> challenge = Challenge::FromRow(
      TypedJson::Parse(R"({"name":"P","description":"","type":0,"parameters":{"n":"3"}})"));
  ASSERT_TRUE(challenge);
  challenge->StartLoadingTimer(kNow);
  EXPECT_EQ(challenge->State(kNow + std::chrono::hours(21)), ChallengeState::Loading);
  // The wait ends at exactly 22 hours, and the day is counted from there: still active one second
  // before kNow + 46 hours, expired at that moment.
  const auto started = kNow + std::chrono::hours(22);
  EXPECT_EQ(challenge->State(started), ChallengeState::Active);
  EXPECT_EQ(challenge->State(started + std::chrono::hours(24) - std::chrono::seconds(1)),
            ChallengeState::Active);
  EXPECT_EQ(challenge->State(started + std::chrono::hours(24)), ChallengeState::Expired);
}

// A view shows the wait, then the running task once the wait ends; it must show the record again
// when the wait it shows has ended or the day has run out, and not before.
TEST(ChallengeRulesTest, AViewKnowsItsPanelAndWhenItIsOutOfDate) {
  std::unique_ptr<Challenge> challenge = Challenge::FromRow(
      TypedJson::Parse(R"({"name":"P","description":"","type":0,"parameters":{"n":"1"}})"));
  ASSERT_TRUE(challenge);
  challenge->StartLoadingTimer(kNow);
  const auto waiting = kNow + std::chrono::hours(21);
  EXPECT_EQ(challenge->PanelAt(waiting), ChallengePanel::Wait);
  // The flag says what the view is showing: true for the wait, false for the task. At 22 hours the
  // same challenge is therefore outdated for the first view and current for the second.
  EXPECT_FALSE(challenge->ViewOutdated(waiting, true));
  const auto started = kNow + std::chrono::hours(22);
  EXPECT_TRUE(challenge->ViewOutdated(started, true));
  EXPECT_FALSE(challenge->ViewOutdated(started, false));
  EXPECT_EQ(challenge->PanelAt(started), ChallengePanel::Progress);
  EXPECT_TRUE(challenge->ViewOutdated(started + std::chrono::hours(24), false));

  std::unique_ptr<Challenge> done =
      Running(R"({"name":"P","description":"","type":0,"parameters":{"n":"1"}})");
  ASSERT_TRUE(done);
  done->RecordGameEvent(Ended(GameMode::Regular, {0, 0}, PlayerId::Two));
  EXPECT_EQ(done->PanelAt(kNow), ChallengePanel::Completed);
  EXPECT_FALSE(done->ViewOutdated(kNow, false));
}

TEST(ChallengeRulesTest, ASavedChallengeComesBackAsItsKind) {
  std::unique_ptr<Challenge> challenge = Running(
      R"({"name":"Q","description":"Queens","type":6,"parameters":{"n":"2","rank":"12","length":"3"}})");
  ASSERT_TRUE(challenge);
  challenge->RecordMeldEvent(Meld("QS,QH,QD"));
  const std::string saved = challenge->ToSaved();
  EXPECT_TRUE(saved.starts_with(R"({"$type":"MeldChallenge","name":"Q")")) << saved;
  // The row's parameters are not saved, so the target in "1 / 2" below has to come back from
  // another field of the text.
  EXPECT_NE(saved.find(R"("parameters":null)"), std::string::npos) << saved;
  std::unique_ptr<Challenge> back = Challenge::FromSaved(saved);
  ASSERT_TRUE(back);
  // Saving the restored challenge must give the identical text, which catches a field lost or
  // changed on the way through.
  EXPECT_EQ(back->ToSaved(), saved);
  EXPECT_EQ(back->EndTime(), challenge->EndTime());
  EXPECT_EQ(back->ProgressText(), "1 / 2");
  // The end time is packed as a local date-time: the marker makes it negative.
  EXPECT_LT(Challenge::PackTime(kNow), 0);
}

}  // namespace
}  // namespace Tallowen
