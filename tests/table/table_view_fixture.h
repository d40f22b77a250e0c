#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/input_events.h"
#include "platform/scene/scene_fixture.h"
#include "platform/scene/tweens.h"
#include "rules/board_services.h"
#include "rules/fixtures.h"
#include "rules/moves.h"
#include "rules/rummy_board.h"
#include "rules/rummy_configuration.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_factory.h"
#include "table/cards/card_fan_controller.h"
#include "table/table_checker.h"
#include "table/view/table_template.h"
#include "table/view/table_view.h"

namespace TableTesting {

// A table view of one mode on a 1920 x 1080 canvas, with the moves it raises recorded.
class TableViewTest : public Engine::Testing::SceneTest {
 protected:
  void Build(Tallowen::GameMode mode) {
    Engine::Node& canvas = MakeCanvas();
    canvas.AddComponent<CardFactory>().cardBackSource = [] {
      return std::optional<Engine::Sprite>(Engine::Sprite("Cards/Back"));
    };
    view = &BuildTableView(canvas, mode);
    keep.push_back(view->MoveHandler.Subscribe(
        [this](const Tallowen::Move& move) { raised.push_back(move); }));
    keep.push_back(view->UndoMoveHandler.Subscribe(
        [this](const Tallowen::DrawMove& move) { undos.push_back(move); }));
    keep.push_back(view->GameViewMoveCompleted.Subscribe([this] { ++completed; }));
    driver.Frame();
  }

  Tallowen::RummyBoard& NewBoard(Tallowen::GameMode mode) {
    auto config =
        std::make_shared<Tallowen::RummyConfiguration>(Tallowen::RummyConfiguration::Plain(mode));
    board = std::make_unique<Tallowen::RummyBoard>(config,
                                                   std::make_shared<Tallowen::NullBoardServices>());
    return *board;
  }

  // Frames until the view has finished the move it was handed (and its cards came to rest).
  bool RunUntilCompleted(int before, double limitSeconds = 20) {
    double elapsed = 0;
    while (completed == before && elapsed < limitSeconds) {
      driver.Frame(0.05);
      elapsed += 0.05;
    }
    Settle();
    return completed > before;
  }
  void Settle() {
    for (int i = 0; i < 100 && runtime.GetTweens().Count() > 0; ++i) driver.Frame(0.05);
  }
  // Applies a move to the board and hands it to the view, as the controller does.
  bool Play(Tallowen::Move move) {
    if (!board->ApplyMove(move)) return false;
    const int before = completed;
    view->ApplyMove(move);
    return RunUntilCompleted(before);
  }

  // A board at a position, loaded and, when it is the player's, with the turn opened.
  Tallowen::RummyBoard& Load(const Tallowen::Testing::Position& position, bool open = true) {
    board = std::make_unique<Tallowen::RummyBoard>(Tallowen::Testing::MakeBoard(position));
    view->LoadGame(*board);
    driver.Frame();
    if (open) view->EnableMove();
    Settle();
    raised.clear();
    undos.clear();
    return *board;
  }

  // The view of the board's card of this face: in a hand, the stock, the pile or the melds.
  CardController* ViewOf(std::string_view face) const {
    Tallowen::Testing::CardMaker maker;
    const auto wanted = maker.Card(face);
    for (auto* card : view->GetNode().GetComponentsInChildren<CardController>()) {
      if (card->Card().IsSameCard(wanted) && !card->GetNode().IsDestroying()) return card;
    }
    return nullptr;
  }
  // A point of the card that no neighbour covers (fans overlap to the right).
  static Engine::Vec2 Visible(const CardController& card) {
    const float scale = card.GetNode().LocalScale().x;
    return card.GetNode().ScreenCenter() + Engine::Vec2{-60 * scale, 0};
  }
  static Engine::Vec2 CenterOf(const Engine::Node& node) { return node.ScreenCenter(); }

  void TapAt(Engine::Vec2 pixel) {
    driver.TapAt(pixel);
    driver.Frame();
  }
  bool TapCard(std::string_view face) {
    Settle();
    CardController* card = ViewOf(face);
    if (!card) return false;
    TapAt(Visible(*card));
    return true;
  }
  bool TapNode(const char* name) {
    Engine::Node* node = runtime.FindByName(name);
    return node && driver.Tap(*node) && (driver.Frame(), true);
  }
  void DragFromTo(Engine::Vec2 from, Engine::Vec2 to,
                  std::int64_t pointer = Engine::kMousePointer) {
    runtime.HandleInput(Engine::PointerMove{pointer, from.x, from.y});
    runtime.HandleInput(Engine::PointerDown{pointer, from.x, from.y});
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      const float t = static_cast<float>(i) / kSteps;
      const Engine::Vec2 at = from + (to - from) * t;
      runtime.HandleInput(Engine::PointerMove{pointer, at.x, at.y});
      driver.Frame();
    }
    runtime.HandleInput(Engine::PointerUp{pointer, to.x, to.y});
    driver.Frame();
  }
  bool DragCardTo(std::string_view face, Engine::Vec2 to) {
    Settle();
    CardController* card = ViewOf(face);
    if (!card) return false;
    DragFromTo(Visible(*card), to);
    return true;
  }
  Engine::Vec2 CenterOfNode(const char* name) const {
    Engine::Node* node = runtime.FindByName(name);
    EXPECT_NE(node, nullptr) << name;
    return node ? node->ScreenCenter() : Engine::Vec2{};
  }
  // Hands what the view raised to the board and back to the view, as the controller does.
  bool PlayRaised() {
    if (raised.empty()) return false;
    Tallowen::Move move = raised.back();
    raised.clear();
    return Play(move);
  }
  // The table shows the board, once its cards have come to rest.
  ::testing::AssertionResult Matches() {
    Settle();
    return TableMatchesBoard(*view, *board, true);
  }
  bool Shown(const char* name) const {
    Engine::Node* node = runtime.FindByName(name);
    return node && node->ActiveInHierarchy();
  }

  TableView* view = nullptr;
  std::unique_ptr<Tallowen::RummyBoard> board;
  std::vector<Tallowen::Move> raised;
  std::vector<Tallowen::DrawMove> undos;
  int completed = 0;
  std::vector<Engine::Subscription> keep;
};

}  // namespace TableTesting
