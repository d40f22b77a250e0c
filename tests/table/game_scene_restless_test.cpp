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

// A restless player taps the table's buttons and the side menu's, drags, presses Escape and
// resizes the window at any moment, also while moves animate and the computer thinks, between the
// moves of a whole game; leaving the table opens it again on the saved game. No card is lost or
// doubled, and the game always reaches its end.
TEST_P(RestlessTest, RandomInputNeverStopsTheGameNorLosesACard) {
  CurrencyManager::SetCurrencyUnlocked(true);
  CurrencyManager::SetJokerUnlocked(true);
  CurrencyManager::SetJokerBalance(5);
  Open(GameMode::Regular);
  Testing::Monkey monkey(app_, GetParam());
  std::optional<int> cardsLessJokers;  // the cards in play, less the jokers added as powerups
  bool over = false;
  for (int step = 0; step < 60000 && !over; ++step) {
    if (app_.Runtime().FindFirst<FakeGameView>() == nullptr) {
      Tallowen::GameAccessLayer::UpdateLoadSavedGame(true);
      Reopen();
      continue;
    }
    FakeGameView& view = View();
    if (step % 3 == 0) {
      monkey.Step();
    } else if (view.animating) {
      view.FinishAnimation();
    } else if (view.inputOn && PlayerTurn()) {
      view.inputOn = false;
      view.MoveHandler.Raise(PlayerMove());
    } else if (!app_.Tap("Continue") && !app_.Tap("UseJoker")) {
      app_.Advance(0.1);
    }
    if (app_.Runtime().FindFirst<FakeGameView>() == nullptr) continue;
    const bool dealt = View().board && Board().Stage() != GameStage::Deal &&
                       Board().Stage() != GameStage::GameOver;
    if (dealt && !View().animating) {
      const auto cards = AllCards(Board());
      const int lessJokers = static_cast<int>(cards.size()) - Board().JokerCount();
      if (!cardsLessJokers) cardsLessJokers = lessJokers;
      ASSERT_EQ(lessJokers, *cardsLessJokers) << monkey.Recent();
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
