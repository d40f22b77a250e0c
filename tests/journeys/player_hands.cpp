/*
 * Plays the local seat's turn by taps and drags on the shown table. PlayMove has a computer seat
 * choose a move on a copy of the board, and Perform hands it to the gesture for its kind, which
 * finds the card on screen and sends pointer input to it. A gesture does not learn whether the
 * table accepted it: the next PlayMove compares positions and, after repeated tries, falls back to
 * a plain move. CanMove must hold first, since Position and the gestures use the view and the
 * board without testing them for null.
 */
#include "journeys/player_hands.h"

#include <algorithm>
#include <array>

#include "ai/computer_seat.h"
#include "platform/scene/input_events.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tweens.h"
#include "rules/rummy_board.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/meld_table_view.h"
#include "table/cards/meld_view.h"
#include "table/scene/game_scene_script.h"
#include "table/view/table_view.h"

namespace Journeys {

using Tallowen::DrawType;
using Tallowen::GameStage;
using GameViewMode = GameView::GameViewMode;

namespace {

// Three chosen moves are tried at one position; the fourth call in a row there goes to Fallback.
constexpr int kTriesBeforeFallback = 3;

Engine::Vec2 Lerp(Engine::Vec2 a, Engine::Vec2 b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// Looked up anew on each call, so no pointer is kept across a change of scene. CanMove tests the
// result for null.
GameSceneScript* PlayerHands::Script(const Testing::AppDriver& app) {
  return const_cast<Testing::AppDriver&>(app).Runtime().FindFirst<GameSceneScript>();
}

TableView* PlayerHands::View(const Testing::AppDriver& app) {
  return const_cast<Testing::AppDriver&>(app).Runtime().FindFirst<TableView>();
}

bool PlayerHands::CanMove() const {
  GameSceneScript* script = Script(app_);
  TableView* view = View(app_);
  if (!script || !view || !script->Board() || view->Board() == nullptr) return false;
  const Tallowen::RummyBoard& board = *script->Board();
  const auto stage = board.Stage();
  const bool moving =
      stage == GameStage::Draw || stage == GameStage::Meld || stage == GameStage::MeldDiscard;
  // The seat to move must be both the local one and a user's. TableCovered stands last because it
  // hit-tests every part, which is needed only when all else allows a move.
  return moving && board.CurrentPlayer() == board.Config().playerId &&
         board.CurrentPlayerType() == Tallowen::PlayerType::User && !script->MoveInProgress() &&
         !script->IsComputing() && view->TouchEnabled() && !view->IsAnimating() &&
         !TableCovered(*view, board.Config().playerId);
}

// Climbs from the topmost node at the pixel: reaching the table's own node means the hit is part
// of the table. A pixel that hits nothing counts as not covered. Otherwise the name is kept in
// `coveredBy_` for Refused to report.
bool PlayerHands::Covered(Engine::Vec2 pixel) const {
  const TableView* view = View(app_);
  const Engine::Node* top = app_.Runtime().HitTest(pixel);
  if (!view || !top) return false;
  for (const Engine::Node* node = top; node; node = node->Parent()) {
    if (node == &view->GetNode()) return false;
  }
  coveredBy_ = top->Name();
  return true;
}

bool PlayerHands::TableCovered(const TableView& view, Tallowen::PlayerId seat) const {
  // A person does not aim at cards or controls under a dialog (the side menu, its statistics, the
  // discard pile's inspector): what the hit test finds over each of them must be part of the
  // table.
  const TableParts& p = view.parts;
  std::vector<const Engine::Node*> aimed;
  if (const CardFanController* hand = view.HandFan(seat)) aimed.push_back(&hand->GetNode());
  for (const CardFanController* fan : {p.deckFan.Get(), p.drawDiscardFan.Get(), p.dealerFan.Get(),
                                       p.meldFan.Get(), p.possibilitiesFan.Get()}) {
    if (fan) aimed.push_back(&fan->GetNode());
  }
  for (const Engine::Button* button :
       {p.commitButton.Get(), p.recallButton.Get(), p.discardButton.Get()}) {
    if (button) aimed.push_back(&button->GetNode());
  }
  // Only the centre of each active part is probed, so a dialog over a mere edge of the hand does
  // not count. One covered part is enough to hold back the whole move.
  return std::any_of(aimed.begin(), aimed.end(), [this](const Engine::Node* node) {
    return node->ActiveInHierarchy() && Covered(node->ScreenCenter());
  });
}

// A fingerprint of stage, player, deck count, meld count and hand. It has to change when a move
// succeeds, or PlayMove would take progress for a failed try.
std::string PlayerHands::Position() const {
  const Tallowen::RummyBoard& board = *Script(app_)->Board();
  return std::to_string(static_cast<int>(board.Stage())) + "/" +
         std::to_string(static_cast<int>(board.CurrentPlayer())) + "/" +
         std::to_string(board.Deck().Count()) + "/" + std::to_string(board.Melds().size()) + "/" +
         board.Hand(board.CurrentPlayer()).ToString();
}

// True means that the gesture was sent, not that the board has changed.
bool PlayerHands::PlayMove() {
  if (!CanMove()) return false;
  const std::string position = Position();
  triesHere_ = position == lastPosition_ ? triesHere_ + 1 : 0;
  lastPosition_ = position;
  if (triesHere_ >= kTriesBeforeFallback) return Fallback();

  // The move is chosen on a copy: the live board stays the controller's.
  Tallowen::RummyBoard copy = Script(app_)->Board()->SimulationCopy();
  // The seed moves on with each choice, so a retry at the same position may choose differently.
  // `moves_` is raised before the gesture reads it: a choice seeded with 6 is played with 7, which
  // is odd and so a tap.
  Tallowen::ComputerSeat seat(copy, Tallowen::Difficulty::Medium,
                              seed_ + static_cast<std::uint32_t>(moves_++));
  const Tallowen::Move move = copy.Stage() == GameStage::Draw
                                  ? Tallowen::Move(seat.ChooseDraw(copy))
                                  : seat.ChooseMeldStageMove(copy);
  return Perform(move);
}

std::string PlayerHands::Made() const {
  std::string text;
  for (const auto& [kind, count] : made_) text += kind + " " + std::to_string(count) + ", ";
  return text;
}

// A kind without a gesture returns false and leaves the board as it was, so repeats of it end in
// Fallback.
bool PlayerHands::Perform(const Tallowen::Move& move) {
  if (const auto* draw = std::get_if<Tallowen::DrawMove>(&move)) return Draw(*draw);
  if (const auto* meld = std::get_if<Tallowen::MeldMove>(&move)) return Meld(*meld);
  if (const auto* discard = std::get_if<Tallowen::DiscardMove>(&move)) return Discard(*discard);
  if (const auto* block = std::get_if<Tallowen::JokerBlockMove>(&move)) return Block(*block);
  lastTry_ = "a move the table has no gesture for";
  return false;
}

// Matches by unique id, because the move's cards come from the copied board. The staging area and
// the dealer's fan are searched too, so the caller must still find out which fan holds the card
// before tapping it.
CardController* PlayerHands::OwnCard(const CardLibrary::PlayingCard& card) const {
  TableView& view = *View(app_);
  const TableParts& p = view.parts;
  const Tallowen::PlayerId seat = view.Board()->CurrentPlayer();
  for (CardFanController* fan : {view.HandFan(seat), p.meldFan.Get(), p.dealerFan.Get()}) {
    if (!fan) continue;
    for (CardController* shown : fan->Cards()) {
      if (shown->Card().UniqueId() == card.UniqueId()) return shown;
    }
  }
  return nullptr;
}

// Finds a point where the fan itself resolves to this card, since a neighbour may overlap its
// centre. For an upright card 100 wide and 140 high with its left edge at x 200, the first probe
// is x 212 at mid-height, then 28 to either side of that along the edge, then x 225. None is
// returned when all fifteen probes miss.
std::optional<Engine::Vec2> PlayerHands::PixelOf(const CardController& card,
                                                 const CardFanController& fan) const {
  const TableView& view = *View(app_);
  const auto corners = card.GetNode().ScreenCorners();
  // Corners run around the card; try points from its left edge, where the next card leaves it.
  const Engine::Vec2 left = Lerp(corners[0], corners[3], 0.5f);
  const Engine::Vec2 right = Lerp(corners[1], corners[2], 0.5f);
  for (float t : {0.12f, 0.25f, 0.5f, 0.75f, 0.88f}) {
    for (float u : {0.0f, 0.2f, -0.2f}) {
      const Engine::Vec2 pixel = Lerp(left, right, t) + (corners[0] - corners[3]) * u;
      const auto local = view.GetNode().ScreenToLocal(pixel);
      if (local && fan.ControllerForLocation(local->x, local->y) == &card) return pixel;
    }
  }
  return std::nullopt;
}

// Advances at most 100 steps of 0.05, 5 seconds of the app's time, so a tween that never ends
// cannot hang the run.
void PlayerHands::Settle() {
  for (int i = 0; i < 100 && app_.Runtime().GetTweens().Count() > 0; ++i) app_.Advance(0.05);
}

bool PlayerHands::TapCard(CardController* card, const CardFanController* fan) {
  if (!card || !fan) return false;
  // A person waits for the cards to come to rest before aiming at one.
  Settle();
  // Must follow Settle: a pixel taken from a moving card would be out of date.
  const auto pixel = PixelOf(*card, *fan);
  if (!pixel || Refused(*pixel)) return false;
  app_.Input().TapAt(*pixel);
  app_.Frame();
  return true;
}

// Accepts null, so callers can pass a button that the table lacks and get false.
bool PlayerHands::TapNode(const Engine::Node* node) {
  if (!node || !node->ActiveInHierarchy() || Refused(node->ScreenCenter())) return false;
  const bool tapped = app_.Input().Tap(*node);
  app_.Frame();
  return tapped;
}

// Adds the covering node's name to `lastTry_`, so the text of a failed try also says what was in
// the way.
bool PlayerHands::Refused(Engine::Vec2 pixel) {
  if (!Covered(pixel)) return false;
  lastTry_ += " (under " + coveredBy_ + ")";
  return true;
}

// Both ends are tested before the pointer goes down, so a refused drag leaves no button pressed.
bool PlayerHands::DragTo(Engine::Vec2 from, Engine::Vec2 to) {
  if (Refused(from) || Refused(to)) return false;
  Engine::Runtime& runtime = app_.Runtime();
  constexpr std::int64_t kPointer = Engine::kMousePointer;
  runtime.HandleInput(Engine::PointerMove{kPointer, from.x, from.y});
  runtime.HandleInput(Engine::PointerDown{kPointer, from.x, from.y});
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    // From x 100 to x 500 the pointer passes 150, 200 and so on; the eighth step is exactly `to`,
    // so the target has seen the pointer for a frame before the release.
    const Engine::Vec2 at = Lerp(from, to, static_cast<float>(i) / kSteps);
    runtime.HandleInput(Engine::PointerMove{kPointer, at.x, at.y});
    app_.Frame();
  }
  runtime.HandleInput(Engine::PointerUp{kPointer, to.x, to.y});
  app_.Frame();
  return true;
}

bool PlayerHands::Draw(const Tallowen::DrawMove& move) {
  TableView& view = *View(app_);
  const TableParts& p = view.parts;
  lastTry_ = "draw " + move.card.ToShortString();
  if (move.isSplitDiscard && move.joker) {
    // The joker is raised first, then the pile is tapped.
    CardController* joker = OwnCard(*move.joker);
    const CardFanController* from =
        move.isDealerJoker ? p.dealerFan.Get() : view.HandFan(move.player);
    TapCard(joker, from);
  }
  CardFanController* fan =
      move.drawType == DrawType::Deck ? p.deckFan.Get() : p.drawDiscardFan.Get();
  if (!fan) return false;
  // From the deck the top shown card is taken whatever `move.card` says; from the discard pile the
  // exact card matters, as it may lie deeper.
  CardController* card =
      move.drawType == DrawType::Deck ? fan->LastCard() : fan->ControllerForCard(move.card);
  if (!card) return false;
  // Every other plain draw is a drag into the hand.
  if (moves_ % 2 == 0 && !move.isSplitDiscard) {
    const auto pixel = PixelOf(*card, *fan);
    CardFanController* hand = view.HandFan(move.player);
    if (!pixel || !hand) return false;
    if (!DragTo(*pixel, hand->GetNode().ScreenCenter())) return false;
    ++made_["draw by drag"];
    return true;
  }
  ++made_[move.isSplitDiscard ? "split draw" : "draw by tap"];
  return TapCard(card, fan);
}

bool PlayerHands::Meld(const Tallowen::MeldMove& move) {
  TableView& view = *View(app_);
  const TableParts& p = view.parts;
  lastTry_ = "meld " + move.meld.ToString() + " on " + std::to_string(move.layoffId);
  // Stays null for a new meld, whose `layoffId` is -1, and the cards are then staged and
  // committed.
  MeldView* target = nullptr;
  for (const auto& table : p.meldTables) {
    if (!table) continue;
    for (MeldView* shown : table->MeldViews()) {
      if (shown->UniqueId() == move.layoffId) target = shown;
    }
  }
  // A single card laid off goes there by drag.
  if (target && move.meld.Count() == 1 && moves_ % 2 == 0) {
    CardController* card = OwnCard(move.meld[0]);
    CardFanController* hand = view.HandFan(move.player);
    // A card already staged or in the dealer's fan is not dragged; it goes on to the taps below.
    if (card && hand && hand->Contains(*card)) {
      if (const auto pixel = PixelOf(*card, *hand)) {
        if (!DragTo(*pixel, target->GetNode().ScreenCenter())) return false;
        ++made_["lay-off by drag"];
        AnswerPicks(move);
        return true;
      }
    }
  }
  // Cards staged by a move cut short (a dialog came over the table) that this meld does not hold
  // go home first, as a player clears the area.
  if (p.meldFan && p.recallButton) {
    for (CardController* staged : p.meldFan->Cards()) {
      const auto id = staged->Card().UniqueId();
      if (std::none_of(
              move.meld.begin(), move.meld.end(),
              [&id](const CardLibrary::PlayingCard& card) { return card.UniqueId() == id; })) {
        // One tap is enough, and the loop must end here because the recall can change the list
        // being walked.
        TapNode(&p.recallButton->GetNode());
        app_.Advance(0.5);
        break;
      }
    }
  }
  for (const auto& card : move.meld) {
    CardController* shown = OwnCard(card);
    if (!shown) {
      lastTry_ += ": " + card.ToShortString() + " is not shown";
      return false;
    }
    // Kept from an earlier try: with two of three cards already staged, only the third is tapped.
    if (p.meldFan && p.meldFan->Contains(*shown)) continue;
    // PixelOf asks the fan which card lies at a point, so it must be given the fan that really
    // holds this one.
    CardFanController* from = p.dealerFan && p.dealerFan->Contains(*shown)
                                  ? p.dealerFan.Get()
                                  : view.HandFan(move.player);
    if (!TapCard(shown, from)) {
      lastTry_ += ": " + card.ToShortString() + " cannot be tapped";
      return false;
    }
  }
  if (!TapNode(p.commitButton ? &p.commitButton->GetNode() : nullptr)) {
    lastTry_ += ": the commit button is not there";
    return false;
  }
  ++made_[move.layoffId == -1 ? "meld" : "lay-off by commit"];
  AnswerPicks(move);
  return true;
}

// Answers the questions the table may ask after a meld. The mode is read again each round because
// one answer can lead to another: a lay-off pick, then a joker value, then a third round that
// finds neither and returns. Four rounds bound the loop when a pick cannot be answered.
void PlayerHands::AnswerPicks(const Tallowen::MeldMove& move) {
  TableView& view = *View(app_);
  const TableParts& p = view.parts;
  for (int i = 0; i < 4; ++i) {
    if (view.Mode() == GameViewMode::Layoff) {
      for (const auto& table : p.meldTables) {
        if (!table) continue;
        for (MeldView* shown : table->MeldViews()) {
          if (shown->UniqueId() == move.layoffId && TapNode(&shown->GetNode())) {
            ++made_["lay-off pick"];
          }
        }
      }
    } else if (view.Mode() == GameViewMode::Joker && p.possibilitiesFan) {
      // Any value the pick offers makes the meld whole.
      CardController* value =
          p.possibilitiesFan->Cards().empty() ? nullptr : p.possibilitiesFan->Cards().front();
      if (TapCard(value, p.possibilitiesFan.Get())) ++made_["joker value"];
    } else {
      return;
    }
  }
}

bool PlayerHands::Discard(const Tallowen::DiscardMove& move) {
  TableView& view = *View(app_);
  const TableParts& p = view.parts;
  lastTry_ = "discard " + move.card.ToShortString();
  CardFanController* hand = view.HandFan(move.player);
  CardController* card = OwnCard(move.card);
  if (!hand || !card) return false;
  // Whatever is staged goes home first, as a player clears the area before discarding.
  if (p.meldFan && p.meldFan->Count() > 0) {
    TapNode(p.recallButton ? &p.recallButton->GetNode() : nullptr);
    app_.Advance(0.5);
  }
  // Tested after the recall, since OwnCard may have found the card in the staging area or the
  // dealer's fan.
  if (!hand->Contains(*card)) return false;
  Engine::Node* area = app_.Find("DiscardTarget");
  // Without a target node the discard goes by tap and button, even on an even count.
  if (moves_ % 2 == 0 && area) {
    // The drag path needs its own wait; on the other path TapCard does it.
    Settle();
    const auto pixel = PixelOf(*card, *hand);
    if (!pixel) return false;
    if (!DragTo(*pixel, area->ScreenCenter())) return false;
    ++made_["discard by drag"];
    return true;
  }
  if (!TapCard(card, hand)) return false;
  ++made_["discard by button"];
  return TapNode(p.discardButton ? &p.discardButton->GetNode() : nullptr);
}

// Has a drag only, from the hand onto the dealer's fan, so the parity of `moves_` plays no part.
bool PlayerHands::Block(const Tallowen::JokerBlockMove& move) {
  TableView& view = *View(app_);
  const TableParts& p = view.parts;
  lastTry_ = "block with " + move.card.ToShortString();
  CardFanController* hand = view.HandFan(move.player);
  CardController* card = OwnCard(move.card);
  if (!hand || !card || !p.dealerFan || !hand->Contains(*card)) return false;
  const auto pixel = PixelOf(*card, *hand);
  if (!pixel) return false;
  if (!DragTo(*pixel, p.dealerFan->GetNode().ScreenCenter())) return false;
  ++made_["block"];
  return true;
}

// Gets the game past a position where the chosen moves do not take: a deck draw in the Draw stage,
// or the last card of the hand discarded in the Meld stage.
bool PlayerHands::Fallback() {
  ++fallbacks_;
  TableView& view = *View(app_);
  const Tallowen::RummyBoard& board = *view.Board();
  if (board.Stage() == GameStage::Draw) {
    Tallowen::DrawMove draw;
    draw.player = board.CurrentPlayer();
    // Serves only the text in `lastTry_`, as Draw takes the deck fan's own last card.
    if (board.Deck().Count() > 0) draw.card = board.Deck()[board.Deck().Count() - 1];
    draw.drawType = DrawType::Deck;
    ++moves_;  // a tap, not a drag
    return Draw(draw);
  }
  if (board.Stage() == GameStage::Meld && board.Hand(board.CurrentPlayer()).Count() > 0) {
    const auto& hand = board.Hand(board.CurrentPlayer());
    return Discard({board.CurrentPlayer(), hand[hand.Count() - 1]});
  }
  // Reached in the MeldDiscard stage, or in Meld with an empty hand.
  lastTry_ += " (no plain move here)";
  return false;
}

}  // namespace Journeys
