/*
 * Turns requests for a game into calls on the room client, and the client's answers into match
 * events. A random search begun without a connection is marked by isSearchingForMatch_ and goes on
 * in OnConnectedToMaster; a friendly one waits in pending_, which Update runs when due and which
 * is set again until the client is ready. Both paths meet in OnJoinedRoom or end in a failure
 * event. A new search first clears the waiting step of the one before, since there is room for
 * just one.
 */
#include "online/network_manager.h"

#include <array>

#include "analytics/analytics_manager.h"
#include "online/friendly_room_name.h"
#include "platform/base/log.h"

namespace {

// The modes that rooms are made for; a room of any other "variant" is not a game of ours.
constexpr std::array<std::string_view, 4> kOnlineModes = {"Regular", "ThreePlayers", "Speed",
                                                          "DealerGambit"};
constexpr double kLowestGuestNumber = 10000;
constexpr double kHighestGuestNumber = 20000;

Engine::RoomOptions RandomRoomOptions(const std::string& variant) {
  Engine::RoomOptions options;
  options.maxPlayers = NetworkManager::kMultiplayerMaxPlayers;
  options.properties = {{std::string(NetworkManager::kVariantProperty), variant}};
  // Listed for the lobby because RequestRandomRoom filters on this property.
  options.lobbyProperties = {std::string(NetworkManager::kVariantProperty)};
  return options;
}

Engine::RoomOptions FriendlyRoomOptions(const std::string& variant) {
  Engine::RoomOptions options;
  // Kept out of the listing: the other player joins by the agreed name.
  options.visible = false;
  options.maxPlayers = NetworkManager::kMultiplayerMaxPlayers;
  options.properties = {{std::string(NetworkManager::kVariantProperty), variant}};
  return options;
}

}  // namespace

NetworkManager::NetworkManager(Engine::RoomClient& client, const Engine::Clock& clock,
                               Engine::Random& random, std::string nickname)
    : client_(client), clock_(clock), random_(random), nickname_(std::move(nickname)) {
  if (current_ == nullptr) current_ = this;
  // The handlers are virtual, so an override in a derived class receives these answers too.
  subscriptions_ += client_.ConnectedToMaster.Subscribe([this] { OnConnectedToMaster(); });
  subscriptions_ += client_.Disconnected.Subscribe(
      [this](Engine::DisconnectCause cause) { OnDisconnected(cause); });
  subscriptions_ += client_.CreateRoomFailed.Subscribe(
      [this](Engine::RoomErrorCode code, const std::string& m) { OnCreateRoomFailed(code, m); });
  subscriptions_ += client_.JoinedRoom.Subscribe([this] { OnJoinedRoom(); });
  subscriptions_ += client_.JoinRoomFailed.Subscribe(
      [this](Engine::RoomErrorCode code, const std::string& m) { OnJoinRoomFailed(code, m); });
  subscriptions_ += client_.JoinRandomFailed.Subscribe(
      [this](Engine::RoomErrorCode code, const std::string& m) { OnJoinRandomFailed(code, m); });
  subscriptions_ += client_.LeftRoom.Subscribe([this] { OnLeftRoom(); });
  subscriptions_ += client_.PlayerEntered.Subscribe(
      [this](const Engine::RoomPlayer& player) { OnPlayerEnteredRoom(player); });
  subscriptions_ += client_.PlayerLeft.Subscribe(
      [this](const Engine::RoomPlayer& player) { OnPlayerLeftRoom(player); });
  subscriptions_ += client_.EventReceived.Subscribe(
      [this](std::uint8_t code, int sender, const Engine::EventContent& content) {
        OnEvent(code, sender, content);
      });
}

NetworkManager::~NetworkManager() {
  // A later instance that goes away must not unregister the first.
  if (current_ == this) current_ = nullptr;
}

void NetworkManager::Update() {
  if (!pending_ || clock_.SteadySeconds() < pending_->dueAt) return;
  const Delayed step = pending_->step;
  // Emptied before the step runs, because the step may schedule itself again and a later reset
  // would drop that.
  pending_.reset();
  RunDelayed(step);
}

void NetworkManager::ApplicationPaused() {
  userBackgrounded_ = true;
}

Engine::ConnectSettings NetworkManager::Settings() const {
  Engine::ConnectSettings settings;
  settings.gameVersion = std::string(kGameVersion);
  settings.nickname = nicknameSource_ ? nicknameSource_() : nickname_;
  settings.backgroundKeepAliveSeconds = kBackgroundKeepAliveSeconds;
  return settings;
}

void NetworkManager::Connect() {
  if (Ready() || isConnecting_) return;
  // Set before the attempt, since a refusal clears it again. The other way round it would stay
  // true and block every later Connect.
  isConnecting_ = true;
  if (!StartConnection()) ConnectionRefusedAtOnce();
  userBackgrounded_ = false;
}

bool NetworkManager::StartConnection() {
  using State = Engine::RoomClient::State;
  switch (client_.CurrentState()) {
    case State::Disconnected:
      return client_.Connect(Settings());
    case State::Disconnecting:
      reconnectWhenDown_ = true;
      return true;
    case State::Joining:
    case State::InRoom:
    case State::Leaving:
      // A room of an earlier match is still held: the new search starts on a new connection.
      reconnectWhenDown_ = true;
      return client_.Disconnect();
    case State::Connecting:
    case State::Lobby:
      return true;
  }
  return false;
}

void NetworkManager::ConnectionRefusedAtOnce() {
  Engine::Log::Warning("The room service refused to connect");
  isConnecting_ = false;
  // A search waiting for this connection would wait for ever.
  const bool friendlyWaiting = pending_ && pending_->step != Delayed::Fallback;
  if (isSearchingForMatch_ || friendlyWaiting) {
    EndSearchSteps();
    FailSearch();
  }
}

void NetworkManager::JoinGame(const std::string& variant, bool canCreate) {
  BeginSearch();
  gameVariant_ = variant;
  canCreateVariant_ = canCreate;
  userBackgrounded_ = false;
  isFriendlyGame_ = false;
  if (!Ready() || !connectedToMaster_) {
    // Set before Connect, so that a refusal at once is reported as a failed search.
    isSearchingForMatch_ = true;
    Connect();
    return;
  }
  RequestRandomRoom();
}

void NetworkManager::CreateFriendlyGame(const std::string& variant, const std::string& name) {
  BeginSearch();
  isFriendlyGame_ = true;
  friendlyGameName_ = name;
  gameVariant_ = variant;
  createdFriendlyGame_ = true;
  if (!Ready()) {
    // Otherwise OnConnectedToMaster would start a random search instead of the friendly game.
    isSearchingForMatch_ = false;
    // Scheduled before Connect, because a refusal there recognises a waiting friendly game by its
    // pending step.
    Schedule(Delayed::CreateFriendly, kFriendlyRetrySeconds);
    Connect();
    return;
  }
  CreateFriendlyRoom();
}

void NetworkManager::JoinFriendlyGame(const std::string& name) {
  BeginSearch();
  friendlyGameName_ = name;
  isFriendlyGame_ = true;
  createdFriendlyGame_ = false;
  // One try and four retries: the count goes 4, 3, 2, 1, 0 and the fifth refusal fails the search.
  // Waiting for the connection uses up none of them.
  friendlyGameAttemptsLeft_ = kFriendlyJoinRetries;
  joiningFriendly_ = true;
  if (!Ready()) {
    isSearchingForMatch_ = false;
    Schedule(Delayed::JoinFriendly, kFriendlyRetrySeconds);
    Connect();
    return;
  }
  JoinFriendlyRoom();
}

void NetworkManager::LeaveGame() {
  EndSearchSteps();
  using State = Engine::RoomClient::State;
  if (client_.CurrentState() == State::InRoom) {
    client_.LeaveRoom();
    return;
  }
  if (client_.CurrentState() == State::Leaving) return;  // LeftRoom follows
  Disconnect();
}

void NetworkManager::Disconnect() {
  EndSearchSteps();
  // Drops a reconnection asked for earlier, so that the coming Disconnected is handled as a real
  // end.
  reconnectWhenDown_ = false;
  using State = Engine::RoomClient::State;
  switch (client_.CurrentState()) {
    case State::Disconnected:
      // No Disconnected event will come from a client that is already down, so its handling runs
      // here and listeners still get ConnectionLost.
      RunDisconnectHandling();
      return;
    case State::Disconnecting:
      return;  // its Disconnected follows
    default:
      client_.Disconnect();
      return;
  }
}

void NetworkManager::CancelGame() {
  // An attempt to connect may go on; with the flag down, OnConnectedToMaster then asks for no
  // room.
  isSearchingForMatch_ = false;
  EndSearchSteps();
  if (client_.CurrentState() == Engine::RoomClient::State::InRoom) client_.LeaveRoom();
}

void NetworkManager::CreateBotOpponent() {
  isBotOpponent_ = true;
  const double drawn = random_.Range(kLowestGuestNumber, kHighestGuestNumber);
  // The cast drops the fraction: 12345.9 gives "Guest12345".
  opponentName_ = "Guest" + std::to_string(static_cast<int>(drawn));
}

void NetworkManager::FailedToSend() {
  Engine::Log::Warning("Failed to send Message. Disconnecting");
  Disconnect();
}

std::string NetworkManager::OpponentName() const {
  // The substitute's name goes before that of anyone in a room.
  if (isBotOpponent_) return opponentName_;
  if (const auto& room = client_.CurrentRoom()) {
    for (const Engine::RoomPlayer& player : room->players) {
      if (player.actor != client_.LocalActor()) return player.nickname;
    }
  }
  return "Opponent";
}

void NetworkManager::OnConnectedToMaster() {
  connectedToMaster_ = true;
  isConnecting_ = false;
  if (isSearchingForMatch_) RequestRandomRoom();
}

void NetworkManager::OnDisconnected(Engine::DisconnectCause /*cause*/) {
  if (reconnectWhenDown_) {
    // The end of the previous connection, asked for by a new search: not a failure of it.
    reconnectWhenDown_ = false;
    isGameActive_ = false;
    connectedToMaster_ = false;
    if (!client_.Connect(Settings())) ConnectionRefusedAtOnce();
    return;
  }
  RunDisconnectHandling();
}

void NetworkManager::RunDisconnectHandling() {
  EndSearchSteps();
  // Kept for the event below, since the flag is cleared before it. EndSearchSteps leaves this flag
  // alone.
  const bool wasSearching = isSearchingForMatch_;
  // Cleared before the events, so that a listener that leaves or disconnects again ends here.
  isGameActive_ = false;
  isConnecting_ = false;
  isSearchingForMatch_ = false;
  connectedToMaster_ = false;
  if (wasSearching) MatchJoinFailed.Raise();
  ConnectionLost.Raise();
}

void NetworkManager::OnCreateRoomFailed(Engine::RoomErrorCode /*code*/,
                                        const std::string& message) {
  if (isFriendlyGame_) {
    isSearchingForMatch_ = false;
    MatchCreationFailed.Raise(message);
    return;
  }
  // A random search does not fail at once: the Fallback step ends it five seconds later.
  if (isSearchingForMatch_) Schedule(Delayed::Fallback, kFallbackSeconds);
}

void NetworkManager::OnJoinedRoom() {
  isSearchingForMatch_ = false;
  joiningFriendly_ = false;
  const auto& room = client_.CurrentRoom();
  std::string variant;
  if (room) {
    auto found = room->properties.find(std::string(kVariantProperty));
    if (found != room->properties.end()) variant = found->second;
  }
  // A missing room or property leaves variant empty, which counts as unknown too.
  if (!IsOnlineMode(variant)) {
    // Another client made this room: the game cannot be played in it.
    Engine::Log::Warning("Left a room of the unknown variant \"{}\"", variant);
    reconnectWhenDown_ = false;
    client_.Disconnect();
    // The search flag is already down, so the handling of the disconnection does not raise
    // MatchJoinFailed a second time.
    FailSearch();
    return;
  }
  MatchJoinVariant.Raise(variant);
  const int players = client_.PlayerCount();
  // Alone in the room: MatchReady follows from OnPlayerEnteredRoom once the second player comes.
  if (players == 1) {
    MatchCreated.Raise();
    return;
  }
  MatchJoined.Raise();
  // The state is asked again because a listener of MatchJoined may have left the room.
  if (players == kMultiplayerMaxPlayers &&
      client_.CurrentState() == Engine::RoomClient::State::InRoom) {
    isGameActive_ = true;
    MatchReady.Raise();
  }
}

void NetworkManager::OnJoinRoomFailed(Engine::RoomErrorCode code, const std::string& /*message*/) {
  // JoinFriendlyRoom also calls this for a refusal at once, so both kinds share the same count of
  // retries.
  if (!joiningFriendly_) return;  // the search it belonged to has ended
  if (friendlyGameAttemptsLeft_ > 0) {
    --friendlyGameAttemptsLeft_;
    Schedule(Delayed::JoinFriendly, kFriendlyRetrySeconds);
    return;
  }
  joiningFriendly_ = false;
  AnalyticsManager::LogOnlineJoinRoomFailed(static_cast<std::int16_t>(code));
  FailSearch();
}

void NetworkManager::OnJoinRandomFailed(Engine::RoomErrorCode /*code*/,
                                        const std::string& /*message*/) {
  if (canCreateVariant_) {
    if (!Ready()) {
      Schedule(Delayed::Fallback, kFallbackSeconds);
      return;
    }
    // Once the request is accepted, the outcome arrives as JoinedRoom or CreateRoomFailed; a
    // refusal at once falls through to the failure below.
    if (client_.CreateRoom(std::nullopt, RandomRoomOptions(gameVariant_))) return;
  }
  FailSearch();
}

void NetworkManager::OnLeftRoom() {
  isGameActive_ = false;
  // Leaving a room ends the connection as well, so the next search connects anew.
  Disconnect();
  MatchStopped.Raise();
}

void NetworkManager::OnPlayerEnteredRoom(const Engine::RoomPlayer& /*player*/) {
  // Only the master client reports here; the player who enters gets MatchReady from OnJoinedRoom.
  if (client_.IsMasterClient() && client_.PlayerCount() == kMultiplayerMaxPlayers) {
    isGameActive_ = true;
    MatchReady.Raise();
  }
}

void NetworkManager::OnPlayerLeftRoom(const Engine::RoomPlayer& /*player*/) {
  isGameActive_ = false;
  Disconnect();
  OpponentLeft.Raise();
}

void NetworkManager::OnEvent(std::uint8_t /*code*/, int /*sender*/,
                             const Engine::EventContent& /*content*/) {
  // An event from the room clears the mark set by ApplicationPaused, as a new random search does.
  userBackgrounded_ = false;
}

void NetworkManager::ForgetPreviousMatch() {
  isBotOpponent_ = false;
  opponentName_.clear();
}

void NetworkManager::BeginSearch() {
  EndSearchSteps();
  ForgetPreviousMatch();
}

void NetworkManager::EndSearchSteps() {
  pending_.reset();
  joiningFriendly_ = false;
}

void NetworkManager::Schedule(Delayed step, double seconds) {
  // Replaces a step that is still waiting. At 100 s on the steady clock a friendly retry falls due
  // at 103.
  pending_ = Pending{step, clock_.SteadySeconds() + seconds};
}

void NetworkManager::RunDelayed(Delayed step) {
  switch (step) {
    case Delayed::CreateFriendly:
      if (Ready()) {
        CreateFriendlyRoom();
      } else {
        // Tries again every three seconds until the client is ready or the search is ended; there
        // is no limit on the number of waits.
        Schedule(Delayed::CreateFriendly, kFriendlyRetrySeconds);
      }
      return;
    case Delayed::JoinFriendly:
      if (Ready()) {
        JoinFriendlyRoom();
      } else {
        Schedule(Delayed::JoinFriendly, kFriendlyRetrySeconds);
      }
      return;
    case Delayed::Fallback:
      // The last resort would be a join-or-create without a room name, which the service always
      // refuses: the search ends here.
      FailSearch();
      return;
  }
}

void NetworkManager::RequestRandomRoom() {
  const std::map<std::string, std::string> filter = {{std::string(kVariantProperty), gameVariant_}};
  if (!client_.JoinRandomRoom(filter, kMultiplayerMaxPlayers)) {
    // A request refused at once is passed to the handler directly, so that it takes the same way
    // as a refusal by the service.
    OnJoinRandomFailed(Engine::RoomErrorCode::RefusedAtOnce, {});
  }
}

void NetworkManager::CreateFriendlyRoom() {
  isFriendlyGame_ = true;
  // Creating and joining both pass the name through FriendlyRoomName; if one did not, the two
  // players would miss each other.
  if (!client_.CreateRoom(FriendlyRoomName(friendlyGameName_), FriendlyRoomOptions(gameVariant_))) {
    FailSearch();
  }
}

void NetworkManager::JoinFriendlyRoom() {
  joiningFriendly_ = true;
  if (!client_.JoinRoom(FriendlyRoomName(friendlyGameName_))) {
    OnJoinRoomFailed(Engine::RoomErrorCode::RefusedAtOnce, {});
  }
}

void NetworkManager::FailSearch() {
  // Cleared before the event, so that a listener may start a new search from it without having its
  // flag wiped.
  isSearchingForMatch_ = false;
  MatchJoinFailed.Raise();
}

bool NetworkManager::IsOnlineMode(const std::string& variant) {
  for (std::string_view mode : kOnlineModes) {
    // The match is exact and case-sensitive: "speed" is not a mode.
    if (variant == mode) return true;
  }
  return false;
}
