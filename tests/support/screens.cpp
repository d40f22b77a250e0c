#include "support/screens.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "account/player_manager.h"
#include "advertising/promo_ad_alert.h"
#include "advertising/promo_manager.h"
#include "analytics/analytics_manager.h"
#include "app/scenes.h"
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/store_pages.h"
#include "engagement/challenge_manager.h"
#include "engagement/challenge_notification.h"
#include "engagement/review_manager.h"
#include "menus/main_menu_script.h"
#include "online/network_manager.h"
#include "platform/base/random.h"
#include "platform/storage/preference_store.h"
#include "rules/rummy_board.h"
#include "support/account_screens.h"
#include "support/economy_sheet.h"
#include "support/online_peer.h"
#include "support/slot_screens.h"
#include "support/table_dialog_sheet.h"
#include "support/table_sheet.h"
#include "support/tournament_screens.h"
#include "support/widget_sheet.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/scene/game_scene_script.h"
#include "table/scene/game_scenes.h"
#include "table/view/table_view.h"

namespace Testing {
namespace {

bool OpenWidgetSheet(AppDriver& driver) {
  RegisterWidgetSheet(driver.Runtime());
  driver.LoadScene(kWidgetSheet);
  return driver.Find("ShowDialog") != nullptr;
}

// The sheet with its hover and pressed samples shown as a player makes them: the mouse over one,
// a finger held on another, each through the hit testing.
bool ShowButtonStates(AppDriver& driver) {
  if (!OpenWidgetSheet(driver)) return false;
  constexpr std::int64_t kFinger = 1, kOtherFinger = 2, kThirdFinger = 3;
  return driver.HoverOver("PrimaryHover") && driver.HoldDown("PrimaryPressed", kFinger) &&
         driver.HoldDown("SecondaryPressed", kOtherFinger) &&
         driver.HoverOver("SecondaryHover", kThirdFinger);
}

bool FillScoreCard(AppDriver& driver) {
  if (!OpenWidgetSheet(driver) || !driver.Tap("ShowDialog")) return false;
  if (!driver.Tap("PasswordField")) return false;
  driver.Type("secret");
  if (!driver.Tap("NameField")) return false;
  driver.Type("Guest14821");
  return driver.Shows("Score card") && driver.Shows("Guest14821");
}

// The menus, from a fresh start.
bool Welcome(AppDriver& driver) {
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  return driver.Find("WelcomeOptions") != nullptr;
}

bool MainMenu(AppDriver& driver) {
  if (!Welcome(driver) || !driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  return driver.Find("GameTypeOptions") != nullptr;
}

bool DifficultyPicker(AppDriver& driver) {
  if (!MainMenu(driver) || !driver.Tap("RegularCard")) return false;
  driver.Advance(0.5);
  return driver.Find("DifficultyOptions") != nullptr;
}

bool SideMenu(AppDriver& driver) {
  return MainMenu(driver) && driver.Tap("MenuButton") && driver.Find("GameMenuScene");
}

// A game left in mid-hand, then a new game asked for: the alert shows the saved game.
bool GameInProgress(AppDriver& driver) {
  if (!Welcome(driver)) return false;
  CurrencyManager::AddCurrency(5000, false);
  CurrencyManager::UnlockPurchase(Tallowen::UnlockType::ThreePlayers, false);
  auto config = std::make_shared<Tallowen::RummyConfiguration>(
      Tallowen::RummyConfiguration::Plain(Tallowen::GameMode::Regular, Tallowen::GameType::Single));
  Tallowen::RummyBoard board(config, driver.App().BoardServices());
  Engine::Random random(4);
  board.StartNewHand(random);
  board.DiscardUpturnCard();
  Tallowen::GameAccessLayer::SaveGame(board);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  // The Regular card resumes the saved game; a new game of another mode asks first.
  if (!driver.Tap("ThreePlayersCard")) return false;
  driver.Advance(0.5);
  return driver.Tap("Medium") && driver.Find("GameInProgressAlert");
}

// Every mode bought and a Partnership game left in mid-hand: its card resumes it, first in line.
bool EveryModeBought(AppDriver& driver) {
  if (!Welcome(driver)) return false;
  for (Tallowen::UnlockType unlock :
       {Tallowen::UnlockType::Expert, Tallowen::UnlockType::ThreePlayers,
        Tallowen::UnlockType::Partnership, Tallowen::UnlockType::Persian,
        Tallowen::UnlockType::DealerGambit, Tallowen::UnlockType::Speed}) {
    CurrencyManager::AddCurrency(5000, false);
    if (!CurrencyManager::UnlockPurchase(unlock, false)) return false;
  }
  auto config = std::make_shared<Tallowen::RummyConfiguration>(Tallowen::RummyConfiguration::Plain(
      Tallowen::GameMode::Partnership, Tallowen::GameType::Single));
  Tallowen::RummyBoard board(config, driver.App().BoardServices());
  Engine::Random random(9);
  board.StartNewHand(random);
  board.DiscardUpturnCard();
  Tallowen::GameAccessLayer::SaveGame(board);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  return driver.Find("GameTypeOptions") != nullptr;
}

// The same carousel flung to its end.
bool EveryModeBoughtScrolled(AppDriver& driver) {
  if (!EveryModeBought(driver) || !driver.Drag("Carousel", {-2400, 0})) return false;
  driver.Advance(1.5);
  return true;
}

bool SpecialOffer(AppDriver& driver) {
  if (!MainMenu(driver)) return false;
  // The offer that the scheduler chose for a new player.
  StorageManager::SetLocalValue("CurrencyManager.CurrentOffer", "iap.special.initial");
  CurrencyManager::StartSpecialOfferCountDown();
  driver.Advance(0.5);
  return driver.Find("SpecialOfferMenuCard") != nullptr;
}

// The store, from the main menu's header.
bool CoinStore(AppDriver& driver) {
  if (!MainMenu(driver) || !driver.Tap("Coins")) return false;
  driver.Advance(0.6);
  return driver.Find("CurrencyStoreDialog") != nullptr;
}

bool CoinStoreWithOffer(AppDriver& driver) {
  if (!SpecialOffer(driver) || !driver.Tap("Coins")) return false;
  driver.Advance(0.6);
  if (!driver.Drag("Cards", {-1200, 0})) return false;
  driver.Advance(1.5);
  return driver.Find("SpecialOfferCard") != nullptr;
}

bool ChipStore(AppDriver& driver) {
  if (!MainMenu(driver) || !driver.Tap("Chips")) return false;
  driver.Advance(0.6);
  return driver.Find("ChipsStoreDialog") != nullptr;
}

bool JokerStore(AppDriver& driver) {
  if (!MainMenu(driver)) return false;
  CurrencyManager::SetJokerUnlocked(true);
  if (!driver.Tap("Coins")) return false;
  driver.Advance(0.6);
  if (!driver.Tap("JokersTab")) return false;
  driver.Advance(0.3);
  return driver.Find("PowerupStoreDialog") != nullptr;
}

bool SpecialOfferStore(AppDriver& driver) {
  if (!SpecialOffer(driver) || !driver.Tap("SpecialOfferMenuCard")) return false;
  driver.Advance(0.6);
  return driver.Find("SpecialOfferDialog") != nullptr;
}

bool UnlockStore(AppDriver& driver) {
  if (!MainMenu(driver) || !driver.Tap("ThreePlayersLocked")) return false;
  driver.Advance(0.6);
  return driver.Find("UnlockStoreDialog") != nullptr;
}

// The theme page from the main menu's themes button, on a category's tab.
bool ThemeStore(AppDriver& driver, const char* categoryTab) {
  if (!MainMenu(driver) || !driver.Tap("ThemesButton")) return false;
  driver.Advance(0.6);
  if (categoryTab != nullptr) {
    if (!driver.Tap(categoryTab)) return false;
    driver.Advance(0.3);
  }
  return driver.Find("ThemeStoreDialog") != nullptr;
}

bool ThemePurchase(AppDriver& driver) {
  if (!ThemeStore(driver, "HolidaysTab") || !driver.Tap("HalloweenTheme")) return false;
  driver.Advance(0.3);
  return driver.Find("ConfirmPurchase") != nullptr;
}

bool ThemeReward(AppDriver& driver) {
  if (!ThemePurchase(driver)) return false;
  CurrencyManager::AddCurrency(5000, false);
  if (!driver.Tap("ConfirmPurchase")) return false;
  driver.Advance(1.5);
  return driver.Find("StoreConfirmationAlert") != nullptr;
}

bool SandboxSheet(AppDriver& driver) {
  if (!CoinStore(driver) || !driver.Tap("iap.coins.medium")) return false;
  driver.Advance(0.3);
  return driver.Find("SandboxPurchaseSheet") != nullptr;
}

bool PurchaseConfirmation(AppDriver& driver) {
  if (!SandboxSheet(driver) || !driver.Tap("BuyButton")) return false;
  driver.Advance(1.5);
  return driver.Find("StoreConfirmationAlert/Dialog/Frame/Buttons/Continue") != nullptr ||
         driver.Find("Continue") != nullptr;
}

// The overlay while a purchase is under way. The stand-in's sheet, which covers it here, is put
// aside unanswered, as a platform store's own sheet would be elsewhere on the screen.
bool PurchaseProgress(AppDriver& driver) {
  if (!SandboxSheet(driver)) return false;
  Engine::Node* sheet = driver.Find("SandboxStore");
  if (sheet == nullptr) return false;
  sheet->SetActive(false);
  return driver.Find("Progress") != nullptr;
}

// The offer's page left open past the offer's end.
bool SpecialOfferEnded(AppDriver& driver) {
  if (!SpecialOfferStore(driver)) return false;
  driver.Clock().Advance(48 * 3600 + 1);
  driver.Advance(0.3);
  return driver.Shows(SpecialOfferDialog::kEndedText);
}

// A pack that the coins have no more room for: the store's answer is an error.
bool PurchaseError(AppDriver& driver) {
  if (!CoinStore(driver)) return false;
  CurrencyManager::SetCurrency(CurrencyManager::kMaxBalance);
  if (!driver.Tap("iap.coins.medium")) return false;
  driver.Advance(0.3);
  if (!driver.Tap("BuyButton")) return false;
  driver.Advance(0.5);
  return driver.Find("PurchaseDone") != nullptr;
}

bool Statistics(AppDriver& driver) {
  return MainMenu(driver) && driver.Tap("ShowStatistics") && driver.Find("StatisticsDialog");
}

// The help on one of its tabs, from the side menu.
ScreenEntry Instructions(std::string name, std::string tab) {
  return {std::move(name), [tab = std::move(tab)](AppDriver& driver) {
            if (!SideMenu(driver)) return false;
            driver.Advance(0.5);
            if (!driver.Tap("InstructionsButton")) return false;
            driver.Advance(0.5);
            return driver.Tap(tab) && driver.Find("InstructionsDialog");
          }};
}

bool OpenEconomySheet(AppDriver& driver) {
  RegisterEconomySheet(driver.Runtime());
  driver.LoadScene(kEconomySheet);
  return driver.Find("PlayerInfoNode") != nullptr;
}

bool ShowReward(AppDriver& driver, std::string_view sample, std::string_view panel) {
  if (!OpenEconomySheet(driver) || !driver.Tap(sample)) return false;
  driver.Advance(0.4);  // past the fade-in, when the panel first counts as shown
  return driver.Find(panel) != nullptr;
}

// The level-up dialog as it stands once its coin reward has been closed.
bool ShowLevelUp(AppDriver& driver) {
  if (!OpenEconomySheet(driver) || !driver.Tap("ShowLevelUp")) return false;
  driver.Advance(1.1);
  if (!driver.Tap("Canvas/LevelUpAlert/StoreConfirmationAlert/Dialog/Frame/Buttons/Continue")) {
    return false;
  }
  driver.Advance(0.6);
  return driver.Find("StoreConfirmationAlert") == nullptr && driver.Shows("Level up!");
}

// The table's dialogs over the felt, each opened from the sheet by its button.
bool OpenTableDialog(AppDriver& driver, const std::string& name) {
  RegisterTableDialogSheet(driver.Runtime(), driver.App().BoardServices());
  driver.LoadScene(kTableDialogSheet);
  if (!driver.Tap("Open" + name)) return false;
  driver.Advance(0.6);  // the entrance
  return true;
}

ScreenEntry TableDialog(std::string picture, std::string name, std::string shows) {
  return {std::move(picture),
          [name = std::move(name), shows = std::move(shows)](AppDriver& driver) {
            return OpenTableDialog(driver, name) && (shows.empty() || driver.Shows(shows));
          }};
}

// Opens the introduction and turns `pages` pages by its Next button.
bool TurnIntroPages(AppDriver& driver, int pages) {
  if (!OpenTableDialog(driver, "Intro")) return false;
  for (int i = 0; i < pages; ++i) {
    if (!driver.Tap("Next")) return false;
    driver.Advance(0.4);
  }
  return true;
}

bool OpenTable(AppDriver& driver, std::string_view sheet) {
  RegisterTableSheets(driver.Runtime());
  driver.LoadScene(std::string(sheet));
  driver.Advance(2);  // the cards settle and the player's turn is marked
  return driver.Runtime().FindFirst<TableView>() != nullptr;
}

// Taps a card of the player's hand where no neighbour covers it.
bool TapHandCard(AppDriver& driver, std::string_view face) {
  TableView* view = driver.Runtime().FindFirst<TableView>();
  CardFanController* hand = view ? view->HandFan(view->Board()->CurrentPlayer()) : nullptr;
  if (!hand) return false;
  for (CardController* card : hand->Cards()) {
    if (card->Card().ToShortString() != face) continue;
    const float inset = 60 * driver.Runtime().DisplayScale();
    driver.Input().TapAt(card->GetNode().ScreenCenter() + Engine::Vec2{-inset, 0});
    driver.Advance(1);
    return true;
  }
  return false;
}

bool StageCards(AppDriver& driver, std::initializer_list<std::string_view> faces) {
  if (!OpenTable(driver, TableSheet::kMeld)) return false;
  for (std::string_view face : faces) {
    if (!TapHandCard(driver, face)) return false;
  }
  return true;
}

// A table scene from a fresh start, as the menus open it, played on to the player's first draw
// (answering the introduction and the dealer's choice on the way).
bool OpenGameScene(AppDriver& driver, const char* scene, Tallowen::GameMode mode) {
  Tallowen::GameAccessLayer::UpdateCurrentGame(Tallowen::GameType::Single);
  Tallowen::GameAccessLayer::UpdateCurrentGameMode(mode);
  PlayerManager::Initialize();
  driver.LoadScene(scene);
  for (int step = 0; step < 2000; ++step) {
    const GameSceneScript* script = driver.Runtime().FindFirst<GameSceneScript>();
    if (!script) return false;
    const Tallowen::RummyBoard* board = script->Board();
    if (board && board->CurrentPlayer() == Tallowen::PlayerId::One &&
        board->Stage() == Tallowen::GameStage::Draw && !script->MoveInProgress() &&
        !script->IsComputing()) {
      driver.Advance(1);
      return true;
    }
    if (!driver.Tap("Continue") && !driver.Tap("Wild")) driver.Advance(0.1);
  }
  return false;
}

// Every packaged theme, by identifier and the name its screens take.
constexpr std::pair<const char*, const char*> kThemes[] = {
    {"Tallowen", "default"},         {"CasinoTheme", "casino"},       {"WinterTheme", "winter"},
    {"SpringTheme", "spring"},       {"SummerTheme", "summer"},       {"FallTheme", "fall"},
    {"HalloweenTheme", "halloween"}, {"ChristmasTheme", "christmas"}, {"OceanTheme", "ocean"},
    {"NightSkyTheme", "night-sky"}};

// The main menu and a game at the table in each theme, the theme chosen before the first scene.
std::vector<ScreenEntry> ThemeScreens() {
  std::vector<ScreenEntry> screens;
  for (const auto& [id, name] : kThemes) {
    const std::string theme = id;
    screens.push_back({std::string("theme-") + name + "-menu", [theme](AppDriver& driver) {
                         Tallowen::SettingsAccessLayer::UpdateTheme(theme);
                         return MainMenu(driver) &&
                                Tallowen::SettingsAccessLayer::GetTheme() == theme;
                       }});
    screens.push_back({std::string("theme-") + name + "-table", [theme](AppDriver& driver) {
                         Tallowen::SettingsAccessLayer::UpdateTheme(theme);
                         return OpenGameScene(driver, GameScenes::kRegular,
                                              Tallowen::GameMode::Regular) &&
                                Tallowen::SettingsAccessLayer::GetTheme() == theme;
                       }});
    screens.push_back({std::string("theme-") + name + "-dialog", [theme](AppDriver& driver) {
                         Tallowen::SettingsAccessLayer::UpdateTheme(theme);
                         return ThemeStore(driver, nullptr);
                       }});
  }
  return screens;
}

// Online play: the online page and the lobby, reached as a first-time player does.
bool OnlineTutorial(AppDriver& driver) {
  return PastDailyBonus(driver) && driver.Find("OnlineTutorialOptions") != nullptr;
}

// The online tutorial's bet, into the lobby, whose first visit shows its own tutorial list.
bool OnlineLobby(AppDriver& driver) {
  if (!OnlineTutorial(driver) || !driver.Tap("OnlineBetButton")) return false;
  driver.Advance(1.5);
  return driver.Runtime().SceneName() == "OnlineLobby" && driver.Find("OnlineTutorialList");
}

// Back from the lobby: the main menu opens on the online page.
bool OnlinePage(AppDriver& driver) {
  if (!OnlineLobby(driver) || !driver.Tap("TutorialBackButton")) return false;
  driver.Advance(1.5);
  return driver.Find("OnlineMenuOptions") != nullptr;
}

// The list of modes, its information pop-up closed unless `keepIntro`.
bool LobbyList(AppDriver& driver, bool keepIntro) {
  if (!OnlineLobby(driver) || !driver.Tap("SkipButton")) return false;
  driver.Advance(0.6);
  if (keepIntro) return driver.Find("OnlineIntroDialog") != nullptr;
  if (!driver.Tap("ContinueButton")) return false;
  driver.Advance(0.6);
  return driver.Find("OnlineIntroDialog") == nullptr && driver.Find("RegularCard");
}

bool FriendlyLobby(AppDriver& driver) {
  if (!OnlinePage(driver) || !driver.Tap("FriendMenuCard")) return false;
  driver.Advance(1.5);
  if (!driver.Tap("ContinueButton")) return false;
  driver.Advance(0.6);
  return driver.Find("RegularCreate") != nullptr;
}

bool FriendlyName(AppDriver& driver, std::string_view card) {
  if (!FriendlyLobby(driver) || !driver.Tap(card)) return false;
  driver.Advance(0.3);
  return driver.Find("FriendsPanel") != nullptr;
}

// The daily challenge's dialog from the main menu's button.
bool ChallengeDialog(AppDriver& driver) {
  if (!MainMenu(driver) || !driver.Tap("ChallengeButton")) return false;
  driver.Advance(0.6);
  return driver.Find("ChallengeAlert") != nullptr;
}

// The dialog over a challenge saved in the given state, with its count and target.
bool ChallengeDialogIn(AppDriver& driver, Tallowen::ChallengeState state, int count) {
  if (!MainMenu(driver)) return false;
  const auto now = ChallengeManager::Now();
  const std::string saved =
      std::string(R"({"$type":"GameChallenge","name":"WinTwoGames","description":"Win 2 games",)") +
      R"("type":1,"parameters":null,"state":)" + std::to_string(static_cast<int>(state)) +
      R"(,"challengeEndTime":)" +
      std::to_string(Tallowen::Challenge::PackTime(now + std::chrono::hours(7))) + R"(,"count":)" +
      std::to_string(count) + R"(,"target":2})";
  driver.App().Store().SetString(ChallengeManager::kActiveChallengeKey, saved);
  driver.Restart();
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  if (!driver.Tap("ChallengeButton")) return false;
  driver.Advance(0.6);
  return driver.Find("ChallengeAlert") != nullptr;
}

// The banner's completed panel. The table opens the banner only while a challenge runs, and the
// banner changes its panels only when it starts, so this one is built over a finished challenge.
bool ChallengeBannerCompleted(AppDriver& driver) {
  if (!ChallengeDialogIn(driver, Tallowen::ChallengeState::Completed, 2)) return false;
  driver.LoadScene(Scenes::kBackdrop);
  driver.Frame();
  Engine::Node* canvas = driver.Runtime().Find("Canvas");
  if (canvas == nullptr) return false;
  ChallengeNotification::Create(*canvas);
  driver.Advance(1.0);
  Engine::Node* banner = driver.Find("ChallengeNotification");
  Engine::Node* completed = banner ? banner->FindChild("Completed") : nullptr;
  return completed && driver.Input().IsShown(*completed);
}

// The main menu of a later start, after the stored values were changed in the one before.
bool MainMenuAgain(AppDriver& driver, const std::function<void()>& change) {
  if (!MainMenu(driver)) return false;
  change();
  driver.Frame();
  driver.Restart();
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);  // the loading scene, then the prompt's wait and entrance
  return true;
}

bool UpdatePrompt(AppDriver& driver) {
  // A server that refuses connections keeps the stored value; the in-game one would replace it
  // with its own, sooner or later.
  driver.UseServer("http://127.0.0.1:1");
  return MainMenuAgain(driver,
                       [&driver] {
                         driver.App().Store().SetInt("ConfigManager.MinimumVersion",
                                                     CurrentBundleVersion::versionCode + 1);
                       }) &&
         driver.Find("UpdatePromptAlert") != nullptr;
}

bool NewFeaturesPrompt(AppDriver& driver) {
  return MainMenuAgain(driver,
                       [] {
                         StorageManager::SetLocalValue(ReviewManager::kNewFeaturesVersion,
                                                       Tallowen::Value("1"));
                       }) &&
         driver.Find("NewFeaturesAlert") != nullptr;
}

bool InvalidVersionNotice(AppDriver& driver) {
  if (!MainMenu(driver)) return false;
  AnalyticsManager::SetInvalidVersion(true);
  if (!driver.Tap("GameTypeMenuCard")) return false;
  driver.Advance(1.0);
  return driver.Find("InvalidVersionAlert") != nullptr;
}

// The prompt that follows a won game's Continue: the review when it is due, else the follow.
bool GameOverPrompt(AppDriver& driver, bool reviewDue, const char* prompt) {
  StorageManager::SetLocalValue(ReviewManager::kReviewCheckCount,
                                Tallowen::Value(reviewDue ? "1" : "3"));
  if (!OpenTableDialog(driver, "GameOverWon")) return false;
  driver.Advance(2);
  if (!driver.Tap("Continue")) return false;
  driver.Advance(1.0);
  return driver.Find(prompt) != nullptr;
}

// The fresh carousel flung to its end: the small promotion card beside the last locked mode.
bool PromotionCard(AppDriver& driver) {
  if (!MainMenu(driver) || !driver.Drag("Carousel", {-2400, 0})) return false;
  driver.Advance(1.5);
  return driver.Find("PromoMenuCard") != nullptr;
}

// A later session whose remote settings took the ad network away: the promotion stands in for
// the ad before the table, `after` seconds after the tap that starts the game.
bool PromotionInPlaceOfAnAd(AppDriver& driver, double after) {
  if (!MainMenu(driver)) return false;
  driver.App().Store().SetString("ConfigManager.AdvertisingConfig", R"({"appLovin": -1})");
  driver.Restart();
  driver.LoadScene(Scenes::kFirstScene);
  driver.Advance(1.0);
  if (!driver.Tap("RegularCard")) return false;
  driver.Advance(0.5);
  if (!driver.Tap("Easy")) return false;
  driver.Advance(after);
  return driver.Find("PromoAdAlert") != nullptr;
}

// The promotion of the app whose catalogue entry names a layout of its own, over the main menu
// as it stands in for an ad, its countdown over. The other apps are excluded just before, so that
// the remote settings' answer, which brings its own exclusions, cannot come between.
bool PromotionInItsOwnLayout(AppDriver& driver) {
  if (!MainMenu(driver)) return false;
  MainMenuScript* menu = driver.Runtime().FindFirst<MainMenuScript>();
  if (!menu) return false;
  Tallowen::PromoManager::UpdateExclusionList(R"(["Fizzleton", "Brackenlow"])");
  PromoAdAlert* alert = PromoAdAlert::Create(menu->GetNode(), false);
  if (!alert || alert->AppInfo().name != "Pebblewick") return false;
  driver.Advance(PromoAdAlert::kCountdownSeconds + 1.0);
  return driver.Find("OwnLayout") != nullptr;
}

constexpr const char* kLaunchEnabledKey = "ConfigManager.PromoLaunchEnabled";

// The announcement of a newly launched app, as the game-over screen is to show it, over the main
// menu: the remote settings name the launch and enable it before the catalogue is first read.
bool LaunchPromotion(AppDriver& driver) {
  if (!Welcome(driver)) return false;
  // The in-game backend's answer to the remote settings' fetch takes real time; it comes first,
  // and stores the launch flag that it holds.
  for (int frame = 0; frame < 1000 && !driver.App().Store().GetString(kLaunchEnabledKey); ++frame) {
    driver.Advance(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Tallowen::PromoManager::SetLaunchFeatureName("Fizzleton");
  Tallowen::PromoManager::SetLaunchTitleEnabled(true);
  if (!driver.Tap("SkipButton")) return false;
  driver.Advance(0.5);
  MainMenuScript* menu = driver.Runtime().FindFirst<MainMenuScript>();
  if (!menu || !Tallowen::PromoManager::HasLaunchFeature()) return false;
  if (!PromoAdAlert::Create(menu->GetNode(), true)) return false;
  driver.Advance(0.6);
  return driver.Shows("Fizzleton");
}

// A later start in which the remote weights have turned the only ad provider off, so that no
// rewarded video is ever ready.
bool MainMenuWithoutVideos(AppDriver& driver) {
  return MainMenuAgain(driver, [&driver] {
    driver.App().Store().SetString("ConfigManager.AdvertisingConfig", R"({"appLovin": -1})");
  });
}

// The notice that no video is ready, over the chip page or over the challenge's offer.
bool NoVideosOnChipPage(AppDriver& driver) {
  if (!MainMenuWithoutVideos(driver) || !driver.Tap("Chips")) return false;
  driver.Advance(0.6);
  if (!driver.Tap("VideoMenuCard")) return false;
  driver.Advance(0.6);
  return driver.Find("NoVideosAlert") != nullptr;
}

bool NoVideosOnChallenge(AppDriver& driver) {
  if (!MainMenuWithoutVideos(driver) || !driver.Tap("ChallengeButton")) return false;
  driver.Advance(0.6);
  if (!driver.Tap("GetNewButton") || !driver.Tap("VideoButton")) return false;
  driver.Advance(0.6);
  return driver.Find("NoVideosAlert") != nullptr;
}

// The banner at the start of a game, while the challenge runs.
bool ChallengeBanner(AppDriver& driver) {
  if (!DifficultyPicker(driver) || !driver.Tap("Easy")) return false;
  driver.Advance(1.5);
  return driver.Find("ChallengeNotification") != nullptr;
}

// An online table against another device in this process, at the player's first draw: its name
// on the seat, the turn timer running. A friendly game when `friendly`; with the other device gone
// again when `peerLeaves`, so that the disconnect dialog lies over the table.
bool OnlineTable(AppDriver& driver, bool friendly, bool peerLeaves) {
  auto peer = std::make_shared<OnlinePeer>(driver.Clock());
  driver.UseServer(peer->Url());
  driver.EachFrame([other = peer.get()] { other->Frame(); }, peer);
  // The network's answers take real time; the frames' clock is the driver's.
  auto advance = [&driver](double seconds) {
    const auto steps = static_cast<int>(std::ceil(seconds * 10 - 1e-6));
    for (int step = 0; step < steps; ++step) {
      driver.Advance(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  if (friendly) {
    if (!FriendlyLobby(driver) || !driver.Tap("RegularCreate")) return false;
    driver.Advance(0.3);
    if (!driver.Tap("ConfirmButton")) return false;
    advance(1);
    peer->JoinFriendlyGame(NetworkManager::Instance()->FriendlyGameName());
  } else {
    if (!LobbyList(driver, false)) return false;
    // A seed whose three draws all miss: the other device is waited for.
    driver.Runtime().GetRandom().Seed(2);
    if (!driver.Tap("RegularCard")) return false;
    advance(1);
    peer->JoinGame("Regular");
  }
  for (int step = 0; step < 600; ++step) {
    const GameSceneScript* script = driver.Runtime().FindFirst<GameSceneScript>();
    const Tallowen::RummyBoard* board = script ? script->Board() : nullptr;
    if (board && board->CurrentPlayer() == board->Config().playerId &&
        board->Stage() == Tallowen::GameStage::Draw && !script->MoveInProgress()) {
      // The daily challenge's banner at the start of the game lies over the opponent's hand.
      for (int wait = 0; wait < 100 && driver.Find("ChallengeNotification"); ++wait) advance(0.1);
      advance(1);
      if (!peerLeaves) return true;
      peer->Leave();
      for (int wait = 0; wait < 100 && !driver.Find("DisconnectAlertDialog"); ++wait) advance(0.1);
      advance(1);
      return driver.Find("DisconnectAlertDialog") != nullptr;
    }
    if (!driver.Tap("Continue")) advance(0.1);
  }
  return false;
}
}  // namespace

std::vector<ScreenEntry> AllScreens() {
  std::vector<ScreenEntry> screens{
      {"opening",
       [](AppDriver& driver) {
         driver.LoadScene(Scenes::kBackdrop);
         return driver.Runtime().SceneName() == Scenes::kBackdrop;
       }},
      {"widgets", ShowButtonStates},
      {"widgets-dialog", FillScoreCard},
      {"widgets-menu-cards",
       [](AppDriver& driver) {
         return OpenWidgetSheet(driver) && driver.Tap("Menu") && driver.Find("MenuCards");
       }},
      {"widgets-dark-dialog",
       [](AppDriver& driver) {
         return OpenWidgetSheet(driver) && driver.Tap("ShowDarkDialog") &&
                driver.Shows("Leave the game?");
       }},
      // The player header, the level-up dialog and the reward pop-up.
      {"economy-header", OpenEconomySheet},
      // Caught a tenth of a second into the bar's second fill, the new level shown.
      {"economy-header-level-up",
       [](AppDriver& driver) { return OpenEconomySheet(driver) && driver.Tap("GainLevel"); }},
      {"economy-level-up", ShowLevelUp},
      {"economy-level-up-reward",
       [](AppDriver& driver) { return ShowReward(driver, "ShowLevelUp", "LevelUpAlert"); }},
      {"economy-reward-coins",
       [](AppDriver& driver) { return ShowReward(driver, "ShowCoins", "CoinsReward"); }},
      {"economy-reward-chips",
       [](AppDriver& driver) { return ShowReward(driver, "ShowChips", "ChipsReward"); }},
      {"economy-reward-theme",
       [](AppDriver& driver) { return ShowReward(driver, "ShowTheme", "ThemeReward"); }},
      {"economy-reward-jokers",
       [](AppDriver& driver) { return ShowReward(driver, "ShowJokers", "JokersReward"); }},
      {"economy-reward-special",
       [](AppDriver& driver) { return ShowReward(driver, "ShowSpecial", "SpecialOfferReward"); }},
      {"economy-reward-unlock",
       [](AppDriver& driver) { return ShowReward(driver, "ShowUnlock", "UnlockReward"); }},
      {"economy-reward-experience",
       [](AppDriver& driver) { return ShowReward(driver, "ShowXp", "ExperienceReward"); }},
      // The table's dialogs.
      TableDialog("table-round-over", "RoundOver", "Hand over"),
      TableDialog("table-score-card", "ScoreCard", "Score card"),
      TableDialog("table-score-card-three", "ScoreCardThree", "Score card"),
      TableDialog("table-score-card-persian", "ScoreCardPersian", "bonus"),
      TableDialog("table-forfeit", "Forfeit", "Leave the game?"),
      TableDialog("table-disconnect", "Disconnect", "Connection lost"),
      TableDialog("table-discard-inspect-crowded", "DiscardInspect", "Discard pile"),
      TableDialog("table-intro", "Intro", "Make melds"),
      {"table-intro-jokers",
       [](AppDriver& driver) { return TurnIntroPages(driver, 4) && driver.Shows("Jokers"); }},
      {"table-intro-last",
       [](AppDriver& driver) {
         return TurnIntroPages(driver, 10) && driver.Shows("Card points") && driver.Shows("Play");
       }},
      TableDialog("table-persian-intro", "PersianIntro", "Jokers stay jokers"),
      TableDialog("table-dealer-intro", "DealerIntro", "The dealer's joker"),
      TableDialog("table-joker-intro", "JokerIntro", "Two jokers for you"),
      TableDialog("table-joker-choice", "JokerChoice", "Choose the jokers' power"),
      TableDialog("table-joker-choice-online", "JokerChoiceOnline", ""),
      {"table-joker-choice-help",
       [](AppDriver& driver) {
         if (!OpenTableDialog(driver, "JokerChoice")) return false;
         if (!driver.Tap("Help")) return false;
         driver.Advance(0.6);
         return driver.Shows("Dealer's Gambit");
       }},
      TableDialog("table-powerup-intro", "PowerupIntro", "A joker on the house"),
      {"table-game-over",
       [](AppDriver& driver) {
         if (!OpenTableDialog(driver, "GameOver")) return false;
         driver.Advance(2);  // the experience shown, the header's bar filled
         return driver.Shows("Game over") && driver.Find("Continue") != nullptr;
       }},
      TableDialog("table-game-over-persian", "GameOverPersian", "Game over"),
      {"table-game-over-level-up",
       [](AppDriver& driver) {
         // Ten points short of the second level: the game's experience passes it.
         Tallowen::StatisticsAccessLayer::RecordExperience(90);
         if (!OpenTableDialog(driver, "GameOver")) return false;
         driver.Advance(3);
         return driver.Find("LevelUpAlert") != nullptr;
       }},
      // The table view, from the table sheets.
      {"table-draw", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kDraw); }},
      {"table-melding",
       [](AppDriver& driver) {
         return StageCards(driver, {"3H", "4H", "5H"});
       }},
      {"table-layoff-pick",
       [](AppDriver& driver) {
         return StageCards(driver, {"KS"}) && driver.Tap("Meld") &&
                driver.Runtime().FindFirst<TableView>()->Mode() == GameView::GameViewMode::Layoff;
       }},
      {"table-joker-pick",
       [](AppDriver& driver) {
         return StageCards(driver, {"3H", "4H", "0J"}) && driver.Tap("Meld") &&
                driver.Runtime().FindFirst<TableView>()->Mode() == GameView::GameViewMode::Joker;
       }},
      {"table-three-seats",
       [](AppDriver& driver) { return OpenTable(driver, TableSheet::kThree); }},
      {"table-four-seats", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kFour); }},
      {"table-dealer", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kDealer); }},
      {"table-crowded", [](AppDriver& driver) { return OpenTable(driver, TableSheet::kCrowded); }},
      // The menus.
      {"menus-welcome", Welcome},
      {"menus-main", MainMenu},
      {"menus-main-every-mode", EveryModeBought},
      {"menus-main-every-mode-end", EveryModeBoughtScrolled},
      {"menus-main-special-offer", SpecialOffer},
      {"menus-difficulty", DifficultyPicker},
      {"menus-side-menu", SideMenu},
      {"menus-game-in-progress", GameInProgress},
      {"menus-statistics", Statistics},
      {"store-coins", CoinStore},
      {"store-coins-offer", CoinStoreWithOffer},
      {"store-chips", ChipStore},
      {"store-chips-no-videos", NoVideosOnChipPage},
      {"store-jokers", JokerStore},
      {"store-special-offer", SpecialOfferStore},
      {"store-unlock", UnlockStore},
      {"store-themes", [](AppDriver& driver) { return ThemeStore(driver, nullptr); }},
      {"store-themes-seasons", [](AppDriver& driver) { return ThemeStore(driver, "SeasonsTab"); }},
      {"store-themes-holidays",
       [](AppDriver& driver) { return ThemeStore(driver, "HolidaysTab"); }},
      {"store-themes-unique", [](AppDriver& driver) { return ThemeStore(driver, "UniqueTab"); }},
      {"store-theme-purchase", ThemePurchase},
      {"store-theme-reward", ThemeReward},
      {"store-sandbox-sheet", SandboxSheet},
      {"store-purchase-confirmation", PurchaseConfirmation},
      {"store-purchase-error", PurchaseError},
      {"store-purchase-progress", PurchaseProgress},
      {"store-special-offer-ended", SpecialOfferEnded},
      // The daily challenge: its dialog in each state, the banner at the table and the ad.
      {"engagement-challenge", ChallengeDialog},
      {"engagement-challenge-get-new",
       [](AppDriver& driver) {
         return ChallengeDialog(driver) && driver.Tap("GetNewButton") && driver.Find("GetNew");
       }},
      {"engagement-challenge-completed",
       [](AppDriver& driver) {
         return ChallengeDialogIn(driver, Tallowen::ChallengeState::Completed, 2) &&
                driver.Find("ClaimButton");
       }},
      {"engagement-challenge-waiting",
       [](AppDriver& driver) {
         if (!ChallengeDialogIn(driver, Tallowen::ChallengeState::Completed, 2)) return false;
         if (!driver.Tap("ClaimButton")) return false;
         driver.Advance(1.5);
         if (!driver.Tap("Continue")) return false;
         driver.Advance(1.0);
         return driver.Find("Loading") != nullptr;
       }},
      {"engagement-challenge-reward",
       [](AppDriver& driver) {
         if (!ChallengeDialogIn(driver, Tallowen::ChallengeState::Completed, 2)) return false;
         if (!driver.Tap("ClaimButton")) return false;
         driver.Advance(1.5);
         return driver.Find("CoinsReward") != nullptr;
       }},
      {"engagement-challenge-no-videos", NoVideosOnChallenge},
      {"engagement-challenge-store",
       [](AppDriver& driver) {
         if (!ChallengeDialog(driver)) return false;
         CurrencyManager::SetCurrency(0);
         if (!driver.Tap("GetNewButton") || !driver.Tap("CoinButton")) return false;
         driver.Advance(0.6);
         return driver.Find("CurrencyStoreDialog") != nullptr;
       }},
      {"engagement-banner", ChallengeBanner},
      {"engagement-banner-completed", ChallengeBannerCompleted},
      // The prompts: at the main menu's start, in place of online play, and after a won game.
      {"engagement-update-prompt", UpdatePrompt},
      {"engagement-new-features", NewFeaturesPrompt},
      {"engagement-invalid-version", InvalidVersionNotice},
      {"engagement-review-prompt",
       [](AppDriver& driver) { return GameOverPrompt(driver, true, "RateUsAlert"); }},
      {"engagement-follow-prompt",
       [](AppDriver& driver) { return GameOverPrompt(driver, false, "InstagramFollowAlert"); }},
      {"engagement-promotion-card", PromotionCard},
      {"engagement-promotion-countdown",
       [](AppDriver& driver) { return PromotionInPlaceOfAnAd(driver, 0.8); }},
      {"engagement-promotion-ready",
       [](AppDriver& driver) { return PromotionInPlaceOfAnAd(driver, 4.0); }},
      {"engagement-promotion-own-layout", PromotionInItsOwnLayout},
      {"engagement-promotion-launch", LaunchPromotion},
      {"engagement-ad",
       [](AppDriver& driver) {
         if (!ChallengeDialog(driver) || !driver.Tap("GetNewButton")) return false;
         if (!driver.Tap("VideoButton")) return false;
         driver.Advance(1.2);
         return driver.Find("AdPlaceholder") != nullptr;
       }},
      Instructions("menus-help-aim", "OverviewTab"),
      Instructions("menus-help-turn", "GamePlayTab"),
      Instructions("menus-help-scoring", "ScoringTab"),
      Instructions("menus-help-modes", "GameTypesTab"),
      Instructions("menus-help-online", "OnlineTab"),
      Instructions("menus-help-credits", "CreditsTab"),
      // The table's finished look: the other side deals, its joker and power beside the table.
      {"table-dealer-theirs",
       [](AppDriver& driver) { return OpenTable(driver, TableSheet::kDealerTheirs); }},
      // The game scenes with their controller.
      {"game-scene",
       [](AppDriver& driver) {
         return OpenGameScene(driver, GameScenes::kRegular, Tallowen::GameMode::Regular);
       }},
      {"game-scene-joker-confirmation",
       [](AppDriver& driver) {
         CurrencyManager::SetCurrencyUnlocked(true);
         CurrencyManager::SetJokerUnlocked(true);
         CurrencyManager::SetJokerBalance(2);
         return OpenGameScene(driver, GameScenes::kRegular, Tallowen::GameMode::Regular) &&
                driver.Tap("JokerButton") && driver.Find("JokerConfirmation");
       }},
      {"game-scene-side-menu",
       [](AppDriver& driver) {
         if (!OpenGameScene(driver, GameScenes::kRegular, Tallowen::GameMode::Regular) ||
             !driver.Tap("MenuButton")) {
           return false;
         }
         driver.Advance(0.5);
         return driver.Find("GameMenuScene") != nullptr;
       }},
      // The joker button's badge shows the whole balance; at 0 the plus sign shows beside it.
      {"game-scene-many-jokers",
       [](AppDriver& driver) {
         CurrencyManager::SetCurrencyUnlocked(true);
         CurrencyManager::SetJokerUnlocked(true);
         CurrencyManager::SetJokerBalance(12345);
         return OpenGameScene(driver, GameScenes::kRegular, Tallowen::GameMode::Regular) &&
                driver.Shows("12345");
       }},
      {"game-scene-no-jokers",
       [](AppDriver& driver) {
         CurrencyManager::SetCurrencyUnlocked(true);
         CurrencyManager::SetJokerUnlocked(true);
         CurrencyManager::SetJokerBalance(0);
         return OpenGameScene(driver, GameScenes::kRegular, Tallowen::GameMode::Regular) &&
                driver.Find("Plus") != nullptr;
       }},
      // With no jokers left, the joker button opens the joker page of the store.
      {"game-scene-joker-store",
       [](AppDriver& driver) {
         CurrencyManager::SetCurrencyUnlocked(true);
         CurrencyManager::SetJokerUnlocked(true);
         CurrencyManager::SetJokerBalance(0);
         if (!OpenGameScene(driver, GameScenes::kRegular, Tallowen::GameMode::Regular) ||
             !driver.Tap("JokerButton")) {
           return false;
         }
         driver.Advance(0.6);
         return driver.Find("PowerupStoreDialog") != nullptr;
       }},
      {"game-scene-partnership",
       [](AppDriver& driver) {
         return OpenGameScene(driver, GameScenes::kPartnership, Tallowen::GameMode::Partnership);
       }},
      {"game-scene-dealer",
       [](AppDriver& driver) {
         return OpenGameScene(driver, GameScenes::kDealerGambit, Tallowen::GameMode::DealerGambit);
       }},
      // Online play.
      {"online-tutorial", OnlineTutorial},
      {"online-page", OnlinePage},
      {"lobby-tutorial", OnlineLobby},
      {"lobby-intro", [](AppDriver& driver) { return LobbyList(driver, true); }},
      {"lobby-list", [](AppDriver& driver) { return LobbyList(driver, false); }},
      {"lobby-searching",
       [](AppDriver& driver) {
         if (!LobbyList(driver, false) || !driver.Tap("RegularCard")) return false;
         driver.Advance(1);
         return driver.Shows("Waiting for Opponent...");
       }},
      // Nobody came and no computer opponent was seated: the button offers one.
      {"lobby-computer-button",
       [](AppDriver& driver) {
         if (!LobbyList(driver, false)) return false;
         // A seed whose three draws all miss.
         driver.Runtime().GetRandom().Seed(2);
         if (!driver.Tap("ThreePlayersCard")) return false;
         driver.Advance(31);
         return driver.Find("ComputerButton") != nullptr;
       }},
      {"lobby-side-menu",
       [](AppDriver& driver) {
         return LobbyList(driver, false) && driver.Tap("MenuButton") &&
                driver.Find("GameMenuScene");
       }},
      {"lobby-friendly-list", FriendlyLobby},
      {"lobby-friendly-create",
       [](AppDriver& driver) { return FriendlyName(driver, "RegularCreate"); }},
      {"lobby-friendly-join",
       [](AppDriver& driver) {
         if (!FriendlyName(driver, "OnlineJoinMenuCard") || !driver.Tap("GameNameField")) {
           return false;
         }
         driver.Type("Sam-412");
         driver.Frame();
         return driver.Shows("Sam-412");
       }},
      // An online table against another player, and the loss of that player.
      {"online-table", [](AppDriver& driver) { return OnlineTable(driver, false, false); }},
      {"online-table-friendly", [](AppDriver& driver) { return OnlineTable(driver, true, false); }},
      {"online-disconnect", [](AppDriver& driver) { return OnlineTable(driver, false, true); }},
      {"online-disconnect-friendly",
       [](AppDriver& driver) { return OnlineTable(driver, true, true); }},
      {"lobby-friendly-waiting",
       [](AppDriver& driver) {
         if (!FriendlyName(driver, "RegularCreate") || !driver.Tap("ConfirmButton")) return false;
         driver.Advance(1);
         return driver.Shows("Waiting for Opponent...");
       }},
  };
  for (ScreenEntry& entry : AccountScreens()) screens.push_back(std::move(entry));
  for (ScreenEntry& entry : SlotScreens()) screens.push_back(std::move(entry));
  for (ScreenEntry& entry : ThemeScreens()) screens.push_back(std::move(entry));
  for (ScreenEntry& entry : TournamentScreens()) screens.push_back(std::move(entry));
  return screens;
}

}  // namespace Testing
