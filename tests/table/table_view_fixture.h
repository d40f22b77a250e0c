#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/scene_fixture.h"
#include "platform/scene/tweens.h"
#include "rules/board_services.h"
#include "rules/moves.h"
#include "rules/rummy_board.h"
#include "rules/rummy_configuration.h"
#include "table/cards/card_factory.h"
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

  TableView* view = nullptr;
  std::unique_ptr<Tallowen::RummyBoard> board;
  std::vector<Tallowen::Move> raised;
  std::vector<Tallowen::DrawMove> undos;
  int completed = 0;
  std::vector<Engine::Subscription> keep;
};

}  // namespace TableTesting
