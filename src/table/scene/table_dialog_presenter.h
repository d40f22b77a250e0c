#pragma once

#include "platform/scene/component.h"
#include "rules/game_enums.h"
#include "table/scene/game_dialogs.h"

// Presents the table's dialogs: each is made from its template under this component's node when
// asked for, and destroyed when it has left.
class TableDialogPresenter final : public Engine::Component, public GameDialogs {
 public:
  // The scene's mode decides which introductions it carries.
  explicit TableDialogPresenter(Tallowen::GameMode variant) : variant_(variant) {}

  bool HasIntroduction(Introduction introduction) const override;
  void ShowIntroduction(Introduction introduction, std::function<void()> done) override;
  void ShowRoundOver(std::function<void()> done) override;
  void ShowScoreCard(Tallowen::RummyBoard& board, std::function<void()> done) override;
  void ShowGameOver(Tallowen::RummyBoard& board, std::function<void()> done) override;
  void ShowJokerSelection(bool timed, std::function<void(Tallowen::JokerType)> chosen) override;
  void ShowPowerupIntroduction(std::function<void()> selected, std::function<void()> done) override;
  void ShowForfeitConfirmation(std::function<void()> accepted,
                               std::function<void()> canceled) override;
  void ShowDiscardInspector(const CardLibrary::CardCollection& pile,
                            std::function<void()> done) override;
  void ShowMenu(const Tallowen::RummyConfiguration& config, MenuChoices choices) override;
  void ShowJokerIntro(std::function<void()> done) override;
  void ShowJokerStore(std::function<void()> closed) override;
  void ShowDisconnect(const Tallowen::RummyBoard& board,
                      std::function<void(Tallowen::OutcomeType)> chosen) override;

 private:
  Tallowen::GameMode variant_;
};
