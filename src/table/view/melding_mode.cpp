/*
 * Drives the player's part of a turn on the table view: it opens the draw or the meld surface to
 * suit the board's stage, moves card views between fans as they are staged, and turns taps into
 * moves. Staged cards exist twice, as views in the staging fan and as copies in currentMeld_, and
 * the methods keep the two in step. mode_ carries the state: Meld gives way to Layoff or Joker
 * while the player picks a target or a joker's value, then returns. Moves leave through the view's
 * handlers with touch switched off, and EnableMove switches it on again.
 */
#include "table/view/melding_mode.h"

#include <algorithm>

#include "cards/card_id.h"
#include "core/sound_manager.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/card_highlighter.h"
#include "table/cards/meld_table_view.h"
#include "table/view/table_highlights.h"
#include "table/view/table_view.h"

using CardLibrary::CardType;
using CardLibrary::PlayingCard;
using CardLibrary::PlayingCardSuit;
using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::MeldMove;
using Tallowen::MeldType;
using Tallowen::PlayerId;
using Tallowen::RummyMeld;
using GameViewMode = GameView::GameViewMode;

namespace {

// An empty handle is skipped, so a table that lacks some of its parts can still run through the
// same code.
void SetShown(const Engine::Handle<Engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

void PlayTap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// The view's copy of a joker stands for nothing again.
void RevertView(CardController& view) {
  // A joker whose type is no longer Wild, such as a Commited one, keeps its value here.
  if (view.Card().Type() != CardType::Wild) return;
  PlayingCard card = view.Card();
  card.RevertWildTransform();
  view.SetCard(card);
  view.UpdateCardFace();
}

}  // namespace

// Sets all three buttons at once, so a call states the whole row: ShowButton(false, false, true)
// leaves undo alone on show. It changes visibility and not whether a button can be pressed.
void MeldingMode::ShowButton(bool commit, bool recall, bool undo) {
  TableParts& p = view_.parts;
  if (p.commitButton) p.commitButton->GetNode().SetActive(commit);
  if (p.recallButton) p.recallButton->GetNode().SetActive(recall);
  if (p.undoButton) p.undoButton->GetNode().SetActive(undo);
}

// Touch goes off before the handler runs. The tap handlers test touchEnabled_, so a second tap
// cannot raise another move meanwhile, and an EnableMove called from within the handler is not
// overwritten afterwards.
void MeldingMode::Raise(const Tallowen::Move& move) {
  view_.touchEnabled_ = false;
  view_.MoveHandler.Raise(move);
}

// Leaves an existing meld untouched. The board is dereferenced without a test, so a caller needs
// one whenever no current meld exists yet.
void MeldingMode::EnsureCurrentMeld() {
  if (view_.currentMeld_) return;
  const Tallowen::RummyBoard& board = *view_.board_;
  view_.currentMeld_ = board.Mode() == GameMode::Persian
                           ? Tallowen::PersianMeld::New(MeldType::Unknown)
                           : RummyMeld(MeldType::Unknown, board.Mode(), board.GetJokerType());
  view_.currentMeld_->SetVariant(board.Mode());
  view_.currentMeld_->SetJokerType(board.GetJokerType());
}

// Compares unique ids with the last card of DealerJoker, so another joker held in the hand does
// not match. An empty collection gives a null card and the answer is false.
bool MeldingMode::IsMeldableDealerJoker(const PlayingCard& card) const {
  const Tallowen::RummyBoard* board = view_.board_;
  if (!board || !board->CanMeldDealerJoker()) return false;
  const PlayingCard* joker = board->DealerJoker().GetLastCard();
  return joker && joker->UniqueId() == card.UniqueId();
}

// Names the one staged card that RecallMeldingCards keeps back when the rest return to their fans.
bool MeldingMode::IsMeldCard(const PlayingCard& card) const {
  const Tallowen::RummyBoard* board = view_.board_;
  return board && board->Stage() == GameStage::MeldDiscard && board->MeldCard() &&
         board->MeldCard()->UniqueId() == card.UniqueId();
}

// Without a board, outside the MeldDiscard stage or with no meld card set, even an empty meld
// passes. Otherwise the match goes by unique id, so another card of the same rank and suit does
// not count.
bool MeldingMode::HoldsMeldCard(const RummyMeld& meld) const {
  const Tallowen::RummyBoard* board = view_.board_;
  if (!board || board->Stage() != GameStage::MeldDiscard || !board->MeldCard()) return true;
  return std::any_of(meld.begin(), meld.end(), [&](const PlayingCard& card) {
    return card.UniqueId() == board->MeldCard()->UniqueId();
  });
}

// Reads the view's parts and not the board, so it can run before a board is set.
void MeldingMode::Reset() {
  TableParts& p = view_.parts;
  view_.mode_ = GameViewMode::Draw;
  // -1 stands for no lay-off target; CommitButtonTapped takes any other value as a target already
  // chosen.
  view_.layoffId_ = -1;
  view_.currentMeld_.reset();
  SetShown(p.drawModeSurface, true);
  SetShown(p.meldModeSurface, false);
  SetShown(p.jokerSelectionSurface, false);
  SetShown(p.baseMeldImage, true);
  SetShown(p.discardInspect, false);
  SetShown(p.discardImage, false);
  if (p.discardButton) p.discardButton->SetInteractable(false);
  ShowButton(false, false, false);
}

// --- Opening the turn ---

void MeldingMode::EnableMove() {
  TableView& v = view_;
  TableParts& p = v.parts;
  if (!v.board_) return;
  // Touch returns before the stage is examined, so it is also on in the stages that get no marks
  // below.
  v.touchEnabled_ = true;
  v.isPointerPressed_ = false;
  Tallowen::RummyBoard& board = *v.board_;
  switch (board.Stage()) {
    case GameStage::Meld:
    case GameStage::MeldDiscard:
      EnableMeldingMode();
      return;
    case GameStage::Draw:
      break;
    default:
      return;
  }
  // An empty deck gets no highlight, as there is nothing to draw from it.
  if (p.deckHighlight && p.deckFan && p.deckFan->Count() > 0) p.deckHighlight->Present(0);
  v.highlights_->ResizeHandHighlight(0, false);
  v.highlights_->PresentDiscardHighlight();
  const auto& draws = board.GetPossibleDrawMoves();
  if (p.drawDiscardFan) {
    // Selection here marks the cards that cannot be drawn. With five cards in the pile and draw
    // moves for two of them, the other three become selected. MoveAnimator::Draw clears the marks
    // once a draw is played.
    for (CardController* card : p.drawDiscardFan->Cards()) {
      const bool drawable = std::any_of(draws.begin(), draws.end(), [card](const auto& draw) {
        return draw.card.UniqueId() == card->Card().UniqueId();
      });
      card->SetSelected(!drawable);
    }
  }
  // Only this joker type in this mode lets a joker split the pile, so the possible splitting
  // jokers are marked as well.
  if (board.Mode() == GameMode::DealerGambit &&
      board.GetJokerType() == Tallowen::JokerType::DiscardSplit) {
    // The dealer's own joker counts only on the dealer's turn and while exactly one card lies in
    // DealerJoker. The highlight call is made either way and receives the answer.
    const bool dealerSplits =
        board.CurrentPlayer() == board.Dealer() && board.DealerJoker().Count() == 1;
    v.highlights_->PresentDealerHighlight(dealerSplits);
    const auto& hand = board.Hand(board.CurrentPlayer());
    if (std::any_of(hand.begin(), hand.end(), [](const PlayingCard& c) { return c.IsJoker(); })) {
      v.highlights_->PresentHandHighlight(0);
    }
  }
}

// Rebuilds the current meld from the views still in the staging fan, so it may run again with
// cards staged. It needs a board, which EnableMove has tested before calling.
void MeldingMode::EnableMeldingMode() {
  TableView& v = view_;
  TableParts& p = v.parts;
  Tallowen::RummyBoard& board = *v.board_;
  v.mode_ = GameViewMode::Meld;
  v.layoffId_ = -1;
  SetShown(p.drawModeSurface, false);
  SetShown(p.meldModeSurface, true);
  SetShown(p.jokerSelectionSurface, false);
  SetShown(p.baseMeldImage, true);
  ShowButton(false, false, false);

  if (p.deckFan) p.deckFan->SetCardsActive(false);
  if (p.discardFan && p.drawDiscardFan) {
    // The meld surface's pile fan is filled with the same views that drawDiscardFan holds, not
    // with copies. CloseMeldingMode empties this fan again and rearranges the other to lay the
    // views back.
    p.discardFan->RemoveAllCards();
    for (CardController* card : p.drawDiscardFan->Cards()) p.discardFan->Add(*card);
    p.discardFan->RearrangeCards(true);
    // Inspection is offered from five cards on; a pile of four does not show it.
    SetShown(p.discardInspect, p.discardFan->Count() > 4);
    if (p.discardInspect) p.discardInspect->SetAsLastSibling();
  }

  // Dropped first because EnsureCurrentMeld keeps any meld it finds, along with the cards in it.
  v.currentMeld_.reset();
  EnsureCurrentMeld();
  RummyMeld& meld = *v.currentMeld_;
  if (p.meldFan) {
    for (CardController* staged : p.meldFan->Cards()) {
      // The view is reverted before its card is copied, so the meld receives the joker without a
      // value. The meld's own mappings are reverted before each append too, so no joker keeps a
      // value taken from fewer cards.
      RevertView(*staged);
      meld.RevertJokerMappings();
      meld.AppendCard(staged->Card());
    }
  }
  CardFanController* hand = v.CurrentHand();
  if (hand) {
    for (CardController* card : hand->Cards()) card->SetSelected(false);
  }
  // Marks the drawn card in the hand and offers undo for now; UpdateCurrentMeld at the end decides
  // whether the button stays.
  if (board.DrawnCard() && hand) {
    if (CardController* drawn = hand->ControllerForCard(*board.DrawnCard())) {
      drawn->SetSelected(true);
      ShowButton(false, false, true);
    }
  }
  // The deep pile card has to be part of the next meld, so it is staged for the player. The
  // ContainsCard test prevents a second copy when its view was still in the staging fan and has
  // been appended above.
  if (board.Stage() == GameStage::MeldDiscard && board.MeldCard()) {
    meld.RevertJokerMappings();
    if (!meld.Cards().ContainsCard(*board.MeldCard())) meld.AppendCard(*board.MeldCard());
    if (CardController* card = hand ? hand->ControllerForCard(*board.MeldCard()) : nullptr) {
      card->SetSelected(true);
      if (p.meldFan) {
        p.meldFan->Add(*card);
        p.meldFan->RearrangeCards(true);
      }
      hand->Remove(*card);
      hand->RearrangeCards(true);
    }
    if (board.GetDrawMove()) ShowButton(false, false, true);
  }
  v.highlights_->PresentHandHighlight(0);
  // Comes last because it judges the finished staging area: the number of views in the fan and the
  // cards in the meld.
  UpdateCurrentMeld();
}

// A discard needs exactly one staged card in the Meld stage. Two staged cards fail on the count,
// and a single one fails if it is the board's DrawnCard or, in DealerGambit, the dealer's meldable
// joker. A true result also guarantees that the current meld exists and that index 0 is valid.
bool MeldingMode::DiscardLive() const {
  const Tallowen::RummyBoard* board = view_.board_;
  const auto& meld = view_.currentMeld_;
  if (!board || !meld || meld->Count() != 1 || board->Stage() != GameStage::Meld) return false;
  const PlayingCard& staged = (*meld)[0];
  if (board->DrawnCard() && board->DrawnCard()->UniqueId() == staged.UniqueId()) return false;
  return !(board->Mode() == GameMode::DealerGambit && IsMeldableDealerJoker(staged));
}

// Works out the buttons, the caption and the discard marks afresh from the present state, so it
// belongs after a change to the staging area.
void MeldingMode::UpdateCurrentMeld() {
  TableView& v = view_;
  TableParts& p = v.parts;
  // Counts views, not the meld's cards: the joker pick can append a joker to the meld that was
  // never in the staging fan.
  const int staged = p.meldFan ? p.meldFan->Count() : 0;
  if (p.recallButton) p.recallButton->GetNode().SetActive(staged > 0);
  if (Engine::Node* hint = p.baseMeldImage ? p.baseMeldImage->FindChild("Caption") : nullptr) {
    hint->SetActive(staged == 0);
  }
  // Recall and caption depend on the views alone and are already set; everything further needs
  // both the meld and the board.
  if (!v.currentMeld_ || !v.board_) return;
  Tallowen::RummyBoard& board = *v.board_;
  RummyMeld& meld = *v.currentMeld_;
  meld.SetVariant(board.Mode());
  meld.SetJokerType(board.GetJokerType());
  // In the MeldDiscard stage only a meld or lay-off that holds the deep pile card may be made.
  const bool commit =
      meld.Count() > 0 && (meld.IsValidMeld() || board.IsValidLayoff(meld)) && HoldsMeldCard(meld);
  if (p.commitButton) p.commitButton->GetNode().SetActive(commit);

  // Undo has two openings. In MeldDiscard one staged card must be all there is, so staging a
  // second one withdraws the offer. In Meld nothing may be staged, a card must have been drawn and
  // MeldCount must be 0.
  const bool undo =
      board.CanUndoDraw() &&
      ((staged == 1 && board.Stage() == GameStage::MeldDiscard && board.GetDrawMove()) ||
       (staged == 0 && board.Stage() == GameStage::Meld && board.DrawnCard() &&
        board.MeldCount() == 0));
  if (p.undoButton) {
    p.undoButton->GetNode().SetActive(undo);
    // Visibility follows the rules above, while undoInteractable_ separately decides whether the
    // visible button reacts.
    p.undoButton->SetInteractable(v.undoInteractable_);
  }
  // One staged card switched recall on above; where undo is offered for that same card, undo takes
  // precedence.
  if (undo && p.recallButton) p.recallButton->GetNode().SetActive(false);

  // One answer drives the image, the button and the highlight, so they cannot disagree.
  // DiscardButtonTapped asks the same question again.
  const bool live = DiscardLive();
  SetShown(p.discardImage, live);
  if (p.discardButton) p.discardButton->SetInteractable(live);
  if (p.meldDiscardHighlight) {
    if (live) {
      p.meldDiscardHighlight->Show();
    } else {
      p.meldDiscardHighlight->Clear();
    }
  }
}

// Acts in Meld mode only. A call with the draw surface already up changes nothing, and an open
// lay-off or joker pick has to be ended by LeavePicks first.
void MeldingMode::CloseMeldingMode(PlayerId player) {
  TableView& v = view_;
  TableParts& p = v.parts;
  if (v.mode_ != GameViewMode::Meld) return;
  v.mode_ = GameViewMode::Draw;
  SetShown(p.discardInspect, false);
  SetShown(p.drawModeSurface, true);
  SetShown(p.meldModeSurface, false);
  ShowButton(false, false, false);
  SetShown(p.discardImage, false);
  if (p.discardButton) p.discardButton->SetInteractable(false);
  if (p.deckFan) p.deckFan->SetCardsActive(true);
  if (p.drawDiscardFan) {
    p.drawDiscardFan->SetCardsActive(true);
    p.drawDiscardFan->RearrangeCards(true);
  }
  if (p.discardFan) p.discardFan->RemoveAllCards();
  // With PlayerId::None there is no hand to return cards to, so the surface closes and the staged
  // views stay in their fan.
  if (player == PlayerId::None || !v.board_) return;
  CardFanController* hand = v.HandFan(player);
  if (p.meldFan) {
    for (CardController* staged : p.meldFan->Cards()) {
      RevertView(*staged);
      // The dealer's joker goes back to the dealer, never into a hand.
      if (p.dealerFan && v.board_->DealerJoker().ContainsCard(staged->Card())) {
        p.dealerFan->Add(*staged);
      } else if (hand) {
        hand->Add(*staged);
      }
    }
    p.meldFan->RemoveAllCards();
  }
  if (p.dealerFan) p.dealerFan->RearrangeCards(true);
  // The seat is checked before it is used to fetch a hand. Sorting by the board's hand restores
  // its order, however the staged cards came back.
  if (hand && v.board_->IsSeatIndex(player)) {
    hand->SortFromCollection(v.board_->Hand(player), true);
  }
  // Emptied, not reset: UpdateCurrentMeld returns early without a meld and would then leave the
  // commit and discard parts as they were.
  if (v.currentMeld_) v.currentMeld_->RemoveAllCards();
  UpdateCurrentMeld();
}

// Ends a pick without touching the staged cards, joker values or layoffId_, because the move being
// animated takes care of those. The recall button does more, since there the player goes on
// staging.
void MeldingMode::LeavePicks() {
  TableView& v = view_;
  TableParts& p = v.parts;
  if (v.mode_ == GameViewMode::Joker) {
    SetShown(p.jokerSelectionSurface, false);
    SetShown(p.baseMeldImage, true);
    // DisplayJokerSelection does not take its views out of the staging fan, the hand or the
    // dealer's fan, so emptying these two fans loses no card.
    if (p.jokerFan) p.jokerFan->RemoveAllCards();
    if (p.remainderFan) p.remainderFan->RemoveAllCards();
    if (p.possibilitiesFan) p.possibilitiesFan->Clear();
    if (p.jokerHighlight) p.jokerHighlight->Clear();
    v.mode_ = GameViewMode::Meld;
  } else if (v.mode_ == GameViewMode::Layoff) {
    for (auto& table : p.meldTables) {
      if (table) table->ClearAllHighlights();
    }
    v.mode_ = GameViewMode::Meld;
  }
}

// --- Staging ---

void MeldingMode::StageCard(CardController& card, CardFanController* from) {
  TableParts& p = view_.parts;
  // The buttons are not refreshed here or in UnstageCard; UpdateCurrentMeld does that once the
  // staging change is complete.
  EnsureCurrentMeld();
  view_.currentMeld_->RevertJokerMappings();
  view_.currentMeld_->AppendCard(card.Card());
  if (p.meldFan) {
    p.meldFan->Add(card);
    p.meldFan->RearrangeCards(true);
  }
  // When the card comes from the staging fan itself, removing it would undo the Add just made. A
  // null `from` means there is no fan to leave.
  if (from && from != p.meldFan.Get()) {
    from->Remove(card);
    from->RearrangeCards(true);
  }
}

void MeldingMode::UnstageCard(CardController& card) {
  TableView& v = view_;
  TableParts& p = v.parts;
  // Reverted before anything else, so the card reaches its fan as a plain joker without the value
  // it had in the meld.
  RevertView(card);
  if (p.meldFan) p.meldFan->Remove(card);
  if (v.currentMeld_) v.currentMeld_->RemoveCard(card.Card());
  if (IsMeldableDealerJoker(card.Card()) && p.dealerFan) {
    p.dealerFan->Add(card);
    p.dealerFan->RearrangeCards(true);
  } else if (CardFanController* hand = v.CurrentHand()) {
    hand->Add(card);
    // The board was never told of the staging, so its hand still gives the card its proper place.
    hand->SortFromCollection(v.board_->Hand(v.board_->CurrentPlayer()), true);
  }
  if (p.meldFan) p.meldFan->RearrangeCards(true);
}

// Values flow from the meld to the views. Cards are matched by unique id, because a joker's rank
// and suit change with its value.
void MeldingMode::RefreshStagedFaces() {
  TableParts& p = view_.parts;
  if (!p.meldFan || !view_.currentMeld_) return;
  for (CardController* staged : p.meldFan->Cards()) {
    if (const PlayingCard* card = view_.currentMeld_->Cards().FindById(staged->Card().UniqueId())) {
      staged->SetCard(*card);
    }
    staged->UpdateCardFace();
  }
}

// --- Buttons ---

void MeldingMode::RecallButtonTapped() {
  PlayTap();
  TableView& v = view_;
  TableParts& p = v.parts;
  if (!v.board_ || !v.touchEnabled_) return;
  // The same button steps back by one level: from a pick to melding, and from melding to an empty
  // staging area.
  switch (v.mode_) {
    case GameViewMode::Meld:
      RecallMeldingCards();
      v.highlights_->ResizeHandHighlight(0.5f, true);
      break;
    case GameViewMode::Layoff:
      for (auto& table : p.meldTables) {
        if (table) table->ClearAllHighlights();
      }
      v.mode_ = GameViewMode::Meld;
      // HighlightPossibleMelds hid the commit button. The cards are still staged, so this brings
      // it back if they still fit.
      UpdateCurrentMeld();
      break;
    case GameViewMode::Joker: {
      if (p.jokerHighlight) p.jokerHighlight->Clear();
      v.mode_ = GameViewMode::Meld;
      // A remembered target would otherwise be reused by the next commit without asking the
      // player.
      v.layoffId_ = -1;
      SetShown(p.jokerSelectionSurface, false);
      SetShown(p.baseMeldImage, true);
      if (p.jokerFan) {
        // A joker dragged straight from the hand was never staged.
        for (CardController* joker : p.jokerFan->Cards()) RevertView(*joker);
        p.jokerFan->RemoveAllCards();
      }
      if (p.remainderFan) p.remainderFan->RemoveAllCards();
      if (p.possibilitiesFan) p.possibilitiesFan->Clear();
      if (v.currentMeld_) {
        v.currentMeld_->RevertJokerMappings();
        // A joker appended by the pick alone leaves the meld with it.
        for (const PlayingCard& card : CardLibrary::CardCollection(v.currentMeld_->Cards())) {
          // The loop walks a copy because RemoveCard changes the meld's own collection. With two
          // staged cards and a joker dragged in from the hand, the joker has no view in the
          // staging fan and goes, leaving two.
          if (!p.meldFan || !p.meldFan->ControllerForCard(card)) v.currentMeld_->RemoveCard(card);
        }
      }
      // Has to follow the reverting of the mappings, or the views would copy the jokers' old
      // values back.
      RefreshStagedFaces();
      UpdateCurrentMeld();
      if (p.meldFan) p.meldFan->RearrangeCards(true);
      if (CardFanController* hand = v.CurrentHand()) hand->RearrangeCards(true);
      if (p.dealerFan) p.dealerFan->RearrangeCards(true);
      v.highlights_->ResizeHandHighlight(0.5f, true);
      break;
    }
    case GameViewMode::Draw:
      break;
  }
}

void MeldingMode::RecallMeldingCards() {
  TableView& v = view_;
  TableParts& p = v.parts;
  if (!v.board_ || v.board_->CurrentPlayer() == PlayerId::None) return;
  CardFanController* hand = v.CurrentHand();
  CardController* stays = nullptr;
  if (p.meldFan) {
    for (CardController* staged : p.meldFan->Cards()) {
      // The deep pile card must stay staged, so it is set aside here and put back after the fan
      // has been emptied. With three cards staged, one of them this card, two return and one
      // remains.
      if (IsMeldCard(staged->Card())) {
        stays = staged;
        continue;
      }
      RevertView(*staged);
      if (p.dealerFan && v.board_->DealerJoker().ContainsCard(staged->Card())) {
        p.dealerFan->Add(*staged);
      } else if (hand) {
        hand->Add(*staged);
      }
    }
    p.meldFan->RemoveAllCards();
  }
  if (p.dealerFan) p.dealerFan->RearrangeCards(true);
  EnsureCurrentMeld();
  v.currentMeld_->RemoveAllCards();
  if (stays && p.meldFan) {
    RevertView(*stays);
    v.currentMeld_->AppendCard(stays->Card());
    p.meldFan->Add(*stays);
  }
  if (hand) hand->SortFromCollection(v.board_->Hand(v.board_->CurrentPlayer()), true);
  if (p.meldFan) p.meldFan->RearrangeCards(true);
  UpdateCurrentMeld();
}

// Ends in a lay-off, a joker pick or a plain meld. HandleClickForJokerSelection calls it again
// after each value, so two undecided jokers lead to two picks before the move is raised.
void MeldingMode::CommitButtonTapped() {
  PlayTap();
  TableView& v = view_;
  if (!v.board_ || !v.touchEnabled_ || !v.currentMeld_ || v.currentMeld_->Count() == 0) return;
  Tallowen::RummyBoard& board = *v.board_;
  if (!HoldsMeldCard(*v.currentMeld_)) return;
  MeldMove move{board.CurrentPlayer(), *v.currentMeld_, -1};
  // Cards that form no meld of their own are tried as a lay-off. A target kept from the joker pick
  // wins; otherwise no fitting meld ends the tap, one is taken at once, and two or more are
  // highlighted for the player to choose.
  if (!v.currentMeld_->IsValidMeld()) {
    move.meld.SetType(MeldType::Layoff);
    const auto targets = board.GetPossibleMeldsForLayoff(move.meld);
    if (v.layoffId_ != -1) {
      move.layoffId = v.layoffId_;
    } else if (targets.empty()) {
      return;
    } else if (targets.size() == 1) {
      move.layoffId = targets.front()->UniqueId();
    } else {
      HighlightPossibleMelds(targets);
      return;
    }
    CommitLayoffMove(move);
    return;
  }
  if (board.Mode() != GameMode::Persian && v.currentMeld_->ContainsWildCards()) {
    // Settles what the meld can settle by itself. Wild cards are then looked for a second time,
    // and only those left over are put to the player.
    v.currentMeld_->UpdateWildMappings();
    if (v.currentMeld_->ContainsWildCards()) {
      DisplayJokerSelection(*v.currentMeld_);
      return;
    }
    // The move was copied before the jokers got their values, so it takes the meld again.
    move.meld = *v.currentMeld_;
  }
  v.currentMeld_.reset();
  Raise(move);
}

void MeldingMode::CommitLayoffMove(MeldMove move) {
  TableView& v = view_;
  TableParts& p = v.parts;
  for (auto& table : p.meldTables) {
    if (table) table->ClearAllHighlights();
  }
  if (!v.board_ || !HoldsMeldCard(move.meld)) return;
  if (v.board_->Mode() != GameMode::Persian && move.meld.ContainsWildCards()) {
    if (const RummyMeld* target = v.board_->GetMeldForIdentifier(move.layoffId)) {
      // The lay-off is tried on a copy, leaving the meld on the table as it is. The player is
      // asked only if a wild card remains undecided after the cards have joined.
      RummyMeld joined = *target;
      for (const PlayingCard& card : move.meld) joined.AppendCard(card);
      if (joined.ContainsWildCards()) {
        // Remembered so that the commit after the pick goes to this same meld instead of asking
        // for a target again.
        v.layoffId_ = move.layoffId;
        // Runs before the pick opens, since the pick shows whatever is left in the staging fan
        // beside the joker.
        RecallExtraCards(move);
        DisplayJokerSelection(joined);
        return;
      }
    }
  }
  Raise(move);
}

// From here the choice is made by tapping a meld, so the commit button is hidden and Layoff mode
// waits for HandleClickForLayoff or recall.
void MeldingMode::HighlightPossibleMelds(const std::vector<const RummyMeld*>& melds) {
  TableView& v = view_;
  if (v.parts.commitButton) v.parts.commitButton->GetNode().SetActive(false);
  v.mode_ = GameViewMode::Layoff;
  for (const RummyMeld* meld : melds) {
    for (auto& table : v.parts.meldTables) {
      if (table && table->ContainsMeld(meld->UniqueId()))
        table->HighlightMeld(meld->UniqueId(), true);
    }
  }
}

// The fitting melds are worked out again from the current meld. A tap on bare table or on a meld
// that does not fit leaves the pick open.
void MeldingMode::HandleClickForLayoff(Engine::Vec2 point) {
  TableView& v = view_;
  if (!v.board_ || !v.currentMeld_) return;
  const auto fitting = v.board_->GetPossibleMeldsForLayoff(*v.currentMeld_);
  for (auto& table : v.parts.meldTables) {
    if (!table) continue;
    auto meld = table->GetMeldAtLocation(point.x, point.y, 0);
    if (!meld) continue;
    const bool fits = std::any_of(fitting.begin(), fitting.end(), [&](const RummyMeld* candidate) {
      return candidate->UniqueId() == meld->UniqueId();
    });
    if (!fits) continue;
    PlayTap();
    MeldMove move{v.board_->CurrentPlayer(), *v.currentMeld_, meld->UniqueId()};
    move.meld.SetType(MeldType::Layoff);
    // Set before the commit, which may open a joker pick; setting it afterwards would overwrite
    // Joker mode.
    v.mode_ = GameViewMode::Meld;
    CommitLayoffMove(move);
    return;
  }
}

// `meld` may be the current meld or a joined copy of a lay-off and its target, so the values
// offered take the target's cards into account.
void MeldingMode::DisplayJokerSelection(const RummyMeld& meld) {
  TableView& v = view_;
  TableParts& p = v.parts;
  v.mode_ = GameViewMode::Joker;
  if (p.commitButton) p.commitButton->GetNode().SetActive(false);
  SetShown(p.jokerSelectionSurface, true);
  SetShown(p.baseMeldImage, false);
  if (p.recallButton) p.recallButton->GetNode().SetActive(true);
  if (p.undoButton) p.undoButton->GetNode().SetActive(false);
  if (p.jokerHighlight) p.jokerHighlight->Show();
  if (p.handHighlight) p.handHighlight->Clear();
  if (p.dealerHighlight) p.dealerHighlight->Clear();
  // One commit can open several picks in a row, so the fans are cleared of the previous joker's
  // cards first.
  if (p.jokerFan) p.jokerFan->RemoveAllCards();
  if (p.remainderFan) p.remainderFan->RemoveAllCards();
  if (p.possibilitiesFan) p.possibilitiesFan->Clear();

  auto jokerCard = std::find_if(meld.begin(), meld.end(), [](const PlayingCard& card) {
    return card.Suit() == PlayingCardSuit::Jokers;
  });
  if (jokerCard == meld.end()) return;
  CardController* joker = nullptr;
  // A joker dragged straight into the pick is not in the staging fan, so the hand and the dealer's
  // fan are searched too.
  for (CardFanController* fan : {p.meldFan.Get(), v.CurrentHand(), p.dealerFan.Get()}) {
    if (fan == nullptr) continue;
    joker = fan->ControllerForCard(*jokerCard);
    if (joker) break;
  }
  if (joker && p.jokerFan) {
    p.jokerFan->Add(*joker);
    p.jokerFan->RearrangeCards(true);
  }
  if (p.meldFan && p.remainderFan) {
    for (CardController* staged : p.meldFan->Cards()) {
      if (staged != joker) p.remainderFan->Add(*staged);
    }
    p.remainderFan->RearrangeCards(true);
  }
  if (!p.possibilitiesFan) return;
  const Engine::Vec3 at = p.possibilitiesFan->GetNode().LocalPosition();
  for (const PlayingCard& value : meld.GetPossibleMappings(*jokerCard)) {
    // Each offered value is a card of its own with a fresh id, so it is not mistaken for the real
    // card of that rank and suit.
    PlayingCard natural(value.Rank(), value.Suit(), CardLibrary::NewCardId(v.GetRandom()));
    natural.SetCurrentState(CardLibrary::CardState::FaceUp);
    if (CardController* view = v.MakeCardView(natural, at, true)) p.possibilitiesFan->Add(*view);
  }
  p.possibilitiesFan->RearrangeCards(false);
}

void MeldingMode::HandleClickForJokerSelection(Engine::Vec2 point) {
  TableView& v = view_;
  TableParts& p = v.parts;
  if (!p.possibilitiesFan || !p.jokerFan || !v.currentMeld_) return;
  CardController* value = p.possibilitiesFan->ControllerForLocation(point.x, point.y);
  CardController* joker = p.jokerFan->LastCard();
  if (!value || !joker) return;
  PlayTap();
  RummyMeld& meld = *v.currentMeld_;
  // A joker that was never staged has to join the meld first, because the transform finds its card
  // by unique id.
  if (!meld.Cards().ContainsCard(joker->Card())) meld.AppendCard(joker->Card());
  meld.ApplyWildTransform(joker->Card().UniqueId(), value->Card().Rank(), value->Card().Suit());
  if (const PlayingCard* valued = meld.Cards().FindById(joker->Card().UniqueId())) {
    joker->SetCard(*valued);
  }
  joker->UpdateCardFace();
  // Commits again: another undecided joker opens the next pick, otherwise the move is raised.
  CommitButtonTapped();
}

void MeldingMode::RecallExtraCards(const MeldMove& move) {
  TableView& v = view_;
  TableParts& p = v.parts;
  if (!p.meldFan) return;
  CardFanController* hand = v.HandFan(move.player);
  for (CardController* staged : p.meldFan->Cards()) {
    if (move.meld.Cards().ContainsCard(staged->Card())) continue;
    RevertView(*staged);
    p.meldFan->Remove(*staged);
    // Also leaves the current meld, because the commit that follows the pick is built from it.
    if (v.currentMeld_) v.currentMeld_->RemoveCard(staged->Card());
    if (p.dealerFan && v.board_->DealerJoker().ContainsCard(staged->Card())) {
      p.dealerFan->Add(*staged);
      p.dealerFan->RearrangeCards(true);
    } else if (hand) {
      hand->Add(*staged);
    }
  }
  if (hand) hand->SortFromCollection(v.board_->Hand(move.player), true);
  p.meldFan->RearrangeCards(true);
}

void MeldingMode::DiscardButtonTapped() {
  PlayTap();
  TableView& v = view_;
  if (!v.touchEnabled_ || !v.board_ || v.board_->CurrentPlayer() == PlayerId::None) return;
  // Guards the access to index 0 below, as it is true only when exactly one card is staged.
  if (!DiscardLive()) return;
  Raise(Tallowen::DiscardMove{v.board_->CurrentPlayer(), (*v.currentMeld_)[0]});
}

void MeldingMode::UndoButtonTapped() {
  PlayTap();
  TableView& v = view_;
  if (!v.touchEnabled_ || !v.board_ || !v.board_->GetDrawMove() || !v.board_->CanUndoDraw()) {
    return;
  }
  if (!v.undoInteractable_) return;
  v.touchEnabled_ = false;
  // Copied, so the handler's move does not depend on the record the board keeps of the draw.
  const Tallowen::DrawMove draw = *v.board_->GetDrawMove();
  v.UndoMoveHandler.Raise(draw);
}
