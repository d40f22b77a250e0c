#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_collection.h"
#include "core/notification_manager.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/image.h"
#include "platform/scene/pointer.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"
#include "rules/rummy_board.h"
#include "rules/rummy_meld.h"
#include "table/game_view.h"

class CardController;
class CardFanController;
class CardHighlighter;
class MeldTableView;
class PlayerInfo;
class MoveAnimator;
class TableHighlights;
class PointerInput;
class MeldingMode;

// The objects of a table scene that the view works with, set by the template (BuildTableView).
// Per-seat lists are in seat order (seat One first) until the view orients itself. Every node
// here shares one centre-pivoted space with the card views, which are children of the view.
struct TableParts {
  std::vector<Engine::Handle<Engine::Node>> dealLocations;
  std::vector<Engine::Handle<CardFanController>> playerHands;
  std::vector<Engine::Handle<PlayerInfo>> playerInfo;
  std::vector<Engine::Handle<MeldTableView>> meldTables;

  Engine::Handle<Engine::Button> sortButton;
  // The sort button's face and caption for each `SortOption` (Suit, Rank, None).
  Engine::Handle<Engine::Image> sortFace;
  std::array<Engine::Sprite, 3> sortSprites{Engine::Sprite("Table/SortSuit"),
                                            Engine::Sprite("Table/SortRank"),
                                            Engine::Sprite("Table/SortNone")};
  std::array<std::string, 3> sortCaptions{"By suit", "By rank", "Sort"};

  Engine::Handle<Engine::Node> drawModeSurface;
  Engine::Handle<CardFanController> deckFan;
  Engine::Handle<CardFanController> drawDiscardFan;

  Engine::Handle<Engine::Node> meldModeSurface;
  Engine::Handle<CardFanController> discardFan;
  Engine::Handle<Engine::Button> commitButton;
  Engine::Handle<Engine::Button> recallButton;
  Engine::Handle<Engine::Button> undoButton;
  Engine::Handle<Engine::Node> meldDiscardImage;
  Engine::Handle<Engine::Node> baseMeldImage;
  Engine::Handle<CardFanController> meldFan;
  Engine::Handle<Engine::Node> discardImage;
  Engine::Handle<Engine::Button> discardButton;
  Engine::Handle<Engine::Node> discardInspect;

  Engine::Handle<Engine::Node> jokerSelectionSurface;
  Engine::Handle<CardFanController> jokerFan;
  Engine::Handle<CardFanController> possibilitiesFan;
  Engine::Handle<CardFanController> remainderFan;

  Engine::Handle<CardHighlighter> deckHighlight;
  Engine::Handle<CardHighlighter> discardHighlight;
  Engine::Handle<CardHighlighter> handHighlight;
  Engine::Handle<CardHighlighter> meldAreaHighlight;
  Engine::Handle<CardHighlighter> meldDiscardHighlight;
  Engine::Handle<CardHighlighter> jokerHighlight;

  // The dealer's joker (DealerGambit scenes only; empty elsewhere).
  std::vector<Engine::Handle<Engine::Node>> jokerLocations;
  Engine::Handle<Engine::Node> jokerBaseImage;
  Engine::Handle<CardFanController> dealerFan;
  Engine::Handle<CardHighlighter> dealerHighlight;
  Engine::Handle<Engine::Node> discardSplitLabel;
  // The power chosen by the dealer, a plate per `JokerType` (Wild, Double, Split) in the
  // dealing side's colour, with its caption.
  Engine::Handle<Engine::Image> playerJokerImage;
  Engine::Handle<Engine::Image> opponentJokerImage;
  Engine::Handle<Engine::Text> playerJokerLabel;
  Engine::Handle<Engine::Text> opponentJokerLabel;
  std::array<Engine::Sprite, 3> playerJokerSprites{Engine::Sprite("Table/PowerWild"),
                                                   Engine::Sprite("Table/PowerDouble"),
                                                   Engine::Sprite("Table/PowerSplit")};
  std::array<Engine::Sprite, 3> opponentJokerSprites{Engine::Sprite("Table/PowerWildTheirs"),
                                                     Engine::Sprite("Table/PowerDoubleTheirs"),
                                                     Engine::Sprite("Table/PowerSplitTheirs")};
  std::array<std::string, 3> jokerCaptions{"Wild", "Double", "Split"};
};

// The table view of every game scene: a fan per seat, the stock, the discard pile, the staging
// area, the meld tables and a panel per seat. It turns the player's taps and drags into moves,
// animates every move the controller hands it, and guides the player with highlights. The board
// stays the controller's: the view changes only the player's hand order and sort option.
class TableView final : public Engine::Component, public GameView, public Engine::PointerHandler {
 public:
  static constexpr float kDragThreshold = 30;

  TableView();
  ~TableView() override;

  TableParts parts;

  // GameView.
  void LoadGame(Tallowen::RummyBoard& board) override;
  void ApplyMove(const Tallowen::Move& move) override;
  void UndoMove(const Tallowen::DrawMove& move) override;
  void DisplayHandOver() override;
  void EnableMove() override;
  void DisableTouch() override;
  void DisplayWaitingIndicator() override;
  void HideWaitingIndicators() override;
  void DisplayDefaultScores() override;
  void UpdateMoveTimer(float secondsLeft, bool active) override;
  void SetUndoInteractable(bool interactable) override;
  void DisplayDrawMoveHint(const Tallowen::DrawMove& move) override;
  void DisplayMeldMoveHint(const Tallowen::Move& move) override;

  // Further operations of the table.
  void OrientViewForPlayer(Tallowen::PlayerId player);
  void ClearPreviousHand();
  void UpdateDeadwood();
  void UpdateMeldScores();
  void UpdateSortOption();
  // The sort button: the board toggles its sort option and the player's fan follows.
  void ToggleSortOption();
  void ClearAllHighlights();
  // Re-reads the game speed setting into the fans.
  void UpdateGameSpeed();
  // Ends a drag without a drop.
  void ClearDragCard();
  // Lays every fan and meld table out again where the layout now puts them (a resize).
  void Relayout();

  // What tests and journeys read.
  Tallowen::RummyBoard* Board() const { return board_; }
  GameViewMode Mode() const { return mode_; }
  bool TouchEnabled() const { return touchEnabled_; }
  bool IsAnimating() const;
  bool IsDiscardSplitMode() const { return isDiscardSplitMode_; }
  Tallowen::GameSpeed Speed() const { return speed_; }
  const std::optional<Tallowen::RummyMeld>& CurrentMeld() const { return currentMeld_; }
  // The fan that shows a seat's hand.
  CardFanController* HandFan(Tallowen::PlayerId seat) const;
  PlayerInfo* Panel(Tallowen::PlayerId seat) const;
  // The view of a card wherever it is on the table (meld views included), or none.
  CardController* FindCardController(const CardLibrary::PlayingCard& card) const;
  // The card speed of the fans at a game speed, and the waits of the move sequences.
  static float CardSpeed(Tallowen::GameSpeed speed);

  // Pointer input on the table surface.
  std::uint32_t HandledPointerEvents() const override {
    return Engine::kBeginDrag | Engine::kDrag | Engine::kEndDrag | Engine::kPointerClick;
  }
  void OnBeginDrag(const Engine::PointerEvent& event) override;
  void OnDrag(const Engine::PointerEvent& event) override;
  void OnEndDrag(const Engine::PointerEvent& event) override;
  void OnPointerClick(const Engine::PointerEvent& event) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class MoveAnimator;
  friend class TableHighlights;
  friend class PointerInput;
  friend class MeldingMode;

  // A card view made by the factory, placed under the view at `at`, face up or down.
  CardController* MakeCardView(const CardLibrary::PlayingCard& card, Engine::Vec3 at, bool faceUp);
  CardFanController* CurrentHand() const;
  void LoadPlayerHands();
  void LoadMeldTables();
  void LoadTableCards();
  void LoadDealerJoker();
  void UpdateJokerPosition();
  void ShowJokerPower(bool shown);
  void RefreshPanelScores();
  int MeldTableForSeat(Tallowen::PlayerId owner) const;
  std::vector<CardFanController*> OwnFans() const;
  void BindButtons();
  void SetUp();

  Tallowen::RummyBoard* board_ = nullptr;
  std::optional<Tallowen::RummyMeld> currentMeld_;
  bool touchEnabled_ = false;
  bool isPointerPressed_ = false;
  GameViewMode mode_ = GameViewMode::Draw;
  Engine::Handle<CardController> dragCard_;
  std::int64_t pointerId_ = 0;
  Engine::Vec2 prevLocation_;
  float moveDelta_ = 0;
  bool handPresented_ = false;
  float handPadding_ = 0;
  int layoffId_ = -1;
  Tallowen::GameSpeed speed_ = Tallowen::GameSpeed::Fast;
  bool isDiscardSplitMode_ = false;
  Engine::Handle<CardController> splitJoker_;
  Tallowen::PlayerId currentPlayerOrientation_ = Tallowen::PlayerId::One;
  bool undoInteractable_ = true;
  bool setUp_ = false;

  Engine::Handle<MoveAnimator> animator_;
  Engine::Handle<TableHighlights> highlights_;
  std::unique_ptr<PointerInput> input_;
  std::unique_ptr<MeldingMode> melding_;
  NotificationObserver observer_;
};
