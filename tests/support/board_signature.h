#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "rules/rummy_board.h"

// The faces on a board, without identities or the order of a hand: two boards of one game agree
// on this after every move, on one device or two.
inline std::string BoardSignature(const Tallowen::RummyBoard& board) {
  auto sorted = [](const Tallowen::CardCollection& cards) {
    std::vector<std::string> faces;
    for (const auto& card : cards) faces.push_back(card.ToShortStringWithJoker());
    std::sort(faces.begin(), faces.end());
    std::string text;
    for (const auto& face : faces) text += face + " ";
    return text;
  };
  std::string text = std::to_string(static_cast<int>(board.Stage())) + " seat " +
                     std::to_string(static_cast<int>(board.CurrentPlayer())) + " dealer " +
                     std::to_string(static_cast<int>(board.Dealer())) + "\n";
  for (const auto& hand : board.PlayerHands()) text += "hand " + sorted(hand) + "\n";
  text += "pile " + board.DiscardPile().ToShortString() + "\nstock " +
          board.Deck().ToShortString() + "\nheld " + board.DealerJoker().ToShortString() + "\n";
  for (const auto& meld : board.Melds()) {
    text += "meld " + std::to_string(meld.UniqueId()) + " x" + std::to_string(meld.Multiplier());
    for (const auto& card : meld) text += " " + card.ToShortStringWithJoker();
    text += "\n";
  }
  text += "scores";
  for (int score : board.PlayerScores()) text += " " + std::to_string(score);
  return text;
}
