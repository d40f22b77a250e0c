#pragma once

#include <deque>
#include <memory>
#include <string>

#include "economy/currency_manager.h"
#include "online/rummy_fixture.h"
#include "online/test_table.h"
#include "rules/enums.h"
#include "table/game_scene_fixture.h"

namespace SceneTesting {

inline constexpr const char* kEmptyScene = "Empty";

// The table, with its fake view and dialogs, holding the session of one device; a second device
// in the same in-process rooms plays the other side on a bare board (`TestTable`), sending and
// receiving as a table does.
class OnlineTableTest : public GameSceneTest {
 protected:
  OnlineTableTest() {
    app_.Runtime().RegisterScene(kEmptyScene, [](Engine::Node&) {});
    mine_ = &AddDevice("Me");
    peer_ = &AddDevice("Rosa");
    session_ = mine_->session.get();
    // A player past the first start, with jokers still locked.
    CurrencyManager::SetCurrencyUnlocked(true);
  }

  // The table's scene ends before the sessions do.
  void TearDown() override {
    app_.LoadScene(kEmptyScene);
    app_.Frame();
  }

  RummyDevice& AddDevice(const std::string& nickname) {
    devices_.emplace_back(world_.MakeClient(), app_.Clock(), random_, nickname);
    return devices_.back();
  }

  // One frame of the rooms, the sessions, the peer and the table.
  void Frame() {
    Pump();
    PeerStep();
    app_.Frame();
  }
  void Pump() {
    world_.Tick();
    for (auto& device : devices_) device.client->Poll();
    for (auto& device : devices_) device->Update();
  }
  bool PumpUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      Pump();
      if (done()) return true;
    }
    return false;
  }

  // The two devices in one random room; the first to search hosts.
  void Match(GameMode mode, bool tableHosts) {
    RummyDevice& first = tableHosts ? *mine_ : *peer_;
    RummyDevice& second = tableHosts ? *peer_ : *mine_;
    const std::string variant(Tallowen::Enums::Name(mode));
    first->JoinGame(variant, true);
    ASSERT_TRUE(PumpUntil([&] { return first->PlayerCount() == 1; }));
    second->JoinGame(variant, true);
    ASSERT_TRUE(PumpUntil([&] { return first.Heard("ready") && second.Heard("ready"); }));
    ASSERT_EQ(mine_->session->IsServer(), tableHosts);
  }

  // The two devices in a friendly room named `name`; its creator hosts.
  void MatchFriendly(GameMode mode, bool tableCreates, const std::string& name) {
    RummyDevice& creator = tableCreates ? *mine_ : *peer_;
    RummyDevice& joiner = tableCreates ? *peer_ : *mine_;
    // A friendly search retries every few seconds of the sessions' clock, which frames move on.
    auto framesUntil = [this](const std::function<bool()>& done) {
      for (int i = 0; i < 2000; ++i) {
        Frame();
        if (done()) return true;
      }
      return false;
    };
    creator->CreateFriendlyGame(std::string(Tallowen::Enums::Name(mode)), name);
    ASSERT_TRUE(framesUntil([&] { return creator->PlayerCount() == 1; }));
    joiner->JoinFriendlyGame(name);
    ASSERT_TRUE(framesUntil([&] { return creator.Heard("ready") && joiner.Heard("ready"); }));
  }

  // Matches, starts the peer's side and opens the table. A hosting peer sends its configuration
  // first unless `peerConfigures` is false.
  void OpenOnline(GameMode mode, bool tableHosts, TableHabits habits = {},
                  bool peerConfigures = true) {
    mode_ = mode;
    habits_ = habits;
    Match(mode, tableHosts);
    if (!tableHosts && peerConfigures) StartPeer();
    OpenTable(mode);
  }
  // Opens the mode's scene as the lobby does (Speed is played in the Regular scene).
  void OpenTable(GameMode mode) {
    variant_ = mode == GameMode::Speed ? GameMode::Regular : mode;
    Tallowen::GameAccessLayer::UpdateCurrentGame(GameType::Online);
    Tallowen::GameAccessLayer::UpdateCurrentGameMode(mode);
    app_.App().ConfigurationPreferences().WriteIntegerAndSave(Tallowen::kGameTypeKey,
                                                              static_cast<int>(GameType::Online));
    Reopen();
  }
  void StartPeer() {
    if (!peer_->session->IsServer()) return;
    auto config = Tallowen::RummyConfiguration::Plain(mode_, GameType::Online);
    peerTable_ = std::make_unique<TestTable>(*peer_->session, config, 5, habits_);
    peer_->session->SendConfiguration(config);
  }

  // The peer's side: its board once it has the configuration, then a step a frame, which keeps
  // to the rooms' bound on messages a second.
  void PeerStep() {
    if (!peerTable_ && peer_->session->Configuration()) {
      peerTable_ = std::make_unique<TestTable>(*peer_->session, *peer_->session->Configuration(), 5,
                                               habits_);
    }
    if (peerTable_) peerTable_->Step();
  }

  bool LocalTurn() const {
    return View().board && Board().CurrentPlayer() == Board().Config().playerId &&
           Board().CurrentPlayerType() == Tallowen::PlayerType::User;
  }

  // One step of the table as a person takes it, then the peer's steps; false at the game-over
  // screen.
  bool OnlineStep() {
    FakeGameView& view = View();
    FakeGameDialogs& dialogs = Dialogs();
    if (dialogs.IsOpen("GameOver")) return false;
    if (view.animating) {
      view.FinishAnimation();
    } else if (dialogs.Close("RoundOver") || dialogs.Close("ScoreCard") ||
               dialogs.Close("Introduction") || dialogs.Close("JokerIntro")) {
    } else if (auto choice = dialogs.Take("TimedJokerSelection")) {
      choice->chosen(Tallowen::JokerType::Double);
    } else if (view.inputOn && LocalTurn()) {
      view.inputOn = false;
      if (localUndos_ < kLocalUndos && Board().Stage() == GameStage::Meld &&
          Board().CanUndoDraw() && Controller().UndoCountLeft() > 0) {
        ++localUndos_;
        view.UndoMoveHandler.Raise(*Board().GetDrawMove());
      } else {
        view.MoveHandler.Raise(PlayerMove());
      }
    } else {
      Frame();
    }
    return true;
  }
  bool OnlineStepUntil(const std::function<bool()>& condition, int limit = 40000) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      if (!OnlineStep()) return condition();
    }
    return false;
  }
  // Frames for `seconds` of game time, the table and the rooms going on.
  void Wait(double seconds) {
    const double end = app_.Clock().SteadySeconds() + seconds;
    while (app_.Clock().SteadySeconds() < end) Frame();
  }

  static constexpr int kLocalUndos = 4;

  PacedWorld world_;
  Engine::Random random_{17};
  std::deque<RummyDevice> devices_;
  RummyDevice* mine_ = nullptr;
  RummyDevice* peer_ = nullptr;
  std::unique_ptr<TestTable> peerTable_;
  GameMode mode_ = GameMode::Regular;
  TableHabits habits_;
  int localUndos_ = 0;
};

}  // namespace SceneTesting
