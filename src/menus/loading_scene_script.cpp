/*
 * Runs the launch as one chain: a frame's wait, the balances, the score correction, then the
 * profile's start, whose callback picks the way on. With the first-run key stored, the main menu
 * is loaded at once; without it, a short wait and the guest's setup come first. Both ways end in
 * the same scene, and neither begins before the profile has reported back.
 */
#include "menus/loading_scene_script.h"

#include "account/player_manager.h"
#include "advertising/advertising_manager.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "menus/menu_scenes.h"
#include "platform/scene/runtime.h"

using Tallowen::GameAccessLayer;
using Tallowen::GameType;

void LoadingSceneScript::Start() {
  GetRuntime().SetTargetFrameRate(kFrameRate);
  AdvertisingManager::LoadInterstitalAd();
  StartRoutine(LoadMainMenu());
}

Engine::Routine LoadingSceneScript::LoadMainMenu() {
  co_await Engine::NextFrame();
  // Tested at every start, so that a balance is set only when its currency is first unlocked.
  if (!CurrencyManager::IsCurrencyUnlocked()) {
    CurrencyManager::SetCurrencyUnlocked(true);
    CurrencyManager::SetCurrency(PlayerManager::GetCoinsForLevel(1));
  }
  if (!CurrencyManager::IsChipsCurrencyUnlocked()) {
    CurrencyManager::SetChipsCurrencyUnlocked(true);
    CurrencyManager::SetChips(kStartingChips);
  }
  Tallowen::StatisticsAccessLayer::CorrectScoreStatistics();
  // The callback may outlive this script, so it holds a handle and does nothing once the script is
  // gone.
  Engine::Handle<LoadingSceneScript> self(this);
  PlayerManager::Initialize([self] {
    if (LoadingSceneScript* script = self.Get()) script->ProfileReady();
  });
}

void LoadingSceneScript::ProfileReady() {
  if (!StorageManager::LocalValue(kFirstRunKey)) {
    StartRoutine(LoadWelcomeScene());
    return;
  }
  // A current game of type Tutorial is kept; any other type falls back to Single.
  if (GameAccessLayer::GetCurrentGame() != GameType::Tutorial) {
    GameAccessLayer::UpdateCurrentGame(GameType::Single);
  }
  GetRuntime().LoadScene(MenuScenes::kMainMenu);
}

Engine::Routine LoadingSceneScript::LoadWelcomeScene() {
  co_await Engine::Seconds(kWelcomeDelay);
  InitializeDesktop();
}

void LoadingSceneScript::InitializeDesktop() {
  // ProfileReady looks up this same key, so the guest's setup is not repeated at later launches.
  StorageManager::SetLocalValue(kFirstRunKey, Tallowen::Value("false"));
  AnalyticsManager::LogFTUEReachedWelcome();
  AnalyticsManager::LogFTUECompletedWelcome(false);
  GameAccessLayer::SetFirstSession(true);
  PlayerManager::CreateGuestProfile();
  GameAccessLayer::UpdateCurrentGame(
      Tallowen::StatisticsAccessLayer::GetExperience() < 1 ? GameType::Tutorial : GameType::Single);
  GetRuntime().LoadScene(MenuScenes::kMainMenu);
}

void QuittingSceneScript::Start() {
  GetRuntime().Quit();
}
