// The online side of the game scene's controller: the set-up of the hosting device, of the
// joining device and of a game against the substitute opponent; received moves; the turn timer
// and its automatic moves; the lost connection and its dialog.

#include <algorithm>
#include <utility>

#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/settings_access_layer.h"
#include "economy/currency_manager.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "table/scene/game_scene_script.h"

using Tallowen::GameStage;
using Tallowen::GameType;
using Tallowen::MoveType;
using Tallowen::PlayerId;
using Tallowen::PlayerType;
using ReceivedKind = RummyNetworkManager::ReceivedMove::Kind;

namespace {

// A timer started with no time left runs out at the next fixed step.
constexpr float kNoTimeLeft = 0.001f;
constexpr int kJokerIntroGift = 2;

void SetShown(Engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

bool GameSceneScript::SeatedSubstitute::IsBotOpponent() const {
  // The session keeps its flag until the next search, so a later offline game must not read it.
  if (!owner_.IsOnlineGame()) return false;
  const RummyNetworkManager* session = owner_.LobbySession();
  return session && session->IsBotOpponent();
}

RummyNetworkManager* GameSceneScript::LobbySession() const {
  return services_.session ? services_.session : RummyNetworkManager::Instance();
}

bool GameSceneScript::IsOnlineGame() const {
  if (!board_) return false;
  const GameType type = board_->Config().type;
  return type == GameType::Online || type == GameType::Friendly;
}

PlayerId GameSceneScript::PeerSeat() const {
  return board_->Config().playerId == PlayerId::One ? PlayerId::Two : PlayerId::One;
}

// --- Set-up ---

Engine::Routine GameSceneScript::StartOnlineGame() {
  co_await Engine::Seconds(0);
  if (!CurrencyManager::IsJokerUnlocked()) StartRoutine(DisplayJokerIntro());
  RummyNetworkManager* session = LobbySession();
  if (session && session->IsGameActive()) {
    SubscribeSession(*session);
    if (!isServerPlayer_) {
      if (session->Configuration()) {
        ConfigurationReceived();
        co_return;
      }
      SetShown(objects_.waitingLabel, true);
      view_.DisplayWaitingIndicator();
      view_.DisplayDefaultScores();
      if (objects_.jokerButton) objects_.jokerButton->SetInteractable(false);
      // Its expiry, with no board, is the end of the wait for the configuration.
      StartTurnTimer(kConfigurationWaitSeconds);
      co_return;
    }
    std::unique_ptr<Tallowen::RummyBoard> board = NewOnlineBoard();
    session->SendConfiguration(board->Config());
    BindBoard(std::move(board));
  } else {
    // The lobby found nobody in time and seated the computer in a person's place.
    isConnectionActive_ = false;
    BindBoard(NewOnlineBoard());
    PlayRemoteSeatsHere();
  }
  StartGame();
  AnalyticsManager::LogCreatedGame(board_->Config());
}

void GameSceneScript::SubscribeSession(RummyNetworkManager& session) {
  session_ = &session;
  isServerPlayer_ = session.IsServer();
  sessionSubscriptions_ += session.ConnectionLost.Subscribe([this] { ConnectionLost(); });
  sessionSubscriptions_ += session.OpponentLeft.Subscribe([this] { ConnectionLost(); });
  sessionSubscriptions_ +=
      session.ConfigurationReceived.Subscribe([this] { ConfigurationReceived(); });
  sessionSubscriptions_ += session.MoveReceived.Subscribe([this] { MoveReceived(); });
  sessionSubscriptions_ += session.ForfeitReceived.Subscribe([this] { ForfeitReceived(); });
}

std::unique_ptr<Tallowen::RummyBoard> GameSceneScript::NewOnlineBoard() {
  auto config =
      std::make_shared<Tallowen::RummyConfiguration>(Tallowen::RummyConfiguration::ForGameType(
          GameType::Online, Tallowen::GameAccessLayer::GetCurrentGameMode(),
          *services_.preferences));
  return std::make_unique<Tallowen::RummyBoard>(config, services_.board);
}

void GameSceneScript::PlayRemoteSeatsHere() {
  Tallowen::RummyConfiguration& config = *board_->SharedConfig();
  config.SetDifficulty(Tallowen::Difficulty::Hard, *services_.preferences);
  config.SetDifficultyLevel(kSubstituteDifficultyLevel, *services_.preferences);
  remoteSeatsHere_ = true;
}

void GameSceneScript::StartGame() {
  if (board_->Config().type == GameType::Online) {
    AnalyticsManager::LogOnlineGameStarted(board_->Mode());
    RecordFriendlyGame();
  }
  ApplyCurrentStage();
}

void GameSceneScript::RecordFriendlyGame() {
  const RummyNetworkManager* session = LobbySession();
  if (!session || !session->IsFriendlyGame()) return;
  Tallowen::GameAccessLayer::RecordFriendlyGame(session->FriendlyGameName(), board_->Mode(),
                                                session->CreatedFriendlyGame());
}

Engine::Routine GameSceneScript::DisplayJokerIntro() {
  co_await Engine::Seconds(0);
  // The game is not held while it shows.
  dialogs_.ShowJokerIntro([self = Engine::Handle<GameSceneScript>(this)] {
    CurrencyManager::SetJokerUnlocked(true);
    CurrencyManager::AddJokers(kJokerIntroGift, true);
    if (self && self->objects_.jokerButton) self->objects_.jokerButton->GetNode().SetActive(true);
  });
}

// --- The session's events ---

void GameSceneScript::ConfigurationReceived() {
  if (board_ || !session_ || !session_->Configuration()) return;
  SetShown(objects_.waitingLabel, false);
  view_.HideWaitingIndicators();
  StopTurnTimer();
  auto config = std::make_shared<Tallowen::RummyConfiguration>(*session_->Configuration());
  BindBoard(std::make_unique<Tallowen::RummyBoard>(config, services_.board));
  // The host's deal, or a forfeit that came first, may be waiting already.
  if (!IsUnderWay()) ApplyPendingMove();
  RecordFriendlyGame();
  AnalyticsManager::LogCreatedGame(*config);
}

void GameSceneScript::MoveReceived() {
  if (board_ && !IsUnderWay()) ApplyPendingMove();
}

void GameSceneScript::ForfeitReceived() {
  // Before the board exists the forfeit waits for it; the session hands it out first.
  if (board_) ApplyPendingMove();
}

bool GameSceneScript::ApplyPendingMove() {
  if (!session_ || !board_ || hasGameOver_) return false;
  std::optional<RummyNetworkManager::ReceivedMove> entry = session_->TakePendingMove(*board_);
  if (!entry) return false;
  switch (entry->kind) {
    case ReceivedKind::Move:
      MakeMove(entry->move, true);
      break;
    case ReceivedKind::Undo:
      if (const std::optional<Tallowen::DrawMove>& draw = board_->GetDrawMove()) {
        UndoDraw(*draw, true);
      }
      break;
    case ReceivedKind::Forfeit:
      if (IsOver()) break;
      StopComputerTurn();
      StopHint();
      board_->ForfeitForPlayer(PeerSeat(), true);
      ShowGameOverDialog();
      break;
  }
  return true;
}

void GameSceneScript::PeerRefused(const std::string& what) {
  Engine::Log::Error("GameSceneScript: the board refused the peer's {}; the game is left", what);
  ConnectionLost();
}

// --- The lost connection ---

void GameSceneScript::ConnectionLost() {
  SetShown(objects_.waitingLabel, false);
  if (!board_) {
    // The configuration never came: the game is played against the computer from 0 to 0.
    StopTurnTimer();
    view_.HideWaitingIndicators();
    BindBoard(NewOnlineBoard());
    remoteSeatsHere_ = true;
  }
  if (!isConnectionActive_ || IsOver()) return;
  isConnectionActive_ = false;
  // Nothing moves behind the dialog, so that the game is settled once, by the choice made.
  StopTurnTimer();
  StopComputerTurn();
  StopHint();
  HideJokerConfirmation();
  disconnectOpen_ = true;
  dialogs_.ShowDisconnect(
      *board_, [self = Engine::Handle<GameSceneScript>(this)](Tallowen::OutcomeType outcome) {
        if (self) self->DisconnectOutcome(outcome);
      });
  CloseNetworkConnection();
}

void GameSceneScript::DisconnectOutcome(Tallowen::OutcomeType outcome) {
  disconnectOpen_ = false;
  AnalyticsManager::LogOnlineConnectionLost(outcome);
  if (IsOver()) return;
  switch (outcome) {
    case Tallowen::OutcomeType::Draw:
      // Settled: the bet goes back, and nothing else is paid.
      hasGameOver_ = true;
      heldJokerChoice_.reset();
      CurrencyManager::AddChips(
          CurrencyManager::ChipsBetForLevel(Tallowen::SettingsAccessLayer::GetOnlineBetLevel()),
          true);
      ReturnToMain();
      return;
    case Tallowen::OutcomeType::Continue:
      PlayRemoteSeatsHere();
      ApplyCurrentStage();
      return;
    case Tallowen::OutcomeType::Win:
      heldJokerChoice_.reset();
      board_->ForfeitForPlayer(PeerSeat(), true);
      ShowGameOverDialog();
      return;
    case Tallowen::OutcomeType::Lose:
    case Tallowen::OutcomeType::None:
      heldJokerChoice_.reset();
      board_->ForfeitForPlayer(board_->Config().playerId, true);
      ShowGameOverDialog();
      return;
  }
}

void GameSceneScript::CloseNetworkConnection() {
  sessionSubscriptions_.Clear();
  RummyNetworkManager* session = session_ ? session_ : LobbySession();
  session_ = nullptr;
  if (session) session->LeaveGame();
}

void GameSceneScript::LeaveRoom() {
  if (!onlineTable_) return;
  sessionSubscriptions_.Clear();
  RummyNetworkManager* session = session_ ? session_ : LobbySession();
  session_ = nullptr;
  // The room of this game is left, so that the next search starts afresh.
  if (session && (session->IsConnected() || session->PlayerCount() > 0)) session->LeaveGame();
}

void GameSceneScript::OnDestroy() {
  LeaveRoom();
}

// --- The turn timer and the automatic moves ---

void GameSceneScript::StartTurnTimer(float seconds) {
  moveTimeActive_ = true;
  moveTimeLeft_ = std::max(seconds, kNoTimeLeft);
}

void GameSceneScript::StopTurnTimer() {
  moveTimeActive_ = false;
}

bool GameSceneScript::ShouldSend(const Tallowen::Move& move) const {
  if (!isConnectionActive_ || !session_ || board_->Config().type != GameType::Online) return false;
  const PlayerId mover = Tallowen::PlayerOf(move);
  const bool hostsSeat = isServerPlayer_ && board_->IsSeatIndex(mover) &&
                         board_->Players()[static_cast<size_t>(Tallowen::SeatIndex(mover))].type ==
                             PlayerType::Computer;
  if (mover != board_->Config().playerId && !hostsSeat) return false;
  switch (Tallowen::TypeOf(move)) {
    case MoveType::Draw:
    case MoveType::Meld:
    case MoveType::Discard:
    case MoveType::DealerJoker:
    case MoveType::JokerBlock:
      return true;
    default:
      return false;
  }
}

void GameSceneScript::UpdateTurnBudgets(const Tallowen::Move& move) {
  if (!IsOnlineGame()) return;
  switch (Tallowen::TypeOf(move)) {
    case MoveType::Discard:
      drawTimeLeft_ = kTurnSeconds;
      undoCountLeft_ = kOnlineUndosPerTurn;
      view_.SetUndoInteractable(true);
      break;
    case MoveType::Draw:
      // What is left of the draw time stays for a draw made again after an undo.
      if (moveTimeActive_) drawTimeLeft_ = moveTimeLeft_;
      break;
    case MoveType::Deal:
      // A received deal gives a fresh draw time too, whatever the last hand left of it.
      drawTimeLeft_ = kTurnSeconds;
      break;
    default:
      break;
  }
}

void GameSceneScript::FixedUpdate() {
  if (!moveTimeActive_ || moveTimeLeft_ <= 0 || disconnectOpen_) return;
  moveTimeLeft_ -= Time().fixedDeltaTime;
  if (moveTimeLeft_ <= 0) ApplyAutoMove();
}

void GameSceneScript::Update() {
  if (!moveTimeActive_) return;
  if (board_) view_.UpdateMoveTimer(moveTimeLeft_, moveTimeLeft_ >= 0);
  if (moveTimeLeft_ <= 0) moveTimeActive_ = false;
}

void GameSceneScript::ApplyAutoMove() {
  if (!board_) {
    ConnectionLost();
    return;
  }
  if (IsOver() || IsUnderWay() || SeatType() != PlayerType::User) return;
  switch (board_->Stage()) {
    case GameStage::Draw:
      if (std::optional<Tallowen::DrawMove> draw = AutomaticDraw()) {
        view_.DisableTouch();
        MakeMove(*draw);
      }
      return;
    case GameStage::Meld:
      if (std::optional<Tallowen::DiscardMove> discard = AutomaticDiscard()) {
        view_.DisableTouch();
        MakeMove(*discard);
      }
      return;
    case GameStage::MeldDiscard:
      // The card taken from deep in the pile was not melded in time: the draw is undone (and
      // sent as any undo), and the next draw is made at once.
      if (const std::optional<Tallowen::DrawMove>& draw = board_->GetDrawMove();
          draw && board_->CanUndoDraw()) {
        view_.DisableTouch();
        automaticDrawDue_ = true;
        UndoDraw(*draw, false);
      }
      return;
    default:
      return;
  }
}

std::optional<Tallowen::DrawMove> GameSceneScript::AutomaticDraw() {
  const std::vector<Tallowen::DrawMove>& draws = board_->GetPossibleDrawMoves();
  // The top of the stock, or with the stock empty the top of the pile.
  for (Tallowen::DrawType type : {Tallowen::DrawType::Deck, Tallowen::DrawType::Discard}) {
    auto found = std::find_if(draws.begin(), draws.end(), [type](const Tallowen::DrawMove& draw) {
      return draw.drawType == type;
    });
    if (found != draws.end()) return *found;
  }
  return std::nullopt;
}

std::optional<Tallowen::DiscardMove> GameSceneScript::AutomaticDiscard() {
  const PlayerId seat = board_->CurrentPlayer();
  const CardLibrary::CardCollection& hand = board_->Hand(seat);
  if (hand.Count() == 0) return std::nullopt;
  const std::optional<CardLibrary::PlayingCard>& drawn = board_->DrawnCard();
  auto allowed = [&](int index) { return !drawn || !hand[index].Equals(*drawn); };
  // Any card but the last, and never the card just taken from the pile.
  std::vector<int> candidates;
  for (int i = 0; i < std::max(1, hand.Count() - 1); ++i) {
    if (allowed(i)) candidates.push_back(i);
  }
  if (candidates.empty()) {
    for (int i = 0; i < hand.Count(); ++i) {
      if (allowed(i)) candidates.push_back(i);
    }
  }
  if (candidates.empty()) return std::nullopt;
  const int pick = GetRandom().Range(0, static_cast<int>(candidates.size()));
  return Tallowen::DiscardMove{seat, hand[candidates[static_cast<size_t>(pick)]]};
}
