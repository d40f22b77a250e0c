/*
 * Tests a table at two depths: the board alone for a card held in two places, then the shown table
 * against the board. The first runs whenever the view and the script share a board, even in
 * mid-move; the second waits until nothing moves. An early success therefore means there was
 * nothing to compare yet, and only `restChecks` tells the two apart.
 */
#include "journeys/open_table_check.h"

#include <map>
#include <string>

#include "journeys/player_hands.h"
#include "table/scene/game_scene_script.h"
#include "table/table_checker.h"
#include "table/view/table_view.h"

namespace Journeys {

::testing::AssertionResult EachCardOnce(const Tallowen::RummyBoard& board) {
  // Where each card was seen first, so that a doubled one names both places.
  std::map<CardLibrary::CardId, std::string> seen;
  std::string doubled;
  auto take = [&](const CardLibrary::CardCollection& cards, const std::string& place) {
    for (const auto& card : cards) {
      // For an id already in the map, emplace changes nothing and returns the earlier entry, so a
      // card in the deck and in hand 1 reads "(deck, hand 1)".
      auto [first, added] = seen.emplace(card.UniqueId(), place);
      if (!added) doubled += card.ToShortString() + " (" + first->second + ", " + place + ") ";
    }
  };
  take(board.Deck(), "deck");
  take(board.DiscardPile(), "discard pile");
  take(board.DealerJoker(), "dealer's joker");
  for (int i = 0; i < board.PlayerCount(); ++i) {
    take(board.Hand(static_cast<Tallowen::PlayerId>(i)), "hand " + std::to_string(i));
  }
  int meld = 0;
  for (const auto& each : board.Melds()) take(each.Cards(), "meld " + std::to_string(meld++));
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
  // Raised before the comparison, so a failed one counts too.
  ++restChecks;
  return TableTesting::TableMatchesBoard(*view, board);
}

}  // namespace Journeys
