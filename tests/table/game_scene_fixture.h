#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "account/player_manager.h"
#include "ai/computer_seat.h"
#include "core/board_records.h"
#include "core/game_access_layer.h"
#include "core/known_cards_records.h"
#include "platform/scene/canvas.h"
#include "support/app_driver.h"
#include "table/game_view.h"
#include "table/scene/game_dialogs.h"
#include "table/scene/game_scene_script.h"
#include "table/scene/game_scene_template.h"
#include "table/scene/table_dialog_presenter.h"

namespace SceneTesting {

using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::GameType;
using Tallowen::PlayerId;

// A table view that only records what the controller asks of it. An animation runs until the
// test ends it with `FinishAnimation`.
class FakeGameView final : public Engine::Component, public GameView {
 public:
  void LoadGame(Tallowen::RummyBoard& loaded) override {
    board = &loaded;
    Tallowen::KnownCardsRecords counters;
    atLoad = Tallowen::BoardRecords::WriteBoard(loaded, &counters);
    ++loads;
  }
  void ApplyMove(const Tallowen::Move& move) override {
    applied.push_back(move);
    inputOn = false;
    animating = true;
  }
  void UndoMove(const Tallowen::DrawMove& move) override {
    undone.push_back(move);
    inputOn = false;
    animating = true;
  }
  void DisplayHandOver() override {
    ++handOvers;
    GameViewShowHandSummary.Raise();
  }
  void EnableMove() override {
    ++enables;
    inputOn = true;
  }
  void DisableTouch() override {
    inputOn = false;
    ++touchDisabled;
  }
  void DisplayWaitingIndicator() override {
    ++waitingShown;
    waiting = true;
  }
  void HideWaitingIndicators() override { waiting = false; }
  void DisplayDefaultScores() override { defaultScores = true; }
  void UpdateMoveTimer(float secondsLeft, bool) override { timerShown = secondsLeft; }
  void SetUndoInteractable(bool interactable) override { undoInteractable = interactable; }
  void DisplayDrawMoveHint(const Tallowen::DrawMove& move) override { hints.push_back(move); }
  void DisplayMeldMoveHint(const Tallowen::Move& move) override { hints.push_back(move); }

  void FinishAnimation() {
    animating = false;
    GameViewMoveCompleted.Raise();
  }
  int Count(Tallowen::MoveType type) const {
    int count = 0;
    for (const Tallowen::Move& move : applied) count += Tallowen::TypeOf(move) == type ? 1 : 0;
    return count;
  }

  Tallowen::RummyBoard* board = nullptr;
  // The board's stored fields as the view was given them.
  Tallowen::BoardRecords::Json atLoad;
  std::vector<Tallowen::Move> applied;
  std::vector<Tallowen::DrawMove> undone;
  std::vector<Tallowen::Move> hints;
  int loads = 0;
  int handOvers = 0;
  int enables = 0;
  int waitingShown = 0;
  int touchDisabled = 0;
  bool waiting = false;
  bool defaultScores = false;
  bool undoInteractable = true;
  float timerShown = -1;
  bool animating = false;
  bool inputOn = false;
};

// Dialogs that stay open until the test closes them.
class FakeGameDialogs final : public GameDialogs {
 public:
  struct Open {
    std::string kind;
    std::function<void()> done;
    std::function<void()> selected;
    std::function<void(Tallowen::JokerType)> chosen;
    MenuChoices menu;
  };

  bool HasIntroduction(Introduction) const override { return true; }
  void ShowIntroduction(Introduction, std::function<void()> done) override {
    open.push_back({"Introduction", std::move(done), {}, {}, {}});
  }
  void ShowRoundOver(std::function<void()> done) override {
    open.push_back({"RoundOver", std::move(done), {}, {}, {}});
  }
  void ShowScoreCard(Tallowen::RummyBoard&, std::function<void()> done) override {
    open.push_back({"ScoreCard", std::move(done), {}, {}, {}});
  }
  void ShowGameOver(Tallowen::RummyBoard&, std::function<void()> done) override {
    ++gameOvers;
    open.push_back({"GameOver", std::move(done), {}, {}, {}});
  }
  void ShowJokerSelection(bool timed, std::function<void(Tallowen::JokerType)> chosen) override {
    open.push_back(
        {timed ? "TimedJokerSelection" : "JokerSelection", {}, {}, std::move(chosen), {}});
  }
  void ShowPowerupIntroduction(std::function<void()> selected,
                               std::function<void()> done) override {
    open.push_back({"PowerupIntro", std::move(done), std::move(selected), {}, {}});
  }
  void ShowForfeitConfirmation(std::function<void()> accepted,
                               std::function<void()> canceled) override {
    open.push_back({"Forfeit", std::move(accepted), std::move(canceled), {}, {}});
  }
  void ShowDiscardInspector(const CardLibrary::CardCollection&,
                            std::function<void()> done) override {
    open.push_back({"DiscardInspector", std::move(done), {}, {}, {}});
  }
  void ShowMenu(const Tallowen::RummyConfiguration&, MenuChoices choices) override {
    open.push_back({"Menu", {}, {}, {}, std::move(choices)});
  }
  void ShowJokerIntro(std::function<void()> done) override {
    open.push_back({"JokerIntro", std::move(done), {}, {}, {}});
  }
  void ShowJokerStore(std::function<void()> closed) override {
    open.push_back({"JokerStore", std::move(closed), {}, {}, {}});
  }
  void ShowDisconnect(const Tallowen::RummyBoard&,
                      std::function<void(Tallowen::OutcomeType)> chosen) override {
    ++disconnects;
    disconnectChoice = std::move(chosen);
    open.push_back({"Disconnect", {}, {}, {}, {}});
  }
  // Chooses in the disconnect dialog, which then leaves.
  bool ChooseOutcome(Tallowen::OutcomeType outcome) {
    if (!Take("Disconnect")) return false;
    auto chosen = std::exchange(disconnectChoice, {});
    if (chosen) chosen(outcome);
    return true;
  }

  bool IsOpen(const std::string& kind) const { return Find(kind) != nullptr; }
  // Takes the dialog off the list (it has left) and hands it back for its callbacks.
  std::optional<Open> Take(const std::string& kind) {
    for (auto it = open.begin(); it != open.end(); ++it) {
      if (it->kind == kind) {
        Open taken = std::move(*it);
        open.erase(it);
        return taken;
      }
    }
    return std::nullopt;
  }
  // Closes the dialog as its done event would.
  bool Close(const std::string& kind) {
    std::optional<Open> taken = Take(kind);
    if (!taken) return false;
    if (taken->done) taken->done();
    return true;
  }

  std::vector<Open> open;
  int gameOvers = 0;
  int disconnects = 0;
  std::function<void(Tallowen::OutcomeType)> disconnectChoice;

 private:
  const Open* Find(const std::string& kind) const {
    for (const Open& dialog : open) {
      if (dialog.kind == kind) return &dialog;
    }
    return nullptr;
  }
};

// Holds the fake dialogs for the scene's life.
class FakeDialogsHolder final : public Engine::Component {
 public:
  FakeGameDialogs dialogs;
};

inline constexpr const char* kScene = "ControllerTable";

// The whole application with a table scene whose view and dialogs are fakes; the controller and
// its template objects are the real ones.
class GameSceneTest : public ::testing::Test {
 protected:
  explicit GameSceneTest(GameMode variant = GameMode::Regular) : variant_(variant) { Register(); }

  void Register() {
    Testing::AppDriver* app = &app_;
    GameMode* variant = &variant_;
    bool* real = &realDialogs_;
    RummyNetworkManager** session = &session_;
    app_.Runtime().RegisterScene(kScene, [app, variant, real, session](Engine::Node& root) {
      Engine::Node& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Engine::Canvas>();
      auto& view = canvas.AddChild("Table").AddComponent<FakeGameView>();
      GameSceneObjects objects = BuildGameSceneObjects(canvas);
      Engine::Node& dialogs = canvas.AddChild("Dialogs");
      dialogs.Stretch();
      GameDialogs* presenter = nullptr;
      if (*real) {
        presenter = &dialogs.AddComponent<TableDialogPresenter>(*variant);
      } else {
        presenter = &dialogs.AddComponent<FakeDialogsHolder>().dialogs;
      }
      canvas.AddChild("Controller")
          .AddComponent<GameSceneScript>(
              *variant, view, *presenter,
              GameSceneServices{app->App().BoardServices(), &app->App().ConfigurationPreferences(),
                                *session},
              objects);
    });
  }

  // Chooses the game as the menus do, then opens the table and runs its set-up frames.
  void Open(GameMode variant, GameType type = GameType::Single,
            Tallowen::Difficulty difficulty = Tallowen::Difficulty::Easy) {
    variant_ = variant;
    Tallowen::GameAccessLayer::UpdateCurrentGame(type);
    Tallowen::GameAccessLayer::UpdateCurrentGameMode(variant);
    auto& preferences = app_.App().ConfigurationPreferences();
    preferences.WriteIntegerAndSave(Tallowen::kGameTypeKey, static_cast<int>(type));
    preferences.WriteIntegerAndSave(Tallowen::kDifficultyKey, static_cast<int>(difficulty));
    Reopen();
  }
  // Opens the table on whatever is stored, the profile read as the loading scene does.
  void Reopen() {
    PlayerManager::Initialize();
    app_.LoadScene(kScene);
    Frames(2);
  }
  // Ends the program and starts it again on the same data, with the table open again.
  void Restart() {
    app_.Restart();
    Register();
    Reopen();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) app_.Frame();
  }

  GameSceneScript& Controller() const { return *app_.Runtime().FindFirst<GameSceneScript>(); }
  FakeGameView& View() const { return *app_.Runtime().FindFirst<FakeGameView>(); }
  FakeGameDialogs& Dialogs() const {
    return app_.Runtime().FindFirst<FakeDialogsHolder>()->dialogs;
  }
  Tallowen::RummyBoard& Board() const { return *View().board; }

  // The player's move as a computer seat would choose it.
  Tallowen::Move PlayerMove() {
    Tallowen::RummyBoard& board = Board();
    if (!playerSeat_ || playerBoard_ != &board) {
      playerSeat_.emplace(board, Tallowen::Difficulty::Medium, 7);
      playerBoard_ = &board;
    }
    if (board.Stage() == GameStage::Draw) return playerSeat_->ChooseDraw(board);
    if (board.Stage() == GameStage::DealerSelect) return playerSeat_->ChooseDealerJoker(board);
    return playerSeat_->ChooseMeldStageMove(board);
  }

  // One step of the game as a person and the table would take it: ends an animation, closes a
  // hand's dialogs, makes the player's move, or lets a frame pass. False once the game is over.
  bool Step() {
    FakeGameView& view = View();
    FakeGameDialogs& dialogs = Dialogs();
    if (dialogs.IsOpen("GameOver")) return false;
    if (view.animating) {
      view.FinishAnimation();
    } else if (dialogs.Close("RoundOver") || dialogs.Close("ScoreCard") ||
               dialogs.Close("Introduction")) {
    } else if (auto choice = dialogs.Take("JokerSelection")) {
      choice->chosen(Tallowen::JokerType::Double);
    } else if (view.inputOn && PlayerTurn()) {
      view.inputOn = false;
      view.MoveHandler.Raise(PlayerMove());
    } else {
      app_.Frame();
    }
    return true;
  }
  bool PlayerTurn() const {
    return View().board && Board().CurrentPlayer() == PlayerId::One &&
           Board().CurrentPlayerType() == Tallowen::PlayerType::User;
  }
  // Steps until the condition holds; false when the game ended or the steps ran out first.
  bool StepUntil(const std::function<bool()>& condition, int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      if (!Step()) return condition();
    }
    return false;
  }

  // The board's stored fields as the saved game writes them.
  Tallowen::BoardRecords::Json Record() const {
    Tallowen::KnownCardsRecords counters;
    return Tallowen::BoardRecords::WriteBoard(Board(), &counters);
  }
  // The names of the stored fields of the game's position that differ. Left aside: the card
  // counter (saved before it hears of the last move), the list of possible draws (rebuilt at
  // each draw) and the run suit of a set of one rank (which means nothing there).
  static std::string Differences(Tallowen::BoardRecords::Json a, Tallowen::BoardRecords::Json b) {
    std::string names;
    for (auto* record : {&a, &b}) {
      for (auto& meld : (*record)["melds"]["$values"]) {
        if (meld["type"] == static_cast<int>(Tallowen::MeldType::Rank)) meld.erase("seriesSuit");
      }
    }
    for (const auto& [name, value] : a.items()) {
      if (name == "knownCards" || name == "drawMoves") continue;
      if (!b.contains(name) || b[name] != value) names += name + " ";
    }
    return names;
  }

  static Testing::AppDriver::Options WholeApplication() {
    Testing::AppDriver::Options options;
    options.application = true;
    return options;
  }

  mutable Testing::AppDriver app_{WholeApplication()};
  GameMode variant_;
  // The table's own dialogs in place of the fakes.
  bool realDialogs_ = false;
  // The online session that the table holds; none: the application's.
  RummyNetworkManager* session_ = nullptr;
  std::optional<Tallowen::ComputerSeat> playerSeat_;
  const Tallowen::RummyBoard* playerBoard_ = nullptr;
};

}  // namespace SceneTesting
