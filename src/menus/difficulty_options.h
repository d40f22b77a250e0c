#pragma once

#include <vector>

#include "core/notification_manager.h"
#include "menus/card_statistics.h"
#include "menus/main_menu_card.h"
#include "platform/scene/text.h"

// One difficulty of the picker: its name, the mode's statistics at that difficulty and, for
// Expert until it is bought, a lock.
class DifficultyMenuCard final : public MainMenuCard {
 public:
  static constexpr Engine::Vec2 kSize{400, 500};

  static DifficultyMenuCard& Create(Engine::Node& parent);

  void UpdateGameMode(Tallowen::GameMode mode, Tallowen::Difficulty difficulty);
  Tallowen::Difficulty Difficulty() const { return difficulty_; }
  Tallowen::GameMode GameVariant() const { return gameVariant_; }
  bool IsLocked() const { return isLocked_; }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Reload();

  Tallowen::GameMode gameVariant_ = Tallowen::GameMode::Regular;
  Tallowen::Difficulty difficulty_ = Tallowen::Difficulty::Easy;
  bool isLocked_ = false;
  Engine::Handle<Engine::Node> face_;
  Engine::Handle<Engine::Text> title_;
  Engine::Handle<Engine::Text> blurb_;
  Engine::Handle<Engine::Node> stars_;
  Engine::Handle<Engine::Node> lockedLayer_;
  CardStatistics statistics_;
  Engine::Subscription experience_;
  NotificationObserver observer_;
};

// The difficulty picker of a mode: four cards, Easy to Expert, and a way back. A tap on an
// open difficulty stores it and starts the game; the locked Expert asks for its store.
class DifficultyOptions final : public Engine::Component {
 public:
  // A full-size child of `parent` named "DifficultyOptions".
  static DifficultyOptions& Create(Engine::Node& parent);

  Engine::Event<DifficultyOptions&> StartGame;
  Engine::Event<> CancelDifficulty;
  Engine::Event<> DisplayExpertStore;

  void UpdateGameMode(Tallowen::GameMode mode);
  void CancelSelectionTapped();
  void DisableButtons();

  const std::vector<Engine::Handle<DifficultyMenuCard>>& DifficultyCards() const {
    return difficultyCards_;
  }

 protected:
  void Start() override;

 private:
  void CardTapped(DifficultyMenuCard& card);
  void ShowMode(Tallowen::GameMode mode);

  Engine::Handle<Engine::Node> contentTransform_;
  Engine::Handle<Engine::Text> modeLabel_;
  std::vector<Engine::Handle<DifficultyMenuCard>> difficultyCards_;
};
