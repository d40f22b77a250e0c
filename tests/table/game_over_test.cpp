/*
 * Runs the game over screen against the application's managers and checks what a finished game
 * brings: experience, chips, counters, the result's picture and the prompts after Continue. A test
 * describes the game in a GameSpec, Open turns it into a finished board and loads it into a new
 * screen, and the driver then advances through entrance and prompts. Flags, countdowns and
 * experience live in the managers and outlast a single screen, so tests with several games set or
 * read them before each Open, and destroy the old screen first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/player_manager.h"
#include "account/player_profile_alert.h"
#include "advertising/promo_manager.h"
#include "analytics/analytics_manager.h"
#include "app/application.h"
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/rewards/level_up_alert.h"
#include "engagement/review_manager.h"
#include "platform/scene/canvas.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temporary_folder.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "support/app_driver.h"
#include "support/flaky_backend.h"
#include "table/dialogs/game_over_scene.h"

namespace {

using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::GameType;
using Tallowen::HandScore;
using Tallowen::PlayerId;
using Tallowen::RummyBoard;

// A finished game, by default a single game won by seat One. Tests name just the fields they
// change; designated initialisers must follow the order of declaration, so type goes before
// winner.
struct GameSpec {
  GameMode mode = GameMode::Regular;
  GameType type = GameType::Single;
  PlayerId winner = PlayerId::One;
  bool forfeit = false;
};

// The whole program's managers on a fresh data folder, with a guest profile, and a canvas to show
// the screen on.
class GameOverTest : public ::testing::Test {
 protected:
  // The accounts answer within the frame, so that the remote settings' fetch at start has ended
  // before a test sets what it needs.
  Engine::TemporaryFolder serverFolder;
  Engine::VirtualClock serverClock;
  // Uses the folder and the clock above, and is used by the driver below. Members are built in
  // this order and destroyed in reverse, so the backend outlives the driver whose clients it
  // makes.
  Testing::FlakyBackend backend{serverFolder.Path() / "accounts.sqlite", serverClock, {}};
  Testing::AppDriver driver{Options()};
  Engine::Node& canvas = MakeCanvas();
  GameOverScene* screen = nullptr;
  int done = 0;

  // Not static, because the callback captures this to reach the fixture's backend.
  Testing::AppDriver::Options Options() {
    Testing::AppDriver::Options options;
    options.application = true;
    options.backend = [this] { return backend.MakeClient(); };
    return options;
  }
  Engine::Node& MakeCanvas() {
    // Done while the canvas member is initialised, after the driver has started the application,
    // so every test body begins with a guest profile.
    PlayerManager::Initialize();
    PlayerManager::CreateGuestProfile();
    Engine::Node& node = driver.Runtime().SceneRoot().AddChild("Canvas");
    node.AddComponent<Engine::Canvas>();
    return node;
  }

  // A finished game as the board leaves it: one scored hand, the winner, the end stage.
  RummyBoard Board(const GameSpec& spec) {
    Tallowen::BoardRecord record;
    record.config = Tallowen::RummyConfiguration::Plain(spec.mode, spec.type);
    const int seats = record.config.playerCount;
    for (int i = 0; i < seats; ++i) {
      record.players.push_back({Tallowen::SeatAt(i), Tallowen::PlayerType::Computer, "Seat"});
    }
    // These modes score by team, so the card has two entries whatever the number of seats;
    // otherwise there is one entry for each seat.
    const bool teams = spec.mode == GameMode::Partnership || spec.mode == GameMode::Persian;
    const int entries = teams ? 2 : seats;
    record.scoreCard = Tallowen::ScoreCard(entries);
    HandScore hand(entries);
    // The first entry gets the points even when another seat is the winner: the winner is set
    // separately below and is not derived from the scores.
    hand.meldPoints[0] = 120;
    record.scoreCard.RecordHandScore(hand, PlayerId::One, spec.type == GameType::Online);
    record.scoreCard.SetWinner(spec.winner);
    record.scoreCard.SetForfeit(spec.forfeit);
    // A forfeited game is marked as bringing no experience.
    record.canRecordExperience = !spec.forfeit;
    record.stage = GameStage::GameOver;
    return RummyBoard::FromRecord(record, std::make_shared<Tallowen::RummyConfiguration>(),
                                  driver.App().BoardServices(), nullptr);
  }

  // Binds the end event before loading the game, so that an early end would be counted too. The
  // pointer kept in screen is the latest one; once its node is destroyed, Shown and Text must wait
  // for the next Open.
  GameOverScene& Open(const GameSpec& spec) {
    RummyBoard board = Board(spec);
    screen = &GameOverScene::Create(canvas, spec.mode);
    screen->DialogDone.Bind([this] { ++done; });
    screen->LoadGameProgress(board);
    return *screen;
  }
  // Returns the node only if it is really visible, so the result can be tapped directly; null
  // covers both a missing and a hidden node.
  Engine::Node* Shown(std::string_view path) {
    Engine::Node* node = screen->GetNode().Find(path);
    return node && driver.Input().IsShown(*node) ? node : nullptr;
  }
  std::string Text(std::string_view path) const {
    Engine::Node* node = screen->GetNode().Find(path);
    Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    // Keeps a missing text apart from an empty one, which is the expected state of the experience
    // line before the entrance ends.
    return text ? text->GetText() : "<none>";
  }
  static constexpr const char* kXp = "Shade/Frame/Body/Winner/Experience";
  static constexpr const char* kContinue = "Shade/Frame/Buttons/Continue";
};

TEST_F(GameOverTest, ShowsTheExperienceOnceTheScreenHasEntered) {
  const int before = Tallowen::StatisticsAccessLayer::GetExperience();
  StorageManager::SetLocalFlag(ReviewManager::kInstagramFollowCheck, true);  // answered before
  Open({});
  // An Easy game won: the board has recorded its experience; the screen shows it after entering.
  EXPECT_EQ(screen->XpEarned(), 60);
  EXPECT_EQ(Tallowen::StatisticsAccessLayer::GetExperience(), before + 60);
  // The amount is already recorded at this point, but neither the line nor the Continue button
  // appears until the entrance is over.
  EXPECT_EQ(Text(kXp), "");
  EXPECT_EQ(Shown(kContinue), nullptr);
  driver.Advance(1);
  EXPECT_EQ(Text(kXp), "+60 XP");
  ASSERT_NE(Shown(kContinue), nullptr);
  EXPECT_TRUE(screen->IsWon());
  EXPECT_EQ(screen->Result(), GameOverScene::ResultImage::Won);
  ASSERT_TRUE(driver.Input().Tap(*Shown(kContinue)));
  driver.Frame();
  // With the follow prompt answered and no review due, nothing takes the turn after Continue and
  // the screen ends within a frame.
  EXPECT_EQ(done, 1);
}

TEST_F(GameOverTest, AVideoDoublesTheExperienceOnceAGame) {
  Open({});
  driver.Advance(1);
  // Read after the screen has opened, so the game's own 60 are already included and the difference
  // below is the video's share alone.
  const int before = Tallowen::StatisticsAccessLayer::GetExperience();
  screen->VideoFinished(true);
  screen->VideoFinished(true);  // a second reward of the same game
  EXPECT_EQ(Tallowen::StatisticsAccessLayer::GetExperience(), before + 60);
  // 60 for the game and 60 for the first video; a second doubling would show a higher amount.
  EXPECT_EQ(Text(kXp), "+120 XP");
}

TEST_F(GameOverTest, OnlineWinsPayTheBetLevelsWinnings) {
  Tallowen::SettingsAccessLayer::UpdateOnlineBetLevel(2);
  // Taken before the screen opens, because loading the game is part of what may pay.
  const auto chips = CurrencyManager::CurrentChipsBalance();
  Open({.type = GameType::Online});
  driver.Advance(1);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 1800);
  EXPECT_EQ(Text("Shade/Frame/Body/Winner/ChipsEarned/Amount"), "+1800 chips");
  EXPECT_NE(Shown("Shade/Frame/Body/Winner/ChipsEarned"), nullptr);
  screen->GetNode().Destroy();
  driver.Frame();

  Open({.type = GameType::Online, .winner = PlayerId::Two});
  driver.Advance(1);
  // The balance still holds the first game's 1800: a lost online game neither adds to it nor takes
  // from it here.
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 1800);
  EXPECT_EQ(Shown("Shade/Frame/Body/Winner/ChipsEarned"), nullptr);
}

TEST_F(GameOverTest, CountsTheGamesAndAsksAGuestToSignInAfterTheThirdWinOnce) {
  EXPECT_EQ(GameOverScene::GetGameOverCount(), 0);
  for (int game = 1; game <= 4; ++game) {
    // Only the first game is lost. The sign-in falls due at the count of three, which is the
    // second win here, and a further win does not bring it again.
    Open({.winner = game == 1 ? PlayerId::Two : PlayerId::One});
    EXPECT_EQ(GameOverScene::GetGameOverCount(), game);
    EXPECT_EQ(screen->ShouldDisplayFacebook(), game == 3) << game;
    screen->GetNode().Destroy();
    driver.Frame();
  }
  EXPECT_TRUE(StorageManager::LocalFlag(GameOverScene::kDisplayedFacebookFlag));
}

TEST_F(GameOverTest, ALevelUpShowsItsAlertAndHoldsContinueBackUntilItCloses) {
  const int toNextLevel = PlayerManager::ExperienceForLevel(PlayerManager::GetCurrentLevel() + 1) -
                          Tallowen::StatisticsAccessLayer::GetExperience();
  // Leaves the player 10 short of the next level, so the 60 of an Easy win cross the threshold
  // with 50 to spare.
  Tallowen::StatisticsAccessLayer::RecordExperience(toNextLevel - 10);
  driver.Frame();
  Open({});
  driver.Advance(3);  // the entrance, then the header's bar through the level-up
  EXPECT_TRUE(screen->HasLevelUp());
  EXPECT_FALSE(screen->CanDisplayPrompts());
  EXPECT_EQ(Shown(kContinue), nullptr);
  auto* alert = screen->GetNode().GetComponentInChildren<LevelUpAlert>();
  ASSERT_NE(alert, nullptr);
  alert->ContinueSelected();
  driver.Advance(1);
  EXPECT_EQ(screen->GetNode().GetComponentInChildren<LevelUpAlert>(), nullptr);
  EXPECT_NE(Shown(kContinue), nullptr);
  // Closing the alert only gives Continue back; the screen itself still waits for a tap.
  EXPECT_EQ(done, 0);
}

TEST_F(GameOverTest, TheTutorialsEndMakesTheNextGameASingleGame) {
  Tallowen::GameAccessLayer::UpdateCurrentGame(GameType::Tutorial);
  Open({.type = GameType::Tutorial});
  EXPECT_TRUE(screen->ShouldDisplayFacebook());  // a guest finished the tutorial
  driver.Advance(1);
  screen->ContinueTapped();
  EXPECT_EQ(Tallowen::GameAccessLayer::GetCurrentGame(), GameType::Single);
  // The stored value is checked besides the access layer, so that the change would also survive a
  // restart.
  EXPECT_EQ(StorageManager::Store()->GetInt(Tallowen::kGameTypeKey),
            static_cast<std::int64_t>(GameType::Single));
  // The guest is first asked to save the progress, for a reward; the screen ends after that.
  EXPECT_EQ(done, 0);
  driver.Advance(0.6);
  EXPECT_TRUE(driver.Find("CurrencyPanel"));
  // The level-up that the tutorial's experience brings lies over it here.
  Engine::Node* account = driver.Find("PlayerProfileAlert");
  ASSERT_TRUE(account);
  // Called directly, since a tap by position would land on the alert lying above.
  account->GetComponent<PlayerProfileAlert>()->CloseButtonTapped();
  driver.Advance(0.6);
  EXPECT_EQ(done, 1);
}

// A finished game and the picture and title it must show. The two are listed separately because
// they do not always go together.
struct ResultCase {
  const char* name;
  GameMode mode;
  PlayerId winner;
  GameOverScene::ResultImage image;
  const char* title;
};

// Names mode and winner in a failure message; it must stay in the namespace of ResultCase for
// GoogleTest to find it.
void PrintTo(const ResultCase& c, std::ostream* out) {
  *out << Tallowen::Enums::Name(c.mode) << ", seat " << Tallowen::Enums::Name(c.winner)
       << " won: " << c.title;
}

class GameOverResultTest : public GameOverTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(GameOverResultTest, ShowsTheResultsPicture) {
  const ResultCase& c = GetParam();
  Open({.mode = c.mode, .winner = c.winner});
  EXPECT_EQ(screen->Result(), c.image);
  EXPECT_EQ(Text("Shade/Frame/Body/Winner/Result"), c.title);
}

// The title does not follow from the picture: with three players, a win of the third seat shows
// the TeamLost picture but the title "You lost", while a win of the second seat shows the Lost
// picture with that same title.
INSTANTIATE_TEST_SUITE_P(
    Results, GameOverResultTest,
    ::testing::Values(ResultCase{"Won", GameMode::Regular, PlayerId::One,
                                 GameOverScene::ResultImage::Won, "You won!"},
                      ResultCase{"Lost", GameMode::Regular, PlayerId::Two,
                                 GameOverScene::ResultImage::Lost, "You lost"},
                      ResultCase{"TeamLost", GameMode::Partnership, PlayerId::Two,
                                 GameOverScene::ResultImage::TeamLost, "Your team lost"},
                      ResultCase{"ThirdSeatWon", GameMode::ThreePlayers, PlayerId::Three,
                                 GameOverScene::ResultImage::TeamLost, "You lost"},
                      ResultCase{"SecondSeatWon", GameMode::ThreePlayers, PlayerId::Two,
                                 GameOverScene::ResultImage::Lost, "You lost"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// The analytics log's lines that hold both texts.
int Logged(const std::filesystem::path& folder, const std::string& event,
           const std::string& value) {
  // Opened anew at each call, so lines written since the last one are seen. A file that cannot be
  // opened yields no lines and a count of 0.
  std::ifstream log(folder / "analytics.jsonl");
  int count = 0;
  for (std::string line; std::getline(log, line);) {
    // The condition adds 1 or 0, so a line counts once however often it holds the texts. Callers
    // include the JSON quotes to match whole strings rather than parts of longer ones.
    count += line.find(event) != std::string::npos && line.find(value) != std::string::npos;
  }
  return count;
}

// After a won game's Continue the review prompt, else the follow prompt, takes the turn; either
// ends the screen when it has gone. The review's countdown moves at each won game.
TEST_F(GameOverTest, AWonGameBringsTheReviewOrTheFollowPrompt) {
  struct Row {
    const char* what;
    PlayerId winner;
    // Empty means that nothing is stored, as before a player's first win, which is different from
    // a stored number.
    std::optional<const char*> countdown;  // stored before the game
    bool followAnswered;
    const char* shown;
    std::optional<const char*> countdownAfter;
  };
  // A loss leaves the countdown alone. A win at "1" brings the review and sets it to "5", a win at
  // "3" moves it to "2", and a win with nothing stored also leaves "2". The follow prompt gets a
  // turn only if no review is due and it has not been answered.
  const Row rows[] = {
      {"a loss", PlayerId::Two, "1", false, "none", "1"},
      {"a win with the review due", PlayerId::One, "1", false, "RateUsAlert", "5"},
      {"a win without", PlayerId::One, "3", false, "InstagramFollowAlert", "2"},
      {"a first win", PlayerId::One, std::nullopt, true, "none", "2"},
      {"a win, follow answered", PlayerId::One, "3", true, "none", "2"},
  };
  AnalyticsManager::InitializeAnalytics();  // the first launch only records itself
  AnalyticsManager::InitializeAnalytics();
  // Far enough from the next level that these games bring no level-up.
  Tallowen::StatisticsAccessLayer::RecordExperience(
      PlayerManager::ExperienceForLevel(5) - Tallowen::StatisticsAccessLayer::GetExperience());
  StorageManager::SetLocalFlag(GameOverScene::kDisplayedFacebookFlag, true);  // no sign-in prompt
  driver.Frame();
  int reviews = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Written afresh for each row, since the previous game has moved the countdown; an empty value
    // clears it.
    StorageManager::SetLocalValue(
        ReviewManager::kReviewCheckCount,
        row.countdown ? std::optional<Tallowen::Value>(*row.countdown) : std::nullopt);
    StorageManager::SetLocalFlag(ReviewManager::kInstagramFollowCheck, row.followAnswered);
    // The counter belongs to the fixture and would otherwise carry over from the row before.
    done = 0;
    Open({.winner = row.winner});
    driver.Advance(1);
    ASSERT_NE(Shown(kContinue), nullptr);
    ASSERT_TRUE(driver.Input().Tap(*Shown(kContinue)));
    driver.Advance(0.6);
    std::string shown = "none";
    for (const char* name : {"RateUsAlert", "InstagramFollowAlert"}) {
      if (driver.Find(name)) shown = name;
    }
    EXPECT_EQ(shown, row.shown);
    if (shown != "none") {
      // While a prompt is open the screen must not have ended; the end comes after the prompt has
      // been dismissed.
      EXPECT_EQ(done, 0);
      ASSERT_TRUE(driver.Tap(shown == "RateUsAlert" ? "LaterButton" : "NoThanksButton"));
      driver.Advance(0.6);
      EXPECT_FALSE(driver.Find(shown));
      // Counts the review prompts put off with Later, to be compared with the rejections in the
      // analytics log.
      reviews += shown == "RateUsAlert";
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(StorageManager::LocalText(ReviewManager::kReviewCheckCount),
              row.countdownAfter ? std::optional<std::string>(*row.countdownAfter) : std::nullopt);
    // Removes this screen before the next row opens its own, so searches by name cannot meet
    // leftovers.
    screen->GetNode().Destroy();
    driver.Frame();
  }
  EXPECT_EQ(Logged(driver.DataFolder(), "\"Review_Request\"", "\"Reject\""), reviews);
  EXPECT_EQ(Logged(driver.DataFolder(), "\"Review_Request\"", "\"Accept\""), 0);
}

// A newly launched app of ours is announced first, once, and never to a paying player.
TEST_F(GameOverTest, TheLaunchAnnouncementComesOnceForEachApp) {
  Tallowen::StatisticsAccessLayer::RecordExperience(
      PlayerManager::ExperienceForLevel(5) - Tallowen::StatisticsAccessLayer::GetExperience());
  StorageManager::SetLocalFlag(GameOverScene::kDisplayedFacebookFlag, true);
  // As the server's configuration names it; the game's own server names none.
  driver.Frame();
  // Set only after a frame has run, so that the settings fetched at start cannot overwrite it.
  Tallowen::PromoManager::SetLaunchFeatureName("Fizzleton");
  Tallowen::PromoManager::SetLaunchTitleEnabled(true);
  // The paying player sees nothing and no name is stored, so the first round without payment is
  // still due. Closing that announcement stores the app's name, which keeps the last round quiet.
  for (const bool paid : {true, false, false}) {
    SCOPED_TRACE(paid ? "a paying player" : "a player who has not paid");
    StorageManager::SetLocalFlag("PAID_USER", paid);
    // Worked out before the screen opens, because closing the announcement changes the stored name
    // it depends on.
    const bool due = !paid && !StorageManager::LocalText(ReviewManager::kLaunchAppName);
    done = 0;
    // A lost game, so neither the review nor the follow prompt competes for the turn.
    Open({.winner = PlayerId::Two});
    driver.Advance(1);
    ASSERT_TRUE(driver.Input().Tap(*Shown(kContinue)));
    driver.Advance(0.6);
    EXPECT_EQ(driver.Find("PromoAdAlert") != nullptr, due);
    if (due) {
      EXPECT_EQ(done, 0);
      ASSERT_TRUE(driver.Tap("Close"));
      driver.Advance(0.6);
      EXPECT_EQ(StorageManager::LocalText(ReviewManager::kLaunchAppName),
                Tallowen::PromoManager::GetLaunchFeatureApp()->name);
    }
    EXPECT_EQ(done, 1);
    screen->GetNode().Destroy();
    driver.Frame();
  }
}

// A level-up takes the prompts' turn; the review's countdown still moves.
TEST_F(GameOverTest, ALevelUpLeavesNoRoomForThePrompts) {
  // With "3" stored and no level-up, a win would bring the follow prompt, as in the rows above;
  // its absence below is therefore due to the level-up.
  StorageManager::SetLocalValue(ReviewManager::kReviewCheckCount, Tallowen::Value("3"));
  const int toNextLevel = PlayerManager::ExperienceForLevel(PlayerManager::GetCurrentLevel() + 1) -
                          Tallowen::StatisticsAccessLayer::GetExperience();
  // Again 10 short of the next level, so this win is certain to cross it.
  Tallowen::StatisticsAccessLayer::RecordExperience(toNextLevel - 10);
  driver.Frame();
  Open({});
  driver.Advance(3);
  ASSERT_FALSE(screen->CanDisplayPrompts());
  // The alert holds Continue back, so it has to be closed before the button can be found and
  // tapped.
  screen->GetNode().GetComponentInChildren<LevelUpAlert>()->ContinueSelected();
  driver.Advance(1);
  ASSERT_TRUE(driver.Input().Tap(*Shown(kContinue)));
  driver.Advance(0.6);
  EXPECT_FALSE(driver.Find("RateUsAlert"));
  EXPECT_FALSE(driver.Find("InstagramFollowAlert"));
  // One less than the stored "3": the win is counted although no prompt was shown.
  EXPECT_EQ(StorageManager::LocalText(ReviewManager::kReviewCheckCount), "2");
}

}  // namespace
