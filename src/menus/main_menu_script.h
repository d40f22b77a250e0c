#pragma once

#include <functional>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "rules/game_enums.h"

class GameTypeOptions;
class OnlineMenuOptions;
class PlayerInfoNode;
class PromptAlert;

// The main menu's controller: it decides what the player sees first (the welcome tutorial or
// the menu of the stored game type), replaces the option menus (the carousel, the difficulty
// picker), opens the side menu and the game-in-progress alert, and starts games: it stores the
// game type, mode and whether to resume, and hands the mode's scene to the scene transition.
class MainMenuScript final : public Engine::Component {
 public:
  static constexpr const char* kMainTutorialFlag = "MainMenu.DisplayedMainFTUE";
  static constexpr const char* kOnlineTutorialFlag = "MainMenu.DisplayedFTUE";
  static constexpr double kLoadingIndicatorDelay = 0.6;
  static constexpr double kPromptDelay = 0.3;
  static constexpr double kDailyBonusDelay = 0.2;

  // A full-size child of `parent` named "MainMenu", with its header, title and option area.
  static MainMenuScript& Create(Engine::Node& parent);

  // The scene of a mode's table.
  static const char* SceneForMode(Tallowen::GameMode mode);

  void GameTypeSelected(Tallowen::GameType type);
  void GameModeSelected(Tallowen::GameMode mode);
  void LoadGameScene(Tallowen::GameMode mode, bool resume);
  void DisplayFTUETutorial();
  void SkipTutorial();
  void StatisticsSynchronized();
  void DisplayGameInProgress();
  void MenuButtonSelected();
  void DisplayStatistics();
  void ThemesSelected();
  void ChallengeSelected();
  // The challenge button shows exactly while challenges are unlocked.
  void UpdateChallenges();
  // The account dialog, from the header or an options menu's sign-in button.
  void ConnectWithFacebook();
  // The weekly result, at most one at a time, and the weekly prize table.
  void DisplayTournamentResult();
  void DisplayTournamentPrizes();
  // The online page was left for the lobby: the stake is checked, then the lobby loads.
  void OnlineGameSelected();
  void DisplayOnlineFTUETutorial();
  void DisplayOnlineSlotFTUETutorial();
  // The daily-bonus dialog, a moment later; one at a time.
  void DisplayDailyBonus();
  // The store on its coin, chip or special-offer page, or on the unlock page of one unlock.
  void DisplayStore();
  void DisplayChipStore(std::function<void()> closed = {});
  void DisplayStoreForPurchase(Tallowen::UnlockType unlock);
  void DisplaySpecialOffer();

  // The option menu on show: the welcome tutorial, a carousel, the difficulty picker or the
  // online tutorial page.

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Landing();
  void DestroyCurrentMenu();
  // The current menu when it is the welcome or the single-player carousel.
  GameTypeOptions* CurrentOptions() const;
  void LeaveTutorialForOnline();
  void DisplayOnlineOptions();
  void LoadOnlineLobby();
  void AccountDialogClosed();
  void ShowChrome(bool logo);
  Engine::Routine DisplayLoadingIndicator();
  Engine::Routine DisplaySpecialOfferLater();
  Engine::Routine DisplayUpdatePrompt();
  Engine::Routine DisplayNewFeaturesPrompt();
  // The notice that online play needs a newer version.
  void DisplayInvalidVersion();
  void DestroyOnDone(PromptAlert& alert);
  Engine::Routine DisplayDailyBonusLater();
  void DailyBonusClosed();
  // Logs the first frame drawn with the main menu.
  Engine::Routine ReportShown();

  Engine::Handle<Engine::Node> currentMenu_;
  Engine::Handle<Engine::Node> scrollSurface_;
  Engine::Handle<Engine::Node> logo_;
  Engine::Handle<Engine::Node> menuButton_;
  Engine::Handle<Engine::Node> statisticsButton_;
  Engine::Handle<Engine::Node> themesButton_;
  Engine::Handle<Engine::Node> challengeButton_;
  Engine::Handle<Engine::Node> loadingTransform_;
  Engine::Handle<PlayerInfoNode> playerInfo_;
  // The online page or the online tutorial page, while one is the current menu.
  Engine::Handle<OnlineMenuOptions> onlineOptions_;
  std::vector<Engine::Subscription> menuEvents_;
  Engine::Subscription experience_;
  Engine::Handle<Engine::Node> dailyBonus_;
  Engine::Subscription dailyBonusDone_;
  // The daily bonus was opened from the slot machine's introduction: the online path follows.
  bool isFirstTime_ = false;
  bool dailyBonusPending_ = false;
  bool sideMenuDisplayed_ = false;
  Engine::Handle<Engine::Node> tournamentResult_;
  bool transitionStarted_ = false;
};
