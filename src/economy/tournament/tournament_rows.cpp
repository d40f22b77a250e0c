/*
 * Builds the rows of the weekly board and of the prize table, and writes records into them. Each
 * Create lays out its parts by hand from the row's width, with positions measured from the row's
 * centre, and leaves the texts empty. It stores handles to the labels in the row's component, and
 * the matching Load method fills them later. A Load can run again on the same row, since it
 * overwrites what it shows and skips a label whose handle no longer resolves.
 */
#include "economy/tournament/tournament_rows.h"

#include "economy/store/price_text.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"

namespace {

using Engine::Node;
using namespace Widgets;

constexpr float kRankWidth = 80;
constexpr float kScoreWidth = 150;
constexpr float kChipIcon = 36;
constexpr float kAmountWidth = 170;
constexpr float kPrizeIcon = 44;

// Adds a square picture at `x` from the parent's centre. It takes no raycasts, so it does not
// catch touches meant for what lies behind it.
Node& Picture(Node& parent, std::string name, const char* sprite, float size, float x) {
  Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta({size, size});
  node.SetAnchoredPosition({x, 0});
  auto& image = node.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite(sprite));
  image.SetRaycastTarget(false);
  return node;
}

// An icon and an amount beside it, in a fading group.
Engine::CanvasGroup& PrizeGroup(Node& row, std::string name, const char* sprite, float x,
                                Engine::Handle<Engine::Text>& label) {
  // The group is 44 + 170 + 12 = 226 wide, so its edges lie at -113 and 113. The icon's centre at
  // -91 puts its left side exactly on the left edge.
  Node& group = row.AddChild(std::move(name));
  group.SetSizeDelta({kPrizeIcon + kAmountWidth + 12, TournamentPrizeTableRow::kHeight});
  group.SetAnchoredPosition({x, 0});
  Picture(group, "Icon", sprite, kPrizeIcon, -(kAmountWidth + 12) / 2);
  Engine::Text& amount =
      Label(group, "Amount", "", TextRole::Strong,
            {kAmountWidth, TournamentPrizeTableRow::kHeight - 8}, Palette::kTextOnPaper);
  amount.SetAlignment(Engine::Text::Align::Left);
  // With the pivot on its left side, the label is placed by where its text begins: -91 + 22 + 12 =
  // -57, which is 12 past the icon. Its 170 of width then end at 113, the group's right edge.
  amount.GetNode().SetPivot({0, 0.5f});
  amount.GetNode().SetAnchoredPosition({-(kAmountWidth + 12) / 2 + kPrizeIcon / 2 + 12, 0});
  // The label goes back through the reference parameter, because the return value is the canvas
  // group that fades icon and amount together.
  label = &amount;
  return group.AddComponent<Engine::CanvasGroup>();
}

}  // namespace

TournamentScoreRow& TournamentScoreRow::Create(Engine::Node& parent, std::string name, float width,
                                               bool own) {
  Node& row = parent.AddChild(std::move(name));
  row.SetSizeDelta({width, kHeight});
  auto& back = row.AddComponent<Engine::Image>();
  back.SetSprite(Art::Rounded());
  back.SetType(Engine::Image::Type::Sliced);
  back.SetColor(own ? Palette::kGold : Palette::kInset);
  back.SetRaycastTarget(false);
  const Engine::Color ink = own ? Palette::kTextOnGold : Palette::kTextOnCard;
  auto& component = row.AddComponent<TournamentScoreRow>();

  Engine::Text& rank = Label(row, "Rank", "", TextRole::Strong, {kRankWidth, kHeight - 8}, ink);
  rank.GetNode().SetAnchoredPosition({-width / 2 + kRankWidth / 2 + 4, 0});
  // The name takes what the fixed columns leave. In a row 600 wide it gets 310: measured from the
  // left edge, rank covers 4 to 84, name 88 to 398, score 398 to 548 and chip 554 to 590. A change
  // to one width must keep these sums in step.
  const float nameWidth = width - kRankWidth - kScoreWidth - kChipIcon - 24;
  Engine::Text& shown = NameLabel(row, "Name", "", TextRole::Body, {nameWidth, kHeight - 8}, ink);
  shown.SetAlignment(Engine::Text::Align::Left);
  shown.GetNode().SetAnchoredPosition({-width / 2 + kRankWidth + 8 + nameWidth / 2, 0});
  Engine::Text& score = Label(row, "Score", "", TextRole::Strong, {kScoreWidth, kHeight - 8}, ink);
  score.SetAlignment(Engine::Text::Align::Right);
  score.GetNode().SetAnchoredPosition({width / 2 - kChipIcon - 16 - kScoreWidth / 2, 0});
  Picture(row, "Chip", "Widgets/Chip", kChipIcon, width / 2 - kChipIcon / 2 - 10);

  component.nameLabel = &shown;
  component.rankLabel = &rank;
  component.scoreLabel = &score;
  return component;
}

void TournamentScoreRow::LoadTournamentScore(const Tallowen::TournamentScore& score) {
  if (Engine::Text* label = nameLabel.Get()) label->SetText(score.displayName);
  // Ranks are stored from 0, so a stored 0 shows as "1".
  if (Engine::Text* label = rankLabel.Get()) label->SetText(std::to_string(score.rank + 1));
  if (Engine::Text* label = scoreLabel.Get()) label->SetText(GroupedDigits(score.score));
}

TournamentPrizeTableRow& TournamentPrizeTableRow::Create(Engine::Node& parent, std::string name,
                                                         float width, bool striped) {
  Node& row = parent.AddChild(std::move(name));
  row.SetSizeDelta({width, kHeight});
  auto& back = row.AddComponent<Engine::Image>();
  back.SetSprite(Art::Rounded());
  back.SetType(Engine::Image::Type::Sliced);
  back.SetColor(striped ? Palette::kRowStripe : Palette::kPaper);
  back.SetRaycastTarget(false);
  auto& component = row.AddComponent<TournamentPrizeTableRow>();
  // Three equal columns: position on the left, coins centred on the row and chips one column
  // further right. For a width of 860 a column is about 287, so the chips group, reaching 113 past
  // its centre, ends near 400 of the 430 available.
  const float column = width / 3;
  Engine::Text& position = Label(row, "Position", "", TextRole::Strong, {column - 24, kHeight - 8},
                                 Palette::kTextOnPaper);
  position.SetAlignment(Engine::Text::Align::Left);
  position.GetNode().SetAnchoredPosition({-width / 2 + column / 2 + 12, 0});
  component.positionLabel = &position;
  component.coinsCanvasGroup = &PrizeGroup(row, "Coins", "Widgets/Coin", 0, component.coinsLabel);
  component.chipsCanvasGroup =
      &PrizeGroup(row, "Chips", "Widgets/Chip", column, component.chipsLabel);
  return component;
}

void TournamentPrizeTableRow::LoadTournamentPrize(const Tallowen::TournamentPrizeRow& row) {
  if (Engine::Text* label = positionLabel.Get()) label->SetText(row.PositionText());
  auto fill = [](Engine::Handle<Engine::Text>& label, Engine::Handle<Engine::CanvasGroup>& group,
                 std::int32_t amount) {
    // Alpha goes back to 1 here so that a row which last held a 0 becomes visible again when it is
    // reloaded.
    if (amount != 0) {
      if (Engine::Text* text = label.Get()) text->SetText(GroupedDigits(amount));
      if (Engine::CanvasGroup* fade = group.Get()) fade->SetAlpha(1);
    } else if (Engine::CanvasGroup* fade = group.Get()) {
      // The old text stays in the label but cannot be seen. Only the alpha changes, so the group
      // keeps its place and node state.
      fade->SetAlpha(0);
    }
  };
  fill(coinsLabel, coinsCanvasGroup, row.coins);
  fill(chipsLabel, chipsCanvasGroup, row.chips);
}
