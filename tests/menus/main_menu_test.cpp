/*
 * Drives the program through its menus and checks what a choice leaves behind: the scene, the
 * table's board, the balances and the stored settings. A typical test starts the game, gets past
 * the welcome by a tap or by setting its flag, then picks a mode's card and a difficulty's card.
 * Flags, purchases and balances outlive a restart, and several tests build on that. A mode is
 * unlocked before its card is used, and a saved game puts one more step between the difficulty and
 * the table.
 */
#include <algorithm>

#include "account/player_manager.h"
#include "core/game_access_layer.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "menu_fixture.h"
#include "menus/difficulty_options.h"
#include "menus/game_menu_scene.h"
#include "menus/game_type_options.h"
#include "menus/game_variant_menu_card.h"
#include "menus/loading_scene_script.h"
#include "menus/main_menu_script.h"
#include "platform/sdl/frame_damage.h"
#include "rules/enums.h"
#include "rules/rummy_configuration.h"
#include "table/scene/game_scene_script.h"

namespace MenusTesting {
namespace {

using Tallowen::GameAccessLayer;
using Tallowen::GameMode;
using Tallowen::GameType;

TEST_F(MenuTest, AFreshInstallGivesTheBalancesAndOpensTheWelcome) {
  StartGame();
  // The chips must match the starting constant exactly; the other currency need only be above
  // zero.
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), LoadingSceneScript::kStartingChips);
  EXPECT_GT(CurrencyManager::CurrentBalance(), 0);
  EXPECT_EQ(StorageManager::LocalText(LoadingSceneScript::kFirstRunKey), "false");
  EXPECT_TRUE(driver.Find("WelcomeOptions"));
  EXPECT_FALSE(driver.Find("GameTypeOptions"));
  // The welcome chose the tutorial game, at Easy.
  EXPECT_EQ(Stored(Tallowen::kGameTypeKey), static_cast<int>(GameType::Tutorial));
  EXPECT_EQ(Stored(Tallowen::kDifficultyKey), static_cast<int>(Tallowen::Difficulty::Easy));
}

TEST_F(MenuTest, ALaterStartKeepsBalancesAndTurnsOnlineIntoSingle) {
  StartGame();
  // Zero differs from what a first run gives, so a start that granted the balance again would show
  // up below.
  CurrencyManager::SetCurrency(0);
  GameAccessLayer::UpdateCurrentGame(GameType::Online);
  driver.Frame();
  Restart();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 0);
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Single);
}

// Leaving the welcome either way must not leave the tutorial game chosen for the next game.
TEST_F(MenuTest, SkippingTheWelcomeStoresSingleAndShowsTheCarousel) {
  StartGame();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  EXPECT_EQ(Stored(Tallowen::kGameTypeKey), static_cast<int>(GameType::Single));
  EXPECT_TRUE(StorageManager::LocalFlag(MainMenuScript::kMainTutorialFlag));
  auto* options = driver.Runtime().FindFirst<GameTypeOptions>();
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->IsFirstTime());
  // Online, Regular and three pairs of locked cards, the last with a small promotion card.
  EXPECT_EQ(options->MainMenuCards().size(), 5u);
  // The width is compared with the five cards in place, so a card added to or taken from the
  // carousel changes this number as well as the count.
  EXPECT_FLOAT_EQ(options->Content()->SizeDelta().x, 2400);
  Restart();
  EXPECT_TRUE(driver.Find("GameTypeOptions"));
}

// The idle menu changes only the challenge's countdown, once a second: that frame draws the
// countdown's label again and nothing else.
TEST_F(MenuTest, TheIdleMenusNextSecondDrawsOnlyTheCountdownAgain) {
  StartGame();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  Restart();
  // Lets the menu come to rest first, so that nothing but the countdown is still changing when the
  // baseline is taken.
  driver.Advance(2.0);
  Engine::Runtime& runtime = driver.Runtime();
  Engine::DamageTracker tracker;
  // A new tracker has no earlier frame to compare with, so its first answer is a full redraw. This
  // call only sets the baseline for the next one.
  ASSERT_TRUE(tracker.Next(runtime.BuildDrawList(), driver.Width(), driver.Height()).full);
  driver.Advance(1.0);
  ASSERT_TRUE(runtime.NeedsRedraw());
  const Engine::FrameDamage damage =
      tracker.Next(runtime.BuildDrawList(), driver.Width(), driver.Height());

  ASSERT_FALSE(damage.full);
  // A single area means that no other node changed; a second moving part would add its own area or
  // widen this one past the label.
  ASSERT_EQ(damage.areas.size(), 1u);
  const Engine::PixelRect& area = damage.areas.front();
  const Engine::Node* timer = driver.Find("ChallengeTimeLeft");
  // The countdown's label goes by one of two names, depending on the state of the challenge;
  // either will do here.
  if (timer == nullptr) timer = driver.Find("ChallengeWaitLeft");
  ASSERT_NE(timer, nullptr);
  // Within the label's box, give or take the few pixels that edges round to.
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  // The bounds start inverted, so the first corner sets all four and the others widen them. This
  // gives the upright box around the label in screen coordinates.
  for (const Engine::Vec2& corner : timer->ScreenCorners()) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  constexpr float kSlack = 4;
  EXPECT_GE(static_cast<float>(area.x), left - kSlack);
  EXPECT_GE(static_cast<float>(area.y), top - kSlack);
  EXPECT_LE(static_cast<float>(area.x + area.width), right + kSlack);
  EXPECT_LE(static_cast<float>(area.y + area.height), bottom + kSlack);
  // An area without width could lie within the bounds above and still draw nothing.
  EXPECT_GT(area.width, 0);
}

TEST_F(MenuTest, LeavingTheWelcomeForOnlinePlayStoresSingle) {
  StartGame();
  ASSERT_TRUE(driver.Find("WelcomeOptions"));
  ASSERT_TRUE(driver.Tap("OnlineButton"));
  EXPECT_EQ(Stored(Tallowen::kGameTypeKey), static_cast<int>(GameType::Single));
  EXPECT_TRUE(StorageManager::LocalFlag(MainMenuScript::kMainTutorialFlag));
  // The online path stores its own game type; the next single game is no tutorial.
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Online);
  // The first online visit starts with the daily bonus's introduction.
  EXPECT_TRUE(driver.Find("OnlineSlotTutorialOptions"));
}

// Statistics that come in while the welcome shows, short of a new level, take its sign-in away.
TEST_F(MenuTest, StatisticsThatKeepTheFirstLevelHideTheWelcomesSignIn) {
  StartGame();
  ASSERT_TRUE(driver.Find("FacebookButton"));
  // One point is enough to make the statistics change and too little to reach level 2, which the
  // check of the level below confirms.
  Tallowen::StatisticsAccessLayer::RecordExperience(1);
  driver.Frame();
  ASSERT_EQ(PlayerManager::GetCurrentLevel(), 1);
  EXPECT_TRUE(driver.Find("WelcomeOptions"));
  EXPECT_FALSE(driver.Find("FacebookButton"));
  EXPECT_TRUE(driver.Find("OnlineButton"));
}

TEST_F(MenuTest, TheTutorialGameIsRegularAgainstEasyAndASecondTapStartsNothingMore) {
  RegisterStandIns();
  StartGame();
  int loads = 0;
  // Subscribed after StartGame, so the scenes loaded on the way to the menu are not counted.
  auto counted = driver.Runtime().SceneLoaded.Subscribe([&loads](const std::string&) { ++loads; });
  ASSERT_TRUE(driver.Tap("TutorialButton"));
  // This tap must land too: the button is still there, and the single load counted below shows
  // that the second tap was ignored.
  ASSERT_TRUE(driver.Tap("TutorialButton"));
  driver.Advance(1.0);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(driver.Runtime().SceneName(), "GameScene");
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Tutorial);
  EXPECT_EQ(Stored(Tallowen::kGameTypeKey), static_cast<int>(GameType::Tutorial));
  EXPECT_FALSE(GameAccessLayer::GetLoadSavedGame());
}

TEST_F(MenuTest, EachModeStartsInItsOwnSceneAtTheChosenDifficulty) {
  struct Case {
    GameMode mode;
    const char* scene;
    Tallowen::Difficulty difficulty;
    const char* card;
  };
  // Regular and Speed share GameScene, so the scene's name alone cannot tell them apart; the check
  // of the current mode does.
  const Case cases[] = {
      {GameMode::Regular, "GameScene", Tallowen::Difficulty::Hard, "Hard"},
      {GameMode::ThreePlayers, "ThreeGameScene", Tallowen::Difficulty::Easy, "Easy"},
      {GameMode::Partnership, "PartnershipGameScene", Tallowen::Difficulty::Expert, "Expert"},
      {GameMode::Persian, "PersianGameScene", Tallowen::Difficulty::Medium, "Medium"},
      {GameMode::DealerGambit, "DealerGameScene", Tallowen::Difficulty::Hard, "Hard"},
      {GameMode::Speed, "GameScene", Tallowen::Difficulty::Expert, "Expert"},
  };
  RegisterStandIns();
  StartGame();
  for (Tallowen::UnlockType unlock :
       {Tallowen::UnlockType::Expert, Tallowen::UnlockType::ThreePlayers,
        Tallowen::UnlockType::Partnership, Tallowen::UnlockType::Persian,
        Tallowen::UnlockType::DealerGambit, Tallowen::UnlockType::Speed}) {
    // Credited before each purchase, so the price of one unlock cannot leave too little for the
    // next.
    CurrencyManager::AddCurrency(5000, false);
    ASSERT_TRUE(CurrencyManager::UnlockPurchase(unlock, false));
  }
  // Marks the welcome as done, so each restart below opens on the carousel, where GameTypeOptions
  // is found.
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Restart();
    RegisterStandIns();
    auto* options = driver.Runtime().FindFirst<GameTypeOptions>();
    ASSERT_NE(options, nullptr);
    // The card of the mode, then the difficulty.
    MainMenuCard* card = nullptr;
    for (const auto& handle : options->MainMenuCards()) {
      // The carousel also holds cards that are not for a mode, such as the online one; for those
      // the cast gives null and they are passed over.
      auto* variant = dynamic_cast<GameVariantMenuCard*>(handle.Get());
      if (variant && variant->GameVariant() == c.mode) card = variant;
    }
    ASSERT_NE(card, nullptr);
    // Called on the card itself rather than tapped on screen, so the card need not be scrolled
    // into view.
    card->CardTapped();
    driver.Frame();
    auto* picker = driver.Runtime().FindFirst<DifficultyOptions>();
    ASSERT_NE(picker, nullptr);
    for (const auto& handle : picker->DifficultyCards()) {
      if (handle->Difficulty() == c.difficulty) handle->CardTapped();
    }
    // Long enough for a scene change that has an ad in it; a shorter wait could read the old
    // scene's name.
    driver.Advance(Testing::AppDriver::kTransitionWithAdSeconds);
    EXPECT_EQ(driver.Runtime().SceneName(), c.scene);
    EXPECT_EQ(GameAccessLayer::GetCurrentGameMode(), c.mode);
    EXPECT_EQ(Stored(Tallowen::kDifficultyKey), static_cast<int>(c.difficulty));
    EXPECT_EQ(Stored(Tallowen::kGameTypeKey), static_cast<int>(GameType::Single));
  }
}

// The table's board once the scene has dealt, or none.
const Tallowen::RummyBoard* TableBoard(Testing::AppDriver& driver) {
  // The script can be there before its board is, so both are checked on each frame. After 300
  // frames without a board the result is null, which callers must check before they use it.
  for (int i = 0; i < 300; ++i) {
    auto* script = driver.Runtime().FindFirst<GameSceneScript>();
    if (script && script->Board()) return script->Board();
    driver.Frame();
  }
  return nullptr;
}

// From the carousel: the mode's card, then the difficulty's.
void ChooseModeAndDifficulty(Testing::AppDriver& driver, GameMode mode,
                             Tallowen::Difficulty difficulty) {
  // An ASSERT that fails in here returns from this helper only. The calling test runs on, and its
  // own check of the board is what stops it.
  auto* options = driver.Runtime().FindFirst<GameTypeOptions>();
  ASSERT_NE(options, nullptr);
  MainMenuCard* card = nullptr;
  for (const auto& handle : options->MainMenuCards()) {
    auto* variant = dynamic_cast<GameVariantMenuCard*>(handle.Get());
    if (variant && variant->GameVariant() == mode) card = variant;
  }
  ASSERT_NE(card, nullptr);
  card->CardTapped();
  // The picker appears only after a frame has run, so it cannot be looked up straight after the
  // tap.
  driver.Frame();
  auto* picker = driver.Runtime().FindFirst<DifficultyOptions>();
  ASSERT_NE(picker, nullptr);
  for (const auto& handle : picker->DifficultyCards()) {
    if (handle->Difficulty() == difficulty) handle->CardTapped();
  }
  driver.Advance(1.0);
}

// Buys the Expert difficulty and the five modes other than Regular. It needs a started game, and
// each purchase is made in the same way as in the test above.
void UnlockEverything() {
  for (Tallowen::UnlockType unlock :
       {Tallowen::UnlockType::Expert, Tallowen::UnlockType::ThreePlayers,
        Tallowen::UnlockType::Partnership, Tallowen::UnlockType::Persian,
        Tallowen::UnlockType::DealerGambit, Tallowen::UnlockType::Speed}) {
    CurrencyManager::AddCurrency(5000, false);
    ASSERT_TRUE(CurrencyManager::UnlockPurchase(unlock, false));
  }
}

// A tutorial game left unfinished keeps the tutorial as the current type; a new game chosen in
// the carousel must still be played at its own difficulty, not as the tutorial.
TEST_F(MenuTest, ANewGameAfterAnUnfinishedTutorialGameIsPlayedAtItsDifficulty) {
  StartGame();
  UnlockEverything();
  ASSERT_TRUE(TapAndSettle("TutorialButton", 2.0));
  const Tallowen::RummyBoard* tutorial = TableBoard(driver);
  ASSERT_NE(tutorial, nullptr);
  // Confirms that the game left behind really is a tutorial one; otherwise the checks after the
  // restart would prove nothing.
  ASSERT_EQ(tutorial->Config().type, GameType::Tutorial);

  driver.Restart();
  StartGame();
  ASSERT_TRUE(driver.Find("GameTypeOptions")) << "a saved game passes over the welcome";
  ChooseModeAndDifficulty(driver, GameMode::ThreePlayers, Tallowen::Difficulty::Hard);
  // With a saved game in store, the difficulty's card does not lead straight to the table; this
  // button has to be tapped to start anew.
  ASSERT_TRUE(TapAndSettle("NewGameButton", 2.0));
  const Tallowen::RummyBoard* board = TableBoard(driver);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(driver.Runtime().SceneName(), "ThreeGameScene");
  EXPECT_EQ(board->Config().type, GameType::Single);
  EXPECT_EQ(board->Config().difficulty, Tallowen::Difficulty::Hard);
  // A score of zero shows that the table was dealt afresh and not taken from the saved game.
  EXPECT_EQ(board->PlayerScores()[0], 0);
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Single);
}

// At the real tables: the board of each mode's scene plays at the difficulty picked.
TEST_F(MenuTest, EveryModeStartsAtEveryDifficultyInItsOwnTable) {
  StartGame();
  UnlockEverything();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  for (GameMode mode : {GameMode::Regular, GameMode::ThreePlayers, GameMode::Partnership,
                        GameMode::Persian, GameMode::DealerGambit, GameMode::Speed}) {
    // Six modes at four difficulties make 24 games in one run of the program, without a restart
    // between them.
    for (Tallowen::Difficulty difficulty :
         {Tallowen::Difficulty::Easy, Tallowen::Difficulty::Medium, Tallowen::Difficulty::Hard,
          Tallowen::Difficulty::Expert}) {
      SCOPED_TRACE(std::string(Tallowen::Enums::Name(mode)) + " " +
                   std::string(Tallowen::Enums::Name(difficulty)));
      // Each game starts afresh from the menu.
      StorageManager::ClearSavedGame();
      // Must follow the clearing of the saved game: the game just left would otherwise bring up
      // the choice of a new game, which this loop does not tap.
      driver.LoadScene(MenuScenes::kMainMenu);
      driver.Frame();
      ChooseModeAndDifficulty(driver, mode, difficulty);
      const Tallowen::RummyBoard* board = TableBoard(driver);
      ASSERT_NE(board, nullptr);
      // Compared with the menu's own mapping; the literal scene names are checked in
      // EachModeStartsInItsOwnSceneAtTheChosenDifficulty.
      EXPECT_EQ(driver.Runtime().SceneName(), MainMenuScript::SceneForMode(mode));
      EXPECT_EQ(board->Config().variant, mode);
      EXPECT_EQ(board->Config().type, GameType::Single);
      EXPECT_EQ(board->Config().difficulty, difficulty);
    }
  }
}

TEST_F(MenuTest, TheBackKeyTwiceOpensOneSideMenu) {
  StartGame();
  driver.Press(Engine::Key::Escape);
  driver.Press(Engine::Key::Escape);
  driver.Frame();
  EXPECT_EQ(driver.Runtime().FindAll<GameMenuScene>().size(), 1u);
  // One close must leave no side menu behind; a second one stacked underneath would still be
  // found.
  ASSERT_TRUE(TapAndSettle("Close"));
  EXPECT_TRUE(driver.Runtime().FindAll<GameMenuScene>().empty());
}

}  // namespace
}  // namespace MenusTesting
