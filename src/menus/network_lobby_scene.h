#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

class NetworkManager;
class OnlineGameVariantOptions;
class PlayerInfoNode;

// The controller of the scene "OnlineLobby": it connects to the room service, shows the modes of
// a random or a friendly game, runs the search and shows how it goes, lets friends agree on a
// game's name, and, once the match is ready, takes the stake and loads the mode's table. A random
// search runs a 30-second timer; at 25, 20 and 10 seconds left it may seat a computer opponent in
// place of a player, and when the time is up a button offers a game against the computer.
class NetworkLobbyScene final : public Engine::Component {
 public:
  enum class LobbyState {
    GameList = 0,
    Searching = 1,
    Creating = 2,
    Joining = 3,
    Match = 4,
    Name = 5
  };

  static constexpr const char* kDisplayedFTUEFlag = "NetworkLobby.DisplayedFTUE";
  static constexpr const char* kDisplayedOnlineInfoFlag = "NetworkLobby.DisplayedOnlineInfo";
  static constexpr float kSearchSeconds = 30;
  static constexpr float kFirstBotCheck = 25;
  static constexpr int kFriendlyNumberLimit = 1000;

  // The scene's content under `parent`, named "NetworkLobby".
  static NetworkLobbyScene& Create(Engine::Node& parent);

  // The buttons.
  void MenuButtonTapped();
  // The account dialog, from the header's picture and name.
  void DisplayPlayerProfile();
  void BackButtonTapped();
  void CancelMatchTapped();
  void ComputerButtonTapped();
  void OnInputValueChanged(const std::string& text);
  void OnInputSubmit();

  LobbyState State() const { return currentState_; }
  bool TimerActive() const { return timerActive_; }
  // The search panel's words.
  std::string PanelText() const;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  NetworkManager* Session() const;
  void SubscribeToSession(NetworkManager& session);
  void ShowGameList();
  // The store's unlock page; the game list comes back once it closes.
  void DisplayStoreForPurchase(Tallowen::UnlockType unlock);
  // The store's special-offer page, one frame after it is asked for.
  Engine::Routine DisplaySpecialOffer();
  void ShowTutorialList();
  Engine::Routine LoadGameList();
  Engine::Routine DisplayOnlineFTUETutorial();
  void DestroyCurrentMenu();
  void DisplayOnlineInfoPopup();
  void BindList(OnlineGameVariantOptions& list);

  void GameModeSelected(Tallowen::GameMode mode);
  void OnlineFriendModeSelected(Tallowen::GameMode mode);
  void JoinFriendlyMatch();
  void LaunchLastFriendlyMatch();
  void CreateFriendGameSelected(const std::string& name);
  void JoinFriendGameSelected(const std::string& name);
  void ShowSearchPanel(const std::string& words, LobbyState state, bool friendly);
  void SetPanelText(const std::string& words);
  void ShowModeArt(Engine::Node* where, std::optional<Tallowen::GameMode> mode);
  void StopTimer() { timerActive_ = false; }
  void SeatSubstitute();
  void MatchReady();
  void ReturnToMain();
  // Whether the chips cover the stake of the stored bet level.
  static bool StakeCovered();
  bool Searching() const;
  bool FriendlySearch() const { return creatingFriendGame_ || joiningFriendGame_; }

  // The session's events while a search runs.
  void MatchCreated();
  void MatchJoined();
  void MatchJoinVariant(const std::string& variant);
  void MatchStopped();
  void ConnectionLost();
  void MatchJoinFailed();
  void MatchCreationFailed(const std::string& message);

  Engine::Handle<PlayerInfoNode> playerInfo_;
  Engine::Handle<Engine::Node> scrollSurface_;
  Engine::Handle<Engine::Node> gamePanel_;
  Engine::Handle<Engine::Node> friendsPanel_;
  Engine::Handle<Engine::Text> titleLabel_;
  Engine::Handle<Engine::Text> stakesLabel_;
  Engine::Handle<Engine::Node> stakesTransform_;
  Engine::Handle<Engine::Node> backButton_;
  Engine::Handle<Engine::Node> gameVariantImage_;
  Engine::Handle<Engine::Text> gamePanelLabel_;
  Engine::Handle<Engine::Node> spendChipsEffect_;
  Engine::Handle<Engine::Text> spendChipsLabel_;
  Engine::Handle<Engine::Node> cpuButton_;
  Engine::Handle<Engine::Text> namePanelLabel_;
  Engine::Handle<Engine::Node> friendPanelSection_;
  Engine::Handle<Engine::Node> friendVariantImage_;
  Engine::Handle<Engine::Text> friendsTitle_;
  Engine::Handle<Engine::Text> friendsMessage_;
  Engine::Handle<Engine::Button> confirmButton_;
  Engine::Handle<Engine::InputField> gameNameField_;

  Engine::Handle<OnlineGameVariantOptions> currentMenu_;
  Engine::Subscriptions menuEvents_;
  Engine::Subscriptions sessionEvents_;
  LobbyState currentState_ = LobbyState::GameList;
  bool infoPopupActive_ = false;
  bool timerActive_ = false;
  float timeLeft_ = kSearchSeconds;
  float nextBotCheck_ = kFirstBotCheck;
  bool creatingFriendGame_ = false;
  bool joiningFriendGame_ = false;
  bool sideMenuDisplayed_ = false;
  // Cancel asked to leave the room; the list comes back when the room is left or lost.
  bool leavingRoom_ = false;
  // The match-ready step or the way back has begun: the scene is being left.
  bool leaving_ = false;
};
