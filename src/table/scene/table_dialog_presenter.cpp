/*
 * Turns each request for a dialog into one created under the presenter's own node, filled with
 * what it shows and bound to the caller's callbacks. Closing events mostly go through `Finish`,
 * which removes the dialog and then calls on, so a callback may go straight on to the next dialog.
 * The presenter keeps no record of what is open: the bound handlers carry all that is needed to
 * close it.
 */
#include "table/scene/table_dialog_presenter.h"

#include <utility>

#include "economy/store/store_manager.h"
#include "menus/game_menu_scene.h"
#include "platform/base/handle.h"
#include "table/dialogs/discard_inspect_alert.h"
#include "table/dialogs/disconnect_alert_dialog.h"
#include "table/dialogs/forfeit_alert_dialog.h"
#include "table/dialogs/game_over_scene.h"
#include "table/dialogs/intro_dialog.h"
#include "table/dialogs/joker_intro_alert.h"
#include "table/dialogs/joker_selection_dialog.h"
#include "table/dialogs/persian_intro_alert.h"
#include "table/dialogs/powerup_intro_dialog.h"
#include "table/dialogs/round_over_notification.h"
#include "table/dialogs/score_card_scene.h"

namespace {

// The handler of a dialog's done event: destroys the dialog, then calls on.
template <class... Args>
std::function<void(Args...)> Finish(Engine::Component& dialog, std::function<void(Args...)> then) {
  // The handle, unlike a reference, can be tested after the node is gone, so a late event destroys
  // nothing twice. The callback still runs then. It may be empty, and calling an empty
  // std::function would throw.
  return [node = Engine::Handle<Engine::Node>(dialog.GetNode()), then](Args... args) {
    if (node) node->Destroy();
    if (then) then(args...);
  };
}

}  // namespace

// Ties each introduction to one mode; three-player and partnership tables match no case's mode and
// get false throughout.
bool TableDialogPresenter::HasIntroduction(Introduction introduction) const {
  switch (introduction) {
    case Introduction::Tutorial:
      return variant_ == Tallowen::GameMode::Regular;
    case Introduction::Persian:
      return variant_ == Tallowen::GameMode::Persian;
    case Introduction::DealerGambit:
      return variant_ == Tallowen::GameMode::DealerGambit;
  }
  return false;
}

// Does not check the table's mode itself, so `HasIntroduction` is the place to ask beforehand.
void TableDialogPresenter::ShowIntroduction(Introduction introduction, std::function<void()> done) {
  if (introduction == Introduction::Tutorial) {
    IntroDialog& dialog = IntroDialog::Create(GetNode());
    dialog.DialogDone.Bind(Finish(dialog, std::move(done)));
    return;
  }
  // One alert class serves both remaining introductions. The mode follows the requested
  // introduction, not `variant_`, and anything other than Persian becomes DealerGambit.
  const Tallowen::GameMode mode = introduction == Introduction::Persian
                                      ? Tallowen::GameMode::Persian
                                      : Tallowen::GameMode::DealerGambit;
  PersianIntroAlert& alert = PersianIntroAlert::Create(GetNode(), mode);
  alert.AlertDone.Bind(Finish(alert, std::move(done)));
}

void TableDialogPresenter::ShowRoundOver(std::function<void()> done) {
  RoundOverNotification& notice = RoundOverNotification::Create(GetNode());
  notice.NotificationDone.Bind(Finish(notice, std::move(done)));
}

void TableDialogPresenter::ShowScoreCard(Tallowen::RummyBoard& board, std::function<void()> done) {
  ScoreCardScene& card = ScoreCardScene::Create(GetNode(), board.Mode());
  card.LoadGameProgress(board);
  card.DialogDone.Bind(Finish(card, std::move(done)));
}

void TableDialogPresenter::ShowGameOver(Tallowen::RummyBoard& board, std::function<void()> done) {
  GameOverScene& screen = GameOverScene::Create(GetNode(), board.Mode());
  screen.LoadGameProgress(board);
  screen.DialogDone.Bind(Finish(screen, std::move(done)));
}

// The chosen joker arrives as the event's argument, which `Finish` passes on after destroying the
// dialog. The dialog's move timer is started here only for a timed choice.
void TableDialogPresenter::ShowJokerSelection(bool timed,
                                              std::function<void(Tallowen::JokerType)> chosen) {
  JokerSelectionDialog& dialog = JokerSelectionDialog::Create(GetNode());
  if (timed) dialog.StartMoveTimer();
  dialog.JokerSelectionDone.Bind(Finish(dialog, std::move(chosen)));
}

void TableDialogPresenter::ShowPowerupIntroduction(std::function<void()> selected,
                                                   std::function<void()> done) {
  PowerupIntroDialog& dialog = PowerupIntroDialog::Create(GetNode());
  // Bound without `Finish`, so choosing the powerup does not close the dialog from here; only
  // `AlertDone` does.
  dialog.PowerupSelected.Bind(std::move(selected));
  dialog.AlertDone.Bind(Finish(dialog, std::move(done)));
}

void TableDialogPresenter::ShowForfeitConfirmation(std::function<void()> accepted,
                                                   std::function<void()> canceled) {
  ForfeitAlertDialog& dialog = ForfeitAlertDialog::Create(GetNode());
  // Either answer closes the dialog. Each handler holds its own handle to the same node, so
  // whichever fires does the whole clean-up.
  dialog.ForfeitAccepted.Bind(Finish(dialog, std::move(accepted)));
  dialog.ForfeitCanceled.Bind(Finish(dialog, std::move(canceled)));
}

void TableDialogPresenter::ShowDiscardInspector(const CardLibrary::CardCollection& pile,
                                                std::function<void()> done) {
  DiscardInspectAlert& alert = DiscardInspectAlert::Create(GetNode());
  alert.LoadCards(pile);
  alert.AlertDone.Bind(Finish(alert, std::move(done)));
}

void TableDialogPresenter::ShowMenu(const Tallowen::RummyConfiguration& config,
                                    MenuChoices choices) {
  GameMenuScene& menu = GameMenuScene::Create(GetNode(), GameMenuScene::Place::Table);
  menu.LoadGameConfiguration(config);
  // Closing the menu and returning to the main menu both remove it first, then run their own
  // callback. `choices` is taken by value so that each callback can be moved out separately.
  menu.DialogDone.Bind(Finish(menu, std::move(choices.closed)));
  menu.ReturnToMain.Bind(Finish(menu, std::move(choices.returnToMain)));
  // The menu closes itself after a forfeit.
  menu.ForfeitSelected.Bind(std::move(choices.forfeit));
}

void TableDialogPresenter::ShowJokerIntro(std::function<void()> done) {
  JokerIntroAlert& alert = JokerIntroAlert::Create(GetNode());
  alert.AlertDone.Bind(Finish(alert, std::move(done)));
}

void TableDialogPresenter::ShowJokerStore(std::function<void()> closed) {
  // No dialog is returned to destroy, so the callback is handed over as it is, without `Finish`.
  PresentStore(GetNode(), StorePageType::Jokers, std::move(closed));
}

void TableDialogPresenter::ShowDisconnect(const Tallowen::RummyBoard& board,
                                          std::function<void(Tallowen::OutcomeType)> chosen) {
  DisconnectAlertDialog& dialog = DisconnectAlertDialog::Create(GetNode());
  dialog.LoadGame(board);
  // `Finish` does not fit here: the event carries no argument, so the outcome has to be read from
  // the dialog itself, which the handle keeps reachable.
  dialog.AlertDone.Bind([self = Engine::Handle<DisconnectAlertDialog>(&dialog), chosen] {
    // With the dialog gone there is no outcome to report, so `chosen` is not called, whereas
    // `Finish` calls on regardless.
    if (!self) return;
    // Copied out before the node is destroyed, as the dialog must not be read afterwards.
    const Tallowen::OutcomeType outcome = self->Outcome();
    self->GetNode().Destroy();
    if (chosen) chosen(outcome);
  });
}
