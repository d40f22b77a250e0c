#include "journeys/open_table_check.h"

#include <set>
#include <string>

#include "journeys/player_hands.h"
#include "table/scene/game_scene_script.h"
#include "table/table_checker.h"
#include "table/view/table_view.h"

namespace Journeys {

::testing::AssertionResult EachCardOnce(const Tallowen::RummyBoard& board) {
  std::set<CardLibrary::CardId> seen;
  std::string doubled;
  auto take = [&](const CardLibrary::CardCollection& cards) {
    for (const auto& card : cards) {
      if (!seen.insert(card.UniqueId()).second) doubled += card.ToShortString() + " ";
    }
  };
  take(board.Deck());
  take(board.DiscardPile());
  take(board.DealerJoker());
  for (int i = 0; i < board.PlayerCount(); ++i) {
    take(board.Hand(static_cast<Tallowen::PlayerId>(i)));
  }
  for (const auto& meld : board.Melds()) take(meld.Cards());
  if (doubled.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "doubled on the board: " << doubled;
}

::testing::AssertionResult OpenTableHoldsItsCards(Testing::AppDriver& app, int& restChecks) {
  TableView* view = PlayerHands::View(app);
  GameSceneScript* script = PlayerHands::Script(app);
  if (!view || !script || !script->Board() || view->Board() != script->Board()) {
    return ::testing::AssertionSuccess();
  }
  const Tallowen::RummyBoard& board = *script->Board();
  if (auto once = EachCardOnce(board); !once) return once;
  if (script->MoveInProgress() || view->IsAnimating() ||
      view->Mode() != GameView::GameViewMode::Draw) {
    return ::testing::AssertionSuccess();  // cards in flight or in the player's hands
  }
  if (app.Runtime().GetTweens().Count() > 0) return ::testing::AssertionSuccess();
  ++restChecks;
  return TableTesting::TableMatchesBoard(*view, board);
}

}  // namespace Journeys
