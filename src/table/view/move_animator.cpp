/*
 * Plays moves on the table as coroutines, one sequence for each kind of move. Apply and Undo first
 * end the player's input, then start the sequence, which shifts card views between fans, waits for
 * a time set by the game speed in most cases, and finishes with Complete. Hands and piles are
 * sorted by the board's own collections, so the board must already reflect the move when its
 * sequence runs. Touch stays off throughout; MeldingMode::EnableMove gives it back.
 */
#include "table/view/move_animator.h"

#include <vector>

#include "core/sound_manager.h"
#include "platform/base/handle.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tweens.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/card_highlighter.h"
#include "table/cards/meld_table_view.h"
#include "table/view/melding_mode.h"
#include "table/view/player_info.h"
#include "table/view/pointer_input.h"
#include "table/view/table_highlights.h"
#include "table/view/table_view.h"

using CardLibrary::CardType;
using CardLibrary::PlayingCard;
using Engine::Vec3;
using Tallowen::DrawType;
using Tallowen::GameMode;
using Tallowen::GameSpeed;
using Tallowen::PlayerId;
using Tallowen::PlayerType;
using Tallowen::Sounds;

namespace {

void ClearHighlight(const Engine::Handle<CardHighlighter>& highlight) {
  if (highlight) highlight->Clear();
}

// The seat is checked first because it then serves as an index into the players.
bool IsUserSeat(const Tallowen::RummyBoard& board, PlayerId seat) {
  return board.IsSeatIndex(seat) &&
         board.Players()[static_cast<size_t>(Tallowen::SeatIndex(seat))].type == PlayerType::User;
}

}  // namespace

float MoveAnimator::MoveWait(GameSpeed speed) {
  return TableView::CardSpeed(speed);
}

// Waits in seconds, shared by discards and joker blocks. The return after the switch covers a
// value outside the enum and matches Fast.
float MoveAnimator::DiscardWait(GameSpeed speed) {
  switch (speed) {
    case GameSpeed::Normal:
      return 1.0f;
    case GameSpeed::Fast:
      return 0.7f;
    case GameSpeed::Zippy:
      return 0.5f;
  }
  return 0.7f;
}

// A new card starts after a tenth of a flight, so about ten are in the air at once: a flight of
// 0.5 seconds means a card every 0.05 seconds.
float MoveAnimator::DealDelay(GameSpeed speed) {
  return MoveWait(speed) / 10;
}

// The count drops before the event is raised, so a handler already sees this sequence as finished.
// It does not fall below zero.
void MoveAnimator::Complete() {
  if (running_ > 0) --running_;
  view_.GameViewMoveCompleted.Raise();
}

void MoveAnimator::StartSequence(Engine::Routine routine) {
  if (StartRoutine(std::move(routine)) == 0) {
    Engine::Log::Warning("MoveAnimator: the table is hidden; a move was not animated");
  }
}

void MoveAnimator::Apply(const Tallowen::Move& move) {
  view_.HideWaitingIndicators();
  view_.UpdateMoveTimer(0, false);
  view_.isPointerPressed_ = false;
  view_.dragCard_.Reset();
  view_.touchEnabled_ = false;
  // Every move ends the choice of a joker to split the pile.
  view_.input_->LeaveSplitMode();
  // The sequences dereference the board without testing it, so none is started without one. The
  // input has been ended by then in either case.
  if (!view_.board_) return;
  // Each sequence takes its move by value, because it runs on over later frames, after Apply has
  // returned and the caller's move may be gone.
  std::visit(
      [this](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Tallowen::DealMove>) {
          StartSequence(Deal(m));
        } else if constexpr (std::is_same_v<T, Tallowen::UpturnMove>) {
          StartSequence(Upturn(m));
        } else if constexpr (std::is_same_v<T, Tallowen::DrawMove>) {
          StartSequence(Draw(m));
        } else if constexpr (std::is_same_v<T, Tallowen::MeldMove>) {
          StartSequence(Meld(m));
        } else if constexpr (std::is_same_v<T, Tallowen::DiscardMove>) {
          StartSequence(Discard(m));
        } else if constexpr (std::is_same_v<T, Tallowen::PowerupMove>) {
          if (m.powerupType == Tallowen::PowerupType::Joker) StartSequence(Powerup(m));
        } else if constexpr (std::is_same_v<T, Tallowen::DealerJokerMove>) {
          StartSequence(DealerJoker(m));
        } else if constexpr (std::is_same_v<T, Tallowen::JokerBlockMove>) {
          StartSequence(JokerBlock(m));
        }
      },
      move);
}

// Ends touch, drag and split mode as Apply does, then plays the draw backwards.
void MoveAnimator::Undo(const Tallowen::DrawMove& move) {
  if (!view_.board_) return;
  view_.touchEnabled_ = false;
  view_.isPointerPressed_ = false;
  view_.dragCard_.Reset();
  view_.input_->LeaveSplitMode();
  StartSequence(UndoDraw(move));
}

Engine::Routine MoveAnimator::Deal(Tallowen::DealMove move) {
  Begin();
  TableView& v = view_;
  TableParts& p = v.parts;
  const GameSpeed speed = v.speed_;
  const float flight = MoveWait(speed);
  const float delay = DealDelay(speed);
  v.ClearPreviousHand();
  v.ClearAllHighlights();
  v.UpdateJokerPosition();
  ClearHighlight(p.deckHighlight);
  ClearHighlight(p.discardHighlight);
  v.RefreshPanelScores();

  Tallowen::RummyBoard& board = *v.board_;
  // DealCard takes cards from this local copy, and what remains becomes the deck. From 52 cards,
  // two hands of ten take 20 and leave 32.
  CardLibrary::CardCollection stock = move.deck;
  const int dealer = Tallowen::SeatIndex(move.dealer);
  // Cards fly from the dealer's place, or from the origin if that seat has no deal location.
  Vec3 from{0, 0, 0};
  if (dealer >= 0 && dealer < static_cast<int>(p.dealLocations.size()) &&
      p.dealLocations[static_cast<size_t>(dealer)]) {
    from = p.dealLocations[static_cast<size_t>(dealer)]->LocalPosition();
  }
  const int seats = board.PlayerCount();
  // Dealing starts with the seat after the dealer and wraps round. With four seats and dealer 3,
  // (3 + 1) % 4 gives seat 0, and the dealer is served last in each round.
  const int first = (dealer + 1) % seats;
  const bool gambit = board.Mode() == GameMode::DealerGambit;
  SoundManager::PlaySound(Sounds::DealingCards);
  if (gambit) {
    // The joker's power stays hidden during the deal; the DealerJoker sequence shows it.
    v.ShowJokerPower(false);
    if (move.dealerJoker && p.dealerFan) {
      if (CardController* joker = v.MakeCardView(*move.dealerJoker, from, true)) {
        p.dealerFan->Add(*joker);
        p.dealerFan->RearrangeCards(true);
      }
    }
  }
  auto& tweens = GetRuntime().GetTweens();
  const PlayerId local = board.Config().playerId;
  for (int round = 0; round < move.handCount; ++round) {
    for (int k = 0; k < seats; ++k) {
      const int seat = (first + k) % seats;
      auto card = stock.DealCard();
      CardFanController* fan = v.HandFan(static_cast<PlayerId>(seat));
      if (!card || !fan) continue;
      CardController* view = v.MakeCardView(*card, from, false);
      if (!view) continue;
      fan->Add(*view);
      // The local hand is turned up as it arrives. In DealerGambit it stays face down until the
      // DealerJoker sequence flips it.
      if (static_cast<PlayerId>(seat) == local && !gambit) view->Flip();
      tweens.MoveLocal(view->GetNode(), fan->GetNode().LocalPosition(), flight);
      co_await Engine::Seconds(delay);
    }
  }
  // The last card has just set off and needs a full flight before the hands are sorted.
  co_await Engine::Seconds(flight);
  for (int seat = 0; seat < seats; ++seat) {
    if (CardFanController* fan = v.HandFan(static_cast<PlayerId>(seat))) {
      fan->SortFromCollection(board.PlayerHands()[static_cast<size_t>(seat)], true);
    }
  }
  v.UpdateDeadwood();
  if (p.deckFan) {
    for (const PlayingCard& card : stock) {
      const bool faceUp = card.CurrentState() == CardLibrary::CardState::FaceUp;
      if (CardController* view = v.MakeCardView(card, from, faceUp)) p.deckFan->Add(*view);
    }
    p.deckFan->RearrangeCards(true);
  }
  co_await Engine::Seconds(flight);
  Complete();
}

Engine::Routine MoveAnimator::Upturn(Tallowen::UpturnMove move) {
  Begin();
  TableParts& p = view_.parts;
  const float wait = MoveWait(view_.speed_);
  // If the deck fan does not hold the card, the sound and the wait still run and the move still
  // completes.
  if (CardController* view = p.deckFan ? p.deckFan->ControllerForCard(move.card) : nullptr) {
    view->Flip();
    p.deckFan->Remove(*view);
    p.deckFan->RearrangeCards(false);
    if (p.drawDiscardFan) {
      p.drawDiscardFan->Add(*view);
      p.drawDiscardFan->RearrangeCards(true);
    }
  }
  SoundManager::PlaySound(Sounds::CardFlip);
  co_await Engine::Seconds(wait);
  Complete();
}

Engine::Routine MoveAnimator::Draw(Tallowen::DrawMove move) {
  Begin();
  TableView& v = view_;
  TableParts& p = v.parts;
  const float wait = MoveWait(v.speed_);
  v.ClearAllHighlights();
  ClearHighlight(p.deckHighlight);
  ClearHighlight(p.discardHighlight);
  if (p.drawDiscardFan) {
    // Removes the marks EnableMove put on the cards that could not be drawn.
    for (CardController* card : p.drawDiscardFan->Cards()) card->SetSelected(false);
  }
  // Only a seat played by a User gets the drawn cards face up; for the others they are hidden.
  const bool faceUp = IsUserSeat(*v.board_, move.player);
  CardFanController* hand = v.HandFan(move.player);
  CardFanController* source =
      move.drawType == DrawType::Deck ? p.deckFan.Get() : p.drawDiscardFan.Get();
  CardController* drawn = source ? source->ControllerForCard(move.card) : nullptr;
  if (drawn && hand) {
    source->Remove(*drawn);
    source->RearrangeCards(false);
    if (faceUp) {
      drawn->RevealCard();
    } else {
      drawn->HideCard();
    }
    hand->Add(*drawn);
  }
  if (p.drawDiscardFan && hand) {
    // These pile cards come along with the drawn one. They already lie in the open pile, so they
    // are only turned when the hand must not show them.
    for (const PlayingCard& card : move.handCards) {
      CardController* view = p.drawDiscardFan->ControllerForCard(card);
      if (!view) continue;
      p.drawDiscardFan->Remove(*view);
      if (!faceUp) view->HideCard();
      hand->Add(*view);
    }
  }
  // The joker that split the pile is used up, so its view is destroyed. It comes from the dealer's
  // fan or the hand, as the move says.
  if (move.isSplitDiscard && move.joker) {
    CardFanController* jokerFan = move.isDealerJoker ? p.dealerFan.Get() : hand;
    if (CardController* joker = jokerFan ? jokerFan->ControllerForCard(*move.joker) : nullptr) {
      jokerFan->Remove(*joker);
      joker->Destroy();
      jokerFan->RearrangeCards(true);
    }
  }
  if (hand) hand->SortFromCollection(v.board_->Hand(move.player), true);
  if (p.drawDiscardFan) p.drawDiscardFan->RearrangeCards(true);
  SoundManager::PlaySound(Sounds::CardSlide);
  co_await Engine::Seconds(wait);
  // The split cards go only after the wait, so they stay in the pile while the drawn cards move to
  // the hand.
  if (move.isSplitDiscard && p.drawDiscardFan) {
    for (const PlayingCard& card : move.splitCards) {
      if (CardController* view = p.drawDiscardFan->ControllerForCard(card)) {
        p.drawDiscardFan->Remove(*view);
        view->Destroy();
      }
    }
    p.drawDiscardFan->RearrangeCards(true);
  }
  v.UpdateDeadwood();
  Complete();
}

Engine::Routine MoveAnimator::UndoDraw(Tallowen::DrawMove move) {
  Begin();
  TableView& v = view_;
  TableParts& p = v.parts;
  const float wait = MoveWait(v.speed_);
  v.ClearAllHighlights();
  // Brings staged cards back to the hand before the search. The deep pile card may be kept staged,
  // which is why takeOut also looks in the staging fan.
  v.melding_->RecallMeldingCards();
  CardFanController* hand = v.HandFan(move.player);
  ClearHighlight(p.deckHighlight);
  ClearHighlight(p.discardHighlight);
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
  auto takeOut = [&](const PlayingCard& card) -> CardController* {
    // Finds the card's view in the hand or else in the staging fan and removes it there. The
    // result is null if neither holds it.
    CardController* view = hand ? hand->ControllerForCard(card) : nullptr;
    if (view) {
      hand->Remove(*view);
    } else if (p.meldFan) {
      view = p.meldFan->ControllerForCard(card);
      if (view) p.meldFan->Remove(*view);
    }
    return view;
  };
  CardController* drawn = takeOut(move.card);
  if (move.drawType == DrawType::Deck) {
    if (drawn && p.deckFan) {
      // The card goes back face down and without the mark it got as the drawn card in melding
      // mode.
      drawn->HideCard();
      drawn->SetSelected(false);
      p.deckFan->Add(*drawn);
      p.deckFan->RearrangeCards(false);
    }
  } else if (p.drawDiscardFan) {
    const Vec3 pile = p.drawDiscardFan->GetNode().LocalPosition();
    // Draw destroyed the views of the split cards and of the joker, so they are made anew at the
    // pile's position.
    if (move.isSplitDiscard) {
      for (const PlayingCard& card : move.splitCards) {
        if (CardController* view = v.MakeCardView(card, pile, true)) p.drawDiscardFan->Add(*view);
      }
      if (move.joker) {
        CardFanController* jokerFan = move.isDealerJoker ? p.dealerFan.Get() : hand;
        if (jokerFan) {
          if (CardController* joker = v.MakeCardView(*move.joker, pile, true)) {
            jokerFan->Add(*joker);
            jokerFan->RearrangeCards(true);
          }
        }
      }
    }
    if (drawn) {
      drawn->RevealCard();
      drawn->SetSelected(false);
      p.drawDiscardFan->Add(*drawn);
    }
    // Walks from the last card to the first: a, b, c return as c, b, a. Stepping back at the top
    // of the body keeps end() from being dereferenced.
    for (auto it = move.handCards.end(); it != move.handCards.begin();) {
      --it;
      if (CardController* view = takeOut(*it)) {
        view->SetSelected(false);
        view->RevealCard();
        p.drawDiscardFan->Add(*view);
      }
    }
    // The pile stands again as the board restored it.
    p.drawDiscardFan->SortFromCollection(v.board_->DiscardPile(), true);
    // After a pile draw is undone nothing may remain staged, so the fan and the meld are emptied
    // together.
    if (p.meldFan) p.meldFan->RemoveAllCards();
    if (v.currentMeld_) v.currentMeld_->RemoveAllCards();
  }
  if (hand) hand->SortFromCollection(v.board_->Hand(move.player), true);
  SoundManager::PlaySound(Sounds::CardSlide);
  co_await Engine::Seconds(wait);
  v.melding_->CloseMeldingMode(v.board_->Config().playerId);
  v.UpdateDeadwood();
  Complete();
}

Engine::Routine MoveAnimator::Discard(Tallowen::DiscardMove move) {
  Begin();
  TableView& v = view_;
  TableParts& p = v.parts;
  const float wait = DiscardWait(v.speed_);
  v.ClearAllHighlights();
  v.handPresented_ = false;
  // Comes before the lookup because the player's discard is still staged at this point; closing
  // puts its view back into the hand.
  v.melding_->CloseMeldingMode(v.board_->Config().playerId);
  CardFanController* hand = v.HandFan(move.player);
  CardController* view = hand ? hand->ControllerForCard(move.card) : nullptr;
  // Falls back to a wider search of the view when the hand's fan does not hold the card.
  if (!view) view = v.FindCardController(move.card);
  if (view && p.drawDiscardFan) {
    // The view leaves the other fans, so no later rearranging there can pull it back from the
    // pile.
    for (CardFanController* fan : v.OwnFans()) {
      if (fan != p.drawDiscardFan.Get()) fan->Remove(*view);
    }
    view->RevealCard();
    view->BringToFront();
    p.drawDiscardFan->Add(*view);
    p.drawDiscardFan->RearrangeCards(true);
  }
  if (hand) {
    hand->RearrangeCards(true);
    for (CardController* card : hand->Cards()) card->SetSelected(false);
  }
  SoundManager::PlaySound(Sounds::CardSlide);
  co_await Engine::Seconds(wait);
  v.UpdateDeadwood();
  Complete();
}

Engine::Routine MoveAnimator::Meld(Tallowen::MeldMove move) {
  Begin();
  TableView& v = view_;
  TableParts& p = v.parts;
  const float wait = MoveWait(v.speed_);
  // The player's own meld may arrive with a pick still open, so the table returns to melding mode
  // before the views are gathered.
  v.melding_->LeavePicks();
  CardFanController* hand = v.HandFan(move.player);
  std::vector<CardController*> views;
  for (const PlayingCard& card : move.meld) {
    CardController* view = nullptr;
    for (CardFanController* fan :
         {hand, p.meldFan.Get(), p.dealerFan.Get(), p.jokerFan.Get(), p.remainderFan.Get()}) {
      if (fan == nullptr) continue;
      view = fan->ControllerForCard(card);
      if (view) break;
    }
    // A card without a view is skipped, so `views` can be shorter than the meld.
    if (!view) continue;
    // During staging and picks several fans can hold the same view, so it is removed from all of
    // them and not just from the one where it was found.
    for (CardFanController* fan : v.OwnFans()) fan->Remove(*view);
    // The move's copy carries the values given to jokers, which the view may not have yet.
    view->SetCard(card);
    view->SetSelected(false);
    view->UpdateCardFront();
    view->RevealCard();
    views.push_back(view);
  }
  int table = -1;
  // A lay-off goes to whichever table holds the target meld, which may be another player's. A new
  // meld goes to the table of the player's seat.
  if (move.meld.Type() == Tallowen::MeldType::Layoff) {
    for (std::size_t i = 0; i < p.meldTables.size(); ++i) {
      if (p.meldTables[i] && p.meldTables[i]->ContainsMeld(move.layoffId)) {
        table = static_cast<int>(i);
      }
    }
  } else {
    table = v.MeldTableForSeat(move.player);
  }
  Engine::Handle<MeldTableView> target;
  // A table index of -1 means that no table holds the target or belongs to the seat; this is
  // logged and the sequence goes on.
  if (table >= 0 && p.meldTables[static_cast<size_t>(table)]) {
    target = p.meldTables[static_cast<size_t>(table)];
    target->AddMeldMove(move, views, true);
  } else {
    Engine::Log::Warning("MoveAnimator: no meld table for a meld of {}", move.ToString());
  }
  if (hand) hand->RearrangeCards(true);
  if (p.meldFan) p.meldFan->RearrangeCards(true);
  SoundManager::PlaySound(Sounds::CardSlide);
  co_await Engine::Seconds(wait);
  // At the fastest speed the move's wait is shorter than the cards' flight into the meld.
  while (target && target->IsBringingCardsIn()) co_await Engine::NextFrame{};
  std::vector<Engine::Handle<CardController>> jokers;
  for (CardController* view : views) {
    const CardType type = view->Card().Type();
    // Both types are collected, so jokers still wild and those with a settled value have their
    // faces refreshed after landing.
    if (type == CardType::Wild || type == CardType::Commited) jokers.emplace_back(view);
  }
  for (auto& joker : jokers) {
    if (joker) joker->UpdateCardFace();
  }
  // The extra wait gives time to see the new faces and is skipped for a meld without jokers.
  if (!jokers.empty()) co_await Engine::Seconds(kJokerFaceWait);
  // The target of this lay-off is done with; left in place, it would be taken for the next one.
  v.layoffId_ = -1;
  v.UpdateDeadwood();
  v.UpdateMeldScores();
  Complete();
}

Engine::Routine MoveAnimator::Powerup(Tallowen::PowerupMove move) {
  Begin();
  TableView& v = view_;
  TableParts& p = v.parts;
  const float wait = MoveWait(v.speed_);
  const int seat = Tallowen::SeatIndex(move.player);
  CardFanController* hand = v.HandFan(move.player);
  // The start point is the seat's deal location, failing that the hand's position, and the origin
  // if there is no hand either.
  Vec3 from = hand ? hand->GetNode().LocalPosition() : Vec3{};
  if (seat >= 0 && seat < static_cast<int>(p.dealLocations.size()) &&
      p.dealLocations[static_cast<size_t>(seat)]) {
    from = p.dealLocations[static_cast<size_t>(seat)]->LocalPosition();
  }
  if (hand) {
    // The card gets a new view instead of one taken from the deck, face up only for a User's seat.
    if (CardController* view =
            v.MakeCardView(move.card, from, IsUserSeat(*v.board_, move.player))) {
      hand->Add(*view);
      hand->SortFromCollection(v.board_->Hand(move.player), true);
    }
  }
  v.highlights_->ResizeHandHighlight(0.5f, true);
  co_await Engine::Seconds(wait);
  v.UpdateDeadwood();
  Complete();
}

Engine::Routine MoveAnimator::DealerJoker(Tallowen::DealerJokerMove /*move*/) {
  Begin();
  TableView& v = view_;
  if (CardFanController* hand = v.HandFan(v.board_->Config().playerId)) {
    for (CardController* card : hand->Cards()) {
      // Only cards that are face down are flipped, since a flip would turn the others away from
      // the player.
      if (card->Card().CurrentState() == CardLibrary::CardState::FaceDown) card->Flip();
    }
  }
  v.ShowJokerPower(true);
  co_await Engine::Seconds(kDealerJokerWait);
  Complete();
}

Engine::Routine MoveAnimator::JokerBlock(Tallowen::JokerBlockMove move) {
  Begin();
  TableView& v = view_;
  TableParts& p = v.parts;
  const float wait = DiscardWait(v.speed_);
  v.ClearAllHighlights();
  CardFanController* hand = v.HandFan(move.player);
  CardController* joker = hand ? hand->ControllerForCard(move.card) : nullptr;
  // The joker may have been staged when the block was played, so the staging fan is searched after
  // the hand.
  if (!joker && p.meldFan) joker = p.meldFan->ControllerForCard(move.card);
  if (joker && p.dealerFan) {
    for (CardFanController* fan : v.OwnFans()) fan->Remove(*joker);
    joker->BringToFront();
    // It shows the face the board laid it with: a blocking joker lies face down.
    const CardLibrary::PlayingCard* laid = v.board_->DealerJoker().FindById(move.card.UniqueId());
    // If the board's collection does not hold the card, it is shown face up.
    if (laid && laid->CurrentState() == CardLibrary::CardState::FaceDown) {
      joker->HideCard();
    } else {
      joker->RevealCard();
    }
    p.dealerFan->Add(*joker);
    p.dealerFan->RearrangeCards(true);
  }
  if (hand) hand->RearrangeCards(true);
  SoundManager::PlaySound(Sounds::CardSlide);
  co_await Engine::Seconds(wait);
  v.UpdateDeadwood();
  Complete();
}
