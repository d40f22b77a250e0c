/*
 * Runs one rummy table as a loop around the board. ApplyCurrentStage reads the board's stage and
 * opens the matching step: a deal, a computer decision, a wait for the peer or the player's own
 * turn. The resulting move goes through MakeMove or straight to ApplyToBoardAndView, which changes
 * the board first and then has the view play it; when the view reports the end,
 * MoveAnimationCompleted calls ApplyCurrentStage again. Flags such as moveInProgress_, choiceOpen_
 * and summaryOpen_ hold the loop, so code that clears one must also see that it goes on. BindBoard
 * has to run before the loop can turn.
 */
#include "table/scene/game_scene_script.h"

#include <utility>

#include "account/player_manager.h"
#include "analytics/analytics_manager.h"
#include "cards/card_id.h"
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "engagement/challenge_manager.h"
#include "engagement/challenge_notification.h"
#include "platform/base/log.h"
#include "platform/scene/input_router.h"
#include "platform/scene/runtime.h"
#include "rules/move_check.h"
#include "rules/playout.h"

using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::GameType;
using Tallowen::PlayerId;
using Tallowen::PlayerType;

namespace {

// Ranks that no joker of the deck has, so that the powerup's joker is told apart.
constexpr int kPowerupJokerRank = 2;
constexpr int kPersianPowerupJokerRank = 4;
constexpr int kTutorialJokerGift = 2;

// A null pointer is skipped here and in the two helpers below, so a scene may lack a button or
// label without the callers having to test for it.
void SetShown(Engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void SetShown(Engine::Button* button, bool shown) {
  if (button) button->GetNode().SetActive(shown);
}

void SetInteractable(Engine::Button* button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

void PlayButtonTap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

const char* IntroductionFlag(GameDialogs::Introduction introduction) {
  switch (introduction) {
    case GameDialogs::Introduction::Tutorial:
      return GameSceneScript::kGameIntroFlag;
    case GameDialogs::Introduction::Persian:
      return GameSceneScript::kPersianIntroFlag;
    case GameDialogs::Introduction::DealerGambit:
      return GameSceneScript::kDealerGambitIntroFlag;
  }
  // The switch has no default; a value outside its three cases ends here with the tutorial's flag.
  return GameSceneScript::kGameIntroFlag;
}

// Calls Step() on whichever decision type the variant holds. The references matter: the stored
// decision itself advances, so the progress of one step is there for the next.
Tallowen::DecisionStep StepOf(auto& decision) {
  return std::visit([](auto& running) { return running.Step(); }, decision);
}

}  // namespace

// Stores what it is given and hides the waiting label. Subscribing and choosing the game are left
// to Start, and the board comes later still, from a routine that Start launches.
GameSceneScript::GameSceneScript(GameMode variant, GameView& view, GameDialogs& dialogs,
                                 GameSceneServices services, GameSceneObjects objects)
    : variant_(variant),
      view_(view),
      dialogs_(dialogs),
      services_(std::move(services)),
      objects_(objects) {
  SetShown(objects_.waitingLabel, false);
}

GameSceneScript::~GameSceneScript() = default;

// --- Set-up ---

void GameSceneScript::Start() {
  Keep(view_.GameViewMoveCompleted.Subscribe([this] { MoveAnimationCompleted(); }));
  Keep(view_.GameViewShowHandSummary.Subscribe([this] { HandSummaryRequested(); }));
  // Moves from the view take the one-argument MakeMove, so they count as made on this device, not
  // as received from the peer.
  Keep(view_.MoveHandler.Subscribe([this](const Tallowen::Move& move) { MakeMove(move); }));
  Keep(view_.UndoMoveHandler.Subscribe([this](const Tallowen::DrawMove& move) { UndoMove(move); }));
  Keep(view_.GameViewShowDiscardInspect.Subscribe([this] { ShowDiscardInspectDialog(); }));
  Keep(GetRuntime().GetInput().KeyPressed.Subscribe([this](Engine::Key key) {
    if (key == Engine::Key::Escape) MenuButtonTapped();
  }));
  if (objects_.menuButton) {
    Keep(objects_.menuButton->Clicked.Subscribe([this] { MenuButtonTapped(); }));
  }
  if (objects_.hintButton) {
    Keep(objects_.hintButton->Clicked.Subscribe([this] { HintButtonTapped(); }));
  }
  if (objects_.jokerButton) {
    Keep(objects_.jokerButton->Clicked.Subscribe([this] { JokerButtonTapped(); }));
  }
  if (objects_.jokerConfirmButton) {
    Keep(objects_.jokerConfirmButton->Clicked.Subscribe([this] { ConfirmJokerTapped(); }));
  }
  if (objects_.jokerCancelButton) {
    Keep(objects_.jokerCancelButton->Clicked.Subscribe([this] { CancelJokerTapped(); }));
  }
  UpdateCurrentTheme();

  const GameType type = Tallowen::GameAccessLayer::GetCurrentGame();
  // A table built as Regular turns into a Speed table when that is the current mode. This must
  // precede the saved game test and StartNewGame, which both go by variant_. Being the first
  // branch, it also means that such a table shows no introduction.
  if (Tallowen::GameAccessLayer::GetCurrentGameMode() == GameMode::Speed &&
      variant_ == GameMode::Regular) {
    variant_ = GameMode::Speed;
  } else if (variant_ == GameMode::DealerGambit) {
    StartRoutine(DisplayIntroduction(GameDialogs::Introduction::DealerGambit));
  } else if (variant_ == GameMode::Persian) {
    StartRoutine(DisplayIntroduction(GameDialogs::Introduction::Persian));
  } else if (variant_ == GameMode::Regular && type == GameType::Tutorial) {
    StartRoutine(DisplayIntroduction(GameDialogs::Introduction::Tutorial));
  }

  HideJokerConfirmation();
  DisplayChallengeNotification();
  // An online table leaves here, so it never reaches the saved game test below.
  if (type == GameType::Online) {
    onlineTable_ = true;
    SetShown(objects_.jokerButton, CurrencyManager::IsJokerUnlocked());
    StartRoutine(StartOnlineGame());
    return;
  }
  // One case is left alone on purpose: with the joker still locked and its tutorial due, the
  // button keeps the state the scene gave it until PowerupIntroDone shows it.
  if (CurrencyManager::IsJokerUnlocked()) {
    SetShown(objects_.jokerButton, true);
  } else if (!CurrencyManager::ShouldPresentJokerTutorial()) {
    SetShown(objects_.jokerButton, false);
  }

  // A saved game of another mode belongs to another scene: this one starts afresh.
  const std::optional<Tallowen::RummyConfiguration> saved =
      StorageManager::SavedGameConfiguration();
  if (Tallowen::GameAccessLayer::GetLoadSavedGame() && saved && saved->variant == variant_) {
    StartRoutine(LoadSavedGame());
  } else {
    StartRoutine(StartNewGame());
  }
}

void GameSceneScript::DisplayChallengeNotification() {
  std::shared_ptr<Tallowen::Challenge> active = ChallengeManager::ActiveChallenge();
  if (!ChallengeManager::ChallengesUnlocked() || !active ||
      active->State(ChallengeManager::Now()) != Tallowen::ChallengeState::Active) {
    return;
  }
  // Over the table, under the dialogs that come later.
  Engine::Node* canvas = GetNode().Parent();
  // Without a parent or a "Dialogs" child, the banner hangs under this script's own node.
  Engine::Node* layer = canvas ? canvas->FindChild("Dialogs") : nullptr;
  ChallengeNotification& banner = ChallengeNotification::Create(layer ? *layer : GetNode());
  // The alert may end after the node has gone, so the callback holds a handle and looks the node
  // up again instead of keeping a reference.
  Engine::Handle<Engine::Node> node(&banner.GetNode());
  Keep(banner.AlertDone.Subscribe([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

Engine::Routine GameSceneScript::DisplayIntroduction(GameDialogs::Introduction introduction) {
  co_await Engine::Seconds(0);
  const char* flag = IntroductionFlag(introduction);
  if (StorageManager::LocalFlag(flag) || !dialogs_.HasIntroduction(introduction)) co_return;
  // Holds ApplyCurrentStage through IsUnderWay until IntroductionClosed clears it, so no new step
  // opens behind the dialog.
  introOpen_ = true;
  // Set before the dialog opens: an introduction counts as seen even if the player leaves the
  // table without closing it.
  StorageManager::SetLocalFlag(flag, true);
  dialogs_.ShowIntroduction(introduction, [self = Engine::Handle<GameSceneScript>(this)] {
    if (self) self->IntroductionClosed();
  });
}

void GameSceneScript::IntroductionClosed() {
  introOpen_ = false;
  // If the board is not bound yet this call does nothing, and the routine that binds it makes the
  // same call afterwards.
  ApplyCurrentStage();
}

Engine::Routine GameSceneScript::StartNewGame() {
  co_await Engine::Seconds(0);
  Tallowen::ConfigurationPreferences& preferences = *services_.preferences;
  auto config = std::make_shared<Tallowen::RummyConfiguration>(
      Tallowen::RummyConfiguration::ForMode(variant_, preferences));
  // The tutorial is for level 1: a player at level 2 whose configuration still says Tutorial gets
  // a Single game instead.
  if (PlayerManager::GetCurrentLevel() > 1 && config->type == GameType::Tutorial) {
    config->SetType(GameType::Single, preferences);
  }
  // The finer strength belongs to online games: an offline game plays at its chosen difficulty.
  if (config->type != GameType::Online && config->difficultyLevel != 0) {
    config->SetDifficultyLevel(0, preferences);
  }
  auto board = std::make_unique<Tallowen::RummyBoard>(config, services_.board);
  board->SaveGame();
  // Has to come before ApplyCurrentStage, which returns at once while there is no board.
  BindBoard(std::move(board));
  AnalyticsManager::LogCreatedGame(*config);
  ApplyCurrentStage();
}

// Falls back to a new game when nothing can be read, so the table does not stay empty. A game that
// is read is resumed before the view and the computer player are given it.
Engine::Routine GameSceneScript::LoadSavedGame() {
  co_await Engine::Seconds(0);
  std::optional<Tallowen::RummyBoard> saved = Tallowen::GameAccessLayer::SavedGame(
      Tallowen::GameAccessLayer::GetCurrentGame(), services_.board);
  if (!saved) {
    Engine::Log::Warning("GameSceneScript: the saved game could not be read; a new game starts");
    StartRoutine(StartNewGame());
    co_return;
  }
  saved->ResumeGame();
  BindBoard(std::make_unique<Tallowen::RummyBoard>(std::move(*saved)));
  ApplyCurrentStage();
}

// Takes ownership of the board and rebuilds what depends on it. The board goes into board_ first,
// because the view and the computer player are handed the object that stays there, not the
// caller's pointer.
void GameSceneScript::BindBoard(std::unique_ptr<Tallowen::RummyBoard> board) {
  board_ = std::move(board);
  view_.LoadGame(*board_);
  const auto seed = static_cast<std::uint32_t>(GetRandom().Engine()());
  computerPlayer_ = std::make_unique<Tallowen::ComputerPlayer>(*board_, seed, &substitute_);
}

// --- The move loop ---

Tallowen::PlayerType GameSceneScript::SeatType() const {
  // While remoteSeatsHere_ is set, a remote seat is reported as a computer seat, so the stage
  // methods start a decision on this device instead of waiting for the peer. Other seat types pass
  // through unchanged.
  const PlayerType type = board_->CurrentPlayerType();
  return type == PlayerType::Remote && remoteSeatsHere_ ? PlayerType::Computer : type;
}

// One true term is enough to hold back the next stage, an undo, a hint or a joker. A new dialog
// that must stop play needs its flag listed here, and its closing code must start the loop again.
bool GameSceneScript::IsUnderWay() const {
  return moveInProgress_ || summaryOpen_ || introOpen_ || choiceOpen_ || disconnectOpen_ ||
         IsComputing();
}

// A missing board counts as over, so callers that have passed this test may dereference board_.
bool GameSceneScript::IsOver() const {
  return hasGameOver_ || !board_ || board_->Stage() == GameStage::GameOver;
}

// True when the table waits for the person at this device: a draw or meld stage, the configured
// seat to move, that seat of type User, and nothing running or open. Hints and jokers are allowed
// on this condition.
bool GameSceneScript::IsOwnIdleTurn() const {
  if (!board_ || IsOver() || IsUnderWay()) return false;
  const GameStage stage = board_->Stage();
  const bool turnStage =
      stage == GameStage::Draw || stage == GameStage::Meld || stage == GameStage::MeldDiscard;
  return turnStage && board_->CurrentPlayer() == board_->Config().playerId &&
         board_->CurrentPlayerType() == PlayerType::User;
}

void GameSceneScript::MakeMove(const Tallowen::Move& move) {
  MakeMove(move, false);
}

// Common entry for moves of the view, the computer and the peer. It drops a move that comes at the
// wrong time, ends running thought, sends a local move if needed, and then applies it. The
// received flag keeps a peer's move from being sent back and decides who answers for a refusal.
void GameSceneScript::MakeMove(const Tallowen::Move& move, bool received) {
  const PlayerId mover = Tallowen::PlayerOf(move);
  // A deal is made by its dealer, whoever has the turn.
  auto inTurn = [&] {
    return Tallowen::TypeOf(move) == Tallowen::MoveType::Deal || mover == board_->CurrentPlayer();
  };
  // The order counts: IsOver covers the missing board, so inTurn, which dereferences it, is called
  // last.
  if (IsOver() || moveInProgress_ || disconnectOpen_ || !inTurn()) {
    Engine::Log::Info("GameSceneScript: a move of seat {} arrived out of turn and was dropped",
                      static_cast<int>(mover));
    return;
  }
  if (board_->Config().type == GameType::Tutorial && !firstTurnLogged_ &&
      Tallowen::TypeOf(move) == Tallowen::MoveType::Discard && mover == PlayerId::One) {
    AnalyticsManager::LogFTUEFirstTurnComplete();
    firstTurnLogged_ = true;
  }
  // The computer's own result ends its turn; a player's move ends whatever else was thinking.
  StopComputerTurn();
  // ApplyToBoardAndView takes a non-const reference, so the caller's move is copied.
  Tallowen::Move applied = move;
  if (!received && ShouldSend(applied)) {
    // The peer checks every move it gets; one that the rules refuse is not sent.
    if (const Tallowen::MoveCheck check = Tallowen::CheckMove(*board_, applied); !check) {
      Engine::Log::Warning("GameSceneScript: a move of seat {} was refused: {}",
                           static_cast<int>(mover), check.reason);
      // StopComputerTurn has already ended the decision, so without this retry nothing would ask
      // the seat for another move.
      StartRoutine(RetryStage());
      return;
    }
    session_->SendMove(applied);
  }
  UpdateTurnBudgets(applied);
  ApplyToBoardAndView(applied, received);
}

// Returns true once the board has taken the move and the view has been told to play it. On a
// refusal moveInProgress_ is cleared again; a received move is then reported through PeerRefused,
// a local one has its stage reopened.
bool GameSceneScript::ApplyToBoardAndView(Tallowen::Move& move, bool received) {
  StopHint();
  HideJokerConfirmation();
  StopTurnTimer();
  // Set before the view is called, since MoveAnimationCompleted is what clears it. Set afterwards,
  // it could overwrite an end that was already reported and block the table.
  moveInProgress_ = true;
  // The board would lay any card aside as a block: only the dealer's joker in play allows one.
  const bool blockAllowed =
      Tallowen::TypeOf(move) != Tallowen::MoveType::JokerBlock || board_->CanBlockDealerJoker();
  if (!blockAllowed || !board_->ApplyMove(move)) {
    moveInProgress_ = false;
    if (received) {
      PeerRefused(Tallowen::MoveText(move));
      return false;
    }
    Engine::Log::Warning("GameSceneScript: the board refused a move of seat {}",
                         static_cast<int>(Tallowen::PlayerOf(move)));
    // The turn opens again on the next frame (a computer seat thinks again).
    StartRoutine(RetryStage());
    return false;
  }
  // The dealer's choice is kept at once, for the same reason as the deal.
  if (Tallowen::TypeOf(move) == Tallowen::MoveType::DealerJoker) board_->SaveGame();
  view_.ApplyMove(move);
  return true;
}

Engine::Routine GameSceneScript::RetryStage() {
  // The frame's wait lets the refused call return first, and a seat that is refused again and
  // again tries once a frame instead of calling itself ever deeper.
  co_await Engine::NextFrame();
  ApplyCurrentStage();
}

void GameSceneScript::MoveAnimationCompleted() {
  moveInProgress_ = false;
  ApplyCurrentStage();
}

// Opens whatever the board's stage asks for. It is called whenever something that held the table
// back has ended, and returns without effect while another hold remains; the code that lifts that
// one calls it again.
void GameSceneScript::ApplyCurrentStage() {
  if (!board_ || hasGameOver_ || IsUnderWay()) return;
  // Off by default at each stage; UpdateJokerButton turns it on in the player's own draw and meld
  // stages if the board allows a joker.
  SetInteractable(objects_.jokerButton, false);
  // Each device turns up its own first card, before anything received.
  if (board_->Stage() == GameStage::UpTurn) {
    Tallowen::UpturnMove upturn = board_->DiscardUpturnCard();
    moveInProgress_ = true;
    view_.ApplyMove(upturn);
    return;
  }
  // The exchange empties the held choice whether or not it is used, so one kept for a stage that
  // has passed is dropped and cannot turn up in a later hand.
  if (const std::optional<Tallowen::JokerType> held = std::exchange(heldJokerChoice_, {})) {
    if (board_->Stage() == GameStage::DealerSelect) {
      MakeMove(Tallowen::DealerJokerMove{board_->CurrentPlayer(), *held});
      return;
    }
  }
  if (ApplyPendingMove()) return;
  switch (board_->Stage()) {
    // Handled before the switch; listed so that the switch names this stage too.
    case GameStage::UpTurn:
      break;
    case GameStage::Deal:
      DealCards();
      break;
    case GameStage::Draw:
      if (!board_->IsOnline() && CurrencyManager::ShouldPresentJokerTutorial()) {
        // Set here and not in the routine, which starts with a wait: the loop must already be held
        // during that wait.
        choiceOpen_ = true;
        powerupApplied_ = false;
        StartRoutine(DisplayPowerupIntro());
      } else {
        ApplyDrawStage();
      }
      break;
    case GameStage::MeldDiscard:
    case GameStage::Meld:
      ApplyMeldStage();
      break;
    case GameStage::HandOver:
      // Stays set while the view shows the end of the hand; HandSummaryRequested clears it.
      moveInProgress_ = true;
      view_.DisplayHandOver();
      break;
    case GameStage::GameOver:
      ShowGameOverDialog();
      break;
    case GameStage::DealerSelect:
      ApplyDealerSelectStage();
      break;
  }
}

// Offline the hand is dealt and saved here. Online, a connected guest waits for the host's deal,
// while the host, or a device without an active connection, deals for itself.
void GameSceneScript::DealCards() {
  Engine::Random& random = GetRandom();
  if (IsOnlineGame()) {
    // A fresh draw time at each deal: a hand that ended without a discard leaves it spent.
    drawTimeLeft_ = kTurnSeconds;
    if (isConnectionActive_ && !isServerPlayer_) {
      // The host's deal arrives as a received move.
      view_.DisplayWaitingIndicator();
      return;
    }
    Tallowen::DealMove deal = board_->StartNewHand(random);
    moveInProgress_ = true;
    view_.ApplyMove(deal);
    if (isConnectionActive_ && session_) session_->SendMove(deal);
    return;
  }
  Tallowen::DealMove deal = !board_->IsOnline() && CurrencyManager::ShouldPresentJokerTutorial()
                                ? board_->StartPowerupTutorialHand(random)
                                : board_->StartNewHand(random);
  // The board saves from the upturn on; keeping the dealt hand now means that quitting before
  // it (during the dealer's joker choice, say) resumes this hand rather than dealing another.
  board_->SaveGame();
  moveInProgress_ = true;
  view_.ApplyMove(deal);
}

void GameSceneScript::ApplyDrawStage() {
  switch (SeatType()) {
    case PlayerType::Computer:
      // With a bot opponent the player sees the same waiting indicator as for a remote seat.
      if (substitute_.IsBotOpponent()) view_.DisplayWaitingIndicator();
      StartComputerTurn(DecisionKind::Draw);
      break;
    case PlayerType::Remote:
      view_.DisplayWaitingIndicator();
      break;
    case PlayerType::User:
      view_.EnableMove();
      if (IsOnlineGame()) {
        // A draw that the timer undid in MeldDiscard is made again at once.
        StartTurnTimer(std::exchange(automaticDrawDue_, false) ? 0 : drawTimeLeft_);
      }
      UpdateJokerButton();
      break;
    case PlayerType::None:
      break;
  }
}

void GameSceneScript::ApplyMeldStage() {
  switch (SeatType()) {
    case PlayerType::Computer:
      if (substitute_.IsBotOpponent()) view_.DisplayWaitingIndicator();
      StartComputerTurn(DecisionKind::MeldStage);
      break;
    case PlayerType::Remote:
      view_.DisplayWaitingIndicator();
      break;
    default:
      view_.EnableMove();
      // Unlike the draw stage, this one starts with the full kTurnSeconds.
      if (IsOnlineGame()) StartTurnTimer(kTurnSeconds);
      UpdateJokerButton();
      break;
  }
}

void GameSceneScript::ApplyDealerSelectStage() {
  switch (SeatType()) {
    case PlayerType::Computer:
      if (substitute_.IsBotOpponent()) view_.DisplayWaitingIndicator();
      StartComputerTurn(DecisionKind::DealerJoker);
      break;
    case PlayerType::Remote:
      view_.DisplayWaitingIndicator();
      break;
    default:
      // Holds the loop while the dialog is open. The callback clears it before MakeMove, because a
      // flag left set would stop ApplyCurrentStage once the move has been played.
      choiceOpen_ = true;
      dialogs_.ShowJokerSelection(
          board_->Config().type == GameType::Online,
          [self = Engine::Handle<GameSceneScript>(this)](Tallowen::JokerType type) {
            if (!self) return;
            self->choiceOpen_ = false;
            if (!self->board_) return;
            // The online choice's own timer runs on behind the disconnect dialog: its choice
            // waits for the game to go on.
            if (self->disconnectOpen_) {
              self->heldJokerChoice_ = type;
              return;
            }
            self->MakeMove(Tallowen::DealerJokerMove{self->board_->CurrentPlayer(), type});
          });
      break;
  }
}

void GameSceneScript::UpdateJokerButton() {
  SetInteractable(objects_.jokerButton, board_->CanAddJoker(board_->CurrentPlayer()));
}

void GameSceneScript::UndoMove(const Tallowen::DrawMove& move) {
  // The button allows three undos a turn online; the table holds to that too.
  if (IsOnlineGame() && undoCountLeft_ < 1) return;
  UndoDraw(move, false);
}

// Shared by the player's undo and the peer's, which does not pass through the count test in
// UndoMove. The view is told after the board has taken the draw back.
void GameSceneScript::UndoDraw(const Tallowen::DrawMove& move, bool received) {
  if (IsOver() || IsUnderWay() || move.player != board_->CurrentPlayer()) return;
  if (!board_->CanUndoDraw()) {
    if (received) PeerRefused("undo");
    return;
  }
  StopHint();
  HideJokerConfirmation();
  StopTurnTimer();
  if (!received && isConnectionActive_ && session_ && IsOnlineGame() &&
      move.player == board_->Config().playerId) {
    session_->SendUndo();
  }
  // A peer's undo is counted as well. With one left, this undo takes the count to 0 and switches
  // the button off, and a further request stops in UndoMove.
  if (IsOnlineGame() && --undoCountLeft_ < 1) view_.SetUndoInteractable(false);
  if (!board_->UndoDrawMove(move)) {
    if (received) {
      PeerRefused("undo");
    } else {
      Engine::Log::Info("GameSceneScript: the board refused to undo the draw");
    }
    return;
  }
  moveInProgress_ = true;
  view_.UndoMove(move);
}

// Closes the hand that ApplyCurrentStage left waiting in HandOver. EndHand settles the result, so
// the stage is read again afterwards to choose between the summary and the end of the game.
void GameSceneScript::HandSummaryRequested() {
  if (!board_ || hasGameOver_ || board_->Stage() != GameStage::HandOver) return;
  board_->EndHand();
  moveInProgress_ = false;
  if (board_->Stage() == GameStage::GameOver) {
    ShowGameOverDialog();
  } else {
    ShowHandSummaryDialog();
  }
}

// --- The computer's decisions and the hints ---

GameSceneScript::Decision GameSceneScript::MakeDecision(DecisionKind kind) {
  switch (kind) {
    case DecisionKind::Draw:
      // The decision is built inside the variant from its type tag, with the computer player and
      // the board as arguments. Hints use the same decisions as computer turns.
      return Decision(std::in_place_type<Tallowen::DrawDecision>, *computerPlayer_, *board_);
    case DecisionKind::MeldStage:
      return Decision(std::in_place_type<Tallowen::MeldStageDecision>, *computerPlayer_, *board_);
    case DecisionKind::DealerJoker:
      break;
  }
  return Decision(std::in_place_type<Tallowen::DealerJokerDecision>, *computerPlayer_, *board_);
}

// Each turn gets a fresh serial, which its routine compares after every wait. If turn 7 is stopped
// and turn 8 begins, routine 7 wakes, finds 8 in turnSerial_ and ends without touching the new
// decision.
void GameSceneScript::StartComputerTurn(DecisionKind kind) {
  const std::uint64_t serial = ++nextSerial_;
  turnSerial_ = serial;
  turnDecision_.emplace(MakeDecision(kind));
  StartRoutine(RunComputerTurn(serial));
}

// Draws on the same counter as computer turns but keeps its own serial and decision, so stopping
// one leaves the other alone.
void GameSceneScript::StartHint(DecisionKind kind) {
  const std::uint64_t serial = ++nextSerial_;
  hintSerial_ = serial;
  hintDecision_.emplace(MakeDecision(kind));
  StartRoutine(RunHint(serial));
}

Engine::Routine GameSceneScript::RunComputerTurn(std::uint64_t serial) {
  // Tested before the decision is dereferenced: StopComputerTurn empties turnDecision_, and the
  // changed serial keeps a waking routine away from it.
  while (serial == turnSerial_) {
    Tallowen::DecisionStep step = StepOf(*turnDecision_);
    if (step.move) {
      StopComputerTurn();
      MakeMove(*step.move);
      co_return;
    }
    if (step.waitSeconds > 0) {
      co_await Engine::Seconds(step.waitSeconds);
    } else {
      co_await Engine::NextFrame();
    }
  }
}

// Works like RunComputerTurn, one step at a time with a wait between, but the move it finds is
// shown and not played.
Engine::Routine GameSceneScript::RunHint(std::uint64_t serial) {
  while (serial == hintSerial_) {
    Tallowen::DecisionStep step = StepOf(*hintDecision_);
    if (step.move) {
      StopHint();
      // Only a hint for the turn that asked for it is shown.
      if (!IsOwnIdleTurn()) co_return;
      if (const auto* draw = std::get_if<Tallowen::DrawMove>(&*step.move)) {
        view_.DisplayDrawMoveHint(*draw);
      } else {
        view_.DisplayMeldMoveHint(*step.move);
      }
      co_return;
    }
    if (step.waitSeconds > 0) {
      co_await Engine::Seconds(step.waitSeconds);
    } else {
      co_await Engine::NextFrame();
    }
  }
}

// Does not end the routine itself. It clears the serial, and a routine that is still waiting sees
// the mismatch when it wakes.
void GameSceneScript::StopComputerTurn() {
  turnSerial_ = 0;
  turnDecision_.reset();
}

void GameSceneScript::StopHint() {
  hintSerial_ = 0;
  hintDecision_.reset();
}

void GameSceneScript::HintButtonTapped() {
  if (!IsOwnIdleTurn()) return;
  // A second tap while a hint is being worked out starts over instead of running two.
  StopHint();
  StartHint(board_->Stage() == GameStage::Draw ? DecisionKind::Draw : DecisionKind::MeldStage);
}

// --- Jokers and the joker tutorial ---

Tallowen::PowerupMove GameSceneScript::JokerPowerup(PlayerId seat) {
  const int rank =
      board_->Mode() == GameMode::Persian ? kPersianPowerupJokerRank : kPowerupJokerRank;
  CardLibrary::PlayingCard joker(rank, CardLibrary::PlayingCardSuit::Jokers,
                                 CardLibrary::NewCardId(GetRandom()));
  return Tallowen::PowerupMove{seat, Tallowen::PowerupType::Joker, joker};
}

bool GameSceneScript::JokerConfirmationShown() const {
  return objects_.jokerConfirmation && objects_.jokerConfirmation->ActiveSelf();
}

void GameSceneScript::HideJokerConfirmation() {
  SetShown(objects_.jokerConfirmation, false);
  SetShown(objects_.jokerCancelButton, false);
}

// Works as a toggle: a tap while the confirmation is open closes it. Otherwise it opens the
// confirmation, or the store if no jokers are left; nothing is spent before ConfirmJokerTapped.
void GameSceneScript::JokerButtonTapped() {
  PlayButtonTap();
  if (JokerConfirmationShown()) {
    HideJokerConfirmation();
    return;
  }
  if (!IsOwnIdleTurn() || !board_->CanAddJoker(board_->Config().playerId)) return;
  if (CurrencyManager::CurrentJokerBalance() <= 0) {
    AnalyticsManager::LogJokerEvents(false, true);
    dialogs_.ShowJokerStore({});
    return;
  }
  SetShown(objects_.jokerConfirmation, true);
  SetShown(objects_.jokerCancelButton, true);
}

void GameSceneScript::ConfirmJokerTapped() {
  PlayButtonTap();
  HideJokerConfirmation();
  const PlayerId seat = board_ ? board_->Config().playerId : PlayerId::None;
  // Tested again because the turn may have moved on while the confirmation was open. Without a
  // board IsOwnIdleTurn is false, which ends the chain before CanAddJoker is called.
  if (!IsOwnIdleTurn() || !board_->CanAddJoker(seat) ||
      CurrencyManager::CurrentJokerBalance() <= 0) {
    return;
  }
  SetInteractable(objects_.jokerButton, false);
  CurrencyManager::SpendJokers(1);
  // The powerup gives no fresh draw time.
  if (moveTimeActive_ && board_->Stage() == GameStage::Draw) drawTimeLeft_ = moveTimeLeft_;
  Tallowen::Move powerup = JokerPowerup(seat);
  if (!ApplyToBoardAndView(powerup, false)) return;
  // Applied first, sent after.
  if (isConnectionActive_ && session_ && IsOnlineGame()) session_->SendMove(powerup);
  AnalyticsManager::LogJokerEvents(true, false);
}

void GameSceneScript::CancelJokerTapped() {
  AnalyticsManager::LogJokerEvents(false, false);
  PlayButtonTap();
  HideJokerConfirmation();
}

Engine::Routine GameSceneScript::DisplayPowerupIntro() {
  co_await Engine::Seconds(0);
  if (IsOver()) {
    choiceOpen_ = false;
    co_return;
  }
  // The dialog may call back after this script has gone, so both callbacks test the handle first.
  Engine::Handle<GameSceneScript> self(this);
  dialogs_.ShowPowerupIntroduction(
      [self] {
        if (self) self->PowerupSelected();
      },
      [self] {
        if (self) self->PowerupIntroDone();
      });
}

void GameSceneScript::PowerupSelected() {
  // The powerupApplied_ test keeps a second press from giving the gift twice.
  if (powerupApplied_ || IsOver() || moveInProgress_) return;
  powerupApplied_ = true;
  choiceOpen_ = false;
  CurrencyManager::SetJokerUnlocked(true);
  CurrencyManager::AddJokers(kTutorialJokerGift, true);
  // This joker is not paid for from the gift: the balance grows by 2 and nothing is spent for the
  // move.
  Tallowen::Move powerup = JokerPowerup(PlayerId::One);
  ApplyToBoardAndView(powerup, false);
}

void GameSceneScript::PowerupIntroDone() {
  SetShown(objects_.jokerButton, true);
  SetInteractable(objects_.jokerButton, false);
  // If the joker was played, the end of its animation carries the loop on. If it was declined no
  // move is running, so the stage has to be opened from here.
  if (!powerupApplied_) {
    choiceOpen_ = false;
    ApplyCurrentStage();
  }
}

// --- Dialogs ---

void GameSceneScript::LogTutorialProgress() {
  // Called at the end of a hand and of the game; the two flags let each event be logged once. The
  // first turn is made up for here if no discard of seat One has logged it.
  if (!board_ || board_->Config().type != GameType::Tutorial) return;
  if (!firstTurnLogged_) {
    AnalyticsManager::LogFTUEFirstTurnComplete();
    firstTurnLogged_ = true;
  }
  if (!firstRoundLogged_) {
    AnalyticsManager::LogFTUEFirstRoundComplete();
    firstRoundLogged_ = true;
  }
}

void GameSceneScript::ShowHandSummaryDialog() {
  LogTutorialProgress();
  // Keeps the next deal back until the score card, which follows the round's dialog, has been
  // closed.
  summaryOpen_ = true;
  Engine::Handle<GameSceneScript> self(this);
  dialogs_.ShowRoundOver([self] {
    if (!self || !self->board_) return;
    self->dialogs_.ShowScoreCard(*self->board_, [self] {
      if (!self) return;
      self->summaryOpen_ = false;
      self->ApplyCurrentStage();
    });
  });
}

void GameSceneScript::ShowGameOverDialog() {
  if (hasGameOver_ || !board_) return;
  // Set first, so that a second call returns at once and a later ApplyCurrentStage or MakeMove
  // finds the game over.
  hasGameOver_ = true;
  StopComputerTurn();
  StopHint();
  StopTurnTimer();
  HideJokerConfirmation();
  SetInteractable(objects_.jokerButton, false);
  LogTutorialProgress();
  AnalyticsManager::LogGameOver(*board_, false, 0);
  if (IsOnlineGame()) AnalyticsManager::LogOnlineGameCompleted();
  dialogs_.ShowGameOver(*board_, [self = Engine::Handle<GameSceneScript>(this)] {
    if (self) self->ReturnToMain();
  });
}

void GameSceneScript::ShowDiscardInspectDialog() {
  PlayButtonTap();
  if (!board_) return;
  dialogs_.ShowDiscardInspector(board_->DiscardPile(), {});
}

void GameSceneScript::MenuButtonTapped() {
  PlayButtonTap();
  // The menu can be opened while the board is still being made; the configuration then comes from
  // the current game type and mode.
  const Tallowen::RummyConfiguration config =
      board_ ? board_->Config()
             : Tallowen::RummyConfiguration::ForGameType(
                   Tallowen::GameAccessLayer::GetCurrentGame(),
                   Tallowen::GameAccessLayer::GetCurrentGameMode(), *services_.preferences);
  Engine::Handle<GameSceneScript> self(this);
  dialogs_.ShowMenu(config, {.closed = {},
                             .returnToMain =
                                 [self] {
                                   if (self) self->ReturnToMain();
                                 },
                             .forfeit =
                                 [self] {
                                   if (self) self->ForfeitSelected();
                                 }});
}

void GameSceneScript::ForfeitSelected() {
  if (IsOver() || disconnectOpen_) return;
  dialogs_.ShowForfeitConfirmation(
      [self = Engine::Handle<GameSceneScript>(this)] {
        if (self) self->ForfeitAccepted();
      },
      {});
}

void GameSceneScript::ForfeitAccepted() {
  // A second confirmation, or one that outlived the game, changes nothing; behind the disconnect
  // dialog its choice settles the game.
  if (IsOver() || disconnectOpen_) return;
  StopComputerTurn();
  StopHint();
  choiceOpen_ = false;
  if (IsOnlineGame()) {
    // Online the player at this device forfeits from the configured seat; offline it is always
    // seat One.
    board_->ForfeitForPlayer(board_->Config().playerId, false);
    if (isConnectionActive_ && session_) session_->SendForfeit();
  } else {
    board_->ForfeitForPlayer(PlayerId::One, false);
  }
  // Called directly because ApplyCurrentStage would hold back while a move is still being played.
  // When that animation ends, hasGameOver_ stops the loop.
  ShowGameOverDialog();
}

void GameSceneScript::UpdateCurrentTheme() {
  SetShown(objects_.rummyOverlays, Tallowen::SettingsAccessLayer::GetTheme() ==
                                       Tallowen::SettingsAccessLayer::kDefaultTheme);
}

void GameSceneScript::ReturnToMain() {
  GetRuntime().LoadScene(kMainMenuScene);
}
