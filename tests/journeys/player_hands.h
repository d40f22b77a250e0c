#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/scene/geometry.h"
#include "rules/moves.h"
#include "support/app_driver.h"

class CardController;
class CardFanController;
class GameSceneScript;
class TableView;
namespace Engine {
class Node;
}

namespace Journeys {

// Plays the local seat's turns as a person does: the move is chosen by a computer seat on a copy
// of the board, then made by taps and drags on what the table shows, through the real hit
// testing. Nothing here calls a handler of the view or the controller.
class PlayerHands {
 public:
  PlayerHands(Testing::AppDriver& app, std::uint32_t seed) : app_(app), seed_(seed) {}

  // The local seat's turn is open and nothing is under way.
  bool CanMove() const;
  // Makes one move of the local seat; false when nothing could be done on screen. After a few
  // tries in one position it falls back on the plainest move (stock, then a discard).
  bool PlayMove();
  // Makes this move of the local seat by taps and drags; false when it could not be done.
  bool Make(const Tallowen::Move& move) { return Perform(move); }
  // The last move tried, for a failure message.
  const std::string& LastTry() const { return lastTry_; }
  int Moves() const { return moves_; }
  // How often the chosen move could not be made and the plain one stood in.
  int Fallbacks() const { return fallbacks_; }
  std::string Made() const;

  static GameSceneScript* Script(const Testing::AppDriver& app);
  static TableView* View(const Testing::AppDriver& app);

 private:
  bool Perform(const Tallowen::Move& move);
  bool Draw(const Tallowen::DrawMove& move);
  bool Meld(const Tallowen::MeldMove& move);
  bool Discard(const Tallowen::DiscardMove& move);
  bool Block(const Tallowen::JokerBlockMove& move);
  bool Fallback();
  // Something that is not the table lies over this pixel: a dialog, or a panel over the table.
  bool Covered(Engine::Vec2 pixel) const;
  // Something lies over the seat's hand or over one of the table's controls that is shown.
  bool TableCovered(const TableView& view, Tallowen::PlayerId seat) const;
  // A covered pixel is not tapped; the move stops there, as a person's would.
  bool Refused(Engine::Vec2 pixel);
  // Taps the pick that the view shows after a commit: a joker's value or a meld to lay off on.
  void AnswerPicks(const Tallowen::MeldMove& move);

  CardController* OwnCard(const CardLibrary::PlayingCard& card) const;
  // A pixel of the card that its fan hands back for it (fans overlap).
  std::optional<Engine::Vec2> PixelOf(const CardController& card,
                                      const CardFanController& fan) const;
  bool TapCard(CardController* card, const CardFanController* fan);
  bool TapNode(const Engine::Node* node);
  void Settle();
  // False, and nothing done, when either end is covered.
  bool DragTo(Engine::Vec2 from, Engine::Vec2 to);
  std::string Position() const;

  Testing::AppDriver& app_;
  std::uint32_t seed_;
  int moves_ = 0;
  std::string lastPosition_;
  int triesHere_ = 0;
  int fallbacks_ = 0;
  std::map<std::string, int> made_;
  std::string lastTry_;
  mutable std::string coveredBy_;
};

}  // namespace Journeys
