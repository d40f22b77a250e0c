#include "menus/game_menu_card.h"

#include "core/statistics_access_layer.h"
#include "economy/currency_manager.h"
#include "menus/mode_names.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

using Tallowen::GameMode;

namespace {

constexpr Engine::Vec2 kSize{400, 300};

bool ExpertBought() {
  return CurrencyManager::IsPurchaseUnlocked(Tallowen::UnlockType::Expert);
}

}  // namespace

GameMenuCard& GameMenuCard::Create(Engine::Node& parent, GameMode mode,
                                   Tallowen::Difficulty difficulty, bool lockable) {
  GameMenuCard* made = nullptr;
  parent.AddChild("GameMenuCard", [&](Engine::Node& root) {
    root.SetSizeDelta(kSize);
    auto& base = root.AddComponent<Engine::Image>();
    base.SetSprite(Widgets::Art::Rounded());
    base.SetType(Engine::Image::Type::Sliced);
    base.SetRaycastTarget(false);
    made = &root.AddComponent<GameMenuCard>();
    made->gameVariant_ = mode;
    made->difficulty_ = difficulty;
    made->baseImage_ = &base;
    made->neverPlayedColor_ = Widgets::Palette::kPanel;
    made->statsColor_ = Widgets::Palette::kCards[0];
    base.SetColor(made->neverPlayedColor_);
    Widgets::Label(root, "Title", MenuWords::DifficultyName(difficulty), Widgets::TextRole::Heading,
                   {kSize.x - 40, 60})
        .GetNode()
        .SetAnchoredPosition({0, 90});
    made->statistics_ = CardStatistics::Build(root, -40, kSize.x - 60);
    if (lockable) {
      Engine::Node& locked = root.AddChild("Locked");
      locked.SetSizeDelta({kSize.x, 120});
      locked.SetAnchoredPosition({0, -40});
      Widgets::Icon(locked, "Lock", Widgets::Icons::kLock, 64);
      locked.SetActive(false);
      made->lockedLayer_ = &locked;
    }
  });
  return *made;
}

void GameMenuCard::Start() {
  if (lockedLayer_) {
    isLocked_ = !ExpertBought();
    lockedLayer_->SetActive(isLocked_);
    if (isLocked_) {
      statistics_.Hide();
      NotificationManager::AddObserver(observer_, CurrencyManager::GameModeUnlockedNotification,
                                       [this](const Notification&) {
                                         if (!isLocked_ || !ExpertBought()) return;
                                         isLocked_ = false;
                                         if (Engine::Node* layer = lockedLayer_.Get())
                                           layer->SetActive(false);
                                         Reload();
                                         ObserveExperience();
                                       });
      return;
    }
  }
  Reload();
  ObserveExperience();
}

void GameMenuCard::ObserveExperience() {
  if (Engine::Event<>* updated = Tallowen::StatisticsAccessLayer::PlayerExperienceUpdated()) {
    experience_ = updated->Subscribe([this] { Reload(); });
  }
}

void GameMenuCard::OnDisable() {
  experience_.Reset();
  NotificationManager::RemoveObserver(observer_);
}

void GameMenuCard::UpdateGameMode(GameMode mode) {
  if (mode == gameVariant_) return;
  gameVariant_ = mode;
  if (!isLocked_) Reload();
}

void GameMenuCard::Reload() {
  ModeRecord record = ModeRecord::Of(gameVariant_, difficulty_);
  if (Engine::Image* base = baseImage_.Get()) {
    base->SetColor(record.games > 0 ? statsColor_ : neverPlayedColor_);
  }
  statistics_.Show(record.games, record.wins, record.losses);
}
