/*
 * Registers scenes that each show the table in one fixed situation, written as a recipe of card
 * texts, melds and scores. On loading, the recipe becomes a board record, the record becomes a
 * board, and the table view is built for its mode and loaded from it. A component on the canvas
 * owns that board and enables the player's move one frame after it starts. Buttons without click
 * handlers stand where the controller's would be.
 */
#include "support/table_sheet.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "rules/board_services.h"
#include "rules/rummy_board.h"
#include "rules/rummy_configuration.h"
#include "table/cards/card_factory.h"
#include "table/view/table_template.h"
#include "table/view/table_view.h"
#include "widgets/buttons.h"
#include "widgets/pills.h"
#include "widgets/type.h"

namespace Testing {
namespace {

using Engine::Node;
using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::PlayerId;

// Keeps the sheet's board for as long as its scene, and opens the player's turn once the scene
// runs, as the controller does.
class SheetBoard : public Engine::Component {
 public:
  std::unique_ptr<Tallowen::RummyBoard> board;
  // Set last in BuildSheet, once the board is loaded. As a handle it can be tested, so a view that
  // has gone is skipped when the turn opens.
  Engine::Handle<TableView> view;

 protected:
  void Start() override { StartRoutine(OpenTurn()); }

 private:
  // After the layout has fitted the window, as the controller opens a turn after the deal.
  Engine::Routine OpenTurn() {
    co_await Engine::NextFrame();
    if (view) view->EnableMove();
  }
};

// `hands` and `scores` go by index from the first seat. MakeBoard ignores entries beyond what the
// mode's record holds, and where entries are missing the blank board's values stay.
struct Recipe {
  GameMode mode = GameMode::Regular;
  GameStage stage = GameStage::Draw;
  std::vector<std::string> hands;
  std::string pile;
  std::string stock;
  std::vector<std::pair<PlayerId, std::string>> melds;
  PlayerId dealer = PlayerId::Two;
  std::string dealerJoker;
  Tallowen::JokerType power = Tallowen::JokerType::Wild;
  std::vector<int> scores;
};

// Text that gives no collection becomes an empty one without an error, so a mistyped recipe shows
// up as missing cards.
CardLibrary::CardCollection Cards(const std::string& text, Engine::Random& random) {
  return CardLibrary::CardCollection::Parse(text, random).value_or(CardLibrary::CardCollection{});
}

std::unique_ptr<Tallowen::RummyBoard> MakeBoard(const Recipe& recipe, Engine::Random& random) {
  auto config = std::make_shared<Tallowen::RummyConfiguration>(
      Tallowen::RummyConfiguration::Plain(recipe.mode));
  auto services = std::make_shared<Tallowen::NullBoardServices>();
  // This board is not the one shown. It supplies a record already shaped for the mode, and says
  // which group each owner belongs to.
  Tallowen::RummyBoard blank(config, services);
  Tallowen::BoardRecord record = blank.ToRecord();
  for (std::size_t i = 0; i < recipe.hands.size() && i < record.playerHands.size(); ++i) {
    record.playerHands[i] = Tallowen::RummyHand(Cards(recipe.hands[i], random));
  }
  record.discardPile = Cards(recipe.pile, random);
  for (auto& card : record.discardPile) card.SetCurrentState(CardLibrary::CardState::FaceUp);
  record.deck = Cards(recipe.stock, random);
  for (auto& card : record.deck) card.SetCurrentState(CardLibrary::CardState::FaceDown);
  record.dealerJoker = Cards(recipe.dealerJoker, random);
  // As the deal and the blocks lay them: the dealer's joker face up, the jokers on it face down.
  for (int i = 0; i < record.dealerJoker.Count(); ++i) {
    record.dealerJoker[i].SetCurrentState(i == 0 ? CardLibrary::CardState::FaceUp
                                                 : CardLibrary::CardState::FaceDown);
  }
  int id = 0;
  // Ids follow the recipe's order, from 0. The owner's group is set before the value is computed
  // below.
  for (const auto& [owner, text] : recipe.melds) {
    Tallowen::RummyMeld meld(Tallowen::MeldType::Unknown, recipe.mode, recipe.power);
    for (const auto& card : Cards(text, random)) meld.AppendCard(card);
    meld.CommitWildCards();
    meld.DropWildMapRecords();
    meld.SetGroupOfCards(blank.OwnerGroup(owner));
    meld.SetPlayer(owner);
    meld.SetUniqueId(id++);
    meld.SortMeld();
    record.melds.push_back(meld);
    const auto seat = static_cast<std::size_t>(Tallowen::SeatIndex(owner));
    if (seat < record.meldPoints.size()) {
      // Adds up, since a seat may own several melds: both of seat One's in DrawTable go into the
      // same entry. The group is passed less one here, though SetGroupOfCards took it unreduced.
      record.meldPoints[seat] += meld.ComputeMeldValueForPlayer(blank.OwnerGroup(owner) - 1);
    }
  }
  for (std::size_t i = 0; i < recipe.scores.size() && i < record.scoreCard.PlayerScores().size();
       ++i) {
    record.scoreCard.PlayerScores()[i] = recipe.scores[i];
  }
  record.stage = recipe.stage;
  record.currentPlayer = PlayerId::One;
  record.dealer = recipe.dealer;
  record.jokerType = recipe.power;
  auto board = std::make_unique<Tallowen::RummyBoard>(
      Tallowen::RummyBoard::FromRecord(record, config, services, nullptr));
  // The recipe gives cards but no hand points, so these are worked out from the hands now in
  // place.
  board->RefreshHandPoints();
  return board;
}

// Where the scene's controller puts its buttons: the menu at the top left, hint and joker in the
// two right-most slots at the bottom right.
void ControllerStandIns(Node& canvas) {
  Node& menu = Widgets::RoundButton(canvas, "MenuStandIn", Widgets::Icons::kMenu).GetNode();
  menu.SetAnchors({0, 1}, {0, 1});
  menu.SetAnchoredPosition({40 + 60, -40 - 60});
  const char32_t icons[] = {Widgets::Icons::kStar, Widgets::Icons::kHint};
  const char* captions[] = {"Joker", "Hint"};
  for (int slot = 0; slot < 2; ++slot) {
    Node& button = Widgets::RoundButton(canvas, std::string(captions[slot]) + "StandIn",
                                        icons[slot], captions[slot])
                       .GetNode();
    button.SetAnchors({1, 0}, {1, 0});
    // Slots count leftwards from the right margin: Joker's centre is half a slot in, Hint's one
    // and a half.
    button.SetAnchoredPosition(
        {-TableLayout::kMargin - TableLayout::kButtonSlot * (0.5f + static_cast<float>(slot)),
         TableLayout::kMargin + 96});
  }
}

void BuildSheet(Node& root, const Recipe& recipe) {
  Node& canvas = root.AddChild("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  Node& felt = canvas.AddChild("Felt");
  felt.Stretch();
  auto& image = felt.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite("Backdrops/Felt"));
  image.SetRaycastTarget(false);
  canvas.AddComponent<CardFactory>().cardBackSource = [] {
    return std::optional<Engine::Sprite>(Engine::Sprite("Cards/Back"));
  };
  auto& holder = canvas.AddComponent<SheetBoard>();
  // The holder owns the board and the view is loaded from a reference to it, so the board has to
  // be stored here first.
  holder.board = MakeBoard(recipe, root.GetRuntime().GetRandom());
  TableView& view = BuildTableView(canvas, recipe.mode);
  ControllerStandIns(canvas);
  view.LoadGame(*holder.board);
  holder.view = view;
}

// The base for the meld and dealer tables, so a change here shows in those too. Recipes are not
// checked against a deck: JH is both in the first hand and in the pile.
Recipe DrawTable() {
  Recipe r;
  r.hands = {"8C,KC,5D,6D,10S,KH,0J,4D,2S,7C,4H,JH,9D", "AS,3S,5S,6S,7S,8S,9S,10H,JD,QC,KD,2C,3D"};
  r.pile = "3C,JH,7D,6S,9S,KS,3H,4D";
  r.stock = "2C,3D,4S,5C,6C,7H,8H,9C,10C,JC,QS,KD,AD,2H,3S,5H,6H,8D,9H,10D";
  r.melds = {{PlayerId::One, "4C,5C,6C"},    {PlayerId::One, "QH,QS,QD"},
             {PlayerId::Two, "2H,2D,2S"},    {PlayerId::Two, "9C,10C,JC"},
             {PlayerId::Two, "AH,AD,AC"},    {PlayerId::Two, "3S,4S,5S"},
             {PlayerId::Two, "7H,8H,9H,10H"}};
  r.scores = {285, 210};
  return r;
}

// Replaces the first hand, the melds and the stage; the pile, stock, second hand and scores stay
// those of DrawTable.
Recipe MeldTable() {
  Recipe r = DrawTable();
  r.stage = GameStage::Meld;
  r.hands[0] = "3H,4H,5H,KS,9C,9D,2D,0J,6D,5S";
  r.melds = {{PlayerId::One, "4C,5C,6C"},
             {PlayerId::One, "QH,QC,QD"},
             {PlayerId::Two, "10S,JS,QS"},
             {PlayerId::Two, "KD,KC,KH"},
             {PlayerId::Two, "AH,AD,AC"}};
  return r;
}

// Without the mode set, the board would take the default one. The hands are uneven, at 7, 6 and 7
// cards.
Recipe ThreeTable() {
  Recipe r;
  r.mode = GameMode::ThreePlayers;
  r.hands = {"3H,4H,5H,KS,9C,9D,2D", "AS,3S,5S,6S,7S,8S", "10H,JD,QC,KD,2C,3D,4C"};
  r.pile = "3C,JH,7D";
  r.stock = "2S,4S,5C,6C,7H,8H,9S,10C,JC,QS,KH,AD,2H";
  r.melds = {
      {PlayerId::One, "AH,AC,AD"}, {PlayerId::Two, "6H,7H,8H"}, {PlayerId::Three, "QH,QD,QS"}};
  r.scores = {120, 80, 45};
  return r;
}

// Four hands of 11 cards but only two scores. The melds are listed out of seat order, so Three's
// gets id 1 and Two's id 2.
Recipe FourTable() {
  Recipe r;
  r.mode = GameMode::Partnership;
  r.hands = {"3H,4H,5H,KS,9C,9D,2D,6D,7D,8D,JS", "AS,3S,5S,6S,7S,8S,9S,10S,JD,QD,KD",
             "10H,JD,QC,KD,2C,3D,4C,5C,6C,7C,8C", "2H,3C,4D,5S,6H,7S,8H,9H,10D,JC,QH"};
  r.pile = "3C,JH,7D,9H";
  r.stock = "2S,4S,5D,6C,7H,8S,9S,10C,JC,QS,KH,AD";
  r.melds = {{PlayerId::One, "AH,AC,AD"},
             {PlayerId::Three, "4H,5H,6H"},
             {PlayerId::Two, "QH,QD,QS"},
             {PlayerId::Four, "8C,9C,10C"}};
  r.scores = {160, 140};
  return r;
}

// `power` reaches both the record's joker type and each meld built from the recipe.
Recipe DealerTable() {
  Recipe r = DrawTable();
  r.mode = GameMode::DealerGambit;
  r.stage = GameStage::Meld;
  r.dealer = PlayerId::One;
  r.dealerJoker = "1J";
  r.power = Tallowen::JokerType::Double;
  return r;
}

// Only the dealer and the power differ from DealerTable; the turn is still seat One's, as
// MakeBoard sets it for every recipe.
Recipe DealerTheirsTable() {
  Recipe r = DealerTable();
  r.dealer = PlayerId::Two;
  r.power = Tallowen::JokerType::DiscardSplit;
  return r;
}

// The crowded case: 25 cards in the first hand, 30 in the pile and 12 melds, the first six for
// seat One and the rest for seat Two.
Recipe CrowdedTable() {
  Recipe r;
  r.hands = {"AC,2C,3C,4C,5C,6C,7C,8C,9C,10C,JC,QC,KC,AD,2D,3D,4D,5D,6D,7D,8D,9D,10D,JD,QD",
             "AS,3S,5S,6S,7S,8S,9S,10H,JD,QC,KD,2C,3D"};
  r.pile =
      "AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH,AS,2S,3S,4S,5S,6S,7S,8S,9S,10S,JS,QS,KS,KD,QD,JD,"
      "10D";
  r.stock = "2C,3D,4S,5C,6C";
  const char* melds[] = {"4C,5C,6C", "QH,QS,QD", "2H,2D,2S", "9C,10C,JC", "AH,AD,AC", "3S,4S,5S",
                         "7H,8H,9H", "KH,KS,KC", "6D,7D,8D", "10S,JS,QS", "5H,5S,5D", "JH,QH,KH"};
  for (int i = 0; i < 12; ++i) {
    r.melds.emplace_back(i < 6 ? PlayerId::One : PlayerId::Two, melds[i]);
  }
  r.scores = {440, 465};
  return r;
}

}  // namespace

void RegisterTableSheets(Engine::Runtime& runtime) {
  const std::pair<std::string_view, Recipe (*)()> sheets[] = {
      {TableSheet::kDraw, DrawTable},
      {TableSheet::kMeld, MeldTable},
      {TableSheet::kThree, ThreeTable},
      {TableSheet::kFour, FourTable},
      {TableSheet::kDealer, DealerTable},
      {TableSheet::kCrowded, CrowdedTable},
      {TableSheet::kDealerTheirs, DealerTheirsTable}};
  for (const auto& [name, recipe] : sheets) {
    runtime.RegisterScene(std::string(name),
                          [recipe = recipe](Node& root) { BuildSheet(root, recipe()); });
  }
}

}  // namespace Testing
