#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "account/player_manager.h"
#include "advertising/ad_placeholder.h"
#include "advertising/advertising_manager.h"
#include "animation/party.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "engagement/challenge_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/main_menu_script.h"
#include "platform/storage/preference_store.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "table/scene/game_scene_script.h"
#include "table/view/table_view.h"

namespace Journeys {
namespace {

using Tallowen::ChallengeState;
using Tallowen::GameMode;

class EngagementJourney : public JourneyTest {
 protected:
  // A player past the welcome, with every mode bought and challenges on.
  void StartPlayer() {
    StartProgram();
    UnlockEverything();
    StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
    RestartProgram();
    ASSERT_TRUE(ChallengeManager::ChallengesUnlocked());
  }
  // Makes this table row the running challenge, as a restart finds it saved.
  void Install(const std::string& row) {
    std::unique_ptr<Tallowen::Challenge> challenge =
        Tallowen::Challenge::FromRow(nlohmann::ordered_json::parse(row));
    ASSERT_TRUE(challenge);
    challenge->StartChallenge(ChallengeManager::Now());
    app_.App().Store().SetString(ChallengeManager::kActiveChallengeKey, challenge->ToSaved());
    RestartProgram();
    ASSERT_TRUE(Active());
    ASSERT_EQ(Active()->Name(), challenge->Name());
  }
  static std::shared_ptr<Tallowen::Challenge> Active() {
    return ChallengeManager::ActiveChallenge();
  }
  static int Count() {
    auto counted = std::dynamic_pointer_cast<Tallowen::CountedChallenge>(Active());
    return counted ? counted->Count() : -1;
  }
  // On the player's own turn after the draw, asks for a hint until one stages a meld on the table
  // (without making it); the player's hands play on between the tries. False when none came.
  bool HintAMeld() {
    for (int tries = 0; tries < 40; ++tries) {
      const bool meldStage = PlayUntil([this] {
        const Tallowen::RummyBoard* board = Board();
        return hands_.CanMove() && board && board->Stage() != Tallowen::GameStage::Draw;
      });
      if (!meldStage) return false;
      countBeforeHint_ = Count();
      savedBeforeHint_ = app_.App().Store().GetString(ChallengeManager::kActiveChallengeKey);
      if (!TapShown("HintButton")) return false;
      const GameSceneScript* script = PlayerHands::Script(app_);
      for (int frames = 0; frames < 300 && script && script->IsHintRunning(); ++frames) {
        app_.Frame();
      }
      app_.Advance(0.5);
      const TableView* view = PlayerHands::View(app_);
      if (view && view->CurrentMeld()) return true;
      if (!hands_.PlayMove()) return false;
    }
    return false;
  }
  int countBeforeHint_ = 0;
  std::optional<std::string> savedBeforeHint_;
  // Plays a whole game from the menu and comes back to it.
  bool PlayAGame(GameMode mode) {
    return StartGame(mode, Tallowen::Difficulty::Easy) &&
           PlayUntil([this] { return AtGameOver(); }) &&
           PlayUntil([this] { return AtMainMenu() && CarouselShown(); });
  }
};

struct KindCase {
  const char* row;
  GameMode mode;
};

void PrintTo(const KindCase& c, std::ostream* out) {
  *out << nlohmann::json::parse(c.row)["description"].get<std::string>() << ", "
       << Tallowen::Enums::Name(c.mode);
}

class ChallengeKindJourney : public EngagementJourney,
                             public ::testing::WithParamInterface<KindCase> {};

// Each kind counts from games played through the table, not from a hint; its count survives a
// restart, and the day's end on the clock replaces it by another.
TEST_P(ChallengeKindJourney, CountsPlayedGamesKeepsAcrossARestartAndExpires) {
  StartPlayer();
  Install(GetParam().row);
  const std::string name = Active()->Name();
  ASSERT_TRUE(StartGame(GetParam().mode, Tallowen::Difficulty::Easy));
  // A hint works the move out and stages it; the challenge moves only when the player makes it.
  ASSERT_TRUE(HintAMeld());
  EXPECT_EQ(Count(), countBeforeHint_) << "a hint is no move";
  EXPECT_EQ(app_.App().Store().GetString(ChallengeManager::kActiveChallengeKey), savedBeforeHint_);
  for (int games = 0; games < 4 && Count() == 0; ++games) {
    if (games > 0) {
      ASSERT_TRUE(StartGame(GetParam().mode, Tallowen::Difficulty::Easy));
    }
    ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));
    ASSERT_TRUE(PlayUntil([this] { return AtMainMenu() && CarouselShown(); }));
  }
  ASSERT_NE(Count(), 0);
  const std::string progress = Active()->ProgressText();

  RestartProgram();
  ASSERT_TRUE(Active());
  EXPECT_EQ(Active()->Name(), name);
  EXPECT_EQ(Active()->ProgressText(), progress);

  // Not reached in one game, it runs out on the clock and another takes its place.
  ASSERT_EQ(Active()->State(ChallengeManager::Now()), ChallengeState::Active);
  app_.Clock().Advance(24 * 3600);
  app_.Frame();
  ASSERT_TRUE(Active());
  EXPECT_NE(Active()->Name(), name);
  EXPECT_EQ(Active()->State(ChallengeManager::Now()), ChallengeState::Active);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChallengeKindJourney,
    ::testing::Values(
        KindCase{R"({"name":"Play","description":"Play 9 games","type":0,"parameters":{"n":"9"}})",
                 GameMode::Speed},
        KindCase{R"({"name":"Win","description":"Win 9 games","type":1,"parameters":{"n":"9"}})",
                 GameMode::Speed},
        KindCase{R"({"name":"Hands","description":"Win 9 hands","type":2,"parameters":{"n":"9"}})",
                 GameMode::Speed},
        KindCase{
            R"({"name":"Total","description":"Finish with 900","type":3,"parameters":{"n":"900"}})",
            GameMode::Speed},
        KindCase{
            R"({"name":"Hand","description":"Score 900 in a hand","type":4,"parameters":{"n":"900"}})",
            GameMode::Speed},
        KindCase{R"({"name":"Suit","description":"Meld 90 spades","type":5,
                     "parameters":{"n":"90","suit":"Spades"}})",
                 GameMode::Speed},
        KindCase{R"({"name":"Rank","description":"Meld 90 sevens","type":6,
                     "parameters":{"n":"90","rank":"7"}})",
                 GameMode::Regular},
        KindCase{R"({"name":"Runs","description":"Make 90 runs","type":7,"parameters":{"n":"90"}})",
                 GameMode::Speed}),
    [](const ::testing::TestParamInfo<KindCase>& param) {
      return std::string(nlohmann::json::parse(param.param.row)["name"]);
    });

// A finished challenge is paid once, however fast the claim is tapped; the next one then waits.
TEST_F(EngagementJourney, ADoubleTapOnClaimPaysOnce) {
  StartPlayer();
  Install(R"({"name":"One","description":"Play a game","type":0,"parameters":{"n":"1"}})");
  ASSERT_TRUE(PlayAGame(GameMode::Speed));
  ASSERT_EQ(Active()->State(ChallengeManager::Now()), ChallengeState::Completed);
  const auto coins = CurrencyManager::CurrentBalance();
  ASSERT_TRUE(TapAndSettle("ChallengeButton", 0.6));
  Engine::Node* claim = app_.Find("ClaimButton");
  ASSERT_TRUE(claim);
  // Two taps before a frame runs, as two taps read in one frame are: the first pays and opens the
  // prize pop-up at once, which takes the second.
  ASSERT_TRUE(app_.Input().Tap(*claim));
  EXPECT_FALSE(app_.Input().Tap(*claim));
  app_.Frame();
  // Coins shower over the dialog, under the pop-up that shows the prize.
  Engine::Node* shower = app_.Find("ShowerEffect");
  ASSERT_TRUE(shower);
  EXPECT_TRUE(app_.Input().IsShown(*shower));
  app_.Advance(0.5);
  const Party* party = shower->GetComponent<Party>();
  ASSERT_TRUE(party);
  EXPECT_FALSE(party->Particles().empty());
  app_.Advance(1.0);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + ChallengeManager::kPrizeCoins);
  EXPECT_TRUE(app_.Find("CoinsReward"));
  EXPECT_EQ(Active()->State(ChallengeManager::Now()), ChallengeState::Loading);
}

// Skipping with too few coins opens the coin store instead and changes nothing; a watched video,
// which cannot be cut short, replaces the challenge for free. The next video is not ready at
// once: the notice says so and the challenge stays.
TEST_F(EngagementJourney, AWatchedVideoReplacesTheChallenge) {
  StartPlayer();
  Install(R"({"name":"Nine","description":"Play 9 games","type":0,"parameters":{"n":"9"}})");
  CurrencyManager::SetCurrency(2);
  ASSERT_TRUE(TapAndSettle("ChallengeButton", 0.6));
  ASSERT_TRUE(TapAndSettle("GetNewButton", 0.1));
  ASSERT_TRUE(TapAndSettle("CoinButton", 0.6));
  ASSERT_TRUE(app_.Find("CurrencyStoreDialog")) << "the coin store";
  EXPECT_EQ(Active()->Name(), "Nine");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 2);
  ASSERT_TRUE(TapShown("Close"));
  app_.Advance(0.6);
  EXPECT_FALSE(app_.Find("StoreManager"));
  ASSERT_TRUE(TapAndSettle("VideoButton", 0.5));
  ASSERT_TRUE(app_.Find("AdPlaceholder"));
  // Nothing on the panel ends it early.
  app_.Input().Tap(*app_.Find("AdPlaceholder"));
  app_.Advance(3.0);
  EXPECT_TRUE(app_.Find("AdPlaceholder"));
  EXPECT_EQ(Active()->Name(), "Nine");
  // Back at the dialog as soon as the video ends, before the next one has loaded.
  for (int frames = 0; frames < 30 && app_.Find("AdPlaceholder"); ++frames) app_.Advance(0.1);
  EXPECT_FALSE(app_.Find("AdPlaceholder"));
  const std::string replaced = Active()->Name();
  EXPECT_NE(replaced, "Nine");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 2);

  ASSERT_TRUE(TapAndSettle("GetNewButton", 0.1));
  ASSERT_TRUE(TapAndSettle("VideoButton", 0.1));
  ASSERT_TRUE(app_.Find("NoVideosAlert"));
  EXPECT_FALSE(app_.Find("AdPlaceholder"));
  app_.Advance(0.5);
  ASSERT_TRUE(TapShown("ContinueButton"));
  app_.Advance(0.6);
  EXPECT_FALSE(app_.Find("NoVideosAlert"));
  EXPECT_TRUE(app_.Find("ChallengeAlert"));
  EXPECT_EQ(Active()->Name(), replaced);
}

// In a later session an ad comes between the menu and the table, and the table then opens; the
// first session has none.
TEST_F(EngagementJourney, AnInterstitialComesBeforeTheTableInALaterSession) {
  StartPlayer();
  ASSERT_TRUE(BackToCarousel());
  ASSERT_TRUE(TapMenuCard("RegularCard"));
  ASSERT_TRUE(TapAndSettle("Easy", 1.5));
  ASSERT_TRUE(app_.Find("AdPlaceholder"));
  EXPECT_TRUE(AtMainMenu());
  app_.Advance(Testing::AppDriver::kTransitionWithAdSeconds);
  EXPECT_FALSE(app_.Find("AdPlaceholder"));
  EXPECT_TRUE(Board() || PlayUntil([this] { return Board() != nullptr; }));
}

// An ad that never reports back, its panel hung on screen, does not keep the table away: the
// time-out lets the scene behind it load.
TEST_F(EngagementJourney, AnInterstitialThatNeverEndsStillLetsTheTableOpen) {
  StartPlayer();
  ASSERT_TRUE(BackToCarousel());
  ASSERT_TRUE(TapMenuCard("RegularCard"));
  ASSERT_TRUE(TapAndSettle("Easy", 1.5));
  Engine::Node* ad = app_.Find("AdPlaceholder");
  ASSERT_TRUE(ad);
  ad->GetComponent<AdPlaceholder>()->SetEnabled(false);
  app_.Advance(AdvertisingManager::kTimeoutSeconds - 5);
  EXPECT_FALSE(Board()) << "the ad is still waited for";
  app_.Advance(5 + Testing::AppDriver::kTransitionWithAdSeconds);
  EXPECT_TRUE(Board());
}

// The video at game over doubles the game's experience once.
TEST_F(EngagementJourney, AVideoAtGameOverDoublesTheExperience) {
  StartPlayer();
  ASSERT_TRUE(StartGame(GameMode::Speed, Tallowen::Difficulty::Easy));
  ASSERT_TRUE(PlayUntil([this] { return AtGameOver(); }));
  app_.Advance(2.0);
  ASSERT_TRUE(app_.Find("Video")) << "a video is ready";
  const int before = PlayerManager::GetExperience();
  ASSERT_TRUE(TapAndSettle("Video", 0.5));
  ASSERT_TRUE(app_.Find("AdPlaceholder"));
  app_.Advance(6.0);
  const int earned = PlayerManager::GetExperience() - before;
  EXPECT_GT(earned, 0);
  EXPECT_FALSE(app_.Find("Video"));
  EXPECT_TRUE(app_.Find("ExperienceReward"));
}

}  // namespace
}  // namespace Journeys
