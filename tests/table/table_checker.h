#pragma once

// Checks that what a table view shows is the board: every card view in the right fan, in the
// board's order, with the right face, and no view left over. Header only, so that the controller's
// tests and the journeys can use it as they are.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cards/card_collection.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tweens.h"
#include "rules/rummy_board.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/meld_table_view.h"
#include "table/cards/meld_view.h"
#include "table/view/table_view.h"

namespace TableTesting {

namespace Detail {

inline std::string Ids(const std::vector<CardController*>& views) {
  std::string text;
  for (const CardController* view : views) text += view->Card().ToShortString() + " ";
  return text;
}

inline std::string Ids(const CardLibrary::CardCollection& cards) {
  std::string text;
  for (const auto& card : cards) text += card.ToShortString() + " ";
  return text;
}

// The views show exactly `cards`, in order, each face as asked (when `faceUp` is set).
inline bool SameCards(const std::vector<CardController*>& views,
                      const CardLibrary::CardCollection& cards, std::optional<bool> faceUp,
                      std::string& why, const std::string& where) {
  bool ok = static_cast<int>(views.size()) == cards.Count();
  for (int i = 0; ok && i < cards.Count(); ++i) {
    ok = views[static_cast<size_t>(i)]->Card().UniqueId() == cards[i].UniqueId();
  }
  if (!ok) {
    why += where + ": shows [" + Ids(views) + "] for [" + Ids(cards) + "]\n";
    return false;
  }
  if (faceUp) {
    for (const CardController* view : views) {
      const bool up = view->Card().CurrentState() == CardLibrary::CardState::FaceUp;
      if (up != *faceUp) {
        why += where + ": " + view->Card().ToShortString() + " shows the wrong face\n";
        return false;
      }
    }
  }
  return true;
}

}  // namespace Detail

// Whether the table shows the board as it stands. Outside melding mode every hand fan holds its
// seat's hand; while the player stages cards, the hand fan and the staging fan hold it together.
// With `settled` every view must also rest where its fan puts it.
inline ::testing::AssertionResult TableMatchesBoard(const TableView& view,
                                                    const Tallowen::RummyBoard& board,
                                                    bool settled = false) {
  using CardLibrary::CardCollection;
  std::string why;
  const TableParts& p = view.parts;
  const Tallowen::PlayerId local = board.Config().playerId;
  std::set<const CardController*> expected;
  auto take = [&expected](const std::vector<CardController*>& views) {
    expected.insert(views.begin(), views.end());
  };

  const auto staged = p.meldFan ? p.meldFan->Cards() : std::vector<CardController*>{};
  for (int i = 0; i < board.PlayerCount(); ++i) {
    const auto seat = static_cast<Tallowen::PlayerId>(i);
    CardFanController* fan = view.HandFan(seat);
    if (!fan) {
      why += "no fan for seat " + std::to_string(i + 1) + "\n";
      continue;
    }
    const bool user = board.Players()[static_cast<size_t>(i)].type == Tallowen::PlayerType::User;
    // The dealer's hand stays face down until the joker's power is chosen. When the game ends
    // first (a forfeit during the choice) the joker never left its place, and the hand shows
    // face down as it was, or face up when the table is laid out again for the finished game.
    const bool dealerHand = board.Mode() == Tallowen::GameMode::DealerGambit && seat == local;
    const bool endedInChoice =
        board.Stage() == Tallowen::GameStage::GameOver && board.DealerJoker().Count() > 0;
    const bool hidden = dealerHand && board.Stage() == Tallowen::GameStage::DealerSelect;
    std::optional<bool> faceUp = user && !hidden;
    if (dealerHand && endedInChoice) faceUp.reset();
    CardCollection hand = board.Hand(seat);
    if (seat == board.CurrentPlayer()) {
      for (const CardController* card : staged) hand.RemoveCard(card->Card());
    }
    Detail::SameCards(fan->Cards(), hand, faceUp, why, "hand of seat " + std::to_string(i + 1));
    take(fan->Cards());
  }
  // Staged cards are cards of the current seat's hand or the dealer's joker.
  for (const CardController* card : staged) {
    const bool inHand = board.IsSeatIndex(board.CurrentPlayer()) &&
                        board.Hand(board.CurrentPlayer()).ContainsCard(card->Card());
    if (!inHand && !board.DealerJoker().ContainsCard(card->Card())) {
      why += "staged " + card->Card().ToShortString() + " is not the mover's\n";
    }
  }
  take(staged);

  if (p.deckFan) {
    Detail::SameCards(p.deckFan->Cards(), board.Deck(), std::nullopt, why, "stock");
    take(p.deckFan->Cards());
  }
  if (p.drawDiscardFan) {
    Detail::SameCards(p.drawDiscardFan->Cards(), board.DiscardPile(), true, why, "pile");
    take(p.drawDiscardFan->Cards());
  }
  if (p.dealerFan) {
    CardCollection dealer = board.DealerJoker();
    for (const CardController* card : staged) dealer.RemoveCard(card->Card());
    Detail::SameCards(p.dealerFan->Cards(), dealer, std::nullopt, why, "dealer's joker");
    // The dealer's own joker, first on the pile, lies face up and the jokers that block it face
    // down, on the board as on the table, so that a resumed game shows them alike.
    const CardCollection& pile = board.DealerJoker();
    for (int i = 0; i < pile.Count(); ++i) {
      const bool up = i == 0;
      if ((pile[i].CurrentState() == CardLibrary::CardState::FaceUp) != up) {
        why += "the board's dealer pile holds " + pile[i].ToShortString() + " the wrong face\n";
      }
      for (const CardController* card : p.dealerFan->Cards()) {
        if (card->Card().UniqueId() == pile[i].UniqueId() &&
            (card->Card().CurrentState() == CardLibrary::CardState::FaceUp) != up) {
          why += "dealer's joker: " + pile[i].ToShortString() + " shows the wrong face\n";
        }
      }
    }
    take(p.dealerFan->Cards());
  } else if (board.DealerJoker().Count() > 0 && board.Mode() == Tallowen::GameMode::DealerGambit) {
    why += "the dealer's joker is not shown\n";
  }

  // Every board meld on exactly one table, with its cards.
  int shownMelds = 0;
  for (const auto& table : p.meldTables) {
    if (!table) continue;
    for (MeldView* meldView : table->MeldViews()) {
      ++shownMelds;
      const Tallowen::RummyMeld* meld = board.GetMeldForIdentifier(meldView->UniqueId());
      if (!meld || !meldView->cardFan) {
        why += "meld " + std::to_string(meldView->UniqueId()) + " is not the board's\n";
        continue;
      }
      const auto cards = meldView->cardFan->Cards();
      std::set<CardLibrary::CardId> shown, laid;
      for (const CardController* card : cards) shown.insert(card->Card().UniqueId());
      for (const auto& card : *meld) laid.insert(card.UniqueId());
      if (shown != laid || static_cast<int>(cards.size()) != meld->Count()) {
        why += "meld " + std::to_string(meld->UniqueId()) + " shows [" + Detail::Ids(cards) +
               "] for [" + Detail::Ids(meld->Cards()) + "]\n";
      }
      take(cards);
    }
  }
  if (shownMelds != static_cast<int>(board.Melds().size())) {
    why += "tables show " + std::to_string(shownMelds) + " melds of " +
           std::to_string(board.Melds().size()) + "\n";
  }

  // The joker pick's value cards are the pick's own; nothing else may be left on the table.
  if (p.possibilitiesFan) take(p.possibilitiesFan->Cards());
  for (const CardController* card : view.GetNode().GetComponentsInChildren<CardController>()) {
    if (card->GetNode().IsDestroying()) continue;
    if (!expected.contains(card)) why += "a stray view of " + card->Card().ToShortString() + "\n";
  }

  if (settled) {
    for (const auto& fan : p.playerHands) {
      if (!fan) continue;
      const auto cards = fan->Cards();
      for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto at = cards[i]->GetNode().LocalPosition();
        const auto want = fan->PositionForCardAtIndex(static_cast<int>(i));
        if (std::abs(at.x - want.x) > 1 || std::abs(at.y - want.y) > 1) {
          why += cards[i]->Card().ToShortString() + " is not in its place in its hand\n";
          break;
        }
      }
    }
  }
  if (why.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "stage " << static_cast<int>(board.Stage()) << ":\n"
                                       << why;
}

}  // namespace TableTesting
