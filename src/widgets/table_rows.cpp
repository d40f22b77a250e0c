/*
 * Lays out a table row as text cells side by side, with fonts and colours chosen by the row's
 * look. RowCell finds a cell again by the name TableRow gave it, "Cell" and the column's index, so
 * both have to build that name alike.
 */
#include "widgets/table_rows.h"

#include <numeric>

#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/type.h"

namespace Widgets {

Engine::Node& TableRow(Engine::Node& parent, std::string name, const TableColumns& columns,
                       const std::vector<std::string>& cells, RowLook look) {
  const float width = std::accumulate(columns.widths.begin(), columns.widths.end(), 0.0f);
  const float height = look == RowLook::Header  ? RowSize::kHeaderHeight
                       : look == RowLook::Total ? RowSize::kTotalHeight
                                                : RowSize::kHeight;
  Engine::Node& row = parent.AddChild(std::move(name));
  row.SetSizeDelta({width, height});
  if (look == RowLook::Striped) {
    auto& stripe = row.AddComponent<Engine::Image>();
    stripe.SetSprite(Art::Rounded());
    stripe.SetType(Engine::Image::Type::Sliced);
    stripe.SetColor(Palette::kRowStripe);
    stripe.SetRaycastTarget(false);
  }
  // The left edge of the next cell, counted from the row's middle. Widths of 200 and 100 start it
  // at -150 and put the cells at -50 and 100.
  float x = -width / 2;
  for (std::size_t i = 0; i < columns.widths.size(); ++i) {
    const float w = columns.widths[i];
    Engine::Color color = Palette::kTextOnPaper;
    TextRole role = TextRole::Body;
    if (look == RowLook::Header) {
      // The colour list may be shorter than the columns or hold empty entries; both fall back to
      // the muted ink.
      bool seat = i < columns.headerColors.size() && columns.headerColors[i];
      color = seat ? *columns.headerColors[i] : Palette::kTextMutedOnPaper;
      role = seat ? TextRole::Strong : TextRole::Body;
    } else if (look == RowLook::Total) {
      role = i == 0 ? TextRole::Strong : TextRole::Score;
    }
    // The widths decide how many cells there are: a missing text leaves an empty cell that RowCell
    // still finds, and surplus texts are ignored.
    std::string text = i < cells.size() ? cells[i] : std::string();
    // Being 16 units narrower than its column keeps a text clear of its neighbours.
    Engine::Text& cell =
        NameLabel(row, "Cell" + std::to_string(i), std::move(text), role, {w - 16, height}, color);
    if (look == RowLook::Striped || look == RowLook::Plain) {
      cell.SetFontSize(Type::kBody + 2);
    }
    cell.GetNode().SetAnchoredPosition({x + w / 2, 0});
    x += w;
  }
  return row;
}

Engine::Node& TableRule(Engine::Node& parent, std::string name, float width) {
  Engine::Node& rule = parent.AddChild(std::move(name));
  rule.SetSizeDelta({width, 3});
  auto& line = rule.AddComponent<Engine::Image>();
  line.SetColor(Palette::kInk);
  line.SetRaycastTarget(false);
  return rule;
}

// Returns null for a column the row does not have, such as column 3 of a row with three, so
// callers check before use.
Engine::Text* RowCell(const Engine::Node& row, std::size_t column) {
  Engine::Node* cell = row.FindChild("Cell" + std::to_string(column));
  return cell ? cell->GetComponent<Engine::Text>() : nullptr;
}

}  // namespace Widgets
