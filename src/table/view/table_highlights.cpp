/*
 * Drives the glow frames around the table's card areas and acts out move hints on the cards
 * themselves. The frames live in the view's parts and are tested before use, since the dealer's
 * one is built only for DealerGambit. Hand frame requests start a routine that waits, then reads
 * the board and the current hand again, so the fit matches the cards after the wait. The pile and
 * dealer frames change at once. Hints pass a turn check and a stage check before they touch a
 * card.
 */
#include "table/view/table_highlights.h"

#include "platform/scene/node.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/card_highlighter.h"
#include "table/cards/meld_table_view.h"
#include "table/view/melding_mode.h"
#include "table/view/table_view.h"

using CardLibrary::PlayingCard;
using Tallowen::GameStage;

namespace {

// A frame under a hidden surface, such as the one for draw mode, is skipped and keeps its state.
void ClearShown(const Engine::Handle<CardHighlighter>& highlight) {
  if (highlight && highlight->GetNode().ActiveInHierarchy()) highlight->Clear();
}

}  // namespace

void TableHighlights::ClearAll() {
  TableParts& p = view_.parts;
  for (const auto* highlight :
       {&p.deckHighlight, &p.discardHighlight, &p.handHighlight, &p.meldAreaHighlight,
        &p.meldDiscardHighlight, &p.jokerHighlight, &p.dealerHighlight}) {
    ClearShown(*highlight);
  }
  for (auto& table : p.meldTables) {
    if (table) table->ClearAllHighlights();
  }
}

// Returns false with no frame, no current hand or an empty one, leaving the frame as it was.
// Callers rely on true to use the frame without testing it again.
bool TableHighlights::FitHandHighlight() {
  TableParts& p = view_.parts;
  CardFanController* hand = view_.CurrentHand();
  if (!p.handHighlight || !hand || hand->Count() == 0) return false;
  const auto area = hand->ComputeCardArea();
  // A crowded hand draws its cards smaller: the frame follows them in both directions.
  p.handHighlight->Resize(view_.handPadding_ + static_cast<float>(area.width),
                          view_.handPadding_ + static_cast<float>(area.height));
  // The frame follows the cards, which the fan may centre anywhere in its room.
  Engine::Vec3 at = p.handHighlight->GetNode().LocalPosition();
  // The area gives an edge and an extent, the node wants a centre: x -200 with width 500 gives 50.
  // Starting from the node's own position keeps its z.
  at.x = static_cast<float>(area.x + area.width / 2);
  at.y = static_cast<float>(area.y + area.height / 2);
  p.handHighlight->GetNode().SetLocalPosition(at);
  return true;
}

void TableHighlights::ResizeHandHighlight(float delay, bool present) {
  // Hidden during the wait, so the old size is not seen around a changed hand.
  if (view_.parts.handHighlight) view_.parts.handHighlight->GetNode().SetActive(false);
  StartRoutine(ResizeAfter(delay, present));
}

Engine::Routine TableHighlights::ResizeAfter(float delay, bool present) {
  co_await Engine::Seconds(delay);
  if (!view_.board_ || !FitHandHighlight()) co_return;
  if (present) view_.parts.handHighlight->Show();
}

void TableHighlights::PresentHandHighlight(float delay) {
  TableParts& p = view_.parts;
  if (p.handHighlight) p.handHighlight->Clear();
  // Not delayed like the hand frame; having no board counts as no dealer's joker to meld.
  PresentDealerHighlight(view_.board_ && view_.board_->CanMeldDealerJoker());
  StartRoutine(PresentAfter(delay));
}

Engine::Routine TableHighlights::PresentAfter(float delay) {
  co_await Engine::Seconds(delay);
  if (!view_.board_ || !view_.board_->IsSeatIndex(view_.board_->CurrentPlayer())) co_return;
  if (!FitHandHighlight()) co_return;
  CardHighlighter& highlight = *view_.parts.handHighlight;
  // The flag is kept in the view, so Present runs the first time and later calls take the Clear
  // branch before Show.
  if (!view_.handPresented_) {
    highlight.Present(0);
    view_.handPresented_ = true;
  } else {
    highlight.Clear();
  }
  highlight.Show();
}

void TableHighlights::PresentDiscardHighlight() {
  TableParts& p = view_.parts;
  if (!p.discardHighlight || !p.drawDiscardFan || p.drawDiscardFan->Count() == 0) return;
  const auto area = p.drawDiscardFan->ComputeCardArea();
  Engine::Node& node = p.discardHighlight->GetNode();
  Engine::Vec3 at = node.LocalPosition();
  at.x = static_cast<float>(area.x + area.width / 2);
  at.y = static_cast<float>(area.y + area.height / 2);
  node.SetLocalPosition(at);
  // The glow frames share one margin around their cards, which a crowded pile draws smaller.
  p.discardHighlight->Resize(static_cast<float>(area.width) + view_.handPadding_,
                             static_cast<float>(area.height) + view_.handPadding_);
  p.discardHighlight->Present(0);
}

void TableHighlights::PresentDealerHighlight(bool present) {
  TableParts& p = view_.parts;
  if (!p.dealerHighlight) return;
  if (present) {
    p.dealerHighlight->Present(0);
  } else {
    p.dealerHighlight->Clear();
  }
}

// The move's player must be both the current and the local one: if those two are 0, a hint for
// player 1 is refused. The seat must also be of type User.
bool TableHighlights::IsOwnTurn(Tallowen::PlayerId mover) const {
  const Tallowen::RummyBoard* board = view_.board_;
  if (!board || !view_.touchEnabled_) return false;
  const Tallowen::PlayerId local = board->Config().playerId;
  return board->CurrentPlayer() == local && mover == local &&
         board->CurrentPlayerType() == Tallowen::PlayerType::User;
}

void TableHighlights::DisplayDrawMoveHint(const Tallowen::DrawMove& move) {
  TableParts& p = view_.parts;
  if (!IsOwnTurn(move.player) || view_.board_->Stage() != GameStage::Draw) return;
  // Any draw type other than Deck is looked up in the pile; a card not found there gets no bounce.
  CardFanController* fan =
      move.drawType == Tallowen::DrawType::Deck ? p.deckFan.Get() : p.drawDiscardFan.Get();
  if (CardController* card = fan ? fan->ControllerForCard(move.card) : nullptr) card->BounceUp();
}

void TableHighlights::DisplayMeldMoveHint(const Tallowen::Move& move) {
  // Without a board the stage reads as Deal, which the next test rejects.
  const GameStage stage = view_.board_ ? view_.board_->Stage() : GameStage::Deal;
  if (stage != GameStage::Meld && stage != GameStage::MeldDiscard) return;
  if (!IsOwnTurn(Tallowen::PlayerOf(move)) || view_.mode_ != GameView::GameViewMode::Meld) return;
  CardFanController* hand = view_.HandFan(Tallowen::PlayerOf(move));
  if (!hand) return;
  if (const auto* discard = std::get_if<Tallowen::DiscardMove>(&move)) {
    if (CardController* card = hand->ControllerForCard(discard->card)) card->BounceUp();
  } else if (const auto* meld = std::get_if<Tallowen::MeldMove>(&move)) {
    // A meld hint really stages the cards instead of bouncing them; those not found in the hand
    // are passed over.
    for (const PlayingCard& card : meld->meld) {
      if (CardController* view = hand->ControllerForCard(card)) {
        view_.melding_->StageCard(*view, hand);
      }
    }
    // Done once after the loop, so the hand layout and the current meld are updated with every
    // found card already staged.
    hand->RearrangeCards(true);
    view_.melding_->UpdateCurrentMeld();
  }
}
