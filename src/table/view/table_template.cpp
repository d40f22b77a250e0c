#include "table/view/table_template.h"

#include <algorithm>
#include <string>

#include "platform/scene/button.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "rules/rummy_configuration.h"
#include "table/cards/card_factory.h"
#include "table/cards/card_fan_controller.h"
#include "table/cards/card_highlighter.h"
#include "table/cards/meld_table_view.h"
#include "table/view/player_info.h"
#include "table/view/table_view.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

using Engine::Node;
using Engine::Vec2;
using Tallowen::GameMode;
using namespace Widgets;

namespace {

constexpr float kCard = 252;          // a card's height at full size
constexpr float kMiddleScale = 0.9f;  // stock, pile and staging
constexpr float kOtherHandScale = 0.45f;
constexpr float kJokerScale = 0.7f;
// A card reads from a strip this wide at full size: crowded rows draw their cards smaller.
constexpr float kReadableStrip = 60;
constexpr Vec2 kPowerPlate{156, 48};
// The glow art draws its ring 29 units in from its edge: this margin puts the ring just outside.
constexpr float kGlowMargin = 90;

CardFanController& Fan(Node& parent, std::string name, CardAlignment alignment, float spacing,
                       float scale, Vec2 size) {
  Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  auto& fan = node.AddComponent<CardFanController>();
  fan.alignment = alignment;
  fan.spacing = spacing;
  fan.cardScale = scale;
  fan.compactToFit = alignment != CardAlignment::Deck;
  return fan;
}

CardHighlighter& Glow(Node& parent, std::string name, Vec2 size) {
  CardHighlighter* glow = nullptr;
  parent.AddChild(std::move(name), [&](Node& node) {
    node.SetSizeDelta(size);
    auto& image = node.AddComponent<Engine::Image>();
    image.SetSprite(Art::GlowFrame());
    image.SetType(Engine::Image::Type::Sliced);
    image.SetRaycastTarget(false);
    glow = &node.AddComponent<CardHighlighter>();
  });
  return *glow;
}

Node& Surface(Node& parent, std::string name) {
  Node& node = parent.AddChild(std::move(name));
  node.Stretch();
  return node;
}

// A dashed-looking drop area with a caption.
Node& DropArea(Node& parent, std::string name, Vec2 size, std::string caption) {
  Node& node = Area(parent, std::move(name), size);
  if (!caption.empty()) {
    // Paper, not the muted tone: the felt is at its lightest in the middle of the table.
    Label(node, "Caption", std::move(caption), TextRole::Body, {size.x - 40, 40},
          Palette::kTextOnDark);
  }
  return node;
}

void Place(const Engine::Handle<Node>& node, float x, float y) {
  if (node) node->SetLocalPosition({x, y, 0});
}
void Size(const Engine::Handle<Node>& node, float w, float h) {
  if (node) node->SetSizeDelta({w, h});
}

}  // namespace

void TableLayout::Update() {
  if (Node* parent = GetNode().Parent()) {
    const Vec2 size = GetNode().Size();
    (void)parent;
    if (size.x != applied_.x || size.y != applied_.y) {
      const bool first = applied_.x == 0;
      Apply(size);
      if (!first) {
        if (auto* view = GetNode().GetComponent<TableView>()) view->Relayout();
      }
    }
  }
}

void TableLayout::Apply(Vec2 size) {
  applied_ = size;
  const float hw = size.x / 2, hh = size.y / 2;
  const bool gambit = variant == GameMode::DealerGambit;
  const float middleY = -hh + 450;
  const float handY = -hh + 150;
  const float topY = hh - kMargin - PlayerInfo::kOtherSize.y / 2;

  // The player: panel at the lower left, hand between it and the round buttons.
  const float handLeft = -hw + kMargin + PlayerInfo::kLocalSize.x + (gambit ? 220.0f : 20.0f);
  const float handRight = hw - kMargin - 3 * kButtonSlot - 20;
  if (!seats.empty()) {
    Seat& me = seats[0];
    Place(me.panel, -hw + kMargin + PlayerInfo::kLocalSize.x / 2,
          -hh + kMargin + PlayerInfo::kLocalSize.y / 2);
    Place(me.hand, (handLeft + handRight) / 2, handY);
    // A compacted fan spreads its card centres over its width: the end cards' halves stick out.
    Size(me.hand, handRight - handLeft - 180 + 2 * 20, kCard);
    Place(me.deal, (handLeft + handRight) / 2, handY);
    Place(me.jokerLocation, handLeft - 110, handY);
  }
  Place(handGlow, (handLeft + handRight) / 2, handY);
  Size(handGlow, handRight - handLeft + kGlowMargin, kCard + kGlowMargin);
  Place(sort, hw - kMargin - 2.5f * kButtonSlot, -hh + kMargin + 96);

  // The other seats along the top, the top left corner left to the menu.
  const int others = static_cast<int>(seats.size()) - 1;
  for (int i = 0; i < others; ++i) {
    Seat& seat = seats[static_cast<size_t>(i) + 1];
    float panelX = 0, fanX = 0, fanW = 0;
    if (others == 1) {
      panelX = hw - kMargin - PlayerInfo::kOtherSize.x / 2;
      fanX = 0;
      fanW = 640;
    } else {
      const float slot = (size.x - kMenuRoom - kMargin) / static_cast<float>(others);
      const float x0 = -hw + kMenuRoom + slot * static_cast<float>(i);
      panelX = x0 + PlayerInfo::kOtherSize.x / 2;
      // The room right of the panel, less the half cards that stick out at both ends.
      const float room = slot - PlayerInfo::kOtherSize.x - 40;
      fanW = std::max(20.0f, room - 180 * kOtherHandScale);
      fanX = x0 + PlayerInfo::kOtherSize.x + 20 + room / 2;
    }
    Place(seat.panel, panelX, topY);
    Place(seat.hand, fanX, topY);
    Size(seat.hand, fanW, kCard * kOtherHandScale);
    Place(seat.deal, fanX, topY);
    Place(seat.jokerLocation, hw - 130, middleY);
  }

  // The meld areas side by side, ours on the left, between the top seats and the middle row.
  const float meldTop = hh - 2 * kMargin - PlayerInfo::kOtherSize.y + 20;
  const float meldBottom = middleY + kCard * kMiddleScale / 2 + 24;
  const float meldH = meldTop - meldBottom;
  const float meldW = hw - kMargin - 10;
  Place(ourMelds, -hw + kMargin + meldW / 2, (meldTop + meldBottom) / 2);
  Size(ourMelds, meldW - 40, meldH - 40);
  Place(theirMelds, hw - kMargin - meldW / 2, (meldTop + meldBottom) / 2);
  Size(theirMelds, meldW - 40, meldH - 40);

  // Draw mode: the stock, and the pile spread to its right.
  const float cardW = 180 * kMiddleScale, cardH = kCard * kMiddleScale;
  const float stockX = -hw + 420;
  Place(stock, stockX, middleY);
  Size(stock, cardW, cardH);
  Place(stockGlow, stockX, middleY);
  Size(stockGlow, cardW + kGlowMargin, cardH + kGlowMargin);
  const float pileLeft = stockX + cardW / 2 + 60;
  const float pileRight = hw - (gambit ? 260.0f : 80.0f);
  Place(pile, (pileLeft + pileRight) / 2, middleY);
  Size(pile, pileRight - pileLeft, cardH);
  Place(pileGlow, (pileLeft + pileRight) / 2, middleY);
  Size(pileGlow, cardW + kGlowMargin, cardH + kGlowMargin);

  // Melding mode: the pile compacted at the left, the staging area, its buttons, the target.
  const float compactLeft = -hw + kMargin, compactRight = -hw + kMargin + 300;
  Place(compactPile, (compactLeft + compactRight) / 2, middleY);
  Size(compactPile, compactRight - compactLeft, cardH);
  Place(inspect, compactRight - (gambit ? 30.0f : 10.0f), middleY - cardH / 2 + 10);
  // In the dealer's mode the other side's joker stands at the right edge: the target makes room.
  const float dealerRoom = gambit ? 160.0f : 0.0f;
  const float buttonsX = hw - 480 - dealerRoom;
  const float targetX = hw - 170 - dealerRoom;
  const float stageLeft = compactRight + 40, stageRight = buttonsX - 180;
  Place(staging, (stageLeft + stageRight) / 2, middleY);
  Size(staging, stageRight - stageLeft, cardH + 30);
  Place(stagedCards, (stageLeft + stageRight) / 2, middleY);
  Size(stagedCards, stageRight - stageLeft - 40, cardH);
  Place(stagingGlow, (stageLeft + stageRight) / 2, middleY);
  Size(stagingGlow, stageRight - stageLeft + kGlowMargin, cardH + 30 + kGlowMargin);
  Place(commit, buttonsX, middleY + 64);
  Place(recall, buttonsX, middleY - 64);
  Place(undo, buttonsX, middleY - 64);
  Place(discardTarget, targetX, middleY);
  Size(discardTarget, 190, cardH + 10);
  Place(discardGlow, targetX, middleY);
  Size(discardGlow, 190 + kGlowMargin, cardH + 10 + kGlowMargin);

  // The joker pick: the joker, the values it may take, the rest of the meld.
  Place(jokerCard, stageLeft + 100, middleY);
  Size(jokerCard, cardW, cardH);
  Place(jokerGlow, stageLeft + 100, middleY);
  Size(jokerGlow, cardW + kGlowMargin, cardH + kGlowMargin);
  const float valuesLeft = stageLeft + 240;
  Place(jokerValues, (valuesLeft + stageRight) / 2, middleY);
  Size(jokerValues, stageRight - valuesLeft, cardH);
  Place(jokerRest, buttonsX, middleY + 64);
  Size(jokerRest, 300, cardH * 0.5f);
  Place(jokerCaption, (stageLeft + stageRight) / 2, middleY - cardH / 2 - 36);

  // The dealer's joker and its power.
  Place(splitLabel, (pileLeft + pileRight) / 2, middleY - cardH / 2 - 36);
  if (jokerBase) Size(jokerBase, 180 * kJokerScale + 30, kCard * kJokerScale + 30);
  // The power's plate rests on the dealer's joker, clear of the pile's magnifier.
  const float baseH = kCard * kJokerScale + 30;
  Place(playerPower, handLeft - 110, handY + baseH / 2 + 4 + kPowerPlate.y / 2);
  Place(opponentPower, hw - 130, middleY - baseH / 2 - 4 - kPowerPlate.y / 2);
}

namespace {

// Meld areas: their frames behind, the tables in the view's own space.
void BuildMeldAreas(Node& node, TableParts& p, TableLayout& layout) {
  for (int t = 0; t < 2; ++t) {
    Node& table = node.AddChild(t == 0 ? "OurMelds" : "TheirMelds");
    table.SetSizeDelta({800, 300});
    Node& frame = table.AddChild("Frame");
    frame.Stretch(-20, -20, -20, -20);
    auto& image = frame.AddComponent<Engine::Image>();
    image.SetSprite(Art::Area());
    image.SetType(Engine::Image::Type::Sliced);
    auto& meldTable = table.AddComponent<MeldTableView>();
    p.meldTables.emplace_back(meldTable);
    (t == 0 ? layout.ourMelds : layout.theirMelds) = table;
  }
}

// Draw mode: the stock and the pile, each with its glow.
void BuildDrawMode(Node& node, TableParts& p, TableLayout& layout) {
  Node& draw = Surface(node, "DrawMode");
  p.drawModeSurface = draw;
  auto& stockGlow = Glow(draw, "StockGlow", {200, 270});
  p.deckHighlight = stockGlow;
  layout.stockGlow = stockGlow.GetNode();
  auto& pileGlow = Glow(draw, "PileGlow", {200, 270});
  p.discardHighlight = pileGlow;
  layout.pileGlow = pileGlow.GetNode();
  auto& stock = Fan(draw, "Stock", CardAlignment::Deck, 0, kMiddleScale, {162, 227});
  stock.maxCardCount = 3;
  p.deckFan = stock;
  layout.stock = stock.GetNode();
  auto& pile = Fan(draw, "Pile", CardAlignment::Left, 90, kMiddleScale, {800, 227});
  pile.readableStrip = kReadableStrip;
  p.drawDiscardFan = pile;
  layout.pile = pile.GetNode();
}

// Melding mode: the compact pile, the staging area and its buttons, the discard target, and the
// pile's magnifier.
void BuildMeldMode(Node& node, TableParts& p, TableLayout& layout) {
  Node& meld = Surface(node, "MeldMode");
  p.meldModeSurface = meld;
  auto& compact = Fan(meld, "CompactPile", CardAlignment::Left, 36, kMiddleScale, {300, 227});
  p.discardFan = compact;
  layout.compactPile = compact.GetNode();
  auto& stagingGlow = Glow(meld, "StagingGlow", {800, 300});
  p.meldAreaHighlight = stagingGlow;
  layout.stagingGlow = stagingGlow.GetNode();
  Node& staging = DropArea(meld, "Staging", {800, 260}, "Tap or drag cards here to meld");
  p.baseMeldImage = staging;
  layout.staging = staging;
  auto& staged = Fan(meld, "StagedCards", CardAlignment::Center, 110, kMiddleScale, {760, 227});
  staged.readableStrip = kReadableStrip;
  p.meldFan = staged;
  layout.stagedCards = staged.GetNode();
  Engine::Button& commit = PrimaryButton(meld, "Meld", "Meld", 300);
  p.commitButton = commit;
  layout.commit = commit.GetNode();
  Engine::Button& recall = SecondaryButton(meld, "Recall", "Recall", 300);
  p.recallButton = recall;
  layout.recall = recall.GetNode();
  Engine::Button& undo = SecondaryButton(meld, "Undo", "Undo draw", 300);
  p.undoButton = undo;
  layout.undo = undo.GetNode();
  auto& discardGlow = Glow(meld, "DiscardGlow", {230, 280});
  p.meldDiscardHighlight = discardGlow;
  layout.discardGlow = discardGlow.GetNode();
  Node& target = DropArea(meld, "DiscardTarget", {190, 240}, "");
  Icon(target, "Arrow", 0xe5db, Type::kIcon, Palette::kTextMutedOnDark)  // arrow downward
      .GetNode()
      .SetAnchoredPosition({0, 30});
  Label(target, "Caption", "Discard", TextRole::Body, {170, 40}, Palette::kTextOnDark)
      .GetNode()
      .SetAnchoredPosition({0, -40});
  p.meldDiscardImage = target;
  layout.discardTarget = target;
  auto& discardButton = target.AddComponent<Engine::Button>();
  p.discardButton = discardButton;
  Node& live = target.AddChild("Live");
  live.Stretch(6, 6, 6, 6);
  auto& liveImage = live.AddComponent<Engine::Image>();
  liveImage.SetSprite(Art::Rounded());
  liveImage.SetType(Engine::Image::Type::Sliced);
  liveImage.SetColor(Palette::kGold);
  liveImage.SetRaycastTarget(false);
  Label(live, "Caption", "Discard", TextRole::Strong, {170, 44}, Palette::kTextOnGold);
  p.discardImage = live;
  // The target can be tapped only while its gold plate shows: the plate takes the looks.
  discardButton.SetTargetGraphic(&liveImage);
  discardButton.SetTints({.normal = {1, 1, 1, 1},
                          .highlighted = {0.9f, 0.9f, 0.9f, 1},
                          .pressed = {0.74f, 0.74f, 0.74f, 1},
                          .disabled = {1, 1, 1, 0.5f}});
  // over the compacted pile's cards: the view brings it to the front when it shows it.
  Node& inspect = node.AddChild("Inspect");
  inspect.SetSizeDelta({88, 88});
  auto& inspectImage = inspect.AddComponent<Engine::Image>();
  inspectImage.SetSprite(Art::Rounded());
  inspectImage.SetType(Engine::Image::Type::Sliced);
  inspectImage.SetColor(Palette::kPanel);
  inspectImage.SetRaycastTarget(false);
  Icon(inspect, "Icon", 0xe8ff, Type::kIcon);  // a magnifier
  p.discardInspect = inspect;
  layout.inspect = inspect;
}

// The joker pick: the joker, the values it may take, and the rest of the meld.
void BuildJokerPick(Node& node, TableParts& p, TableLayout& layout) {
  Node& pick = Surface(node, "JokerPick");
  p.jokerSelectionSurface = pick;
  auto& jokerGlow = Glow(pick, "JokerGlow", {200, 270});
  p.jokerHighlight = jokerGlow;
  layout.jokerGlow = jokerGlow.GetNode();
  auto& jokerFan = Fan(pick, "Joker", CardAlignment::Center, 0, kMiddleScale, {162, 227});
  p.jokerFan = jokerFan;
  layout.jokerCard = jokerFan.GetNode();
  auto& values = Fan(pick, "Values", CardAlignment::Center, 190, kMiddleScale, {600, 227});
  p.possibilitiesFan = values;
  layout.jokerValues = values.GetNode();
  auto& rest = Fan(pick, "Rest", CardAlignment::Center, 50, 0.5f, {300, 126});
  p.remainderFan = rest;
  layout.jokerRest = rest.GetNode();
  Engine::Text& caption = Label(pick, "Caption", "Tap the card the joker stands for",
                                TextRole::Strong, {800, 44}, Palette::kGold);
  layout.jokerCaption = caption.GetNode();
}

// The dealer's joker, its glow and the two seats' powers (DealerGambit only).
void BuildDealerJoker(Node& node, TableParts& p, TableLayout& layout) {
  Node& base = node.AddChild("DealerJoker");
  base.SetSizeDelta({156, 206});
  auto& baseImage = base.AddComponent<Engine::Image>();
  baseImage.SetSprite(Art::Rounded());
  baseImage.SetType(Engine::Image::Type::Sliced);
  baseImage.SetColor(Palette::kPanel);
  p.jokerBaseImage = base;
  layout.jokerBase = base;
  auto& dealerGlow = Glow(node, "DealerGlow", {170, 220});
  p.dealerHighlight = dealerGlow;
  layout.dealerGlow = dealerGlow.GetNode();
  auto& dealer = Fan(node, "DealerCards", CardAlignment::Center, 40, kJokerScale, {126, 176});
  p.dealerFan = dealer;
  layout.dealerCards = dealer.GetNode();
  Engine::Text& split = Label(node, "SplitLabel", "Tap the pile to split it with your joker",
                              TextRole::Strong, {760, 44}, Palette::kGold);
  p.discardSplitLabel = split.GetNode();
  layout.splitLabel = split.GetNode();
  for (int k = 0; k < 2; ++k) {
    // The plate's art leaves its left end to the power's emblem, the rest to the caption.
    Node& plate = node.AddChild(k == 0 ? "PlayerPower" : "OpponentPower");
    plate.SetSizeDelta(kPowerPlate);
    auto& plateImage = plate.AddComponent<Engine::Image>();
    plateImage.SetSprite(k == 0 ? p.playerJokerSprites[0] : p.opponentJokerSprites[0]);
    plateImage.SetRaycastTarget(false);
    Engine::Text& text =
        NameLabel(plate, "Power", "", TextRole::Strong, {kPowerPlate.x - 58, 40}, Palette::kGold);
    text.GetNode().SetAnchoredPosition({21, 0});
    (k == 0 ? p.playerJokerImage : p.opponentJokerImage) = plateImage;
    (k == 0 ? p.playerJokerLabel : p.opponentJokerLabel) = text;
    (k == 0 ? layout.playerPower : layout.opponentPower) = plate;
  }
}

// The seats: fans, deal locations and panels; the player's hand glow under its fan.
void BuildSeats(Node& node, TableParts& p, TableLayout& layout, int seatCount, bool gambit) {
  auto& handGlow = Glow(node, "HandGlow", {1000, 292});
  p.handHighlight = handGlow;
  layout.handGlow = handGlow.GetNode();
  for (int seat = 0; seat < seatCount; ++seat) {
    const bool local = seat == 0;
    const std::string number = std::to_string(seat + 1);
    TableLayout::Seat slot;
    auto& fan =
        local ? Fan(node, "Hand" + number, CardAlignment::Center, 90, 1, {1000, 252})
              : Fan(node, "Hand" + number, CardAlignment::Center, 30, kOtherHandScale, {400, 113});
    if (local) fan.readableStrip = kReadableStrip;
    p.playerHands.emplace_back(fan);
    slot.hand = fan.GetNode();
    Node& deal = node.AddChild("Deal" + number);
    deal.SetSizeDelta({10, 10});
    p.dealLocations.emplace_back(deal);
    slot.deal = deal;
    PlayerInfo& info = PlayerInfo::Build(node, "Seat" + number, local);
    p.playerInfo.emplace_back(info);
    slot.panel = info.GetNode();
    if (gambit) {
      Node& spot = node.AddChild("JokerSpot" + number);
      spot.SetSizeDelta({10, 10});
      p.jokerLocations.emplace_back(spot);
      slot.jokerLocation = spot;
    }
    layout.seats.push_back(slot);
  }
}

// The sort button wears a face for the hand's sort option in place of a glyph.
void BuildSortButton(Node& node, TableParts& p, TableLayout& layout) {
  Engine::Button& sort = RoundButton(node, "Sort", Icons::kSort, "Sort");
  if (Node* glyph = sort.GetNode().FindChild("Icon")) glyph->SetActive(false);
  Node& face = sort.GetNode().AddChild("Face");
  face.SetSizeDelta({64, 64});
  face.SetAnchoredPosition({0, 2});
  auto& faceImage = face.AddComponent<Engine::Image>();
  faceImage.SetSprite(p.sortSprites[2]);
  faceImage.SetRaycastTarget(false);
  p.sortFace = faceImage;
  p.sortButton = sort;
  layout.sort = sort.GetNode();
}

}  // namespace

TableView& BuildTableView(Node& parent, GameMode variant) {
  TableView* view = nullptr;
  parent.AddChild("TableView", [&](Node& node) {
    node.Stretch();
    // The felt takes the pointer, so that a drag may start anywhere on the table.
    auto& felt = node.AddComponent<Engine::Image>();
    felt.SetColor({0, 0, 0, 0});
    // The scene's card factory, unless the scene brings its own.
    if (!CardFactory::Shared(node.GetRuntime())) node.AddComponent<CardFactory>();
    view = &node.AddComponent<TableView>();
    auto& layout = node.AddComponent<TableLayout>();
    layout.variant = variant;
    TableParts& p = view->parts;
    const bool gambit = variant == GameMode::DealerGambit;
    BuildMeldAreas(node, p, layout);
    BuildDrawMode(node, p, layout);
    BuildMeldMode(node, p, layout);
    BuildJokerPick(node, p, layout);
    if (gambit) BuildDealerJoker(node, p, layout);
    BuildSeats(node, p, layout, Tallowen::RummyConfiguration::PlayerCountForMode(variant), gambit);
    BuildSortButton(node, p, layout);
    layout.Apply(parent.Size());
  });
  return *view;
}
