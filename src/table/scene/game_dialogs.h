#pragma once

#include <functional>

#include "cards/card_collection.h"
#include "rules/rummy_board.h"
#include "rules/rummy_configuration.h"

// The dialogs that the game scene's controller presents over the table. Each `Show` creates its
// dialog under the controller's node; its callback runs once, when the dialog has finished
// leaving, and by then the presenter has destroyed it.
class GameDialogs {
 public:
  enum class Introduction { Tutorial, Persian, DealerGambit };

  // The side menu's three ways out.
  struct MenuChoices {
    std::function<void()> closed;
    std::function<void()> returnToMain;
    std::function<void()> forfeit;
  };

  GameDialogs() = default;
  GameDialogs(const GameDialogs&) = delete;
  GameDialogs& operator=(const GameDialogs&) = delete;
  virtual ~GameDialogs() = default;

  // Whether this scene carries that introduction.
  virtual bool HasIntroduction(Introduction introduction) const = 0;
  virtual void ShowIntroduction(Introduction introduction, std::function<void()> done) = 0;

  virtual void ShowRoundOver(std::function<void()> done) = 0;
  virtual void ShowScoreCard(Tallowen::RummyBoard& board, std::function<void()> done) = 0;
  // The game-over screen records the game's experience on the board.
  virtual void ShowGameOver(Tallowen::RummyBoard& board, std::function<void()> done) = 0;

  // `timed`: an online choice, which a 30 s timer makes at random.
  virtual void ShowJokerSelection(bool timed, std::function<void(Tallowen::JokerType)> chosen) = 0;
  // `selected` comes before the dialog leaves, `done` after.
  virtual void ShowPowerupIntroduction(std::function<void()> selected,
                                       std::function<void()> done) = 0;
  virtual void ShowForfeitConfirmation(std::function<void()> accepted,
                                       std::function<void()> canceled) = 0;
  virtual void ShowDiscardInspector(const CardLibrary::CardCollection& pile,
                                    std::function<void()> done) = 0;
  virtual void ShowMenu(const Tallowen::RummyConfiguration& config, MenuChoices choices) = 0;
  // The joker powerup's introduction of online games.
  virtual void ShowJokerIntro(std::function<void()> done) = 0;
  // The store on its joker page, for a player with no jokers left.
  virtual void ShowJokerStore(std::function<void()> closed) = 0;
  // The online opponent is gone: the player's choice, once the dialog has left.
  virtual void ShowDisconnect(const Tallowen::RummyBoard& board,
                              std::function<void(Tallowen::OutcomeType)> chosen) = 0;
};
