#pragma once

#include "menus/card_statistics.h"
#include "menus/main_menu_card.h"
#include "platform/scene/text.h"

// The single-player card of one mode: its picture and either the saved game's scores, when the
// saved game is of this mode, or the mode's statistics over the four difficulties.
class GameVariantMenuCard final : public MainMenuCard {
 public:
  static GameVariantMenuCard& Create(Engine::Node& parent);

  void UpdateGameVariant(Tallowen::GameMode mode);
  Tallowen::GameMode GameVariant() const { return gameVariant_; }
  bool IsResume() const { return isResume_; }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Reload();
  bool LoadSavedGame();

  Tallowen::GameMode gameVariant_ = Tallowen::GameMode::Regular;
  bool isResume_ = false;
  Engine::Handle<Engine::Node> face_;
  Engine::Handle<Engine::Node> art_;
  Engine::Handle<Engine::Text> title_;
  Engine::Handle<Engine::Node> resumeLayer_;
  Engine::Handle<Engine::Text> playerLabel_;
  Engine::Handle<Engine::Text> opponentLabel_;
  CardStatistics statistics_;
  Engine::Subscription experience_;
};
