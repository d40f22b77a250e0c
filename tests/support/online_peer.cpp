/*
 * Plays the second seat of an online game against a room server that it runs on its own thread.
 * The session and its client are made on the first join, and everything but the server runs on the
 * thread that calls Frame. Each Frame polls the client, updates the session, creates the board
 * once a configuration has arrived, and then lets Play take in the received moves and act.
 */
#include "support/online_peer.h"

#include "platform/services/websocket_room_client.h"
#include "rules/board_services.h"

namespace Testing {

OnlinePeer::OnlinePeer(const Engine::Clock& clock)
    : server_(Server::ServerSettings{}), thread_([this] { server_.Run(); }), clock_(clock) {}

OnlinePeer::~OnlinePeer() {
  // The session refers to the client, so it goes first. Stop must come before join, which waits
  // for Run to return.
  session_.reset();
  client_.reset();
  server_.Stop();
  thread_.join();
}

std::optional<std::int64_t> OnlinePeer::Preferences::ReadInteger(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void OnlinePeer::Preferences::WriteIntegerAndSave(std::string_view key, std::int64_t value) {
  values_[std::string(key)] = value;
}

RummyNetworkManager& OnlinePeer::Session() {
  if (!session_) {
    client_ = Engine::WebSocketRoomClient::Create(Url());
    session_ =
        std::make_unique<RummyNetworkManager>(*client_, clock_, random_, "Rosa", preferences_);
  }
  return *session_;
}

void OnlinePeer::JoinGame(const std::string& mode) {
  Session().JoinGame(mode, true);
}

void OnlinePeer::JoinFriendlyGame(const std::string& name) {
  Session().JoinFriendlyGame(name);
}

void OnlinePeer::Leave() {
  if (session_) session_->LeaveGame();
}

void OnlinePeer::Frame() {
  if (!session_) return;
  client_->Poll();
  session_->Update();
  // The board is made once and never replaced, so a peer is good for one game.
  if (!board_ && session_->Configuration()) {
    board_ = std::make_unique<Tallowen::RummyBoard>(
        std::make_shared<Tallowen::RummyConfiguration>(*session_->Configuration()),
        std::make_shared<Tallowen::NullBoardServices>());
  }
  if (board_) Play();
}

void OnlinePeer::Play() {
  using Tallowen::GameStage;
  Tallowen::RummyBoard& board = *board_;
  // What the host sent, as the queue hands it out.
  while (auto entry = session_->TakePendingMove(board)) {
    if (entry->kind == RummyNetworkManager::ReceivedMove::Kind::Move) {
      board.ApplyMove(entry->move);
    } else if (entry->kind == RummyNetworkManager::ReceivedMove::Kind::Undo) {
      if (const auto& draw = board.GetDrawMove()) board.UndoDrawMove(*draw);
    }
  }
  switch (board.Stage()) {
    case GameStage::UpTurn:
      // This step and EndHand are applied to the peer's own board without sending a move.
      board.DiscardUpturnCard();
      return;
    case GameStage::HandOver:
      board.EndHand();
      return;
    case GameStage::Draw:
    case GameStage::Meld:
    case GameStage::MeldDiscard:
    case GameStage::DealerSelect:
      break;
    default:
      return;
  }
  if (board.CurrentPlayer() != board.Config().playerId) return;
  Tallowen::Move move = board.Stage() == GameStage::Draw ? Tallowen::Move(player_.ChooseDraw(board))
                        : board.Stage() == GameStage::DealerSelect
                            ? Tallowen::Move(player_.ChooseDealerJoker(board))
                            : player_.ChooseMeldStageMove(board);
  // Sending doesn't touch the board, so the move is applied here too. At most one is made per
  // frame: after a draw, melding waits for the next.
  session_->SendMove(move);
  board.ApplyMove(move);
}

}  // namespace Testing
