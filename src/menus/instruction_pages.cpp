/*
 * Builds the text and card pictures of the help's six pages as scene nodes. Each page function
 * makes a local Writer on the page it is given and feeds it headings, paragraphs and card rows in
 * reading order. The Writer keeps a running offset from the page's top: a block is built at full
 * width, then Place pins it at the offset and moves the offset past it. Paragraph heights are
 * estimates, not measurements of rendered text. The page gets its size when the Writer goes out of
 * scope, so a caller can read the height only after the page function returns.
 */
#include "menus/instruction_pages.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/image.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace InstructionPages {
namespace {

// The size before scaling. At kCardScale a card covers 108 by 151.2 units, and the layout sums
// below work with those scaled figures.
constexpr Engine::Vec2 kCardSize{180, 252};
constexpr float kCardScale = 0.6f;
// The space left after every block, and added once more at the foot of the page.
constexpr float kGap = 20;
// The height of a line of text as a multiple of the font size.
constexpr float kLineFactor = 1.4f;
constexpr float kAverageGlyph = 0.52f;  // of the font size, to estimate without a renderer

// Lays a page out from its top down.
class Writer {
 public:
  // Only a reference to `page` is kept, so the node must outlive the writer.
  Writer(Engine::Node& page, float width) : page_(page), width_(width) {}
  // y_ already ends with the gap after the last block, so the foot of a page gets 40 units in all.
  // A page with a single 64-unit heading has y_ = 84 and becomes 104 high.
  ~Writer() { page_.SetSizeDelta({width_, y_ + kGap}); }
  // A copy would write the page's size a second time from its own offset when it was destroyed.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The label's height and the height passed to Place have to stay equal, or the next block
  // overlaps this one or leaves a hole.
  void Heading(std::string words) {
    Engine::Text& text =
        Widgets::Label(page_, Name("Heading"), std::move(words), Widgets::TextRole::Heading,
                       {width_, 64}, Widgets::Palette::kTextOnPaper);
    text.SetAlignment(Engine::Text::Align::Left);
    Place(text.GetNode(), 64);
  }

  void Paragraph(std::string words) {
    // Estimated before `words` is moved into the widget, since a moved-from string no longer has a
    // dependable length.
    const float height = ParagraphHeight(words);
    Engine::Text& text = Widgets::Paragraph(page_, Name("Text"), std::move(words), {width_, height},
                                            Widgets::Palette::kTextOnPaper);
    // Aligned to the top so that, when the estimate is too tall, the spare room falls below the
    // text and not above it.
    text.SetAlignment(Engine::Text::Align::Left, Engine::Text::VerticalAlign::Top);
    Place(text.GetNode(), height);
  }

  // Cards side by side, overlapping as in a hand when `fanned`, with a caption under them.
  void Cards(const std::vector<const char*>& cards, std::string caption, bool fanned = true) {
    const float w = kCardSize.x * kCardScale;
    // A fanned card shows 55% of its width before the next one starts: 59.4 units of 108. Unfanned
    // cards keep 16 units between them, a step of 124.
    const float step = fanned ? w * 0.55f : w + 16;
    Engine::Node& row = page_.AddChild(Name("Cards"));
    // The 44 units are the caption's 36 and a space of 8 between it and the cards. Without a
    // caption the row is just as high as a card.
    const float height = kCardSize.y * kCardScale + (caption.empty() ? 0 : 44);
    row.SetSizeDelta({width_, height});
    // Positions run from the row's middle, so the first card's centre is half a card in from the
    // left edge: -396 for a row 900 wide. Nothing wraps, so the caller picks few enough cards to
    // fit.
    float x = -width_ / 2 + w / 2;
    int index = 0;
    for (const char* card : cards) {
      Engine::Node& node = row.AddChild("Card" + std::to_string(index++));
      node.SetSizeDelta(kCardSize);
      node.SetLocalScale({kCardScale, kCardScale, 1});
      // Lines the card's top up with the row's top. With a caption the row is 195.2 high and this
      // gives 97.6 - 75.6 = 22; without one it gives 0.
      node.SetAnchoredPosition({x, height / 2 - kCardSize.y * kCardScale / 2});
      auto& image = node.AddComponent<Engine::Image>();
      image.SetSprite(Engine::Sprite(std::string("Cards/") + card));
      image.SetRaycastTarget(false);
      x += step;
    }
    if (!caption.empty()) {
      Engine::Text& text =
          Widgets::Label(row, "Caption", std::move(caption), Widgets::TextRole::Caption,
                         {width_, 36}, Widgets::Palette::kTextMutedOnPaper);
      text.SetAlignment(Engine::Text::Align::Left);
      // Half of the caption's 36 units above the row's bottom edge, so its box rests on that edge.
      text.GetNode().SetAnchoredPosition({0, -height / 2 + 18});
    }
    Place(row, height);
  }

  // Several small card groups in one row, each with its caption.
  void CardGroups(const std::vector<std::pair<std::vector<const char*>, std::string>>& groups) {
    Engine::Node& row = page_.AddChild(Name("Groups"));
    const float height = kCardSize.y * kCardScale + 44;
    row.SetSizeDelta({width_, height});
    // Every group gets an equal share of the width whatever its number of cards. In 900 units
    // three groups get 300 each, with centres at -300, 0 and 300.
    const float slot = width_ / static_cast<float>(groups.size());
    float left = -width_ / 2;
    int index = 0;
    for (const auto& [cards, caption] : groups) {
      Engine::Node& group = row.AddChild("Group" + std::to_string(index++));
      group.SetSizeDelta({slot, height});
      group.SetAnchoredPosition({left + slot / 2, 0});
      const float w = kCardSize.x * kCardScale;
      // The first card's left edge lies 8 units inside the slot. Four fanned cards span 108 + 3 *
      // 59.4 = 286.2 units, and nothing stops a longer group from running into the next slot.
      float x = -slot / 2 + w / 2 + 8;
      int card = 0;
      for (const char* name : cards) {
        Engine::Node& node = group.AddChild("Card" + std::to_string(card++));
        node.SetSizeDelta(kCardSize);
        node.SetLocalScale({kCardScale, kCardScale, 1});
        // Puts the cards against the top of the row, the same 22 that Cards works out for a row
        // with a caption.
        node.SetAnchoredPosition({x, 22});
        auto& image = node.AddComponent<Engine::Image>();
        image.SetSprite(Engine::Sprite(std::string("Cards/") + name));
        image.SetRaycastTarget(false);
        x += w * 0.55f;
      }
      Engine::Text& text = Widgets::Label(group, "Caption", caption, Widgets::TextRole::Strong,
                                          {slot - 16, 40}, Widgets::Palette::kTextOnPaper);
      text.SetAlignment(Engine::Text::Align::Left);
      text.GetNode().SetAnchoredPosition({8, -height / 2 + 20});
      left += slot;
    }
    Place(row, height);
  }

 private:
  // One counter serves all kinds of block, so names do not repeat within a page: the first page
  // gets Heading0, Text1, Heading2, Text3, Groups4 and so on.
  std::string Name(const char* kind) { return kind + std::to_string(count_++); }

  // Pins the node's top centre to the page's top centre. Up is positive, so the offset is negated.
  // `height` must be the height the node was given, as it alone decides where the next block
  // starts.
  void Place(Engine::Node& node, float height) {
    node.SetAnchors({0.5f, 1}, {0.5f, 1});
    node.SetPivot({0.5f, 1});
    node.SetAnchoredPosition({0, -y_});
    y_ += height + kGap;
  }

  // Estimates the height from the length of the text. With a font size of 30 and a width of 1000,
  // a line holds floor(1000 / 15.6) = 64 characters; 200 characters then need 4 lines, which is 4
  // * 30 * 1.4 + 8 = 176 units.
  float ParagraphHeight(const std::string& words) const {
    const float size = Widgets::Type::kBody;
    // At least one character to a line, so a very narrow page cannot lead to a division by zero.
    const float perLine = std::max(1.0f, std::floor(width_ / (size * kAverageGlyph)));
    // size() counts bytes, so a character outside ASCII counts more than once and makes the
    // estimate larger. Empty text gives no lines, leaving just the 8 units of padding.
    const float lines = std::ceil(static_cast<float>(words.size()) / perLine);
    return lines * size * kLineFactor + 8;
  }

  Engine::Node& page_;
  float width_;
  // The distance from the page's top to where the next block goes; it only grows.
  float y_ = 0;
  int count_ = 0;
};

}  // namespace

// The numbers in the pages are plain text, not read from the game's rules. The target of 500 is
// stated here and in Scoring, so a change has to reach both.
void Overview(Engine::Node& page, float width) {
  Writer w(page, width);
  w.Heading("The aim");
  w.Paragraph(
      "Lay down your cards in melds before your opponent does. Every card you meld scores its "
      "points; every card still in your hand when the hand ends counts against you. The first "
      "to reach 500 points over several hands wins the game.");
  w.Heading("Melds");
  w.Paragraph(
      "A meld is at least three cards: a set of one rank in different suits, or a run of "
      "cards in a row in one suit. A set holds at most four cards. In a run the ace goes below "
      "the 2 or above the king, but not both.");
  w.CardGroups({{{"7C", "7D", "7S"}, "A set of sevens"},
                {{"4H", "5H", "6H", "7H"}, "A run of hearts"},
                {{"QS", "KS", "AS"}, "The ace above the king"}});
  w.Heading("Jokers");
  w.Paragraph(
      "The pack has two jokers. A joker stands in for any card you are missing in a meld, and "
      "the game shows which card it stands for.");
  // The joker's picture sits where the missing nine would be, which is what the caption explains.
  w.Cards({"8D", "Joker", "10D"}, "The joker stands for the 9 of diamonds");
}

void GamePlay(Engine::Node& page, float width) {
  Writer w(page, width);
  w.Heading("Your turn");
  w.Paragraph(
      "Each turn has three steps: draw one card, lay down melds or add to melds if you can, "
      "then discard one card to end your turn.");
  w.Heading("1. Draw");
  w.Paragraph(
      "Take the top card of the stock, or the top card of the discard pile. You may also take "
      "a card deeper in the discard pile: you then take every card above it too, and you must "
      "meld the card you chose straight away.");
  // Listed from the deepest card to the top of the pile: the cards after the 9 of hearts are the
  // ones that come with it. They are not fanned, so each shows whole.
  w.Cards({"3C", "9H", "JS", "5D"}, "Taking the 9 of hearts takes the jack and the 5 with it",
          false);
  w.Heading("2. Meld and lay off");
  w.Paragraph(
      "Lay down any sets and runs you hold. You can also lay off: add a card to a meld already "
      "on the table, yours or your opponent's, as long as it still makes a valid meld. The card "
      "scores for you.");
  w.Cards({"4H", "5H", "6H", "7H", "8H"}, "The 8 of hearts laid off on a run of hearts");
  w.Heading("3. Discard");
  w.Paragraph(
      "Put one card from your hand on the discard pile. Then it is the next player's turn.");
  w.Heading("The end of a hand");
  w.Paragraph(
      "The hand ends as soon as a player has no cards left, whether by melding or by the last "
      "discard. It also ends when no one can draw, or when the stock has run out and the last "
      "turn laid down nothing.");
}

void Scoring(Engine::Node& page, float width) {
  Writer w(page, width);
  w.Heading("What cards are worth");
  // A slot for each class of value, with one card standing for the class.
  w.CardGroups({{{"5S"}, "2 to 9: as shown"},
                {{"KD"}, "10 to king: 10"},
                {{"AH"}, "Ace: 15"},
                {{"Joker"}, "Joker: 15"}});
  // Dealer's Gambit's worthless jokers are also described in GameTypes.
  w.Paragraph("In Persian a joker is worth 20, and in Dealer's Gambit it is worth nothing.");
  w.Heading("Scoring a hand");
  w.Paragraph(
      "When a hand ends, each player scores the points of the cards they melded and laid off, "
      "less the points of the cards left in their hand. A hand can score below zero. In the "
      "team modes the partners' points are added together.");
  w.Cards({"QC", "KC", "AC"}, "Melded: 10 + 10 + 15 = 35");
  // Carries on from the row above: the 35 is that row's total, so changing the cards of either row
  // means working out this caption again.
  w.Cards({"9D", "AS"}, "Left in hand: 9 + 15 = 24, so the hand scores 35 - 24 = 11");
  w.Heading("Winning the game");
  w.Paragraph(
      "Hands are dealt until a player or team reaches 500 points. The highest total then wins. "
      "Online games are played to 250. Persian and Speed end sooner: see the modes.");
}

void Credits(Engine::Node& page, float width) {
  Writer w(page, width);
  w.Heading("Tallowen");
  w.Paragraph(
      "A rummy game made by the Tallowen team. The cards, the tables and the sounds were "
      "made for this game.");
  w.Heading("Type");
  w.Paragraph(
      "Roboto Slab and Inter, under the SIL Open Font License and the Apache License. "
      "Icons from Material Icons, under the Apache License.");
  w.Heading("Thanks");
  w.Paragraph("To everyone who played the early tables and told us what they thought.");
}

// One heading and paragraph for each mode. Persian also shows a meld of jokers, which the general
// rules in Overview do not describe.
void GameTypes(Engine::Node& page, float width) {
  Writer w(page, width);
  w.Heading("Regular");
  w.Paragraph("You against one opponent, thirteen cards each.");
  w.Heading("Three Players");
  w.Paragraph("You against two opponents, seven cards each.");
  w.Heading("Partnership");
  w.Paragraph(
      "Four players in two teams, seven cards each: you and a computer partner against "
      "two computer opponents. Your team's points are added together.");
  w.Heading("Persian");
  w.Paragraph(
      "Played in teams of two with four jokers. Jokers do not stand in for other cards: they "
      "only form melds of jokers. A set of four, or a meld of all four jokers, counts double "
      "when it is laid down whole. A game is two hands; the team that goes out earns 25 "
      "points and the winning team 50 more.");
  w.Cards({"Joker", "Joker", "Joker"}, "A meld of jokers");
  w.Heading("Dealer's Gambit");
  w.Paragraph(
      "The dealer is given a joker and chooses the jokers' power for the hand. Wild: a joker "
      "stands in for any card. Double: a meld of four or more that holds one joker counts "
      "twice. Discard split: jokers go into no meld; instead, as you take from the discard "
      "pile, you may spend one to put the cards below out of play. Jokers score nothing "
      "here.");
  w.Heading("Speed");
  w.Paragraph(
      "The rules of Regular, with no target score: the game ends after the first hand that "
      "leaves a player above zero, so one hand nearly always decides it.");
}

// The target of 250 points is also stated in Scoring, so the two texts change together.
void Online(Engine::Node& page, float width) {
  Writer w(page, width);
  w.Heading("Playing online");
  w.Paragraph(
      "Play against another person: a random game for chips at the stake you choose, or a "
      "friendly game with a friend, found by a table name, with nothing at stake. Online games "
      "are played to 250 points.");
  w.Heading("The clock");
  w.Paragraph(
      "You have 30 seconds to draw and 30 seconds for each meld step. When the time runs out, "
      "a card is drawn from the stock or discarded for you. You may take back a draw up to "
      "three times a turn.");
  w.Heading("If the connection drops");
  w.Paragraph(
      "You can play on against the computer. Depending on the scores, the game may also end "
      "in a draw, which returns your stake, or in a win for the player in the lead.");
}

}  // namespace InstructionPages
