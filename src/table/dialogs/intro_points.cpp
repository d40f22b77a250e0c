/*
 * Lays introduction points out as a grid of equal cells, with a picture on the left and a title
 * over a paragraph on the right. IntroPointsDialog sizes its frame with IntroPointsHeight before
 * anything is built, then has IntroPoints fill the body. Cells have a fixed height, so longer text
 * does not make a row grow.
 */
#include "table/dialogs/intro_points.h"

#include <string>

#include "table/dialogs/card_picture.h"
#include "table/dialogs/table_dialogs.h"
#include "widgets/labels.h"
#include "widgets/pills.h"

namespace TableDialogs {
namespace {

constexpr float kGap = 24;
constexpr float kTitleHeight = 48;

void TeamsPicture(Engine::Node& parent) {
  Engine::Node& teams = parent.AddChild("Teams");
  teams.SetSizeDelta({IntroPointSize::kPictureWidth, 120});
  constexpr float kMarkerWidth = 300;
  // Partners sit across the table: seats 1 and 3 against 2 and 4.
  Widgets::SeatMarker(teams, "Us", 1, "Your team", kMarkerWidth)
      .GetNode()
      .Parent()
      ->SetAnchoredPosition({0, 30});
  Widgets::SeatMarker(teams, "Them", 2, "Their team", kMarkerWidth)
      .GetNode()
      .Parent()
      ->SetAnchoredPosition({0, -30});
}

}  // namespace

float IntroPointsHeight(std::size_t points, int columns) {
  const auto perColumn = static_cast<std::size_t>(columns);
  // Rounds up, so a partly filled last row still gets its full height: 5 points in 2 columns give
  // (5 + 1) / 2 = 3 rows, 630 high. No points give 0. columns is a divisor and must be at least 1.
  const std::size_t rows = (points + perColumn - 1) / perColumn;
  return static_cast<float>(rows) * IntroPointSize::kHeight;
}

float IntroPoints(Engine::Node& parent, const Widgets::Dialog& dialog,
                  const std::vector<IntroPoint>& points, int columns, float width) {
  // With width 1200 and 2 columns, a cell is (1200 - 24) / 2 = 588 wide, which leaves 588 - 330 -
  // 24 = 234 for the text.
  const float cellWidth =
      (width - kGap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  const float textWidth = cellWidth - IntroPointSize::kPictureWidth - kGap;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::size_t rowIndex = i / static_cast<std::size_t>(columns);
    const auto column = static_cast<float>(i % static_cast<std::size_t>(columns));
    const auto row = static_cast<float>(rowIndex);
    Engine::Node& cell = parent.AddChild("Point" + std::to_string(i + 1));
    cell.SetAnchors({0.5f, 1}, {0.5f, 1});
    cell.SetSizeDelta({cellWidth, IntroPointSize::kHeight});
    // Cells hang from the parent's top centre, hence the half sizes. In the same example the
    // columns are centred at -306 and 306, and the first two rows at -105 and -315.
    cell.SetAnchoredPosition({-width / 2 + cellWidth / 2 + column * (cellWidth + kGap),
                              -IntroPointSize::kHeight / 2 - row * IntroPointSize::kHeight});

    const float pictureX = -cellWidth / 2 + IntroPointSize::kPictureWidth / 2;
    if (points[i].teams) {
      TeamsPicture(cell);
      // TeamsPicture returns nothing, so its node is looked up by the name given there; the two
      // names must stay the same.
      cell.FindChild("Teams")->SetAnchoredPosition({pictureX, 0});
    } else {
      CardPicture(cell, "Cards", points[i].cards, IntroPointSize::kCardScale)
          .SetAnchoredPosition({pictureX, 0});
    }

    const float textX = -cellWidth / 2 + IntroPointSize::kPictureWidth + kGap + textWidth / 2;
    Engine::Text& title =
        Widgets::Label(cell, "Title", std::string(points[i].title), Widgets::TextRole::Strong,
                       {textWidth, kTitleHeight}, Widgets::Palette::kGold);
    title.SetAlignment(Engine::Text::Align::Left);
    title.GetNode().SetAnchoredPosition(
        {textX, IntroPointSize::kHeight / 2 - 16 - kTitleHeight / 2});
    Engine::Text& text = Widgets::Paragraph(
        cell, "Text", std::string(points[i].text),
        {textWidth, IntroPointSize::kHeight - kTitleHeight - 24}, Widgets::DialogText(dialog));
    text.SetAlignment(Engine::Text::Align::Left, Engine::Text::VerticalAlign::Top);
    // In a cell 210 high this leaves 16 above the title, then 4 between title and text and 4 below
    // the text: 16 + 48 + 4 + 138 + 4 = 210.
    text.GetNode().SetAnchoredPosition({textX, -kTitleHeight / 2 - 8});
  }
  return IntroPointsHeight(points.size(), columns);
}

Widgets::Dialog IntroPointsDialog(Engine::Node& root, std::string title,
                                  const std::vector<IntroPoint>& points, int columns, float width) {
  const Engine::Vec2 size{width, IntroPointsHeight(points.size(), columns) + kFrameChrome};
  Widgets::Dialog dialog =
      Widgets::DialogFrame(root, "Shade", std::move(title), size, Widgets::DialogTheme::Dark);
  IntroPoints(dialog.body, dialog, points, columns, width - 2 * Widgets::DialogLayout::kPadding);
  return dialog;
}

}  // namespace TableDialogs
