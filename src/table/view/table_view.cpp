/*
 * Puts a Rummy board on screen as card views, panels and highlights, and passes input and moves on
 * to helper objects. LoadGame keeps a pointer to the board, orients the per-seat lists for the
 * local player, clears the last hand and then makes a view for each card the board holds. Once set
 * up, moves go to the animator, pointer events to the input object, buttons mostly to the melding
 * mode and hints to the highlights; they share this view's state as friends. The parts are handles
 * that a scene may leave empty, so nearly every use tests them first. Per-seat lists are indexed
 * by seat, and orienting permutes them in place, so an index keeps meaning the seat while the
 * object on screen changes.
 */
#include "table/view/table_view.h"

#include <algorithm>
#include <utility>

#include "core/settings_access_layer.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "rules/enums.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_factory.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/card_highlighter.h"
#include "table/cards/meld_table_view.h"
#include "table/cards/meld_view.h"
#include "table/view/melding_mode.h"
#include "table/view/move_animator.h"
#include "table/view/player_info.h"
#include "table/view/pointer_input.h"
#include "table/view/table_highlights.h"

using CardLibrary::PlayingCard;
using Engine::Node;
using Engine::Vec3;
using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::PlayerId;
using Tallowen::PlayerType;

namespace {

void SetShown(const Engine::Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
void SetShown(const Engine::Handle<Engine::Image>& image, bool shown) {
  // Switches the whole node that carries the image, so its children, such as a caption, go with
  // it.
  if (image) image->GetNode().SetActive(shown);
}

// Changes which screen object serves each seat. With two seats {a, b} becomes {b, a}; with three
// or more {a, b, c, d} becomes {c, a, b, d}, so the second seat gets the object that was first. A
// list shorter than the case needs stays as it is.
template <class T>
void Rotate(std::vector<T>& list, int seats) {
  if (seats == 2 && list.size() >= 2) {
    std::swap(list[0], list[1]);
  } else if (seats >= 3 && list.size() >= 3) {
    // new[0] = old[2], new[1] = old[0], new[2] = old[1]; a fourth entry stays.
    std::rotate(list.begin(), list.begin() + 2, list.begin() + 3);
  }
}

}  // namespace

// The constructor and destructor are defined here because the header only forward-declares
// PointerInput and MeldingMode, and a unique_ptr needs the complete type to delete what it owns.
TableView::TableView() = default;
TableView::~TableView() = default;

// Gives a duration in seconds, so a smaller number means faster cards.
float TableView::CardSpeed(Tallowen::GameSpeed gameSpeed) {
  switch (gameSpeed) {
    case Tallowen::GameSpeed::Normal:
      return 0.8f;
    case Tallowen::GameSpeed::Fast:
      return 0.5f;
    case Tallowen::GameSpeed::Zippy:
      return 0.3f;
  }
  // Reached only for a value outside the three enumerators; it then falls back to the duration of
  // Fast.
  return 0.5f;
}

void TableView::Awake() {
  SetUp();
}

// A template may load a game before the view wakes (a scene's builder holds the hooks back), so
// every entry point sets the view up first.
void TableView::SetUp() {
  if (setUp_) return;
  // Set before the work starts, so a nested call returns at once. Running the body twice would
  // replace the helpers and subscribe every button a second time, making one tap act twice.
  setUp_ = true;
  input_ = std::make_unique<PointerInput>(*this);
  melding_ = std::make_unique<MeldingMode>(*this);
  animator_ = GetNode().AddComponent<MoveAnimator>(*this);
  highlights_ = GetNode().AddComponent<TableHighlights>(*this);

  SetShown(parts.discardInspect, false);
  SetShown(parts.discardSplitLabel, false);
  SetShown(parts.jokerBaseImage, false);
  SetShown(parts.playerJokerImage, false);
  SetShown(parts.opponentJokerImage, false);
  SetShown(parts.discardImage, false);
  if (parts.discardButton) parts.discardButton->SetInteractable(false);
  if (parts.handHighlight && !parts.playerHands.empty() && parts.playerHands[0]) {
    // The extra height of the highlight frame over the hand it surrounds: a frame 300 high around
    // a hand 260 high gives 40. It is measured once, from the sizes the template set.
    handPadding_ = parts.handHighlight->Height() - parts.playerHands[0]->GetNode().Size().y;
  }
  mode_ = GameViewMode::Draw;
  for (auto* button : {&parts.commitButton, &parts.recallButton, &parts.undoButton}) {
    if (*button) (*button)->GetNode().SetActive(false);
  }
  // The starting surfaces must agree with mode_, set to Draw above: the draw surface shows, while
  // the melding and joker pick surfaces stay hidden.
  SetShown(parts.drawModeSurface, true);
  SetShown(parts.meldModeSurface, false);
  SetShown(parts.jokerSelectionSurface, false);
  if (parts.jokerHighlight) parts.jokerHighlight->Clear();
  BindButtons();
}

void TableView::Start() {
  UpdateGameSpeed();
}

void TableView::OnDisable() {
  NotificationManager::RemoveObserver(observer_);
}

void TableView::BindButtons() {
  // Takes a pointer to a MeldingMode method so that four buttons can share one subscription.
  // melding_ is looked up when the tap comes, not when the button is bound. A scene without the
  // button is skipped.
  auto bind = [this](const Engine::Handle<Engine::Button>& button, void (MeldingMode::*handler)()) {
    if (!button) return;
    Keep(button->Clicked.Subscribe([this, handler] { ((*melding_).*handler)(); }));
  };
  bind(parts.commitButton, &MeldingMode::CommitButtonTapped);
  bind(parts.recallButton, &MeldingMode::RecallButtonTapped);
  bind(parts.undoButton, &MeldingMode::UndoButtonTapped);
  bind(parts.discardButton, &MeldingMode::DiscardButtonTapped);
  if (parts.sortButton) Keep(parts.sortButton->Clicked.Subscribe([this] { ToggleSortOption(); }));
}

void TableView::OnEnable() {
  // Paired with the removal in OnDisable. The callback captures this view, so it must not stay
  // registered after the view is disabled.
  NotificationManager::AddObserver(observer_, Tallowen::SettingsAccessLayer::SPEED_NOTIFICATION,
                                   [this](const Notification&) { UpdateGameSpeed(); });
}

// Reads the turn from the board each time instead of being told about it, so no move code has to
// keep the panels in step.
void TableView::Update() {
  // It is always plain whose turn it is: the current seat's panel wears the turn frame.
  const bool turnStage =
      board_ &&
      (board_->Stage() == GameStage::Draw || board_->Stage() == GameStage::Meld ||
       board_->Stage() == GameStage::MeldDiscard || board_->Stage() == GameStage::DealerSelect);
  for (std::size_t i = 0; i < parts.playerInfo.size(); ++i) {
    if (!parts.playerInfo[i]) continue;
    // The PlayerCount test comes before the seat comparison, since a scene can have more panels
    // than the game has players. Outside the four turn stages this is false for every panel, which
    // removes the frame.
    const bool current = turnStage && static_cast<int>(i) < board_->PlayerCount() &&
                         Tallowen::SeatIndex(board_->CurrentPlayer()) == static_cast<int>(i);
    // SetTurn is called only when the state changes, not on every update.
    if (parts.playerInfo[i]->IsTurn() != current) parts.playerInfo[i]->SetTurn(current);
  }
}

// --- Loading ---

void TableView::LoadGame(Tallowen::RummyBoard& board) {
  SetUp();
  // Must come before the calls below, most of which read board_ and either return early or
  // dereference it.
  board_ = &board;
  // Orientation comes before any panel or hand is filled, because those steps index the lists by
  // seat. Done later, the data would already sit on the wrong screen objects.
  OrientViewForPlayer(board.Config().playerId);
  for (auto& table : parts.meldTables) {
    if (table) table->meldPlayer = board.Config().playerId;
  }
  RefreshPanelScores();
  for (int i = 0; i < board.PlayerCount() && i < static_cast<int>(parts.playerInfo.size()); ++i) {
    if (!parts.playerInfo[static_cast<size_t>(i)]) continue;
    PlayerInfo& info = *parts.playerInfo[static_cast<size_t>(i)];
    info.LoadPlayer(board.Players()[static_cast<size_t>(i)]);
    info.UpdateWinScore(board.GetScoreCard().WinScore());
  }
  melding_->Reset();
  // Clears before the point updates, not after: it sets every panel's meld and deadwood to 0, and
  // the next two calls then write the board's real values.
  ClearPreviousHand();
  UpdateDeadwood();
  UpdateMeldScores();
  UpdateSortOption();
  // During the deal only panels, scores and the sort button are brought up to date; no card views
  // are made here.
  if (board.Stage() == GameStage::Deal) return;

  Engine::Log::Info("TableView: loading a game in stage {}", Tallowen::Enums::Name(board.Stage()));
  LoadPlayerHands();
  LoadMeldTables();
  LoadTableCards();
  if (board.Mode() == GameMode::DealerGambit) {
    if (board.Stage() == GameStage::DealerSelect) {
      // LoadPlayerHands has just turned a local user's cards face up. While the dealer is still
      // choosing they are hidden again, and the power plate below stays hidden for the same stage.
      if (CardFanController* hand = HandFan(board.Config().playerId)) {
        for (CardController* card : hand->Cards()) card->HideCard();
      }
    }
    LoadDealerJoker();
    ShowJokerPower(board.Stage() != GameStage::DealerSelect);
    // Runs after the joker cards are in their fan, because it moves that fan to the dealer's place
    // and lays its cards out there.
    UpdateJokerPosition();
  }
}

void TableView::OrientViewForPlayer(PlayerId player) {
  // The lists are permuted in place, so a repeated call for the same player would turn them once
  // more. The field starts at seat One, matching the order the template supplies.
  if (player == currentPlayerOrientation_) return;
  currentPlayerOrientation_ = player;
  const int seats = static_cast<int>(parts.playerHands.size());
  Rotate(parts.dealLocations, seats);
  Rotate(parts.playerInfo, seats);
  Rotate(parts.playerHands, seats);
  // Only the first two meld areas trade places, whatever the number of seats.
  if (parts.meldTables.size() >= 2) std::swap(parts.meldTables[0], parts.meldTables[1]);
  if (parts.jokerLocations.size() >= 2) {
    std::swap(parts.jokerLocations[0], parts.jokerLocations[1]);
    std::swap(parts.playerJokerImage, parts.opponentJokerImage);
    std::swap(parts.playerJokerLabel, parts.opponentJokerLabel);
    // The sprite sets move along with the images and labels, so each plate on screen keeps its own
    // artwork.
    std::swap(parts.playerJokerSprites, parts.opponentJokerSprites);
  }
}

void TableView::ClearPreviousHand() {
  // Can run before a board is loaded; it then clears as many seats as there are hand fans.
  const int seats = board_ ? board_->PlayerCount() : static_cast<int>(parts.playerHands.size());
  for (int i = 0; i < seats && i < static_cast<int>(parts.playerHands.size()); ++i) {
    if (parts.playerHands[static_cast<size_t>(i)])
      parts.playerHands[static_cast<size_t>(i)]->Clear();
  }
  for (auto& table : parts.meldTables) {
    if (table) table->ClearAllCards();
  }
  for (auto* fan : {&parts.deckFan, &parts.drawDiscardFan, &parts.discardFan}) {
    if (*fan) (*fan)->Clear();
  }
  // The last hand's staged cards, joker pick and dealer's jokers leave with it.
  for (auto* fan : {&parts.meldFan, &parts.jokerFan, &parts.possibilitiesFan, &parts.remainderFan,
                    &parts.dealerFan}) {
    if (*fan) (*fan)->Clear();
  }
  // The meld object itself stays in place and only loses its cards, so currentMeld_ still has a
  // value afterwards if it had one.
  if (currentMeld_) currentMeld_->RemoveAllCards();
  for (int i = 0; i < seats && i < static_cast<int>(parts.playerInfo.size()); ++i) {
    if (!parts.playerInfo[static_cast<size_t>(i)]) continue;
    parts.playerInfo[static_cast<size_t>(i)]->SetMeld(0);
    parts.playerInfo[static_cast<size_t>(i)]->SetDeadwood(0);
  }
  handPresented_ = false;
}

void TableView::RefreshPanelScores() {
  if (!board_) return;
  const auto& scores = board_->PlayerScores();
  for (int i = 0; i < board_->PlayerCount() && i < static_cast<int>(parts.playerInfo.size()); ++i) {
    const auto& info = parts.playerInfo[static_cast<size_t>(i)];
    if (!info) continue;
    // Partners share one score in team mode: seats 0 and 2 read entry 0, seats 1 and 3 read entry
    // 1. In other modes each seat reads its own entry, and a panel without an entry keeps what it
    // shows.
    const int scoreIndex = board_->IsTeamMode() ? i % 2 : i;
    if (scoreIndex < static_cast<int>(scores.size())) {
      info->UpdateScore(scores[static_cast<size_t>(scoreIndex)]);
    }
  }
}

void TableView::UpdateDeadwood() {
  if (!board_) return;
  const auto& points = board_->HandPoints();
  // Stops at the shorter of the two lists, so spare points or spare panels are ignored.
  for (std::size_t i = 0; i < points.size() && i < parts.playerInfo.size(); ++i) {
    if (parts.playerInfo[i]) parts.playerInfo[i]->SetDeadwood(points[i]);
  }
}

void TableView::UpdateMeldScores() {
  if (!board_) return;
  const auto& points = board_->MeldPoints();
  for (std::size_t i = 0; i < points.size() && i < parts.playerInfo.size(); ++i) {
    if (parts.playerInfo[i]) parts.playerInfo[i]->SetMeld(points[i]);
  }
}

// Returns null when the factory has no view for the card. The loaders then leave that card out and
// carry on with the rest.
CardController* TableView::MakeCardView(const PlayingCard& card, Vec3 at, bool faceUp) {
  CardController* view = CardFactory::ControllerForCard(GetRuntime(), card);
  if (!view) {
    Engine::Log::Error("TableView: no view for the card {}", card.ToShortString());
    return nullptr;
  }
  // Parented before it is placed, so that `at` counts in this view's space, the one it shares with
  // the fans whose positions the loaders pass in.
  view->GetNode().SetParent(GetNode(), false);
  view->GetNode().SetLocalPosition(at);
  if (faceUp) {
    view->RevealCard();
  } else {
    view->HideCard();
  }
  return view;
}

void TableView::LoadPlayerHands() {
  for (int i = 0; i < board_->PlayerCount() && i < static_cast<int>(parts.playerHands.size());
       ++i) {
    CardFanController* fan = parts.playerHands[static_cast<size_t>(i)].Get();
    if (!fan) continue;
    // Depends on the player's type, not on the local seat: only hands of type User are shown face
    // up.
    const bool faceUp = board_->Players()[static_cast<size_t>(i)].type == PlayerType::User;
    const auto& hand = board_->PlayerHands()[static_cast<size_t>(i)];
    for (const PlayingCard& card : hand) {
      if (CardController* view = MakeCardView(card, fan->GetNode().LocalPosition(), faceUp)) {
        fan->Add(*view);
      }
    }
    // Puts the views in the order of the board's hand once all of them have been added.
    fan->SortFromCollection(hand, false);
  }
}

// Gives an index into meldTables, or -1 when the scene has none. In team mode partners share a
// table: seat indexes 0 and 2 use table 0, 1 and 3 use table 1. Otherwise the index is clamped, so
// a third seat (index 2) with two tables lands on table 1.
int TableView::MeldTableForSeat(PlayerId owner) const {
  const int last = static_cast<int>(parts.meldTables.size()) - 1;
  if (last < 0) return -1;
  if (board_->IsTeamMode() && owner == PlayerId::Three) return 0;
  // With seat Two as the local player, orientation has swapped the two tables and table 1 is that
  // player's own. Clamping would put seat Three's melds there too, so they go to table 0 with seat
  // One's.
  if (board_->IsOnline() && board_->Mode() == GameMode::ThreePlayers &&
      board_->Config().playerId == PlayerId::Two && owner == PlayerId::Three) {
    return 0;
  }
  const int seat =
      board_->IsTeamMode() ? Tallowen::SeatIndex(owner) % 2 : Tallowen::SeatIndex(owner);
  return std::clamp(seat, 0, last);
}

void TableView::LoadMeldTables() {
  for (const auto& meld : board_->Melds()) {
    const int table = MeldTableForSeat(meld.Player());
    // Tested before any card view is made, so a meld without a table leaves no stray views under
    // this node.
    if (table < 0 || !parts.meldTables[static_cast<size_t>(table)]) continue;
    std::vector<CardController*> views;
    for (const PlayingCard& card : meld) {
      if (CardController* view = MakeCardView(card, {0, 0, 0}, true)) {
        view->UpdateCardFront();
        views.push_back(view);
      }
    }
    // Cards for which no view could be made are absent from views, so it may be shorter than the
    // meld.
    parts.meldTables[static_cast<size_t>(table)]->AddMeld(meld, views, false);
  }
}

void TableView::LoadTableCards() {
  if (parts.deckFan) {
    for (const PlayingCard& card : board_->Deck()) {
      // A stock card is shown only if its state is exactly FaceUp, while the discard pile below is
      // shown face up whatever the card's state.
      const bool faceUp = card.CurrentState() == CardLibrary::CardState::FaceUp;
      if (CardController* view =
              MakeCardView(card, parts.deckFan->GetNode().LocalPosition(), faceUp)) {
        parts.deckFan->Add(*view);
      }
    }
    parts.deckFan->RearrangeCards(false);
  }
  if (parts.drawDiscardFan) {
    for (const PlayingCard& card : board_->DiscardPile()) {
      if (CardController* view =
              MakeCardView(card, parts.drawDiscardFan->GetNode().LocalPosition(), true)) {
        parts.drawDiscardFan->Add(*view);
      }
    }
    parts.drawDiscardFan->RearrangeCards(false);
  }
}

void TableView::LoadDealerJoker() {
  if (!parts.dealerFan) return;
  for (const PlayingCard& card : board_->DealerJoker()) {
    // The opposite default to the stock: the dealer's joker is shown unless its state is exactly
    // FaceDown.
    const bool faceUp = card.CurrentState() != CardLibrary::CardState::FaceDown;
    if (CardController* view =
            MakeCardView(card, parts.dealerFan->GetNode().LocalPosition(), faceUp)) {
      parts.dealerFan->Add(*view);
    }
  }
  parts.dealerFan->RearrangeCards(false);
}

void TableView::ShowJokerPower(bool shown) {
  const bool localDeals = board_ && board_->Dealer() == board_->Config().playerId;
  // Used as an index into arrays of three, so a larger value is held at 2, the last entry. Without
  // a board it counts as Wild.
  const auto type = std::min<std::size_t>(
      static_cast<std::size_t>(board_ ? board_->GetJokerType() : Tallowen::JokerType::Wild), 2);
  if (parts.playerJokerImage) parts.playerJokerImage->SetSprite(parts.playerJokerSprites[type]);
  if (parts.opponentJokerImage) {
    parts.opponentJokerImage->SetSprite(parts.opponentJokerSprites[type]);
  }
  // Both labels get the caption, but at most one plate is shown below: the player's if the local
  // player deals, otherwise the opponent's.
  for (auto* label : {parts.playerJokerLabel.Get(), parts.opponentJokerLabel.Get()}) {
    if (label) label->SetText(parts.jokerCaptions[type]);
  }
  SetShown(parts.playerJokerImage, shown && localDeals);
  SetShown(parts.opponentJokerImage, shown && !localDeals);
}

void TableView::UpdateJokerPosition() {
  // Doing nothing in other modes and during the deal lets Relayout call this without checking the
  // mode itself.
  if (!board_ || board_->Mode() != GameMode::DealerGambit || board_->Stage() == GameStage::Deal) {
    return;
  }
  const int dealer = Tallowen::SeatIndex(board_->Dealer());
  // Covers a dealer value that matches no seat as well as scenes that have no joker places.
  if (dealer < 0 || dealer >= static_cast<int>(parts.jokerLocations.size()) ||
      !parts.jokerLocations[static_cast<size_t>(dealer)]) {
    return;
  }
  const Vec3 at = parts.jokerLocations[static_cast<size_t>(dealer)]->LocalPosition();
  if (parts.jokerBaseImage) {
    parts.jokerBaseImage->SetActive(true);
    parts.jokerBaseImage->SetLocalPosition(at);
  }
  if (parts.dealerHighlight) parts.dealerHighlight->GetNode().SetLocalPosition(at);
  if (parts.dealerFan) {
    parts.dealerFan->GetNode().SetLocalPosition(at);
    // The cards are children of this view, not of the fan, so moving the fan's node does not carry
    // them along; they have to be laid out again.
    parts.dealerFan->RearrangeCards(false);
  }
}

// --- Panels, sorting, speed ---

void TableView::DisplayWaitingIndicator() {
  SetUp();
  ClearAllHighlights();
  for (auto& info : parts.playerInfo) {
    if (info) info->UpdateWaitingIndicator(true);
  }
}

void TableView::HideWaitingIndicators() {
  for (auto& info : parts.playerInfo) {
    if (info) info->UpdateWaitingIndicator(false);
  }
}

void TableView::DisplayDefaultScores() {
  for (std::size_t i = 0; i < parts.playerInfo.size(); ++i) {
    if (!parts.playerInfo[i]) continue;
    parts.playerInfo[i]->SetMeld(0);
    parts.playerInfo[i]->UpdateScore(0);
    if (i < 2 && parts.playerInfo[i]->playerName) {
      parts.playerInfo[i]->playerName->SetText(i == 0 ? "Me" : "Opponent");
    }
  }
}

void TableView::UpdateMoveTimer(float secondsLeft, bool active) {
  if (!board_) return;
  if (PlayerInfo* info = Panel(board_->Config().playerId)) info->UpdateTimer(secondsLeft, active);
}

void TableView::SetUndoInteractable(bool interactable) {
  // Remembered even when the scene has no undo button, so the helpers can still read the setting.
  undoInteractable_ = interactable;
  if (parts.undoButton) parts.undoButton->SetInteractable(interactable);
}

void TableView::UpdateSortOption() {
  if (!board_ || !parts.sortButton) return;
  // Found by node name: if the template's node is called something else, the caption silently
  // stops changing while the face still does.
  Node* caption = parts.sortButton->GetNode().FindDescendant("Caption");
  auto* text = caption ? caption->GetComponent<Engine::Text>() : nullptr;
  const auto option = static_cast<std::size_t>(board_->GetSortOption());
  if (option >= parts.sortCaptions.size()) return;
  if (text) text->SetText(parts.sortCaptions[option]);
  if (parts.sortFace) parts.sortFace->SetSprite(parts.sortSprites[option]);
}

void TableView::ToggleSortOption() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (!board_) return;
  // The board changes first, because the fan is then sorted from the board's hand and the button
  // reads the board's new option.
  board_->ToggleSortOption();
  const PlayerId local = board_->Config().playerId;
  if (CardFanController* fan = HandFan(local)) fan->SortFromCollection(board_->Hand(local), true);
  UpdateSortOption();
}

// Collects the fans that exist, hands first, which is also the order FindCardController searches
// them in. The fans inside the meld tables are not included; callers that need those go through
// meldTables.
std::vector<CardFanController*> TableView::OwnFans() const {
  std::vector<CardFanController*> fans;
  for (const auto& fan : parts.playerHands) {
    if (fan) fans.push_back(fan.Get());
  }
  for (const auto* fan :
       {&parts.deckFan, &parts.drawDiscardFan, &parts.discardFan, &parts.meldFan, &parts.jokerFan,
        &parts.possibilitiesFan, &parts.remainderFan, &parts.dealerFan}) {
    if (*fan) fans.push_back(fan->Get());
  }
  return fans;
}

void TableView::UpdateGameSpeed() {
  speed_ = Tallowen::SettingsAccessLayer::GetSpeed();
  const float seconds = CardSpeed(speed_);
  for (CardFanController* fan : OwnFans()) fan->cardSpeed = seconds;
}

void TableView::ClearAllHighlights() {
  SetUp();
  highlights_->ClearAll();
}

void TableView::Relayout() {
  for (CardFanController* fan : OwnFans()) {
    // Outside Draw mode the draw surface's pile fan is left alone. The melding pile fan is laid
    // out after the loop instead, so its placing wins for any card that both fans hold.
    if (fan != parts.drawDiscardFan.Get() || mode_ == GameViewMode::Draw)
      fan->RearrangeCards(false);
  }
  if (mode_ != GameViewMode::Draw && parts.discardFan) parts.discardFan->RearrangeCards(false);
  for (auto& table : parts.meldTables) {
    if (table) table->RearrangeMeldViews(false);
  }
  // Comes last because the resize may have moved the joker places. The loop laid the dealer's fan
  // out at its old position, and this moves it and lays it out again.
  UpdateJokerPosition();
}

// Only forgets the drag; the card view stays where it is, and putting it back is up to the caller.
void TableView::ClearDragCard() {
  isPointerPressed_ = false;
  dragCard_.Reset();
}

// --- Lookups ---

CardFanController* TableView::HandFan(PlayerId seat) const {
  const int index = Tallowen::SeatIndex(seat);
  // A seat value outside the list gives null, so callers test the result instead of the seat.
  if (index < 0 || index >= static_cast<int>(parts.playerHands.size())) return nullptr;
  return parts.playerHands[static_cast<size_t>(index)].Get();
}

PlayerInfo* TableView::Panel(PlayerId seat) const {
  const int index = Tallowen::SeatIndex(seat);
  if (index < 0 || index >= static_cast<int>(parts.playerInfo.size())) return nullptr;
  return parts.playerInfo[static_cast<size_t>(index)].Get();
}

CardFanController* TableView::CurrentHand() const {
  return board_ ? HandFan(board_->CurrentPlayer()) : nullptr;
}

// Searches the table's fans, then the fans of the laid melds, and returns the first match.
CardController* TableView::FindCardController(const PlayingCard& card) const {
  for (CardFanController* fan : OwnFans()) {
    if (CardController* view = fan->ControllerForCard(card)) return view;
  }
  for (const auto& table : parts.meldTables) {
    if (!table) continue;
    for (MeldView* meld : table->MeldViews()) {
      if (meld->cardFan) {
        if (CardController* view = meld->cardFan->ControllerForCard(card)) return view;
      }
    }
  }
  // The last resort finds a card view that no fan holds at the moment. It compares unique ids and
  // passes over nodes already being destroyed, so a view on its way out is not returned.
  for (CardController* view : GetNode().GetComponentsInChildren<CardController>()) {
    if (view->Card().UniqueId() == card.UniqueId() && !view->GetNode().IsDestroying()) return view;
  }
  return nullptr;
}

bool TableView::IsAnimating() const {
  // Before set-up there is no animator, and the answer is simply false.
  return animator_ && animator_->Running();
}

// --- Moves, turns and hints: handed to the collaborators ---

void TableView::ApplyMove(const Tallowen::Move& move) {
  SetUp();
  animator_->Apply(move);
}

void TableView::UndoMove(const Tallowen::DrawMove& move) {
  SetUp();
  animator_->Undo(move);
}

void TableView::DisplayHandOver() {
  SetUp();
  // Melding closes before the event is raised, so whoever listens for the hand summary finds the
  // table already out of that mode.
  melding_->CloseMeldingMode(PlayerId::None);
  SoundManager::PlaySound(Tallowen::Sounds::SndGin);
  GameViewShowHandSummary.Raise();
}

void TableView::DisableTouch() {
  touchEnabled_ = false;
  // A move made for the player (the turn timer ran out) closes the lay-off or joker pick.
  if (melding_) melding_->LeavePicks();
}

void TableView::EnableMove() {
  SetUp();
  melding_->EnableMove();
}

void TableView::DisplayDrawMoveHint(const Tallowen::DrawMove& move) {
  SetUp();
  highlights_->DisplayDrawMoveHint(move);
}

void TableView::DisplayMeldMoveHint(const Tallowen::Move& move) {
  SetUp();
  highlights_->DisplayMeldMoveHint(move);
}

// The pointer handlers do not call SetUp, so they rely on Awake or an earlier entry point having
// created input_.
void TableView::OnBeginDrag(const Engine::PointerEvent& event) {
  input_->OnBeginDrag(event);
}
void TableView::OnDrag(const Engine::PointerEvent& event) {
  input_->OnDrag(event);
}
void TableView::OnEndDrag(const Engine::PointerEvent& event) {
  input_->OnEndDrag(event);
}
void TableView::OnPointerClick(const Engine::PointerEvent& event) {
  input_->OnClick(event);
}
