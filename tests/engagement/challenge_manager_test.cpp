/*
 * Drives the challenge manager through its static calls and posted notifications, on a clock that
 * the tests move by hand. The fixture owns the store, analytics, currency and seeded random source
 * the tests work with, and can rebuild the manager over the same store to show what is kept. A
 * test unlocks challenges, skips until the wanted one is active, posts a game or a meld, then
 * reads state, coins and recorded events.
 */
#include "engagement/challenge_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "analytics/analytics_manager.h"
#include "core/local_data.h"
#include "core/system_info.h"
#include "economy/currency_manager.h"
#include "platform/storage/log_capture.h"
#include "rules/fixtures.h"

namespace Tallowen {
namespace {

// Flattens an event to its name followed by " key=value" for the string parameters; values of
// other types are dropped. Count compares whole lines, so one more string parameter on an event
// changes the text a test must look for.
class Recorder : public AnalyticsService {
 public:
  void StartDataCollection() override {}
  void RecordEvent(std::string_view name, const AnalyticsParameters& parameters) override {
    std::string line(name);
    for (const auto& [key, value] : parameters) {
      if (const auto* text = std::get_if<std::string>(&value)) line += " " + key + "=" + *text;
    }
    events.push_back(line);
  }
  int Count(std::string_view line) const {
    return static_cast<int>(std::count(events.begin(), events.end(), line));
  }
  std::vector<std::string> events;
};

// The targets are small on purpose: one game completes the first, and one meld of three hearts
// completes the second. With two rows, a skip to a different challenge has a single possible
// result.
constexpr const char* kTwoKinds = R"([
  {"name": "PlayOne", "description": "Play a game", "type": 0, "parameters": {"n": "1"}},
  {"name": "MeldHearts", "description": "Meld 3 hearts", "type": 5,
   "parameters": {"n": "3", "suit": "Hearts"}}
])";

class ChallengeManagerTest : public testing::Test {
 protected:
  ChallengeManagerTest() { Start(kTwoKinds); }

  void Start(std::optional<std::string> table) {
    manager_.reset();
    // The clock reads now_ at the moment it is called, so adding hours to now_ moves the manager's
    // time without rebuilding it.
    manager_.emplace(
        std::move(table), [this] { return now_; }, random_);
  }
  void Restart(std::optional<std::string> table = kTwoKinds) {
    // The old manager goes before the store restarts, so the new one can know only what the store
    // kept.
    manager_.reset();
    data_.Restart();
    Start(std::move(table));
  }
  void Unlock() {
    ChallengeManager::UnlockChallenges();
    ASSERT_TRUE(ChallengeManager::ActiveChallenge());
  }
  // Makes the active challenge the one of this name, with its full day.
  void Choose(std::string_view name) {
    // The limit on tries turns a name that never comes up into a failed assertion instead of an
    // endless loop. The skip passes false; the test of the paid skip passes true.
    for (int tries = 0; tries < 20 && ChallengeManager::ActiveChallenge()->Name() != name;
         ++tries) {
      ChallengeManager::SkipActiveChallenge(false);
    }
    ASSERT_EQ(ChallengeManager::ActiveChallenge()->Name(), name);
  }
  void PlayAGame() {
    const RummyBoard board = Testing::MakeBoard({.hands = {"2C", "3C"}});
    // The payload is a pointer to a local board, so the handlers must be done with it before this
    // call returns.
    NotificationManager::PostNotification(&board, kGameNotification, &board);
  }
  void MeldHearts() {
    Testing::CardMaker maker;
    MeldMove move{PlayerId::One, maker.Meld("3H,4H,5H"), -1};
    NotificationManager::PostNotification(nullptr, kMeldNotification, move);
  }
  // Reading the state can move it on: a wait that has ended reads as Active, and by the time an
  // expiry has been read its event is recorded.
  ChallengeState ActiveState() {
    return ChallengeManager::ActiveChallenge()->State(ChallengeManager::Now());
  }

  // Order matters here: members are destroyed from the bottom up, so the manager goes before the
  // clock value and random source it was given, and analytics goes before its recorder.
  LocalData data_;
  std::optional<SystemInfoManager> info_{std::in_place, SystemInfoManager::PlatformType::Windows};
  Recorder recorder_;
  AnalyticsManager analytics_{&recorder_, nullptr, {}, [] { return Challenge::Clock::now(); }};
  Challenge::Clock::time_point now_{std::chrono::hours(500'000)};
  CurrencyManager currency_{std::nullopt, [this] { return now_; }};
  Engine::Random random_{3};
  std::optional<ChallengeManager> manager_;
};

TEST_F(ChallengeManagerTest, LockedChallengesIgnoreGamesAndUnlockingStartsOne) {
  EXPECT_FALSE(ChallengeManager::ChallengesUnlocked());
  PlayAGame();
  EXPECT_FALSE(ChallengeManager::ActiveChallenge());
  Unlock();
  EXPECT_EQ(ActiveState(), ChallengeState::Active);
  EXPECT_EQ(recorder_.Count("Challenge_Started challengeName=" +
                            ChallengeManager::ActiveChallenge()->Name()),
            1);
}

TEST_F(ChallengeManagerTest, AClaimPaysOnceAndTheNextChallengeWaits) {
  Unlock();
  Choose("PlayOne");
  PlayAGame();
  ASSERT_EQ(ActiveState(), ChallengeState::Completed);
  EXPECT_EQ(recorder_.Count("Challenge_Completed challengeName=PlayOne"), 1);
  // Read after completion, so that a prize paid on completing instead of on claiming would fail
  // the test.
  const std::int64_t before = CurrencyManager::CurrentBalance();
  EXPECT_TRUE(ChallengeManager::ClaimChallengePrize());
  // A second claim, as from a double tap, finds the next challenge waiting.
  EXPECT_FALSE(ChallengeManager::ClaimChallengePrize());
  EXPECT_EQ(CurrencyManager::CurrentBalance(), before + ChallengeManager::kPrizeCoins);
  EXPECT_EQ(recorder_.Count("Challenge_Claimed challengeName=PlayOne"), 1);
  EXPECT_EQ(ActiveState(), ChallengeState::Loading);
  // Either challenge may be the one waiting, so both kinds of event are posted; one of them would
  // count if waiting challenges counted.
  PlayAGame();
  MeldHearts();
  EXPECT_EQ(
      ChallengeManager::ActiveChallenge()->ProgressText(),
      "0 / " + std::string(ChallengeManager::ActiveChallenge()->Name() == "PlayOne" ? "1" : "3"))
      << "a waiting challenge counts nothing";
  now_ += std::chrono::hours(22);
  EXPECT_EQ(ActiveState(), ChallengeState::Active);
}

TEST_F(ChallengeManagerTest, SkippingTheWaitStartsAFullDayAndSkippingAChallengeReplacesIt) {
  Unlock();
  Choose("MeldHearts");
  CurrencyManager::AddCurrency(10, false);
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  ChallengeManager::SkipActiveChallenge(true);
  EXPECT_EQ(ChallengeManager::ActiveChallenge()->Name(), "PlayOne") << "a different one";
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins - ChallengeManager::kSkipCoins);
  PlayAGame();
  ASSERT_TRUE(ChallengeManager::ClaimChallengePrize());
  // Three of the 22 hours of waiting have passed. The day must run from the skip: counted from the
  // planned start, 19 + 24 = 43 hours would be left.
  now_ += std::chrono::hours(3);
  ChallengeManager::SkipLoadingChallenge(false);
  EXPECT_EQ(ActiveState(), ChallengeState::Active);
  EXPECT_EQ(ChallengeManager::ActiveChallenge()->TimeLeftForChallengeProgress(now_), "24:00:00");
}

TEST_F(ChallengeManagerTest, AChallengeSurvivesARestartAndExpiresOnceOnTheClock) {
  Unlock();
  Choose("MeldHearts");
  MeldHearts();
  Restart();
  ASSERT_TRUE(ChallengeManager::ActiveChallenge());
  EXPECT_EQ(ChallengeManager::ActiveChallenge()->Name(), "MeldHearts");
  ASSERT_EQ(ActiveState(), ChallengeState::Completed) << "3 hearts of 3";
  ChallengeManager::ClaimChallengePrize();
  ChallengeManager::SkipLoadingChallenge(false);
  // Copied, because the challenge it belongs to is replaced further down.
  const std::string name = ChallengeManager::ActiveChallenge()->Name();
  // Exactly 24 hours is already expired. The state is then read twice to show that the second read
  // records no second event.
  now_ += std::chrono::hours(24);
  EXPECT_EQ(ActiveState(), ChallengeState::Expired);
  EXPECT_EQ(ActiveState(), ChallengeState::Expired);
  EXPECT_EQ(recorder_.Count("Challenge_Expired challengeName=" + name), 1);
  manager_->Update();
  EXPECT_EQ(ActiveState(), ChallengeState::Active) << "replaced without the wait";
  EXPECT_NE(ChallengeManager::ActiveChallenge()->Name(), name);
}

TEST_F(ChallengeManagerTest, BadTablesAndSavedTextsAreLoggedAndTheGameGoesOn) {
  // Unlocking comes first and must outlast the restarts, or no case could end with an active
  // challenge.
  Unlock();
  Engine::LogCapture log;
  struct Case {
    const char* what;
    std::optional<std::string> table;
    std::optional<std::string> saved;
    std::size_t rows;
    bool active;
  };
  // A repeated name rejects the whole table, while a bad row costs only itself: of A to E, just A
  // and E stay, which gives 2 rows. An unusable saved challenge is dropped and a new one starts
  // from the table.
  const Case cases[] = {
      {"one name only", R"([{"name":"A","description":"","type":0,"parameters":{"n":"1"}},
                            {"name":"A","description":"","type":1,"parameters":{"n":"1"}}])",
       std::nullopt, 0, false},
      {"an unknown kind and an unreadable target are skipped",
       R"([{"name":"A","description":"","type":0,"parameters":{"n":"1"}},
           {"name":"B","description":"","type":9,"parameters":{"n":"1"}},
           {"name":"C","description":"","type":1,"parameters":{"n":"two"}},
           {"name":"D","description":"","type":5,"parameters":{"n":"1","suit":"Stars"}},
           {"name":"E","description":"","type":1,"parameters":{"n":"1"}}])",
       std::nullopt, 2, true},
      {"no table", std::nullopt, std::nullopt, 0, false},
      {"not JSON", "[{", std::nullopt, 0, false},
      {"an unreadable saved challenge", kTwoKinds, "{\"$type\":", 2, true},
      {"a saved challenge of no kind", kTwoKinds,
       R"({"$type":"GameChallenge","name":"X","description":"","type":12,"parameters":null,)"
       R"("state":1,"challengeEndTime":0,"count":0,"target":1})",
       2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.saved) {
      data_.Store().SetString(ChallengeManager::kActiveChallengeKey, *c.saved);
    } else {
      // Without this, a challenge saved during the previous case would be loaded into this one.
      data_.Store().DeleteKey(ChallengeManager::kActiveChallengeKey);
    }
    Restart(c.table);
    EXPECT_EQ(manager_->TableSize(), c.rows);
    EXPECT_EQ(ChallengeManager::ActiveChallenge() != nullptr, c.active);
    if (c.active) {
      EXPECT_EQ(ActiveState(), ChallengeState::Active);
    }
    // Also run where no challenge is active, to show that an update copes with that.
    manager_->Update();
  }
  EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
}  // namespace Tallowen
