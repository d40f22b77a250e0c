/*
 * Walks the listed nodes until one holds a resume card; the stored single-player game then decides
 * whether that node shows, and nodes that are gone or hold no such card are passed over.
 */
#include "menus/main_menu_scroll_manager.h"

#include "core/game_access_layer.h"
#include "menus/resume_game_menu_card.h"

void MainMenuScrollManager::Start() {
  for (const auto& handle : mainMenuCards) {
    Engine::Node* rect = handle.Get();
    if (rect == nullptr) continue;
    auto* card = rect->GetComponentInChildren<ResumeGameMenuCard>(true);
    if (card == nullptr) continue;
    std::optional<Tallowen::RummyBoard> saved =
        Tallowen::GameAccessLayer::SavedGame(Tallowen::GameType::Single, nullptr);
    rect->SetActive(saved.has_value());
    if (saved) card->SetBoard(*saved);
    return;
  }
}
