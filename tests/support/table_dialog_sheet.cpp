/*
 * Builds a scene with a column layout of buttons over a felt backdrop, each opening one table
 * dialog on the same canvas without a game being played up to it. Loading the scene makes sure an
 * account exists, then makes the buttons from a list of names and opening functions. The score
 * cards, game-over screens and disconnect dialog get a board made at the click, by a seeded random
 * playout or from a written record. Most openers bind the done event to destroying the dialog's
 * node, since no table is there to remove it.
 */
#include "support/table_dialog_sheet.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/player_manager.h"
#include "account/player_profile_alert.h"
#include "cards/card_id.h"
#include "cards/deck.h"
#include "platform/base/random.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "rules/playout.h"
#include "rules/random_player.h"
#include "rules/rummy_board.h"
#include "table/cards/card_factory.h"
#include "table/dialogs/discard_inspect_alert.h"
#include "table/dialogs/disconnect_alert_dialog.h"
#include "table/dialogs/forfeit_alert_dialog.h"
#include "table/dialogs/game_over_scene.h"
#include "table/dialogs/intro_dialog.h"
#include "table/dialogs/joker_intro_alert.h"
#include "table/dialogs/joker_selection_dialog.h"
#include "table/dialogs/persian_intro_alert.h"
#include "table/dialogs/powerup_intro_dialog.h"
#include "table/dialogs/round_over_notification.h"
#include "table/dialogs/score_card_scene.h"
#include "widgets/buttons.h"

namespace Testing {
namespace {

using Engine::Node;
using Tallowen::GameMode;
using Tallowen::RummyBoard;

constexpr std::uint64_t kGameSeed = 2026;

// A game of `mode` played to its end by random seats.
RummyBoard FinishedGame(GameMode mode, std::shared_ptr<Tallowen::BoardServices> services,
                        std::uint64_t seed = kGameSeed) {
  auto config = std::make_shared<Tallowen::RummyConfiguration>(
      Tallowen::RummyConfiguration::Plain(mode, Tallowen::GameType::Single));
  RummyBoard board(config, std::move(services));
  // Each seat gets its own seed, so the seats do not share one random sequence: from 2026, three
  // seats take 2026, 2027 and 2028.
  std::vector<Tallowen::RandomPlayer> players;
  players.reserve(static_cast<std::size_t>(board.PlayerCount()));
  for (int i = 0; i < board.PlayerCount(); ++i)
    players.emplace_back(seed + static_cast<std::uint64_t>(i));
  // These point into `players`, so they are gathered only once that vector is full, and it must
  // outlive the PlayGame call.
  std::vector<Tallowen::SeatPlayer*> seats;
  seats.reserve(players.size());
  for (auto& player : players) seats.push_back(&player);
  Engine::Random random(seed);
  Tallowen::PlayGame(board, seats, random, 0, nullptr);
  return board;
}

// The first game of the seeds from kGameSeed on that the local seat wins.
RummyBoard WonGame(GameMode mode, const std::shared_ptr<Tallowen::BoardServices>& services) {
  // There is no upper bound: only a win by the configured local player ends the loop, and each
  // seed tried costs a whole game. If 2026 is lost, 2027 is played next.
  for (std::uint64_t seed = kGameSeed;; ++seed) {
    RummyBoard board = FinishedGame(mode, services, seed);
    if (board.Winner() == board.Config().playerId) return board;
  }
}

// A pile of 30 cards, the crowded case.
CardLibrary::CardCollection CrowdedPile(Engine::Random& random) {
  CardLibrary::CardCollection pile;
  const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  const char* suits[] = {"H", "S", "D", "C"};
  // Ranks advance by 5 of 13 and suits by 1 of 4, giving AH, 6S, JD, 3C and so on. A card would
  // first repeat after 52 steps, so these 30 all differ.
  for (int i = 0; i < 30; ++i) {
    std::string text = std::string(ranks[(i * 5) % 13]) + suits[i % 4];
    if (auto card = CardLibrary::PlayingCard::Parse(text, CardLibrary::NewCardId(random))) {
      pile.AppendCard(*card);
    }
  }
  return pile;
}

// Destroys a dialog's node when its done event comes, as the table does.
std::function<void()> DestroyOnDone(Node& node) {
  // Captures a handle and not the reference, because the event may come after the node has gone;
  // Get then gives null and nothing is done.
  return [handle = Engine::Handle<Node>(&node)] {
    if (Node* shown = handle.Get()) shown->Destroy();
  };
}

// `name` is the button's caption and, after "Open", its node's name, so two entries should not
// share one.
struct Opener {
  std::string name;
  std::function<void(Node& canvas)> open;
};

// The openers hold `services` by value, as they run long after this function has returned. Their
// order sets the places of the buttons, so an entry added in the middle moves those after it.
std::vector<Opener> Openers(const std::shared_ptr<Tallowen::BoardServices>& services) {
  auto scoreCard = [services](GameMode mode) {
    return [services, mode](Node& canvas) {
      // Played at the click, so loading the sheet costs no playout. The board is a local that goes
      // when this handler returns, so the dialog must not keep a reference to it.
      RummyBoard board = FinishedGame(mode, services);
      ScoreCardScene& card = ScoreCardScene::Create(canvas, mode);
      card.DialogDone.Bind(DestroyOnDone(card.GetNode()));
      card.LoadGameProgress(board);
    };
  };
  auto gameOver = [services](GameMode mode) {
    return [services, mode](Node& canvas) {
      RummyBoard board = FinishedGame(mode, services);
      GameOverScene& screen = GameOverScene::Create(canvas, mode);
      screen.DialogDone.Bind(DestroyOnDone(screen.GetNode()));
      screen.LoadGameProgress(board);
    };
  };
  return {
      {"GameOver", gameOver(GameMode::Regular)},
      // A won game, after which the review or the follow prompt may come.
      {"GameOverWon",
       [services](Node& canvas) {
         RummyBoard board = WonGame(GameMode::Regular, services);
         GameOverScene& screen = GameOverScene::Create(canvas, GameMode::Regular);
         screen.DialogDone.Bind(DestroyOnDone(screen.GetNode()));
         screen.LoadGameProgress(board);
       }},
      // The account dialog as the game-over screen's continuation opens it, with the reward.
      {"AccountReward",
       [](Node& canvas) {
         PlayerProfileAlert& alert = PlayerProfileAlert::Create(canvas);
         alert.UpdateCurrency(true);
         alert.AlertDone.Bind(DestroyOnDone(alert.GetNode()));
       }},
      {"GameOverPersian", gameOver(GameMode::Persian)},
      {"RoundOver",
       [](Node& canvas) {
         auto& notice = RoundOverNotification::Create(canvas);
         notice.NotificationDone.Bind(DestroyOnDone(notice.GetNode()));
       }},
      {"ScoreCard", scoreCard(GameMode::Regular)},
      {"ScoreCardThree", scoreCard(GameMode::ThreePlayers)},
      {"ScoreCardPersian", scoreCard(GameMode::Persian)},
      {"Forfeit",
       [](Node& canvas) {
         auto& dialog = ForfeitAlertDialog::Create(canvas);
         dialog.ForfeitAccepted.Bind(DestroyOnDone(dialog.GetNode()));
         dialog.ForfeitCanceled.Bind(DestroyOnDone(dialog.GetNode()));
       }},
      {"Disconnect",
       [services](Node& canvas) {
         // An online game that the player leads when the opponent goes.
         Tallowen::BoardRecord record;
         record.config =
             Tallowen::RummyConfiguration::Plain(GameMode::Regular, Tallowen::GameType::Online);
         record.players = {{Tallowen::PlayerId::One, Tallowen::PlayerType::User, "Me"},
                           {Tallowen::PlayerId::Two, Tallowen::PlayerType::Remote, "Guest4107"}};
         // Scores go in seat order: 120 for the user against 80 for the guest, a lead of 40.
         record.scoreCard.PlayerScores() = {120, 80};
         RummyBoard board = RummyBoard::FromRecord(
             record, std::make_shared<Tallowen::RummyConfiguration>(), services, nullptr);
         auto& dialog = DisconnectAlertDialog::Create(canvas);
         dialog.AlertDone.Bind(DestroyOnDone(dialog.GetNode()));
         dialog.LoadGame(board);
       }},
      {"DiscardInspect",
       [](Node& canvas) {
         auto& alert = DiscardInspectAlert::Create(canvas);
         alert.AlertDone.Bind(DestroyOnDone(alert.GetNode()));
         alert.LoadCards(CrowdedPile(canvas.GetRuntime().GetRandom()));
       }},
      {"Intro",
       [](Node& canvas) {
         auto& intro = IntroDialog::Create(canvas);
         intro.DialogDone.Bind(DestroyOnDone(intro.GetNode()));
       }},
      {"PersianIntro",
       [](Node& canvas) {
         auto& alert = PersianIntroAlert::Create(canvas, GameMode::Persian);
         alert.AlertDone.Bind(DestroyOnDone(alert.GetNode()));
       }},
      {"DealerIntro",
       [](Node& canvas) {
         auto& alert = PersianIntroAlert::Create(canvas, GameMode::DealerGambit);
         alert.AlertDone.Bind(DestroyOnDone(alert.GetNode()));
       }},
      {"JokerIntro",
       [](Node& canvas) {
         auto& alert = JokerIntroAlert::Create(canvas);
         alert.AlertDone.Bind(DestroyOnDone(alert.GetNode()));
       }},
      {"JokerChoice",
       [](Node& canvas) {
         auto& dialog = JokerSelectionDialog::Create(canvas);
         // This event passes the chosen joker, which the parameterless function from DestroyOnDone
         // cannot take, so the handle check is written out here and the choice is ignored.
         dialog.JokerSelectionDone.Bind(
             [handle = Engine::Handle<Node>(&dialog.GetNode())](Tallowen::JokerType) {
               if (Node* shown = handle.Get()) shown->Destroy();
             });
       }},
      {"JokerChoiceOnline",
       [](Node& canvas) {
         auto& dialog = JokerSelectionDialog::Create(canvas);
         dialog.StartMoveTimer();
       }},
      {"PowerupIntro",
       [](Node& canvas) {
         auto& dialog = PowerupIntroDialog::Create(canvas);
         dialog.AlertDone.Bind(DestroyOnDone(dialog.GetNode()));
       }},
  };
}

void BuildSheet(Node& root, const std::shared_ptr<Tallowen::BoardServices>& services) {
  // A player to show in the game-over screen's header, as after the first start.
  if (PlayerManager::GetAccountType() == PlayerManager::AccountType::None) {
    // Runs only when there is no account, so a player set up before the sheet opens is kept.
    PlayerManager::Initialize();
    PlayerManager::CreateGuestProfile();
  }
  Node& canvas = root.AddChild("Canvas", [](Node& node) { node.AddComponent<Engine::Canvas>(); });
  Node& felt = canvas.AddChild("Felt");
  felt.Stretch();
  auto& image = felt.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite("Backdrops/Felt"));
  image.SetRaycastTarget(false);
  canvas.AddChild("Table", [](Node& node) {
    node.Stretch();
    node.AddComponent<CardFactory>().cardBackSource = [] {
      return std::optional<Engine::Sprite>(Engine::Sprite("Cards/Back"));
    };
  });

  Node& buttons = canvas.AddChild("Buttons");
  buttons.Stretch();
  const auto openers = Openers(services);
  constexpr int kPerColumn = 8;
  // Fills each column downwards, then starts the next 460 to the right. Index 9, Disconnect, falls
  // in column 1, row 1 and lands at (-240, 270).
  for (std::size_t i = 0; i < openers.size(); ++i) {
    const std::size_t columnIndex = i / kPerColumn;
    const auto column = static_cast<float>(columnIndex);
    const auto row = static_cast<float>(i % kPerColumn);
    Engine::Button& button =
        Widgets::SecondaryButton(buttons, "Open" + openers[i].name, openers[i].name, 420);
    button.GetNode().SetAnchoredPosition({-700 + 460 * column, 400 - 130 * row});
    Node* parent = &canvas;
    // The opener is copied because the list is a local, gone by the time of a click. A plain
    // pointer to the canvas is enough, as the button sits under it.
    button.Clicked.Bind([parent, open = openers[i].open] { open(*parent); });
  }
}

}  // namespace

void RegisterTableDialogSheet(Engine::Runtime& runtime,
                              std::shared_ptr<Tallowen::BoardServices> services) {
  // The capture shares ownership of the services, so they last as long as the registered scene
  // function does.
  runtime.RegisterScene(kTableDialogSheet, [services = std::move(services)](Node& root) {
    BuildSheet(root, services);
  });
}

}  // namespace Testing
