/*
 * Turns pointer drags and clicks on the table into card moves. The drag's state (pressed flag,
 * pointer, card, distance travelled, mode) lives in the view, and these handlers read and write it
 * there. A drag begins by picking a card, then moves it and marks the likely target, and ends in a
 * drop for the current mode, or in a click if it travelled too little. Hover and drop in melding
 * mode share ComputeMeldTargets, and each applies its own order of priority to the result.
 * Finished moves are handed to the melding object to be raised or committed.
 */
#include "table/view/pointer_input.h"

#include <cmath>

#include "core/sound_manager.h"
#include "platform/scene/node.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/card_highlighter.h"
#include "table/cards/meld_table_view.h"
#include "table/view/melding_mode.h"
#include "table/view/table_highlights.h"
#include "table/view/table_view.h"

using CardLibrary::PlayingCard;
using CardLibrary::PlayingCardSuit;
using CardLibrary::Rectangle;
using Engine::Vec2;
using Tallowen::DrawType;
using Tallowen::GameMode;
using Tallowen::GameStage;
using GameViewMode = GameView::GameViewMode;

namespace {

// Threshold of the stricter overlap test, which lets the hand or the staging area win over a meld
// that the card also touches.
constexpr float kMostOfACard = 0.6f;
// How far, in local units, a joker rises when it is chosen for a split discard.
constexpr float kSplitLift = 50;

// A transform's frame: centred on its local position, its rectangle's size, no scale.
Rectangle FrameOf(const Engine::Node& node) {
  const Engine::Vec3 p = node.LocalPosition();
  const Vec2 size = node.Size();
  return {static_cast<double>(p.x - size.x / 2), static_cast<double>(p.y - size.y / 2),
          static_cast<double>(size.x), static_cast<double>(size.y)};
}

bool Overlaps(const Engine::Handle<Engine::Node>& target, const CardController& card,
              std::optional<float> threshold = std::nullopt) {
  // A missing or hidden target never counts as hit, so an area that is switched off cannot catch a
  // card.
  if (!target || !target->ActiveInHierarchy()) return false;
  const Rectangle frame = FrameOf(*target);
  return threshold ? frame.OverlapsRectangle(card.ComputeFrame(), *threshold)
                   : frame.OverlapsRectangle(card.ComputeFrame());
}

void Show(const Engine::Handle<CardHighlighter>& highlight) {
  if (highlight) highlight->Show();
}
void Clear(const Engine::Handle<CardHighlighter>& highlight) {
  if (highlight && highlight->GetNode().ActiveInHierarchy()) highlight->Clear();
}

}  // namespace

// What a dragged card lies over. Several flags can hold at once, and the callers decide between
// them by the order of their tests. targetTable is set and cleared together with target, so a
// present target means the pointer may be used.
struct PointerInput::MeldTargets {
  bool overHand = false;
  bool overHandMost = false;
  bool overStaging = false;
  bool overStagingMost = false;
  bool overDiscard = false;
  std::optional<Tallowen::RummyMeld> target;
  MeldTableView* targetTable = nullptr;
  bool dealerJoker = false;
  bool overDealer = false;
};

// Gives the point in the view's local space, where cards are positioned too. An empty result makes
// the handlers ignore the event.
std::optional<Vec2> PointerInput::ToLocal(Vec2 pixel) const {
  return view_.GetNode().ScreenToLocal(pixel);
}

// The view's mode decides which fans can be touched. Modes other than Draw and Meld give null, so
// a drag there carries no card. The melding branch reads the board, which OnBeginDrag has checked
// before calling.
CardController* PointerInput::PickCard(Vec2 point) const {
  TableParts& p = view_.parts;
  switch (view_.mode_) {
    case GameViewMode::Draw: {
      // Only the stock's top card is drawn, wherever the stack is touched.
      if (p.deckFan && p.deckFan->ControllerForLocation(point.x, point.y)) {
        return p.deckFan->LastCard();
      }
      if (p.drawDiscardFan) {
        CardController* card = p.drawDiscardFan->ControllerForLocation(point.x, point.y);
        // A card already marked as selected cannot be drawn.
        if (card && !card->selected) return card;
      }
      return nullptr;
    }
    case GameViewMode::Meld: {
      // The fans are tried in order and the first hit wins: hand, then staged cards, then the
      // dealer's fan, the last only while the board lets the dealer's joker be melded.
      if (CardFanController* hand = view_.CurrentHand()) {
        if (CardController* card = hand->ControllerForLocation(point.x, point.y)) return card;
      }
      if (p.meldFan) {
        CardController* card = p.meldFan->ControllerForLocation(point.x, point.y);
        if (card && !view_.melding_->IsMeldCard(card->Card())) return card;
      }
      if (p.dealerFan && view_.board_->CanMeldDealerJoker()) {
        return p.dealerFan->ControllerForLocation(point.x, point.y);
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

void PointerInput::OnBeginDrag(const Engine::PointerEvent& event) {
  TableView& v = view_;
  // The card is the one the pointer went down on, before it travelled the router's threshold.
  auto point = ToLocal(event.pressPosition);
  // The pressed flag turns away a second pointer while a first one is down.
  if (!point || !v.touchEnabled_ || v.isPointerPressed_ || !v.board_) return;
  v.isPointerPressed_ = true;
  // The pointer is remembered for every drag, so that only its own end can close it.
  v.pointerId_ = event.pointer;
  // The state is reset before a card is looked for, because a press that hits no card still runs
  // to its end, where a short one counts as a click.
  v.dragCard_.Reset();
  v.prevLocation_ = *point;
  v.moveDelta_ = 0;
  CardController* card = PickCard(*point);
  if (!card) return;
  v.dragCard_ = card;
  if (CardFanController* hand = v.CurrentHand()) {
    // A card from another fan takes the scale of the hand, so it is dragged at the size it would
    // have there.
    const float scale = hand->LayoutScale();
    card->GetNode().SetLocalScale({scale, scale, scale});
  }
  card->BringToFront();
  if (v.mode_ == GameViewMode::Draw) {
    HandleDragForDraw();
  } else {
    HandleDragForMeld();
  }
}

void PointerInput::OnDrag(const Engine::PointerEvent& event) {
  TableView& v = view_;
  if (event.pointer != v.pointerId_) return;
  auto point = ToLocal(event.position);
  if (!point || !v.isPointerPressed_ || !v.IsActiveAndEnabled()) return;
  const Vec2 d{point->x - v.prevLocation_.x, point->y - v.prevLocation_.y};
  // This sums the path and not the distance from the start: 30 units out and 30 back count as 60,
  // so such a drag is not taken for a click by its end point.
  v.moveDelta_ += std::sqrt(d.x * d.x + d.y * d.y);
  v.prevLocation_ = *point;
  CardController* card = v.dragCard_.Get();
  if (!card) return;
  // The card's centre jumps to the pointer; no grab offset is kept.
  card->GetNode().SetLocalPosition({point->x, point->y, 0});
  if (v.mode_ == GameViewMode::Draw) {
    HandleDragForDraw();
  } else if (v.mode_ == GameViewMode::Meld) {
    HandleDragForMeld();
  }
}

void PointerInput::OnEndDrag(const Engine::PointerEvent& event) {
  TableView& v = view_;
  if (event.pointer != v.pointerId_) return;
  auto point = ToLocal(event.position);
  if (!point || !v.isPointerPressed_) return;
  if (!v.touchEnabled_) {
    // Input went off during the drag (the turn timer): the card goes back.
    v.ClearDragCard();
    ReturnCards();
    return;
  }
  v.isPointerPressed_ = false;
  // Too short a path counts as a click. The card is let go first, because OnClick refuses to act
  // while a drag card is set, and the fans are laid out again to undo the small shift.
  if (v.moveDelta_ < TableView::kDragThreshold) {
    const bool dragged = v.dragCard_.Get() != nullptr;
    v.dragCard_.Reset();
    if (dragged) ReturnCards();
    OnClick(event);
    return;
  }
  // A longer drag that picked up no card ends without effect.
  if (!v.dragCard_) return;
  if (v.mode_ == GameViewMode::Draw) {
    HandleEndDragForDraw();
  } else if (v.mode_ == GameViewMode::Meld) {
    HandleEndDragForMeld();
  } else {
    // The mode changed while the card was in the air, so neither kind of drop applies.
    ReturnCards();
  }
  // Released only now, since the drop handlers above read the card from here.
  v.dragCard_.Reset();
}

void PointerInput::OnClick(const Engine::PointerEvent& event) {
  TableView& v = view_;
  if (!v.touchEnabled_ || v.dragCard_ || !v.board_) return;
  auto point = ToLocal(event.position);
  if (!point) return;
  // Joker and layoff selection take the click whatever the board's stage is; in the other modes
  // the stage decides.
  switch (v.mode_) {
    case GameViewMode::Joker:
      v.melding_->HandleClickForJokerSelection(*point);
      return;
    case GameViewMode::Layoff:
      v.melding_->HandleClickForLayoff(*point);
      return;
    default:
      break;
  }
  switch (v.board_->Stage()) {
    case GameStage::Meld:
    case GameStage::MeldDiscard:
      HandleClickForMeldStage(*point);
      break;
    case GameStage::Draw:
      HandleClickForDrawStage(*point);
      break;
    default:
      break;
  }
}

// Sends cards home by laying out their fans again, so no starting position has to be remembered.
// The fan of possibilities is left out, and the discard fan joins only in melding mode.
void PointerInput::ReturnCards() {
  TableParts& p = view_.parts;
  for (CardFanController* fan : view_.OwnFans()) {
    if (fan != p.possibilitiesFan.Get()) fan->RearrangeCards(true);
  }
  if (view_.mode_ == GameViewMode::Meld && p.discardFan) p.discardFan->RearrangeCards(true);
}

// --- Draw mode ---

void PointerInput::HandleDragForDraw() {
  TableParts& p = view_.parts;
  CardController* card = view_.dragCard_.Get();
  CardFanController* hand = view_.CurrentHand();
  if (!card) return;
  // Exactly one of the three marks is chosen: the hand once the card touches it, otherwise the
  // pile the card came from.
  if (hand && hand->OverlapsCard(*card)) {
    Show(p.handHighlight);
    Clear(p.deckHighlight);
    Clear(p.discardHighlight);
  } else if (p.deckFan && p.deckFan->Contains(*card)) {
    Show(p.deckHighlight);
    Clear(p.handHighlight);
    Clear(p.discardHighlight);
  } else {
    Show(p.discardHighlight);
    Clear(p.handHighlight);
    Clear(p.deckHighlight);
  }
}

void PointerInput::HandleEndDragForDraw() {
  TableView& v = view_;
  TableParts& p = v.parts;
  CardController* card = v.dragCard_.Get();
  CardFanController* hand = v.CurrentHand();
  // A draw counts only when the card is dropped on the hand; anywhere else it goes back.
  if (!card || !hand || !hand->OverlapsCard(*card)) {
    ReturnCards();
  } else {
    Tallowen::DrawMove draw;
    draw.player = v.board_->CurrentPlayer();
    draw.card = card->Card();
    if (p.deckFan && p.deckFan->Contains(*card)) {
      draw.drawType = DrawType::Deck;
    } else {
      // The last card of the discard fan is a plain discard draw, and a deeper one is a meld
      // discard. In a fan of five, index 4 gives Discard and index 2 gives MeldDiscard.
      draw.drawType = p.drawDiscardFan && p.drawDiscardFan->LastCard() == card
                          ? DrawType::Discard
                          : DrawType::MeldDiscard;
    }
    v.melding_->Raise(draw);
  }
  // If the stage is still Draw after the drop, the player has yet to draw, so the marks that the
  // drag cleared are brought back.
  if (v.board_->Stage() == GameStage::Draw) {
    if (p.deckHighlight && p.deckFan && p.deckFan->Count() > 0) {
      p.deckHighlight->Clear();
      p.deckHighlight->Show();
    }
    if (v.touchEnabled_) v.highlights_->PresentDiscardHighlight();
  }
}

void PointerInput::LeaveSplitMode() {
  TableView& v = view_;
  // Callers may call this at any time; with nothing to undo, it returns before laying out any fan.
  if (!v.isDiscardSplitMode_ && !v.splitJoker_) return;
  v.isDiscardSplitMode_ = false;
  v.splitJoker_.Reset();
  if (v.parts.discardSplitLabel) v.parts.discardSplitLabel->SetActive(false);
  // The lifted joker may have come from the dealer's fan or from a hand, so all of these are laid
  // out again to lower it.
  if (v.parts.dealerFan) v.parts.dealerFan->RearrangeCards(true);
  for (const auto& hand : v.parts.playerHands) {
    if (hand) hand->RearrangeCards(true);
  }
}

// A click on the deck or discard fan draws at once. A split discard takes two clicks: the first
// lifts a joker and raises no move, the second picks the discard that goes with it.
void PointerInput::HandleClickForDrawStage(Vec2 point) {
  TableView& v = view_;
  TableParts& p = v.parts;
  Tallowen::RummyBoard& board = *v.board_;
  std::optional<Tallowen::DrawMove> draw;
  auto drawOf = [&](DrawType type, const PlayingCard& drawn) {
    Tallowen::DrawMove move;
    move.player = board.CurrentPlayer();
    move.drawType = type;
    move.card = drawn;
    return move;
  };
  CardController* card = p.deckFan && p.deckFan->ControllerForLocation(point.x, point.y)
                             ? p.deckFan->LastCard()
                             : nullptr;
  if (card) {
    draw = drawOf(DrawType::Deck, card->Card());
  } else if (p.drawDiscardFan) {
    card = p.drawDiscardFan->ControllerForLocation(point.x, point.y);
    if (card && !card->selected) {
      const DrawType type =
          p.drawDiscardFan->LastCard() == card ? DrawType::Discard : DrawType::MeldDiscard;
      draw = drawOf(type, card->Card());
    }
  }
  const bool splitting = board.Mode() == GameMode::DealerGambit &&
                         board.GetJokerType() == Tallowen::JokerType::DiscardSplit;
  if (splitting && !draw) {
    CardController* candidate = nullptr;
    // A dealer who holds exactly one dealer's joker must choose that one; in every other case the
    // joker has to come from the current hand.
    if (board.CurrentPlayer() == board.Dealer() && board.DealerJoker().Count() == 1) {
      if (p.dealerFan) candidate = p.dealerFan->ControllerForLocation(point.x, point.y);
    } else if (CardFanController* hand = v.CurrentHand()) {
      CardController* under = hand->ControllerForLocation(point.x, point.y);
      if (under && under->Card().Suit() == PlayingCardSuit::Jokers) candidate = under;
    }
    // A click on no joker, or a second click while one is lifted, cancels the split.
    if (!candidate || v.isDiscardSplitMode_) {
      LeaveSplitMode();
      return;
    }
    Engine::Vec3 at = candidate->GetNode().LocalPosition();
    at.y += kSplitLift;
    candidate->GetNode().SetLocalPosition(at);
    v.isDiscardSplitMode_ = true;
    v.splitJoker_ = candidate;
    if (p.discardSplitLabel) p.discardSplitLabel->SetActive(true);
    return;
  }
  if (!draw) return;
  // Only draws from the discard fan can be split. A draw from the deck goes out as a normal one,
  // and the lifted joker is put down.
  if (splitting && v.isDiscardSplitMode_ && v.splitJoker_ && draw->drawType != DrawType::Deck) {
    draw->isSplitDiscard = true;
    draw->joker = v.splitJoker_->Card();
    draw->isDealerJoker = p.dealerFan && p.dealerFan->Contains(*v.splitJoker_);
  }
  // This must follow the lines above, because it resets splitJoker_, and precede the raise, so
  // that whatever the move triggers finds the view out of split mode.
  LeaveSplitMode();
  v.melding_->Raise(*draw);
}

// --- Melding mode ---

PointerInput::MeldTargets PointerInput::ComputeMeldTargets(CardController& card) const {
  TableView& v = view_;
  TableParts& p = v.parts;
  MeldTargets t;
  if (CardFanController* hand = v.CurrentHand()) {
    t.overHand = hand->OverlapsCard(card);
    t.overHandMost = hand->OverlapsCard(card, kMostOfACard);
  }
  t.overStaging = Overlaps(p.baseMeldImage, card);
  t.overStagingMost = Overlaps(p.baseMeldImage, card, kMostOfACard);
  // The discard area accepts a card only in the Meld stage, and never one marked as selected.
  t.overDiscard =
      Overlaps(p.meldDiscardImage, card) && !card.selected && v.board_->Stage() == GameStage::Meld;
  for (auto& table : p.meldTables) {
    if (!table) continue;
    if (auto meld = table->GetMeldAtCardLocation(card)) {
      // The board has the last word on what fits its own meld.
      const Tallowen::RummyMeld* laid = v.board_->GetMeldForIdentifier(meld->UniqueId());
      // The card is tried as a layoff of one card. A meld the board does not know or that refuses
      // the card is skipped, and the first that fits ends the search.
      Tallowen::RummyMeld holder(Tallowen::MeldType::Layoff, v.board_->Mode(),
                                 v.board_->GetJokerType());
      holder.AppendCard(card.Card());
      if (!laid || !v.board_->LayoffFits(*laid, holder)) continue;
      t.target = meld;
      t.targetTable = table.Get();
      break;
    }
  }
  if (v.melding_->IsMeldableDealerJoker(card.Card())) {
    t.dealerJoker = true;
    t.overDealer = p.dealerFan && Overlaps(p.dealerFan->GetNode(), card);
    // Outside the Wild type the dealer's joker cannot be laid off, so a meld found above is
    // dropped and the other areas decide.
    if (v.board_->GetJokerType() != Tallowen::JokerType::Wild) {
      t.target.reset();
      t.targetTable = nullptr;
    }
  }
  return t;
}

void PointerInput::HandleDragForMeld() {
  TableView& v = view_;
  TableParts& p = v.parts;
  CardController* card = v.dragCard_.Get();
  if (!card) return;
  auto hideTables = [&] {
    for (auto& table : p.meldTables) {
      if (table) table->HideHighlights();
    }
  };
  // Shows one mark, clears the other three and removes the marks on the tables, so two targets
  // never look active together.
  auto only = [&](const Engine::Handle<CardHighlighter>& shown) {
    for (const auto* highlight :
         {&p.handHighlight, &p.meldAreaHighlight, &p.meldDiscardHighlight, &p.dealerHighlight}) {
      if (highlight->Get() == shown.Get()) {
        Show(*highlight);
      } else {
        Clear(*highlight);
      }
    }
    hideTables();
  };
  CardFanController* hand = v.CurrentHand();
  // A card mostly over the hand is settled here, before the melds on the tables are searched.
  if (hand && hand->OverlapsCard(*card, kMostOfACard)) {
    only(p.handHighlight);
    return;
  }
  const MeldTargets t = ComputeMeldTargets(*card);
  const bool overDealerFan = p.dealerFan && Overlaps(p.dealerFan->GetNode(), *card) &&
                             v.board_->CurrentPlayer() != v.board_->Dealer() &&
                             card->Card().Suit() == PlayingCardSuit::Jokers;
  // The order of the tests is their priority: equal outcomes apart cannot be merged.
  // NOLINTBEGIN(bugprone-branch-clone)
  if (overDealerFan) {
    // A joker held over the dealer's fan by a player other than the dealer comes before every
    // other target.
    only(p.dealerHighlight);
  } else if (t.target && !t.overStagingMost) {
    // A meld that fits wins over the staging area unless most of the card lies on that area.
    for (const auto* highlight :
         {&p.handHighlight, &p.meldAreaHighlight, &p.meldDiscardHighlight, &p.dealerHighlight}) {
      Clear(*highlight);
    }
    // Old table marks go first; hiding them after the next line would wipe out the new one.
    hideTables();
    t.targetTable->HighlightMeld(t.target->UniqueId(), false);
  } else if (t.overStaging) {
    only(p.meldAreaHighlight);
  } else if (t.overDiscard) {
    only(p.meldDiscardHighlight);
  } else if (t.overHand) {
    only(p.handHighlight);
  } else if (t.dealerJoker && t.overDealer) {
    only(p.dealerHighlight);
  } else if (hand && hand->Contains(*card)) {
    // The card is over no target: one from the hand points back to the hand, any other to the
    // staging area.
    only(p.handHighlight);
  } else {
    only(p.meldAreaHighlight);
  }
  // NOLINTEND(bugprone-branch-clone)
}

void PointerInput::ReorderInHand(CardFanController& hand, CardController& card) {
  Tallowen::RummyBoard& board = *view_.board_;
  const auto& boardHand = board.Hand(board.CurrentPlayer());
  // The place among the other cards' resting places (not where they fly now), left of the drop.
  const float dropX = card.GetNode().LocalPosition().x;
  // The card is taken out first, so that the positions below are those of the remaining cards
  // alone.
  hand.Remove(card);
  const auto others = hand.Cards();
  int place = 0;
  for (int i = 0; i < static_cast<int>(others.size()); ++i) {
    // Ends as the number of resting cards left of the drop; zero means the card goes to the front.
    if (hand.PositionForCardAtIndex(i).x < dropX) place = i + 1;
  }
  // The board takes the card out before it puts it back: cards after its old place move up one.
  int index = 0;
  if (place > 0) {
    const int old = boardHand.IndexOfCard(card.Card());
    // The left neighbour is looked up in the board's hand, because place counts only the cards in
    // this fan.
    const int before = boardHand.IndexOfCard(others[static_cast<size_t>(place - 1)]->Card());
    // With A B C D E, moving B behind D gives old 1 and before 3, so the index is 3 and the result
    // A C D B E. Moving D behind A gives old 3 and before 0, so the index is 1 and nothing shifts.
    index = (old >= 0 && before > old ? before - 1 : before) + 1;
  }
  board.MoveCardToIndex(board.CurrentPlayer(), card.Card(), index);
  hand.Add(card);
  // The fan takes its order from the board, so both agree after the move.
  hand.SortFromCollection(board.Hand(board.CurrentPlayer()), true);
  view_.UpdateSortOption();
}

// Ends a melding drag. The branches are tried from the top and the first match decides, so their
// order is the rule for a card that touches several areas.
void PointerInput::HandleEndDragForMeld() {
  TableView& v = view_;
  TableParts& p = v.parts;
  MeldingMode& melding = *v.melding_;
  CardController* card = v.dragCard_.Get();
  Tallowen::RummyBoard& board = *v.board_;
  if (!card) return;
  // Worked out afresh from where the card is now, not taken from the last hover.
  const MeldTargets t = ComputeMeldTargets(*card);
  const bool staged = p.meldFan && p.meldFan->Contains(*card);
  const bool fromDealer = p.dealerFan && p.dealerFan->Contains(*card);
  CardFanController* hand = v.CurrentHand();

  if (p.dealerFan && Overlaps(p.dealerFan->GetNode(), *card) &&
      board.CurrentPlayer() != board.Dealer() && card->Card().Suit() == PlayingCardSuit::Jokers &&
      board.CanBlockDealerJoker()) {
    // A staged joker leaves the current meld before it is used to block, so it is not counted in
    // both places.
    if (staged) {
      melding.UnstageCard(*card);
      melding.UpdateCurrentMeld();
    }
    melding.Raise(Tallowen::JokerBlockMove{board.CurrentPlayer(), card->Card()});
  } else if (t.dealerJoker && t.overDealer) {
    // The dealer's joker dropped on its own fan is put back: unstaged if it was staged, otherwise
    // just laid out again.
    if (staged) {
      melding.UnstageCard(*card);
      melding.UpdateCurrentMeld();
    } else if (p.dealerFan) {
      p.dealerFan->RearrangeCards(true);
    }
  } else if (!t.overDiscard && t.overHand && (t.overHandMost || !t.target)) {
    // This branch needs most of the card on the hand, or a touch of the hand with no fitting meld.
    // The dealer's joker returns to its own fan and is never sorted into the hand.
    if (fromDealer) {
      p.dealerFan->RearrangeCards(true);
    } else if (staged && t.dealerJoker) {
      melding.UnstageCard(*card);
    } else if (hand) {
      if (staged) {
        // The card leaves the staging fan and the current meld before it joins the hand, so it
        // never belongs to two fans.
        p.meldFan->Remove(*card);
        if (v.currentMeld_) v.currentMeld_->RemoveCard(card->Card());
        p.meldFan->RearrangeCards(true);
      }
      ReorderInHand(*hand, *card);
    }
    melding.UpdateCurrentMeld();
  } else if (t.target && !t.overStagingMost) {
    Tallowen::RummyMeld holder =
        board.Mode() == GameMode::Persian
            ? Tallowen::PersianMeld::New(Tallowen::MeldType::Layoff)
            : Tallowen::RummyMeld(Tallowen::MeldType::Layoff, board.Mode(), board.GetJokerType());
    // Both ways of building the holder get the same joker type and layoff type, so the move looks
    // alike in every mode.
    holder.SetJokerType(board.GetJokerType());
    holder.AppendCard(card->Card());
    holder.SetType(Tallowen::MeldType::Layoff);
    melding.CommitLayoffMove(
        Tallowen::MeldMove{board.CurrentPlayer(), holder, t.target->UniqueId()});
    // The commit can change the mode or switch input off; the cards are laid out again only if
    // melding goes on.
    if (v.touchEnabled_ && v.mode_ == GameViewMode::Meld) ReturnCards();
  } else if (t.overDiscard && !t.dealerJoker) {
    // Every other staged card goes home first: a staged dealer's joker never ends in the hand.
    const PlayingCard discarded = card->Card();
    melding.RecallMeldingCards();
    melding.Raise(Tallowen::DiscardMove{board.CurrentPlayer(), discarded});
  } else if (!t.overStaging) {
    ReturnCards();
  } else if (staged) {
    // A staged card dropped within the staging area stays staged and only returns to its place.
    p.meldFan->RearrangeCards(true);
  } else {
    // The source fan is passed along: the dealer's fan for its joker, the hand for the rest.
    melding.StageCard(*card, fromDealer ? p.dealerFan.Get() : hand);
    melding.UpdateCurrentMeld();
  }
  AfterMeldDrop();
}

void PointerInput::AfterMeldDrop() {
  TableView& v = view_;
  TableParts& p = v.parts;
  // The stage is read again here, because a move raised by the drop may have changed it.
  const GameStage stage = v.board_->Stage();
  if (stage == GameStage::Meld || stage == GameStage::MeldDiscard) {
    v.highlights_->PresentHandHighlight(0.5f);
  }
  // These marks are cleared before the update at the end, which may set the discard mark again.
  Clear(p.meldAreaHighlight);
  Clear(p.meldDiscardHighlight);
  Clear(p.dealerHighlight);
  for (auto& table : p.meldTables) {
    if (table) table->HideHighlights();
  }
  // The discard target keeps its mark while a discard by button is live.
  if (v.touchEnabled_ && v.mode_ == GameViewMode::Meld) v.melding_->UpdateCurrentMeld();
}

void PointerInput::HandleClickForMeldStage(Vec2 point) {
  TableView& v = view_;
  TableParts& p = v.parts;
  MeldingMode& melding = *v.melding_;
  // The board can be in a melding stage while the view is in another mode; such clicks are
  // ignored.
  if (v.mode_ != GameViewMode::Meld) return;
  // A discard fan of five or more cards opens the inspect view. With four or fewer the click goes
  // on to the fans below.
  if (p.discardFan && p.discardFan->Count() > 4 &&
      p.discardFan->ControllerForLocation(point.x, point.y)) {
    v.GameViewShowDiscardInspect.Raise();
    return;
  }
  CardFanController* hand = v.CurrentHand();
  if (CardController* card = hand ? hand->ControllerForLocation(point.x, point.y) : nullptr) {
    // A click moves a card between hand and staging: a hand card is staged, and a staged one that
    // is not a meld card goes back.
    melding.StageCard(*card, hand);
  } else if (CardController* staged =
                 p.meldFan ? p.meldFan->ControllerForLocation(point.x, point.y) : nullptr;
             staged && !melding.IsMeldCard(staged->Card())) {
    melding.UnstageCard(*staged);
  } else {
    if (v.board_->CanMeldDealerJoker() && p.dealerFan) {
      if (CardController* joker = p.dealerFan->ControllerForLocation(point.x, point.y)) {
        melding.StageCard(*joker, p.dealerFan.Get());
        melding.UpdateCurrentMeld();
        SoundManager::PlaySound(Tallowen::Sounds::CardSlide);
      }
    }
    // Leaves early because the dealer's joker has done its own update and sound above and did not
    // come from the hand, and a click on nothing needs neither.
    return;
  }
  melding.UpdateCurrentMeld();
  SoundManager::PlaySound(Tallowen::Sounds::CardSlide);
  // A card has entered or left the hand, so its mark must fit the new width.
  v.highlights_->ResizeHandHighlight(0.5f, true);
}
