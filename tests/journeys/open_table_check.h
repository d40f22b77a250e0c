#pragma once

#include <gtest/gtest.h>

#include "rules/rummy_board.h"
#include "support/app_driver.h"

namespace Journeys {

// Every card of the board once: a card in two places is a doubled card.
::testing::AssertionResult EachCardOnce(const Tallowen::RummyBoard& board);

// The open table's cards, at any moment: each card of the board once; and between moves, with
// the cards at rest, the table shows exactly the board. No table open passes. `restChecks` counts
// the checks made at rest, so that a run can tell it reached one.
::testing::AssertionResult OpenTableHoldsItsCards(Testing::AppDriver& app, int& restChecks);

}  // namespace Journeys
