#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "ai/computer_player.h"
#include "ai/decisions.h"
#include "ai/opponent_session.h"
#include "online/rummy_network_manager.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "rules/board_services.h"
#include "rules/rummy_board.h"
#include "rules/rummy_configuration.h"
#include "table/game_view.h"
#include "table/scene/game_dialogs.h"

// The controller's own objects on the table, made by its template.
struct GameSceneObjects {
  // Theme overlays, shown only for the default theme.
  Engine::Node* rummyOverlays = nullptr;
  Engine::Button* menuButton = nullptr;
  Engine::Button* hintButton = nullptr;
  Engine::Button* jokerButton = nullptr;
  // The joker confirmation panel with its confirm button, and the button that cancels it.
  Engine::Node* jokerConfirmation = nullptr;
  Engine::Button* jokerConfirmButton = nullptr;
  Engine::Button* jokerCancelButton = nullptr;
  // Shown while this device waits for another.
  Engine::Node* waitingLabel = nullptr;
};

// What a game scene reaches beyond its own nodes: the board's outward calls and the stored game
// configuration.
struct GameSceneServices {
  std::shared_ptr<Tallowen::BoardServices> board;
  Tallowen::ConfigurationPreferences* preferences = nullptr;
  // The online session; none means the application's.
  RummyNetworkManager* session = nullptr;
};

// The controller of a game scene. It sets up the game (new or resumed), and drives it: every
// move, whoever makes it, goes through `MakeMove`, which applies it to the board and hands it to
// the view; when the view's animation ends, `ApplyCurrentStage` looks at the board's stage and
// starts what comes next (a deal, a turn of the player or of the computer, the end of a hand or
// of the game). The view, the dialogs and the template objects must outlive the controller.
//
// One thing at a time: while a move animates, the computer thinks, an introduction or a choice
// is open or the end-of-hand dialogs show, the stage dispatch waits, and a move that arrives
// then, or for a seat whose turn it is not, or once the game is over, is dropped.
//
// Online, the host builds the board, sends the configuration and the deals and plays the
// computer seats; the other device builds its board from the configuration (waiting up to 60 s)
// and takes seat Two. Each device sends its own moves before applying them; received moves wait
// in the session's queue and are applied only when nothing is under way. The local player's turn
// is timed. A lost connection shows the disconnect dialog, behind which the game stands still,
// and the game then goes on against the computer or is settled once. Leaving the table leaves the
// room.
class GameSceneScript final : public Engine::Component {
 public:
  static constexpr const char* kMainMenuScene = "MainMenu";
  static constexpr const char* kGameIntroFlag = "GameScene.GameIntroDisplayed";
  static constexpr const char* kPersianIntroFlag = "GameScene.PersianIntroDisplayed";
  static constexpr const char* kDealerGambitIntroFlag = "GameScene.DealerGambitIntroDisplayed";

  GameSceneScript(Tallowen::GameMode variant, GameView& view, GameDialogs& dialogs,
                  GameSceneServices services, GameSceneObjects objects);
  ~GameSceneScript() override;

  // The one entry of every move.
  void MakeMove(const Tallowen::Move& move);
  // The stage dispatch; does nothing while something is under way.
  void ApplyCurrentStage();
  // The view's undo request: undoes the current turn's draw.
  void UndoMove(const Tallowen::DrawMove& move);

  // Online: the session's events, and the end of the link.
  void ConfigurationReceived();
  void MoveReceived();
  void ForfeitReceived();
  void ConnectionLost();
  // Unsubscribes from the session and leaves the online game.
  void CloseNetworkConnection();
  // The turn timer ran out: the move made for the local player.
  void ApplyAutoMove();

  // The table's buttons and the back key.
  void MenuButtonTapped();
  void HintButtonTapped();
  void JokerButtonTapped();
  void ConfirmJokerTapped();
  void CancelJokerTapped();
  void ShowDiscardInspectDialog();
  // Shows the theme overlays exactly for the default theme.
  void UpdateCurrentTheme();

  void ShowHandSummaryDialog();
  void ShowGameOverDialog();
  void ReturnToMain();

  // For the scene's tests and tools.
  Tallowen::GameMode Variant() const { return variant_; }
  const Tallowen::RummyBoard* Board() const { return board_.get(); }
  bool MoveInProgress() const { return moveInProgress_; }
  bool IsComputing() const { return turnSerial_ != 0; }
  bool IsHintRunning() const { return hintSerial_ != 0; }
  bool MoveTimeActive() const { return moveTimeActive_; }
  float MoveTimeLeft() const { return moveTimeLeft_; }
  int UndoCountLeft() const { return undoCountLeft_; }
  bool IsConnectionActive() const { return isConnectionActive_; }
  bool HoldsSession() const { return session_ != nullptr; }

  static constexpr float kTurnSeconds = 30;
  static constexpr float kConfigurationWaitSeconds = 60;
  static constexpr int kOnlineUndosPerTurn = 3;
  static constexpr int kSubstituteDifficultyLevel = 5;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using Decision = std::variant<Tallowen::DrawDecision, Tallowen::MeldStageDecision,
                                Tallowen::DealerJokerDecision>;
  enum class DecisionKind { Draw, MeldStage, DealerJoker };

  // Set-up.
  Engine::Routine DisplayIntroduction(GameDialogs::Introduction introduction);
  Engine::Routine StartNewGame();
  Engine::Routine LoadSavedGame();
  void BindBoard(std::unique_ptr<Tallowen::RummyBoard> board);
  void IntroductionClosed();

  // Online set-up and the session.
  Engine::Routine StartOnlineGame();
  void StartGame();
  RummyNetworkManager* LobbySession() const;
  void SubscribeSession(RummyNetworkManager& session);
  std::unique_ptr<Tallowen::RummyBoard> NewOnlineBoard();
  void PlayRemoteSeatsHere();
  void RecordFriendlyGame();
  // Takes the oldest received entry the board may have now; false when there is none.
  bool ApplyPendingMove();
  void PeerRefused(const std::string& what);
  void DisconnectOutcome(Tallowen::OutcomeType outcome);
  Tallowen::PlayerId PeerSeat() const;
  bool IsOnlineGame() const;
  void StartTurnTimer(float seconds);
  void StopTurnTimer();
  void UpdateTurnBudgets(const Tallowen::Move& move);
  bool ShouldSend(const Tallowen::Move& move) const;
  std::optional<Tallowen::DrawMove> AutomaticDraw();
  std::optional<Tallowen::DiscardMove> AutomaticDiscard();
  void LeaveRoom();
  Engine::Routine DisplayJokerIntro();

  // The move loop.
  Tallowen::PlayerType SeatType() const;
  bool IsUnderWay() const;
  bool IsOver() const;
  bool IsOwnIdleTurn() const;
  // A received move is trusted to nobody: the board's refusal ends the link.
  void MakeMove(const Tallowen::Move& move, bool received);
  bool ApplyToBoardAndView(Tallowen::Move& move, bool received);
  void UndoDraw(const Tallowen::DrawMove& move, bool received);
  Engine::Routine RetryStage();
  void MoveAnimationCompleted();
  void HandSummaryRequested();
  void DealCards();
  void ApplyDrawStage();
  void ApplyMeldStage();
  void ApplyDealerSelectStage();
  void UpdateJokerButton();

  // The computer's decisions and the hints, each a timed sequence over a decision object.
  Decision MakeDecision(DecisionKind kind);
  void StartComputerTurn(DecisionKind kind);
  void StartHint(DecisionKind kind);
  Engine::Routine RunComputerTurn(std::uint64_t serial);
  Engine::Routine RunHint(std::uint64_t serial);
  void StopComputerTurn();
  void StopHint();

  // Jokers, the joker tutorial and the forfeit.
  Engine::Routine DisplayPowerupIntro();
  void PowerupSelected();
  void PowerupIntroDone();
  Tallowen::PowerupMove JokerPowerup(Tallowen::PlayerId seat);
  void HideJokerConfirmation();
  // The daily challenge's banner, while a challenge runs.
  void DisplayChallengeNotification();
  bool JokerConfirmationShown() const;
  void ForfeitSelected();
  void ForfeitAccepted();

  void LogTutorialProgress();

  Tallowen::GameMode variant_;
  GameView& view_;
  GameDialogs& dialogs_;
  GameSceneServices services_;
  GameSceneObjects objects_;

  // What the computer opponent asks of the online session: whether it stands in for a person.
  class SeatedSubstitute final : public Tallowen::OpponentSession {
   public:
    explicit SeatedSubstitute(const GameSceneScript& owner) : owner_(owner) {}
    bool IsBotOpponent() const override;

   private:
    const GameSceneScript& owner_;
  };

  SeatedSubstitute substitute_{*this};
  std::unique_ptr<Tallowen::RummyBoard> board_;
  std::unique_ptr<Tallowen::ComputerPlayer> computerPlayer_;

  // The online game: the session from set-up until the link is closed, and its subscriptions.
  bool onlineTable_ = false;
  RummyNetworkManager* session_ = nullptr;
  Engine::Subscriptions sessionSubscriptions_;
  bool isServerPlayer_ = false;
  // False against the substitute opponent and after a lost connection; never true again.
  bool isConnectionActive_ = true;
  // The remote seats are played by the computer on this device.
  bool remoteSeatsHere_ = false;
  bool disconnectOpen_ = false;
  // A dealer's joker chosen while the disconnect dialog showed, made when play goes on.
  std::optional<Tallowen::JokerType> heldJokerChoice_;
  // The turn timer of the local player, and the time and undos left in the current turn.
  bool moveTimeActive_ = false;
  float moveTimeLeft_ = 0;
  float drawTimeLeft_ = kTurnSeconds;
  int undoCountLeft_ = kOnlineUndosPerTurn;
  // A time-out in MeldDiscard undid the draw: the next draw is made at once.
  bool automaticDrawDue_ = false;

  bool moveInProgress_ = false;
  // The round-over notice or the score card is open.
  bool summaryOpen_ = false;
  bool introOpen_ = false;
  // The dealer's joker choice or the joker tutorial is open.
  bool choiceOpen_ = false;
  bool powerupApplied_ = false;
  bool hasGameOver_ = false;
  bool firstTurnLogged_ = false;
  bool firstRoundLogged_ = false;

  // Each decision has its serial; its sequence ends as soon as it is no longer the current one
  // (0: none runs), so a stopped decision never delivers.
  std::uint64_t nextSerial_ = 0;
  std::uint64_t turnSerial_ = 0;
  std::optional<Decision> turnDecision_;
  std::uint64_t hintSerial_ = 0;
  std::optional<Decision> hintDecision_;
};
