// One device of an online game: the real program on its own data folder, reaching a room server
// by --server, taken by taps from the main menu through the online page and the lobby to the
// table, where the player's hands play the whole game (with undos and the joker powerup). It
// tells the test that started it what it sees, one line at a time on the descriptor given by
// --report-fd: the board after every change, the disconnect dialog and the choice taken, the chips
// at the game's end and back at the main menu. The test compares the two devices' lines. With an
// account it registers one by taps first and reports the online page's leaderboard after the
// game; started again with --collect, it reports the weekly prize paid at each visit.
//
// Its frames run on a virtual clock, paced against the real one: while it waits for the other
// device its clock goes at most a few times faster than real time, so that the timers of the
// table and the lobby do not run out for want of a slower peer; and it sends no more events a
// second than the server lets one client send.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "core/settings_access_layer.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/network_lobby_scene.h"
#include "online/network_manager.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"
#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "support/account_screens.h"
#include "support/board_signature.h"
#include "table/scene/game_scene_script.h"
#include "table/view/table_view.h"

namespace Journeys {
namespace {

using Tallowen::GameStage;
using Tallowen::PlayerId;

// What the test asks of this device, from the command line.
struct Orders {
  std::string server;
  std::string dataDir;
  int reportFd = -1;
  std::string mode = "Regular";
  int betLevel = 0;  // -1: a friendly game
  // A friendly game: the name to join; none creates one (and reports its name).
  std::optional<std::string> joinName;
  Tallowen::GameSpeed speed = Tallowen::GameSpeed::Normal;
  std::uint64_t seed = 1;
  int undos = 2;
  int powerups = 1;
  std::int64_t chips = 10000;
  // Continue, Win, Draw, Lose, or Offered: the choice other than Continue that the dialog offers.
  std::string onDisconnect = "Offered";
  bool searchAgain = false;
  // An e-mail account of this name, registered by taps before the search; none: a guest.
  std::optional<std::string> account;
  // Instead of a game: the next start of a device that played one, at the online page twice.
  bool collect = false;
};

Orders orders;

// Events a second that the device may send: under the server's bound for one client, with room
// for the keep-alive and the lobby's requests.
constexpr double kSendsPerSecond = 14;
constexpr double kSendBurst = 20;
// Real seconds slept for each frame spent waiting: 1/60 s of game time in 2 ms, about eight
// times real time.
constexpr auto kWaitingFrameSleep = std::chrono::milliseconds(2);
constexpr int kStepLimit = 400000;

std::string Flat(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = '|';
  }
  return text;
}

bool MovingStage(GameStage stage) {
  return stage == GameStage::Draw || stage == GameStage::Meld || stage == GameStage::MeldDiscard ||
         stage == GameStage::DealerSelect;
}

Testing::AppDriver::Options DeviceProgram() {
  Testing::AppDriver::Options options = JourneyTest::WholeProgram();
  options.dataFolder = orders.dataDir;
  options.serverUrl = orders.server;
  options.seed = orders.seed;
  return options;
}

class OnlineDevice : public JourneyTest {
 public:
  OnlineDevice() : JourneyTest(DeviceProgram()) {}

 protected:
  void Report(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = write(orders.reportFd, text.data() + written, text.size() - written);
      if (n <= 0) throw std::runtime_error("the test stopped listening");
      written += static_cast<std::size_t>(n);
    }
  }

  // Every frame: the application's end of frame, the board's changes, the pace.
  void WatchFrames() {
    app_.Input().SetFrameEnd([this] {
      app_.App().EndFrame();
      Sample();
      Pace();
    });
  }

  void Sample() {
    const Tallowen::RummyBoard* board = Board();
    if (board != lastBoard_) {
      lastBoard_ = board;
      lastSignature_.clear();
      reporting_ = false;
      deals_ = 0;
    }
    if (!board) return;
    std::string signature = BoardSignature(*board);
    if (signature == lastSignature_) return;
    // What changed the board: a move of a seat this device plays, or its deal, was sent.
    if (!lastSignature_.empty()) {
      const bool host = board->Config().playerId == PlayerId::One;
      if ((MovingStage(lastStage_) && PlaysHere(*board, lastSeat_)) ||
          (host && lastStage_ == GameStage::Deal)) {
        tokens_ -= 1;
      }
    }
    if (lastStage_ == GameStage::Deal && board->Stage() != GameStage::Deal) ++deals_;
    lastSignature_ = signature;
    lastStage_ = board->Stage();
    lastSeat_ = board->CurrentPlayer();
    // The joining device's board stands empty until the host's deal: the game starts there.
    if (board->Stage() != GameStage::Deal) reporting_ = true;
    if (reporting_) Report("board " + std::to_string(deals_) + " " + Flat(signature));
  }

  static bool PlaysHere(const Tallowen::RummyBoard& board, PlayerId seat) {
    if (seat == board.Config().playerId) return true;
    if (board.Config().playerId != PlayerId::One || !board.IsSeatIndex(seat)) return false;
    return board.Players()[static_cast<std::size_t>(Tallowen::SeatIndex(seat))].type ==
           Tallowen::PlayerType::Computer;
  }

  void Pace() {
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - refilled_).count();
    tokens_ = std::min(kSendBurst, tokens_ + elapsed * kSendsPerSecond);
    refilled_ = now;
    if (tokens_ < 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(-tokens_ / kSendsPerSecond));
    }
    if (Waiting()) std::this_thread::sleep_for(kWaitingFrameSleep);
  }

  // Nothing of this device's own is under way: it waits for the other one (or the lobby for it).
  bool Waiting() const {
    const GameSceneScript* script = PlayerHands::Script(app_);
    const TableView* view = PlayerHands::View(app_);
    if (!script || !script->Board() || !view) return true;
    return !script->MoveInProgress() && !view->IsAnimating() && !script->IsComputing() &&
           !hands_.CanMove();
  }

  // An undo after some draws, a powerup at the start of a later turn, as a person taps them.
  bool BeforeMove() override {
    const GameSceneScript* script = PlayerHands::Script(app_);
    const Tallowen::RummyBoard& board = *script->Board();
    const PlayerId seat = board.Config().playerId;
    if (!tableReported_) {
      // What the player sees of the other player at the first turn.
      tableReported_ = true;
      const std::string name = NetworkManager::Instance()->OpponentName();
      Report("table " + std::string(app_.Shows(name) ? "shows " : "hides ") + name);
    }
    if (board.Stage() == GameStage::Draw && powerupsMade_ < orders.powerups &&
        board.CanAddJoker(seat) && CurrencyManager::CurrentJokerBalance() > 0 &&
        hands_.Moves() >= kMovesBeforePowerup) {
      if (!TapShown("JokerButton")) return false;
      app_.Advance(0.2);
      if (!TapShown("ConfirmJoker")) return false;
      ++powerupsMade_;
      Report("powerup");
      return true;
    }
    // The table offers to undo a draw from the pile: now and then the player takes one for that.
    if (board.Stage() == GameStage::Draw && undosMade_ < orders.undos &&
        pileDraws_ < 2 * orders.undos && hands_.Moves() - lastUndo_ >= kMovesBetweenUndos) {
      for (const Tallowen::DrawMove& draw : board.ComputePossibleDrawMoves()) {
        if (draw.drawType == Tallowen::DrawType::Discard && hands_.Make(draw)) {
          ++pileDraws_;
          return true;
        }
      }
    }
    if (board.Stage() == GameStage::Meld && undosMade_ < orders.undos && board.CanUndoDraw() &&
        script->UndoCountLeft() > 0 && hands_.Moves() - lastUndo_ >= kMovesBetweenUndos &&
        TapShown("Undo")) {
      lastUndo_ = hands_.Moves();
      ++undosMade_;
      Report("undo");
      return true;
    }
    return false;
  }

  // From the main menu to the lobby's list of modes, by the online page's bet or friend card.
  void OpenLobby() {
    // After an online game the main menu opens on the online page.
    if (!app_.Find("OnlineMenuOptions")) {
      ASSERT_TRUE(BackToCarousel()) << Shown();
      ASSERT_TRUE(TapMenuCard("GameTypeMenuCard"));
    }
    ASSERT_TRUE(app_.Find("OnlineMenuOptions"));
    const std::string card =
        orders.betLevel < 0 ? "FriendMenuCard" : "Bet" + std::to_string(orders.betLevel);
    // The lobby comes after the scene change, and after an ad when one is due.
    ASSERT_TRUE(TapMenuCard(card, Testing::AppDriver::kTransitionWithAdSeconds));
    ASSERT_NE(Lobby(), nullptr);
  }

  std::string Shown() {
    std::string texts = app_.Runtime().SceneName() + ":";
    for (const std::string& text : app_.TextsShown()) texts += " \"" + text + "\"";
    return texts;
  }

  NetworkLobbyScene* Lobby() { return app_.Runtime().FindFirst<NetworkLobbyScene>(); }

  // Starts the search and reports how it stands once it rests.
  void Search() {
    Report("chips " + std::to_string(CurrencyManager::CurrentChipsBalance()));
    // The substitute's draws miss at every check: a real opponent is waited for.
    app_.Runtime().GetRandom().Seed(2);
    if (orders.betLevel >= 0) {
      ASSERT_TRUE(TapMenuCard(orders.mode + "Card", 0.5));
    } else if (!orders.joinName) {
      ASSERT_TRUE(TapMenuCard(orders.mode + "Create", 0.3));
      ASSERT_TRUE(TapAndSettle("ConfirmButton", 0.5));
      Report("friendly " + NetworkManager::Instance()->FriendlyGameName());
    } else {
      ASSERT_TRUE(TapMenuCard("OnlineJoinMenuCard", 0.3));
      ASSERT_TRUE(app_.Tap("GameNameField"));
      app_.Type(*orders.joinName);
      ASSERT_TRUE(TapAndSettle("ConfirmButton", 0.5));
    }
    if (Lobby() && Lobby()->PanelText() == "Waiting for Opponent...") Report("searching");
  }

  bool DisconnectShown() const { return app_.Find("DisconnectAlertDialog") != nullptr; }

  // The choices the dialog shows, and the one taken.
  void AnswerDisconnect() {
    app_.Advance(1);
    Engine::Node* dialog = app_.Find("DisconnectAlertDialog");
    ASSERT_NE(dialog, nullptr);
    std::string offered;
    std::string other;
    for (const char* name : {"Continue", "Win", "Draw", "Lose"}) {
      Engine::Node* button = dialog->FindDescendant(name);
      if (!button || !app_.Input().IsShown(*button)) continue;
      offered += std::string(offered.empty() ? "" : ",") + name;
      if (std::string(name) != "Continue") other = name;
    }
    Report("disconnect " + offered);
    const std::string choice = orders.onDisconnect == "Offered" ? other : orders.onDisconnect;
    ASSERT_TRUE(TapShown(choice)) << "no " << choice << " among " << offered;
    Report("chose " + choice);
    app_.Advance(1.5);
  }

  // The account dialog's registration, as a player fills it in.
  bool Register(const std::string& name) {
    std::string email = name + "@example.com";
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return BackToCarousel() && TapAndSettle("PlayerInfo", 0.6) &&
           TapAndSettle("EmailButton", 0.3) && TapAndSettle("CreateAccountButton", 0.3) &&
           Testing::TypeInto(app_, "CreateNameField", name) &&
           Testing::TypeInto(app_, "CreateEmailField", email) &&
           Testing::TypeInto(app_, "CreatePasswordField", kPassword) &&
           Testing::TypeInto(app_, "CreatePasswordConfirmField", kPassword) &&
           TapAndSettle("RegisterButton", 0.1) &&
           Testing::WaitFor(
               app_, [this] { return app_.Find("AccountPage") != nullptr; }, 30) &&
           Testing::CloseAccountDialog(app_);
  }

  // The part at `path` below the node named by its first step, when it shows.
  Engine::Node* Part(const std::string& path) {
    const auto slash = path.find('/');
    Engine::Node* owner = app_.Input().FindByName(path.substr(0, slash));
    if (owner == nullptr || !owner->ActiveInHierarchy()) return nullptr;
    Engine::Node* node = slash == std::string::npos ? owner : owner->Find(path.substr(slash + 1));
    return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
  }

  std::string TextOf(const std::string& path) {
    Engine::Node* node = Part(path);
    auto* text = node == nullptr ? nullptr : node->GetComponent<Engine::Text>();
    return text == nullptr ? std::string() : text->GetText();
  }

  bool OnlinePage() {
    if (app_.Find("OnlineMenuOptions")) return true;
    return BackToCarousel() && TapMenuCard("GameTypeMenuCard") &&
           app_.Find("OnlineMenuOptions") != nullptr;
  }

  // The online page's leaderboard card once it has the player's score (or, after `tries` visits,
  // its lack), as "rank name score" for each row shown from the top, or "none".
  void ReportLeaderboard(bool scored, int tries) {
    const char* const rows[] = {"Before1", "Before0", "Player", "After0", "After1"};
    for (int visit = 0; visit < tries; ++visit) {
      ASSERT_TRUE(BackToCarousel());
      ASSERT_TRUE(OnlinePage());
      const bool shown = Testing::WaitFor(
          app_,
          [&] {
            return Part(scored ? "LeaderboardMenuCard/Active" : "LeaderboardMenuCard/NoScores") !=
                   nullptr;
          },
          10);
      if (!shown) continue;
      std::string line;
      for (const char* row : rows) {
        const std::string at = std::string("LeaderboardMenuCard/Active/") + row;
        if (!Part(at)) continue;
        line += (line.empty() ? "" : "|") + TextOf(at + "/Rank") + " " + TextOf(at + "/Name") +
                " " + TextOf(at + "/Score");
      }
      Report("leaderboard " + (line.empty() ? std::string("none") : line));
      return;
    }
    Report("leaderboard unseen");
  }

  // A visit to the online page: the prize dialog when it comes, and the balances after.
  void VisitForPrize(const std::string& word) {
    ASSERT_TRUE(BackToCarousel());
    ASSERT_TRUE(OnlinePage());
    const bool shown = Testing::WaitFor(
        app_, [this] { return Part("TournamentPrizeAlert/Dialog") != nullptr; }, 10);
    std::string prize = "none";
    if (shown) {
      const std::string body = "TournamentPrizeAlert/Dialog/Frame/Body/";
      prize = TextOf(body + "Rank") + " " + TextOf(body + "CoinPrize/Amount") + " " +
              TextOf(body + "WinChips/Amount");
      ASSERT_TRUE(TapAndSettle("Ok"));
    }
    Report(word + " " + prize + " " + std::to_string(CurrencyManager::CurrentBalance()) + " " +
           std::to_string(CurrencyManager::CurrentChipsBalance()));
  }

  static constexpr const char* kPassword = "Tallow-Pass-9183";
  static constexpr int kMovesBeforePowerup = 3;
  static constexpr int kMovesBetweenUndos = 3;
  bool tableReported_ = false;
  int powerupsMade_ = 0;
  int undosMade_ = 0;
  int pileDraws_ = 0;
  int lastUndo_ = -kMovesBetweenUndos;
  const Tallowen::RummyBoard* lastBoard_ = nullptr;
  std::string lastSignature_;
  GameStage lastStage_ = GameStage::Deal;
  PlayerId lastSeat_ = PlayerId::One;
  bool reporting_ = false;
  int deals_ = 0;
  double tokens_ = kSendBurst;
  std::chrono::steady_clock::time_point refilled_ = std::chrono::steady_clock::now();
};

TEST_F(OnlineDevice, PlaysAnOnlineGame) {
  StartProgram();
  UnlockEverything();
  MarkIntroductionsSeen();
  CurrencyManager::SetCurrencyUnlocked(true);
  CurrencyManager::SetChips(orders.chips);
  CurrencyManager::SetJokerUnlocked(true);
  CurrencyManager::SetJokerBalance(orders.powerups);
  Tallowen::SettingsAccessLayer::UpdateGameSpeed(orders.speed);
  RestartProgram();
  if (orders.account) {
    ASSERT_TRUE(Register(*orders.account)) << Shown();
  }
  WatchFrames();

  Report("name " + PlayerManager::GetPlayerName());
  ASSERT_NO_FATAL_FAILURE(OpenLobby());
  ASSERT_NO_FATAL_FAILURE(Search());
  // The table, once the other device is there.
  ASSERT_TRUE(PlayUntil([this] { return PlayerHands::Script(app_) != nullptr; }, kStepLimit));

  ASSERT_TRUE(
      PlayUntil([this] { return AtGameOver() || DisconnectShown() || AtMainMenu(); }, kStepLimit));
  if (DisconnectShown()) {
    ASSERT_NO_FATAL_FAILURE(AnswerDisconnect());
    ASSERT_TRUE(PlayUntil([this] { return AtGameOver() || AtMainMenu(); }, kStepLimit));
  }
  bool won = false;
  if (AtGameOver()) {
    const Tallowen::RummyBoard& board = *Board();
    won = board.Winner() == board.Config().playerId;
    // The winnings are paid as the screen shows them.
    app_.Advance(2);
    Report("over " + std::to_string(static_cast<int>(board.Winner())) + " " +
           std::to_string(static_cast<int>(board.Config().playerId)) + " " +
           std::to_string(CurrencyManager::CurrentChipsBalance()));
    ASSERT_TRUE(PlayUntil([this] { return AtMainMenu(); }, kStepLimit));
  }
  app_.Advance(1);
  Report("menu " + std::to_string(CurrencyManager::CurrentChipsBalance()));
  if (orders.account) {
    ASSERT_NO_FATAL_FAILURE(ReportLeaderboard(won, 6));
  }

  if (orders.searchAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby());
    ASSERT_TRUE(TapMenuCard(orders.mode + "Card", 1));
    Report("again " + (Lobby() ? Lobby()->PanelText() : app_.Runtime().SceneName()));
  }
  Report("done");
}

// The start after the week was settled: the stored account signs in, the first visit to the
// online page shows the result and pays it, the second and the next start's pay nothing.
TEST_F(OnlineDevice, CollectsTheWeeklyPrize) {
  StartProgram();
  ASSERT_TRUE(Testing::WaitFor(
      app_, [] { return PlayFabManager::IsLoggedIn(); }, 30));
  Report("before " + std::to_string(CurrencyManager::CurrentBalance()) + " " +
         std::to_string(CurrencyManager::CurrentChipsBalance()));
  ASSERT_NO_FATAL_FAILURE(VisitForPrize("first"));
  ASSERT_NO_FATAL_FAILURE(VisitForPrize("second"));
  RestartProgram();
  ASSERT_TRUE(Testing::WaitFor(
      app_, [] { return PlayFabManager::IsLoggedIn(); }, 30));
  ASSERT_NO_FATAL_FAILURE(VisitForPrize("restarted"));
  Report("done");
}

std::optional<Tallowen::GameSpeed> SpeedNamed(const std::string& name) {
  for (Tallowen::GameSpeed speed :
       {Tallowen::GameSpeed::Normal, Tallowen::GameSpeed::Fast, Tallowen::GameSpeed::Zippy}) {
    if (Tallowen::Enums::Name(speed) == name) return speed;
  }
  return std::nullopt;
}

// "--name value" pairs, and the flag --search-again; false on anything else.
bool ReadOrders(int argc, char** argv) {
  std::map<std::string, std::string> values;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--search-again") {
      orders.searchAgain = true;
    } else if (name == "--collect") {
      orders.collect = true;
    } else if (name.starts_with("--") && !name.starts_with("--gtest") && i + 1 < argc) {
      values[name.substr(2)] = argv[++i];
    } else if (!name.starts_with("--gtest")) {
      return false;
    }
  }
  try {
    for (const auto& [name, value] : values) {
      if (name == "server") {
        orders.server = value;
      } else if (name == "data-dir") {
        orders.dataDir = value;
      } else if (name == "report-fd") {
        orders.reportFd = std::stoi(value);
      } else if (name == "mode") {
        orders.mode = value;
      } else if (name == "bet") {
        orders.betLevel = std::stoi(value);
      } else if (name == "join") {
        orders.joinName = value;
      } else if (name == "speed") {
        const auto speed = SpeedNamed(value);
        if (!speed) return false;
        orders.speed = *speed;
      } else if (name == "seed") {
        orders.seed = std::stoull(value);
      } else if (name == "undos") {
        orders.undos = std::stoi(value);
      } else if (name == "powerups") {
        orders.powerups = std::stoi(value);
      } else if (name == "chips") {
        orders.chips = std::stoll(value);
      } else if (name == "on-disconnect") {
        orders.onDisconnect = value;
      } else if (name == "account") {
        orders.account = value;
      } else {
        return false;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return !orders.server.empty() && !orders.dataDir.empty() && orders.reportFd >= 0;
}

}  // namespace
}  // namespace Journeys

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!Journeys::ReadOrders(argc, argv)) {
    std::fprintf(stderr,
                 "usage: %s --server URL --data-dir DIR --report-fd N [--mode M] [--bet L] "
                 "[--join NAME] [--speed S] [--seed N] [--undos N] [--powerups N] [--chips N] "
                 "[--on-disconnect CHOICE] [--search-again] [--account NAME] [--collect]\n",
                 argv[0]);
    return 2;
  }
  // One run plays a game; a run after it, started with --collect, collects the prize.
  GTEST_FLAG_SET(filter,
                 Journeys::orders.collect ? "*.CollectsTheWeeklyPrize" : "*.PlaysAnOnlineGame");
  return RUN_ALL_TESTS();
}
