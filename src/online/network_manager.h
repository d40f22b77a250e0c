#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/clock.h"
#include "platform/base/event.h"
#include "platform/base/random.h"
#include "platform/services/room_client.h"

// The device's link to the room service: it connects, finds or creates a two-player room for a
// random game of one mode or for a friendly game under an agreed name, reports the search through
// its events, leaves rooms and disconnects, and keeps the flags that the lobby and the table read.
// Everything runs on the main thread, from the client's Poll() and from Update(), which the
// application calls once a frame.
//
// Like the other run-long managers, the first instance is the one the static entry points reach,
// and a later one stays unreached until the first is gone. (Registered in the constructor's body
// rather than through the managers' base: this class has virtual members.)
class NetworkManager {
 public:
  static constexpr int kMultiplayerMaxPlayers = 2;
  static constexpr std::string_view kGameVersion = "1";
  static constexpr std::string_view kVariantProperty = "variant";
  static constexpr double kBackgroundKeepAliveSeconds = 30;
  static constexpr double kFriendlyRetrySeconds = 3;
  static constexpr double kFallbackSeconds = 5;
  static constexpr int kFriendlyJoinRetries = 4;

  // `nickname` is the player's name as the service shows it to the other player; it is not
  // updated later.
  NetworkManager(Engine::RoomClient& client, const Engine::Clock& clock, Engine::Random& random,
                 std::string nickname);
  // The player's name is read from `source` at every connection instead: the profile that holds
  // it loads after the session is made. A connection keeps the name it started with.
  void SetNicknameSource(std::function<std::string()> source) {
    nicknameSource_ = std::move(source);
  }
  virtual ~NetworkManager();
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  static NetworkManager* Instance() { return current_; }
  static bool InstanceExists() { return current_ != nullptr; }

  // Runs the delayed steps of a search whose time has come.
  virtual void Update();
  // The application went to the background.
  void ApplicationPaused();

  void Connect();
  // A random search for the mode named `variant`; `canCreate` lets it open a room of its own.
  void JoinGame(const std::string& variant, bool canCreate);
  void CreateFriendlyGame(const std::string& variant, const std::string& name);
  void JoinFriendlyGame(const std::string& name);
  // In a room: leaves it (then disconnects); else disconnects.
  void LeaveGame();
  void Disconnect();
  void CancelGame();
  // Seats a substitute computer opponent, named like a guest, for the coming game.
  void CreateBotOpponent();
  // The service would not send an event: the link is ended.
  void FailedToSend();

  // This device is the room's master client: it hosts the game.
  bool IsServer() const { return client_.IsMasterClient(); }
  bool IsBotOpponent() const { return isBotOpponent_; }
  std::string OpponentName() const;
  int PlayerCount() const { return client_.PlayerCount(); }
  bool UserBackgrounded() const { return userBackgrounded_; }
  bool IsConnected() const { return connectedToMaster_; }
  bool IsConnecting() const { return isConnecting_; }
  bool IsSearchingForMatch() const { return isSearchingForMatch_; }
  bool IsGameActive() const { return isGameActive_; }
  bool IsFriendlyGame() const { return isFriendlyGame_; }
  bool CreatedFriendlyGame() const { return createdFriendlyGame_; }
  const std::string& FriendlyGameName() const { return friendlyGameName_; }
  const std::string& GameVariant() const { return gameVariant_; }

  Engine::Event<> ConnectionLost;
  Engine::Event<> OpponentLeft;
  Engine::Event<> MatchJoinFailed;
  Engine::Event<> MatchCreated;
  Engine::Event<> MatchJoined;
  Engine::Event<> MatchReady;
  Engine::Event<> MatchStopped;
  // The joined room's mode, by member name.
  Engine::Event<const std::string&> MatchJoinVariant;
  // The service's message.
  Engine::Event<const std::string&> MatchCreationFailed;

 protected:
  // The service's answers.
  virtual void OnConnectedToMaster();
  virtual void OnDisconnected(Engine::DisconnectCause cause);
  virtual void OnCreateRoomFailed(Engine::RoomErrorCode code, const std::string& message);
  virtual void OnJoinedRoom();
  virtual void OnJoinRoomFailed(Engine::RoomErrorCode code, const std::string& message);
  virtual void OnJoinRandomFailed(Engine::RoomErrorCode code, const std::string& message);
  virtual void OnLeftRoom();
  virtual void OnPlayerEnteredRoom(const Engine::RoomPlayer& player);
  virtual void OnPlayerLeftRoom(const Engine::RoomPlayer& player);
  virtual void OnEvent(std::uint8_t code, int sender, const Engine::EventContent& content);
  // A new search begins: what the previous match left behind is forgotten.
  virtual void ForgetPreviousMatch();

  Engine::RoomClient& Client() const { return client_; }

 private:
  enum class Delayed { CreateFriendly, JoinFriendly, Fallback };
  struct Pending {
    Delayed step;
    double dueAt;
  };

  bool Ready() const { return client_.InLobby(); }
  Engine::ConnectSettings Settings() const;
  // Asks the client to connect, first ending what the previous connection still holds; false
  // when refused at once.
  bool StartConnection();
  void ConnectionRefusedAtOnce();
  void RunDisconnectHandling();
  void BeginSearch();
  void EndSearchSteps();
  void Schedule(Delayed step, double seconds);
  void RunDelayed(Delayed step);
  void RequestRandomRoom();
  void CreateFriendlyRoom();
  void JoinFriendlyRoom();
  void FailSearch();
  static bool IsOnlineMode(const std::string& variant);

  Engine::RoomClient& client_;
  const Engine::Clock& clock_;
  Engine::Random& random_;
  std::string nickname_;
  std::function<std::string()> nicknameSource_;
  Engine::Subscriptions subscriptions_;

  bool isConnecting_ = false;
  bool isSearchingForMatch_ = false;
  bool connectedToMaster_ = false;
  bool userBackgrounded_ = false;
  std::string gameVariant_;
  bool canCreateVariant_ = true;
  bool isGameActive_ = false;
  bool isFriendlyGame_ = false;
  bool createdFriendlyGame_ = false;
  std::string friendlyGameName_;
  int friendlyGameAttemptsLeft_ = 0;
  bool isBotOpponent_ = false;
  std::string opponentName_;

  // A friendly join whose refusals lead to retries; ended with the search.
  bool joiningFriendly_ = false;
  // The previous connection is being ended; a new one is made once it has.
  bool reconnectWhenDown_ = false;
  std::optional<Pending> pending_;

  inline static NetworkManager* current_ = nullptr;
};
