#include <gtest/gtest.h>

#include <set>

#include "economy/currency_manager.h"
#include "game_scene_fixture.h"
#include "support/monkey.h"

namespace SceneTesting {
namespace {

// Every card of the board, each once: the stock, the pile, the hands, the melds and the dealer's
// joker.
std::multiset<CardLibrary::CardId> AllCards(const Tallowen::RummyBoard& board) {
  std::multiset<CardLibrary::CardId> cards;
  auto add = [&cards](const CardLibrary::CardCollection& collection) {
    for (const auto& card : collection) cards.insert(card.UniqueId());
  };
  add(board.Deck());
  add(board.DiscardPile());
  for (const auto& hand : board.PlayerHands()) add(hand);
  for (const auto& meld : board.Melds()) add(meld.Cards());
  add(board.DealerJoker());
  return cards;
}

class RestlessTest : public GameSceneTest, public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  RestlessTest() { realDialogs_ = true; }
};

// A restless player taps the table's buttons, drags, presses Escape and resizes the window at any
// moment, also while moves animate and the computer thinks, between the moves of a whole game:
// no card is lost or doubled, and the game always reaches its end.
TEST_P(RestlessTest, RandomInputNeverStopsTheGameNorLosesACard) {
  CurrencyManager::SetCurrencyUnlocked(true);
  CurrencyManager::SetJokerUnlocked(true);
  CurrencyManager::SetJokerBalance(5);
  Open(GameMode::DealerGambit);
  Testing::Monkey monkey(app_, GetParam());
  bool over = false;
  for (int step = 0; step < 60000 && !over; ++step) {
    if (app_.Runtime().FindFirst<FakeGameView>() == nullptr) break;
    FakeGameView& view = View();
    if (step % 3 == 0) {
      monkey.Step();
    } else if (view.animating) {
      view.FinishAnimation();
    } else if (view.inputOn && PlayerTurn()) {
      view.inputOn = false;
      view.MoveHandler.Raise(PlayerMove());
    } else if (!app_.Tap("Continue") && !app_.Tap("Double") && !app_.Tap("UseJoker")) {
      app_.Advance(0.1);
    }
    const bool dealt =
        view.board && Board().Stage() != GameStage::Deal && Board().Stage() != GameStage::GameOver;
    if (dealt && !view.animating) {
      const auto cards = AllCards(Board());
      const int expected = 54 + Board().JokerCount();
      ASSERT_EQ(static_cast<int>(cards.size()), expected) << monkey.Recent();
      ASSERT_EQ(std::set<CardLibrary::CardId>(cards.begin(), cards.end()).size(), cards.size())
          << monkey.Recent();
    }
    over = app_.Runtime().FindByName("GameOverScene") != nullptr;
  }
  EXPECT_TRUE(over) << monkey.Recent();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace SceneTesting
