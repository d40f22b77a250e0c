/*
 * Builds the main menu and moves the player between its pages: the welcome, the carousel of modes,
 * the difficulty picker and the online pages, and from there into a game scene or the lobby. One
 * page is current at a time. Its subscriptions lie in menuEvents_, and DestroyCurrentMenu drops
 * page and subscriptions together before the next page is made. GameTypeSelected is the hub to
 * which the tutorials, the picker and the daily bonus return. Dialogs are children of the menu,
 * not of the page, so a change of page does not remove them.
 */
#include "menus/main_menu_script.h"

#include "account/player_manager.h"
#include "account/player_profile_alert.h"
#include "account/playfab_manager.h"
#include "advertising/advertising_manager.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "core/stored_configuration.h"
#include "core/ui_manager.h"
#include "economy/currency_manager.h"
#include "economy/header/player_info_node.h"
#include "economy/slots/daily_bonus_alert.h"
#include "economy/slots/slot_manager.h"
#include "economy/store/store_manager.h"
#include "economy/theme_button.h"
#include "economy/tournament/tournament_prize_alert.h"
#include "economy/tournament/tournament_prize_table_alert.h"
#include "engagement/challenge_alert.h"
#include "engagement/challenge_button.h"
#include "engagement/challenge_manager.h"
#include "engagement/prompt_alerts.h"
#include "engagement/review_manager.h"
#include "menus/difficulty_options.h"
#include "menus/game_in_progress_alert.h"
#include "menus/game_menu_scene.h"
#include "menus/game_type_menu_card.h"
#include "menus/game_type_options.h"
#include "menus/menu_scenes.h"
#include "menus/online_menu_options.h"
#include "menus/statistics_dialog.h"
#include "platform/base/log.h"
#include "platform/scene/input_router.h"
#include "platform/scene/runtime.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

using Tallowen::GameAccessLayer;
using Tallowen::GameMode;
using Tallowen::GameType;

namespace {

constexpr char32_t kStatisticsIcon = 0xe26b;
constexpr float kChallengeButtonY = 70;

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// The lookup is for the single game whatever the current game type is, so a visit to the online
// pages does not change which board can be resumed. The result is empty when no board is saved.
std::optional<Tallowen::RummyBoard> SavedGame() {
  return GameAccessLayer::SavedGame(GameType::Single, nullptr);
}

}  // namespace

// The callback given to AddChild has to run before AddChild returns, since it sets the pointer
// that is dereferenced at the end. Handlers are bound through a handle to the script, not through
// the raw pointer.
MainMenuScript& MainMenuScript::Create(Engine::Node& parent) {
  MainMenuScript* made = nullptr;
  parent.AddChild("MainMenu", [&made](Engine::Node& root) {
    root.Stretch();
    made = &root.AddComponent<MainMenuScript>();
    Engine::Handle<MainMenuScript> self(made);

    Engine::Node& logo = root.AddChild("Logo");
    logo.SetAnchors({0.5f, 1}, {0.5f, 1});
    logo.SetSizeDelta({900, 200});
    logo.SetAnchoredPosition({0, -250});
    Widgets::Label(logo, "Title", "Tallowen", Widgets::TextRole::Display, {900, 140})
        .GetNode()
        .SetAnchoredPosition({0, 30});
    Widgets::Label(logo, "Subtitle", "R U M M Y", Widgets::TextRole::Strong, {400, 44},
                   Widgets::Palette::kGold)
        .GetNode()
        .SetAnchoredPosition({0, -66});
    made->logo_ = &logo;

    Engine::Node& surface = root.AddChild("ScrollSurface");
    surface.Stretch();
    made->scrollSurface_ = &surface;

    made->playerInfo_ = &PlayerInfoNode::Create(root);
    made->playerInfo_.Get()->PlayerInfoSelected.Bind(self, &MainMenuScript::ConnectWithFacebook);

    Engine::Button& menu = Widgets::RoundButton(root, "MenuButton", Widgets::Icons::kMenu);
    menu.GetNode().SetAnchors({1, 1}, {1, 1});
    menu.GetNode().SetAnchoredPosition({-100, -90});
    menu.Clicked.Bind(self, &MainMenuScript::MenuButtonSelected);
    // The buttons' nodes are kept because DisplayFTUETutorial hides them and ShowChrome brings
    // them back.
    made->menuButton_ = &menu.GetNode();
    Engine::Button& statistics = Widgets::RoundButton(root, "ShowStatistics", kStatisticsIcon);
    statistics.GetNode().SetAnchors({1, 1}, {1, 1});
    statistics.GetNode().SetAnchoredPosition({-236, -90});
    statistics.Clicked.Bind(self, &MainMenuScript::DisplayStatistics);
    made->statisticsButton_ = &statistics.GetNode();
    // Its picture is the theme's own button, so that it shows what the themes are about.
    Engine::Button& themes = Widgets::RoundButton(root, "ThemesButton", Widgets::Icons::kPalette);
    themes.GetNode().SetAnchors({0, 0}, {0, 0});
    themes.GetNode().SetAnchoredPosition({100, kChallengeButtonY});
    themes.GetNode().AddComponent<ThemeButton>();
    themes.Clicked.Bind(self, &MainMenuScript::ThemesSelected);
    made->themesButton_ = &themes.GetNode();

    ChallengeButton& challenge = ChallengeButton::Create(root);
    challenge.GetNode().SetAnchors({0.5f, 0}, {0.5f, 0});
    challenge.GetNode().SetAnchoredPosition({0, kChallengeButtonY});
    challenge.GetButton().Clicked.Bind(self, &MainMenuScript::ChallengeSelected);
    made->challengeButton_ = &challenge.GetNode();

    Engine::Node& loading = root.AddChild("Loading");
    loading.Stretch();
    Widgets::Shade(loading);
    Widgets::Label(loading, "Label", "Dealing the cards\xe2\x80\xa6", Widgets::TextRole::Title,
                   {1200, 96});
    // Stays hidden until DisplayLoadingIndicator turns it on, after a change of scene has begun.
    loading.SetActive(false);
    made->loadingTransform_ = &loading;
  });
  return *made;
}

const char* MainMenuScript::SceneForMode(GameMode mode) {
  switch (mode) {
    case GameMode::ThreePlayers:
      return "ThreeGameScene";
    case GameMode::Partnership:
      return "PartnershipGameScene";
    case GameMode::Persian:
      return "PersianGameScene";
    case GameMode::DealerGambit:
      return "DealerGameScene";
    // Regular and Speed share one scene. Leaving the switch here also gives a value without a case
    // the scene below.
    case GameMode::Regular:
    case GameMode::Speed:
      break;
  }
  return "GameScene";
}

void MainMenuScript::Start() {
  StartRoutine(ReportShown());
  SoundManager::Initialize();
  AnalyticsManager::LogMainMenuVisit();
  AdvertisingManager::LoadInterstitalAd();
  PlayFabManager::RetrieveWeeklyLeaderboard();
  UpdateChallenges();
  Keep(GetRuntime().GetInput().KeyPressed.Subscribe([this](Engine::Key key) {
    // The back key of an open statistics dialog closes that dialog only; over the account
    // dialog it does nothing.
    if (key == Engine::Key::Escape && GetNode().FindChild("StatisticsDialog") == nullptr &&
        GetNode().FindChild("PlayerProfileAlert") == nullptr) {
      MenuButtonSelected();
    }
  }));
  if (PlayerInfoNode* header = playerInfo_.Get()) {
    const Engine::Handle<MainMenuScript> self(this);
    header->PlayerInfoStoreSelected.Bind(self, &MainMenuScript::DisplayStore);
    // DisplayChipStore takes a callback for the store's closing, so this event reaches it through
    // a lambda that passes none.
    header->PlayerInfoChipsStoreSelected.Bind([self] {
      if (MainMenuScript* menu = self.Get()) menu->DisplayChipStore();
    });
  }
  // The first page is chosen in this callback, because Landing reads the current game and the
  // saved board. Until it runs the menu has no current page, and code that uses currentMenu_ must
  // allow for that.
  GameAccessLayer::Initialize([this] { Landing(); });
  // At most one prompt at start; each test counts or stores something of its own, so a later one
  // is not asked when an earlier one is due.
  if (ReviewManager::CheckForUpgradePrompt()) {
    StartRoutine(DisplayUpdatePrompt());
  } else if (ReviewManager::CheckForNewFeatures()) {
    StartRoutine(DisplayNewFeaturesPrompt());
  } else if (CurrencyManager::ShouldDisplaySpecialOffer()) {
    StartRoutine(DisplaySpecialOfferLater());
  }
}

Engine::Routine MainMenuScript::DisplayUpdatePrompt() {
  co_await Engine::Seconds(kPromptDelay);
  DestroyOnDone(UpdatePromptAlert::Create(GetNode()));
}

Engine::Routine MainMenuScript::DisplayNewFeaturesPrompt() {
  co_await Engine::Seconds(kPromptDelay);
  DestroyOnDone(NewFeaturesAlert::Create(GetNode()));
}

void MainMenuScript::DisplayInvalidVersion() {
  DestroyOnDone(UpdatePromptAlert::CreateInvalidVersion(GetNode()));
}

// The handler holds a handle to the alert's node, so an alert that has already gone by another way
// is left alone.
void MainMenuScript::DestroyOnDone(PromptAlert& alert) {
  alert.AlertDone.Bind([node = Engine::Handle<Engine::Node>(&alert.GetNode())] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  });
}

// The wait lets Start finish before the store is laid over the menu.
Engine::Routine MainMenuScript::DisplaySpecialOfferLater() {
  co_await Engine::NextFrame();
  DisplaySpecialOffer();
}

void MainMenuScript::DisplayStore() {
  PresentStore(GetNode(), StorePageType::Coins);
}

void MainMenuScript::DisplayChipStore(std::function<void()> closed) {
  PresentStore(GetNode(), StorePageType::Chips, std::move(closed));
}

void MainMenuScript::DisplayStoreForPurchase(Tallowen::UnlockType unlock) {
  PresentUnlockStore(GetNode(), unlock);
}

void MainMenuScript::DisplaySpecialOffer() {
  PresentStore(GetNode(), StorePageType::Special);
}

Engine::Routine MainMenuScript::ReportShown() {
  co_await Engine::EndOfFrame();
  Engine::Log::Info("MainMenuScript: main menu shown");
}

// The experience event belongs to the statistics, not to a page, so DestroyCurrentMenu does not
// end this subscription. Dropping it here keeps an update from changing the pages of a disabled
// menu.
void MainMenuScript::OnDisable() {
  experience_.Reset();
}

void MainMenuScript::Landing() {
  const GameType type = GameAccessLayer::GetCurrentGame();
  std::optional<Tallowen::RummyBoard> saved = SavedGame();
  const bool unfinished = saved && saved->Stage() != Tallowen::GameStage::GameOver;
  // The welcome needs all three: its flag unset, level 1 and no unfinished board. A level 1 player
  // halfway through a game therefore lands on the carousel, where the game can be resumed, while a
  // saved board at GameOver does not stand in the welcome's way.
  if (!StorageManager::LocalFlag(kMainTutorialFlag) && PlayerManager::GetCurrentLevel() == 1 &&
      !unfinished) {
    DisplayFTUETutorial();
  } else {
    GameTypeSelected(type);
  }
}

// The subscriptions go first, so that a page on its way out can no longer call back into the menu.
// The handles are emptied at once, and CurrentOptions finds no page until the next one is set.
// Calling this without a page does nothing.
void MainMenuScript::DestroyCurrentMenu() {
  menuEvents_.clear();
  onlineOptions_ = {};
  if (Engine::Node* menu = currentMenu_.Get()) menu->Destroy();
  currentMenu_ = {};
}

// Only the logo is a choice; the three buttons are turned on regardless, to undo the welcome's
// hiding. The challenge button is left out because its visibility depends on the unlocking, which
// UpdateChallenges tests.
void MainMenuScript::ShowChrome(bool logo) {
  if (Engine::Node* node = logo_.Get()) node->SetActive(logo);
  if (Engine::Node* node = menuButton_.Get()) node->SetActive(true);
  if (Engine::Node* node = statisticsButton_.Get()) node->SetActive(true);
  if (Engine::Node* node = themesButton_.Get()) node->SetActive(true);
}

void MainMenuScript::DisplayFTUETutorial() {
  if (Engine::Node* node = menuButton_.Get()) node->SetActive(false);
  if (Engine::Node* node = challengeButton_.Get()) node->SetActive(false);
  if (Engine::Node* node = statisticsButton_.Get()) node->SetActive(false);
  if (Engine::Node* node = themesButton_.Get()) node->SetActive(false);
  AnalyticsManager::LogFTUEReachedMainMenu();
  DestroyCurrentMenu();
  // The event can be absent, and then the welcome is left only by its own buttons. Otherwise an
  // account's statistics that arrive while the welcome is shown can end it through
  // StatisticsSynchronized.
  if (Engine::Event<>* updated = Tallowen::StatisticsAccessLayer::PlayerExperienceUpdated()) {
    experience_ = updated->Subscribe([this] { StatisticsSynchronized(); });
  }
  // The current game is Single until the welcome's game button is tapped, while the type stored
  // for the next game is already Tutorial. SkipTutorial, LeaveTutorialForOnline and
  // StatisticsSynchronized each store Single again; a new way out of the welcome has to do the
  // same.
  GameAccessLayer::UpdateCurrentGame(GameType::Single);
  Tallowen::StoredConfiguration::StoreDifficulty(Tallowen::Difficulty::Easy);
  Tallowen::StoredConfiguration::StoreGameType(GameType::Tutorial);

  GameTypeOptions& welcome = GameTypeOptions::CreateWelcome(GetNode());
  currentMenu_ = &welcome.GetNode();
  // Each of the welcome's handlers initialises the analytics before its own work, so that what is
  // logged afterwards, such as the start of the tutorial game, comes after the initialisation.
  menuEvents_.push_back(welcome.SkipTutorial.Subscribe([this] {
    AnalyticsManager::InitializeAnalytics();
    // Dropped before the page changes, so that a later gain in experience does not throw the
    // player back to the carousel.
    experience_.Reset();
    SkipTutorial();
  }));
  // The mode that comes with the event is ignored, as the tutorial is played in Regular. The type
  // set here survives LoadGameScene, which resets it to Single only when the page on show is not a
  // first-time one.
  menuEvents_.push_back(welcome.GameModeSelected.Subscribe([this](GameMode) {
    AnalyticsManager::InitializeAnalytics();
    AnalyticsManager::LogFTUEStartedTutorialGame();
    GameAccessLayer::UpdateCurrentGame(GameType::Tutorial);
    LoadGameScene(GameMode::Regular, false);
  }));
  menuEvents_.push_back(welcome.ConnectWithFacebook.Subscribe([this] {
    AnalyticsManager::InitializeAnalytics();
    ConnectWithFacebook();
  }));
  menuEvents_.push_back(welcome.DisplayOnlineMode.Subscribe([this] {
    AnalyticsManager::InitializeAnalytics();
    LeaveTutorialForOnline();
  }));
  menuEvents_.push_back(welcome.DisplayGameTypeStore.Subscribe([this](Tallowen::UnlockType unlock) {
    AnalyticsManager::InitializeAnalytics();
    DisplayStoreForPurchase(unlock);
  }));
  menuEvents_.push_back(welcome.ResumeGame.Subscribe([this] {
    AnalyticsManager::InitializeAnalytics();
    LoadGameScene(GameMode::Regular, true);
  }));
}

void MainMenuScript::LeaveTutorialForOnline() {
  GameAccessLayer::UpdateCurrentGame(GameType::Single);
  // Landing tests this flag, so the welcome is not shown again at later starts.
  StorageManager::SetLocalFlag(kMainTutorialFlag, true);
  // The tutorial chose the tutorial game for the next game; leaving it takes that back.
  Tallowen::StoredConfiguration::StoreGameType(GameType::Single);
  GameTypeSelected(GameType::Online);
}

void MainMenuScript::SkipTutorial() {
  StorageManager::SetLocalFlag(kMainTutorialFlag, true);
  GameAccessLayer::UpdateCurrentGame(GameType::Single);
  Tallowen::StoredConfiguration::StoreGameType(GameType::Single);
  GameTypeSelected(GameType::Single);
}

void MainMenuScript::StatisticsSynchronized() {
  // From level 2 on the player is past the tutorial, so the welcome gives way to the carousel. At
  // level 1 the page stays, and only its sign-in button is hidden.
  if (PlayerManager::GetCurrentLevel() > 1) {
    Tallowen::StoredConfiguration::StoreGameType(GameType::Single);
    GameAccessLayer::UpdateCurrentGame(GameType::Single);
    GameTypeSelected(GameType::Single);
    return;
  }
  // The statistics of an account came in: its sign-in button has done its work.
  if (GameTypeOptions* options = CurrentOptions()) {
    if (Engine::Button* facebook = options->FacebookButton()) facebook->GetNode().SetActive(false);
  }
}

// Finds the welcome as well as the carousel, since both are GameTypeOptions. It gives null for the
// picker, for the online pages and when there is no page, so callers have to test the result.
GameTypeOptions* MainMenuScript::CurrentOptions() const {
  Engine::Node* menu = currentMenu_.Get();
  return menu != nullptr ? menu->GetComponent<GameTypeOptions>() : nullptr;
}

void MainMenuScript::GameTypeSelected(GameType type) {
  if (type == GameType::Online && AnalyticsManager::InvalidVersion()) {
    // Online play is refused with the notice alone; the menu on show stays.
    DisplayInvalidVersion();
    return;
  }
  DestroyCurrentMenu();
  ShowChrome(true);
  // The unlocking has to come before UpdateChallenges, which shows the button only when the
  // challenges are unlocked. The first page reached through here is thus also the first to show
  // it.
  if (!ChallengeManager::ChallengesUnlocked()) ChallengeManager::UnlockChallenges();
  UpdateChallenges();
  GameAccessLayer::UpdateCurrentGame(type);
  // Online and friendly games share one set of pages; the current game type, set just above, is
  // what still tells them apart.
  if (type == GameType::Online || type == GameType::Friendly) {
    DisplayOnlineOptions();
    return;
  }

  Engine::Node* surface = scrollSurface_.Get();
  if (surface == nullptr) return;
  GameTypeOptions& options = GameTypeOptions::Create(*surface);
  currentMenu_ = &options.GetNode();
  menuEvents_.push_back(
      options.GameModeSelected.Subscribe([this](GameMode mode) { GameModeSelected(mode); }));
  menuEvents_.push_back(
      options.DisplayOnlineMode.Subscribe([this] { GameTypeSelected(GameType::Online); }));
  menuEvents_.push_back(options.DisplayGameTypeStore.Subscribe(
      [this](Tallowen::UnlockType unlock) { DisplayStoreForPurchase(unlock); }));
  menuEvents_.push_back(options.DisplaySpecialOffer.Subscribe([this] { DisplaySpecialOffer(); }));
  menuEvents_.push_back(options.ConnectWithFacebook.Subscribe([this] { ConnectWithFacebook(); }));
  menuEvents_.push_back(options.ResumeGame.Subscribe([this] {
    // The scene follows the saved board's own variant, not the mode picked last: a saved Persian
    // game opens PersianGameScene. The board is read again at the tap, and if there is none by
    // then nothing happens.
    if (std::optional<Tallowen::RummyBoard> saved = SavedGame()) {
      LoadGameScene(saved->Config().variant, true);
    }
  }));
}

void MainMenuScript::DisplayOnlineOptions() {
  // Two tutorials stand before the online page, one after the other: the slot tutorial until its
  // flag is set, then the online tutorial until its own is. A player new to both sees the first,
  // comes back here when the daily bonus closes, and is then shown the second.
  if (!StorageManager::LocalFlag(GameTypeMenuCard::kSlotTutorialFlag)) {
    DisplayOnlineSlotFTUETutorial();
    AnalyticsManager::LogReachedOnlineOptions();
    return;
  }
  if (!StorageManager::LocalFlag(kOnlineTutorialFlag)) {
    DisplayOnlineFTUETutorial();
    return;
  }
  Engine::Node* surface = scrollSurface_.Get();
  if (surface == nullptr) return;
  OnlineMenuOptions& options = OnlineMenuOptions::Create(*surface);
  currentMenu_ = &options.GetNode();
  // Kept beside currentMenu_ so that OnlineGameSelected can enable the page's buttons again after
  // the chip store closes.
  onlineOptions_ = &options;
  AnalyticsManager::LogReachedOnlineOptions();
  menuEvents_.push_back(
      options.DisplaySingleMode.Subscribe([this] { GameTypeSelected(GameType::Single); }));
  menuEvents_.push_back(options.OnlineGameSelected.Subscribe([this] { OnlineGameSelected(); }));
  menuEvents_.push_back(options.DisplaySpecialOffer.Subscribe([this] { DisplaySpecialOffer(); }));
  menuEvents_.push_back(options.DisplaySlotMachine.Subscribe([this] { DisplayDailyBonus(); }));
  menuEvents_.push_back(
      options.DisplayTournamentResult.Subscribe([this] { DisplayTournamentResult(); }));
  menuEvents_.push_back(
      options.DisplayLeaderboardPrizes.Subscribe([this] { DisplayTournamentPrizes(); }));
  menuEvents_.push_back(options.ConnectWithFacebook.Subscribe([this] { ConnectWithFacebook(); }));
}

void MainMenuScript::DisplayOnlineSlotFTUETutorial() {
  DestroyCurrentMenu();
  if (Engine::Node* node = challengeButton_.Get()) node->SetActive(false);
  // Tells DailyBonusClosed to move on to the next online page. Leaving for the single games clears
  // it, so that closing a daily bonus opened later from the online page does not change the page.
  isFirstTime_ = true;
  OnlineMenuOptions& tutorial = OnlineMenuOptions::CreateSlotTutorial(GetNode());
  currentMenu_ = &tutorial.GetNode();
  onlineOptions_ = &tutorial;
  menuEvents_.push_back(tutorial.DisplaySingleMode.Subscribe([this] {
    isFirstTime_ = false;
    GameTypeSelected(GameType::Single);
  }));
  menuEvents_.push_back(tutorial.DisplaySlotMachine.Subscribe([this] {
    // Set before the bonus is shown, because closing the bonus leads back to DisplayOnlineOptions,
    // which would otherwise show this tutorial again.
    StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
    DisplayDailyBonus();
  }));
}

void MainMenuScript::DisplayDailyBonus() {
  // The flag covers the delay, when no alert exists yet, and the handle covers the time the alert
  // is on show. Together they keep repeated taps from opening two.
  if (dailyBonusPending_ || dailyBonus_.Get() != nullptr) return;
  if (!Tallowen::SlotManager::HasConfiguration("daily")) {
    Engine::Log::Error("MainMenuScript: there is no daily slot machine to show");
    // The closing step runs even though nothing was shown, so a player in the slot tutorial still
    // moves on.
    DailyBonusClosed();
    return;
  }
  dailyBonusPending_ = true;
  StartRoutine(DisplayDailyBonusLater());
}

Engine::Routine MainMenuScript::DisplayDailyBonusLater() {
  co_await Engine::Seconds(kDailyBonusDelay);
  // Cleared in the same step that makes the alert, so the guard in DisplayDailyBonus passes from
  // the flag to the handle without a gap.
  dailyBonusPending_ = false;
  DailyBonusAlert& alert = DailyBonusAlert::Create(GetNode());
  dailyBonus_ = &alert.GetNode();
  // The subscription has a member of its own instead of a place in menuEvents_, so it outlives a
  // change of page under the alert.
  dailyBonusDone_ = alert.AlertDone.Subscribe([this] {
    if (Engine::Node* node = dailyBonus_.Get()) node->Destroy();
    dailyBonus_ = {};
    DailyBonusClosed();
  });
}

void MainMenuScript::DailyBonusClosed() {
  if (!isFirstTime_) return;
  // Cleared before the change of page, since that change may show the slot tutorial and set the
  // flag anew.
  isFirstTime_ = false;
  GameTypeSelected(GameType::Online);
}

void MainMenuScript::DisplayOnlineFTUETutorial() {
  DestroyCurrentMenu();
  // GameTypeSelected has called UpdateChallenges on the way here and may have shown this button,
  // so it has to be hidden afterwards.
  if (Engine::Node* node = challengeButton_.Get()) node->SetActive(false);
  OnlineMenuOptions& tutorial = OnlineMenuOptions::CreateTutorial(GetNode());
  currentMenu_ = &tutorial.GetNode();
  onlineOptions_ = &tutorial;
  menuEvents_.push_back(
      tutorial.DisplaySingleMode.Subscribe([this] { GameTypeSelected(GameType::Single); }));
  menuEvents_.push_back(tutorial.OnlineGameSelected.Subscribe([this] {
    // Set when the player chooses to play, not when the tutorial is shown, so one who leaves for
    // the single games sees it again at the next visit. It is set even if the stake then proves
    // too high and the chip store opens.
    StorageManager::SetLocalFlag(kOnlineTutorialFlag, true);
    OnlineGameSelected();
  }));
}

void MainMenuScript::OnlineGameSelected() {
  const int stake =
      CurrencyManager::ChipsBetForLevel(Tallowen::SettingsAccessLayer::GetOnlineBetLevel());
  // The stake follows from the chosen bet level. With a stake of 100 and 80 chips in hand, the
  // chip store opens instead of the lobby.
  if (!CurrencyManager::HasSufficientChips(stake)) {
    // The page is usable again once the chip store closes.
    DisplayChipStore([self = Engine::Handle<MainMenuScript>(this)] {
      if (MainMenuScript* menu = self.Get()) {
        // The page may have been replaced while the store was open; DestroyCurrentMenu has then
        // emptied this handle or a newer online page has filled it, so only a page still in use is
        // touched.
        if (OnlineMenuOptions* options = menu->onlineOptions_.Get()) options->EnableButtons();
      }
    });
    return;
  }
  LoadOnlineLobby();
}

void MainMenuScript::LoadOnlineLobby() {
  if (transitionStarted_) return;
  // The flag takes the transition's own answer. A refused transition leaves it false, so the
  // buttons stay usable and a later tap can try again.
  transitionStarted_ = UIManager::TransitionToScene(MenuScenes::kOnlineLobby, true, true);
  if (!transitionStarted_) return;
  if (PlayerInfoNode* header = playerInfo_.Get()) {
    // The header's buttons open stores and the account dialog, which must not appear over a change
    // of scene that is under way.
    for (Engine::Button* button : header->GetNode().GetComponentsInChildren<Engine::Button>(true)) {
      button->SetInteractable(false);
    }
  }
  StartRoutine(DisplayLoadingIndicator());
}

void MainMenuScript::GameModeSelected(GameMode mode) {
  DestroyCurrentMenu();
  if (Engine::Node* node = logo_.Get()) node->SetActive(false);
  // The picker's own buttons take the foot of the screen.
  if (Engine::Node* node = challengeButton_.Get()) node->SetActive(false);
  // Stored now because DisplayGameInProgress reads it back when the player chooses a new game over
  // the saved one.
  GameAccessLayer::UpdateCurrentGameMode(mode);
  Engine::Node* surface = scrollSurface_.Get();
  if (surface == nullptr) return;
  DifficultyOptions& picker = DifficultyOptions::Create(*surface);
  currentMenu_ = &picker.GetNode();
  picker.UpdateGameMode(mode);
  menuEvents_.push_back(
      picker.CancelDifficulty.Subscribe([this] { GameTypeSelected(GameType::Single); }));
  menuEvents_.push_back(picker.DisplayExpertStore.Subscribe(
      [this] { DisplayStoreForPurchase(Tallowen::UnlockType::Expert); }));
  menuEvents_.push_back(picker.StartGame.Subscribe([this, mode](DifficultyOptions&) {
    // Any saved single game brings up the question, whatever its mode, so a game is not started
    // over it unasked.
    if (SavedGame()) {
      DisplayGameInProgress();
    } else {
      LoadGameScene(mode, false);
    }
  }));
}

void MainMenuScript::DisplayGameInProgress() {
  GameInProgressAlert& alert = GameInProgressAlert::Create(GetNode());
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  auto close = [node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  };
  // These subscriptions end with the picker, but the alert itself hangs on the menu, so each
  // handler closes it before it goes on.
  menuEvents_.push_back(alert.CancelGame.Subscribe([this, close] {
    close();
    GameTypeSelected(GameType::Single);
  }));
  menuEvents_.push_back(alert.NewGame.Subscribe([this, close] {
    close();
    // A new game takes the mode just picked, while resuming takes the saved board's. With Persian
    // picked and a Speed game saved, the first loads PersianGameScene and the second GameScene.
    LoadGameScene(GameAccessLayer::GetCurrentGameMode(), false);
  }));
  menuEvents_.push_back(alert.ResumeGame.Subscribe([this, close] {
    close();
    if (std::optional<Tallowen::RummyBoard> saved = SavedGame()) {
      LoadGameScene(saved->Config().variant, true);
    }
  }));
}

void MainMenuScript::LoadGameScene(GameMode mode, bool resume) {
  // A second tap while the transition runs starts nothing more.
  if (transitionStarted_) return;
  // Only the welcome's own button plays the tutorial game; a new game from the carousel is a
  // single game, also when a tutorial game was left unfinished.
  GameTypeOptions* options = CurrentOptions();
  // Resuming leaves the game type as it is; only a new game from outside the welcome is turned
  // into a single one.
  if (!resume && !(options && options->IsFirstTime())) {
    Tallowen::StoredConfiguration::StoreGameType(GameType::Single);
    GameAccessLayer::UpdateCurrentGame(GameType::Single);
  }
  // Has to be set before the transition begins, so that the game scene finds it when it loads.
  GameAccessLayer::UpdateLoadSavedGame(resume);
  transitionStarted_ = UIManager::TransitionToScene(SceneForMode(mode), true, true);
  if (transitionStarted_) StartRoutine(DisplayLoadingIndicator());
}

Engine::Routine MainMenuScript::DisplayLoadingIndicator() {
  co_await Engine::Seconds(kLoadingIndicatorDelay);
  // The page is hidden, not destroyed, so its handle and its subscriptions remain. Until the delay
  // has passed it stays visible, with transitionStarted_ holding off second taps.
  if (Engine::Node* menu = currentMenu_.Get()) menu->SetActive(false);
  if (Engine::Node* loading = loadingTransform_.Get()) loading->SetActive(true);
}

void MainMenuScript::MenuButtonSelected() {
  Tap();
  // The back key comes here as well as the button, so this keeps repeated presses from stacking
  // side menus. The flag falls again only when the side menu reports that it is done.
  if (sideMenuDisplayed_) return;
  sideMenuDisplayed_ = true;
  GameMenuScene& side = GameMenuScene::Create(GetNode(), GameMenuScene::Place::MainMenu);
  Engine::Handle<Engine::Node> node(&side.GetNode());
  // Held outside menuEvents_, so that a change of page under the open side menu does not lose the
  // handler that closes it.
  Keep(side.DialogDone.Subscribe([this, node] {
    sideMenuDisplayed_ = false;
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

void MainMenuScript::UpdateChallenges() {
  if (Engine::Node* node = challengeButton_.Get()) {
    node->SetActive(ChallengeManager::ChallengesUnlocked());
  }
}

void MainMenuScript::ChallengeSelected() {
  Tap();
  ChallengeAlert& alert = ChallengeAlert::Create(GetNode());
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  Keep(alert.AlertDone.Subscribe([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

void MainMenuScript::ThemesSelected() {
  Tap();
  PresentStore(GetNode(), StorePageType::Themes);
}

void MainMenuScript::DisplayStatistics() {
  Tap();
  StatisticsDialog& dialog = StatisticsDialog::Create(GetNode());
  Engine::Handle<Engine::Node> node(&dialog.GetNode());
  Keep(dialog.DialogDone.Subscribe([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

void MainMenuScript::ConnectWithFacebook() {
  PlayerProfileAlert& alert = PlayerProfileAlert::Create(GetNode());
  alert.UpdateCurrency(false);
  alert.registrationSource = "MainMenu";
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  Keep(alert.AlertDone.Subscribe([this, node] {
    // The dialog is taken down before the account is looked at, so the page beneath is already
    // uncovered when its sign-in button changes.
    if (Engine::Node* shown = node.Get()) shown->Destroy();
    AccountDialogClosed();
  }));
}

void MainMenuScript::DisplayTournamentResult() {
  // A result may be asked for again while one is on show, and such a request is dropped. No reset
  // is needed in the closing handler, because the handle gives null once the alert's node is
  // destroyed.
  if (tournamentResult_.Get() != nullptr) return;
  TournamentPrizeAlert& alert = TournamentPrizeAlert::Create(GetNode());
  tournamentResult_ = &alert.GetNode();
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  Keep(alert.AlertDone.Subscribe([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

void MainMenuScript::DisplayTournamentPrizes() {
  TournamentPrizeTableAlert& alert = TournamentPrizeTableAlert::Create(GetNode());
  Engine::Handle<Engine::Node> node(&alert.GetNode());
  Keep(alert.AlertDone.Subscribe([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

void MainMenuScript::AccountDialogClosed() {
  // Only the account type tells whether the player signed in, since the dialog's event carries no
  // result. A signed-in player with 0 experience gets the tutorial as the current game, one with 1
  // or more a single game.
  if (PlayerManager::GetAccountType() != PlayerManager::AccountType::Guest) {
    // The current game type only: the next game's own type is stored when a game starts.
    GameAccessLayer::UpdateCurrentGame(PlayerManager::GetExperience() < 1 ? GameType::Tutorial
                                                                          : GameType::Single);
    AnalyticsManager::LogFTUECompletedWelcome(true);
    return;
  }
  GameTypeOptions* options = CurrentOptions();
  if (options == nullptr) return;
  // Still a guest, so the sign-in button is made usable for another try. Pages without such a
  // button are left as they are.
  if (Engine::Button* facebook = options->FacebookButton()) facebook->SetInteractable(true);
}
