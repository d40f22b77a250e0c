#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/text.h"

namespace Widgets {

// Rows of a table on paper, as on the score card: a header in muted or seat colours, body rows
// with every other one striped, a rule, and a total in the title face.
enum class RowLook { Header, Plain, Striped, Total };

struct TableColumns {
  std::vector<float> widths;  // units, left to right; the row is as wide as their sum
  // A colour per column for header texts (seat colours); none keeps the muted ink.
  std::vector<std::optional<Engine::Color>> headerColors;
};

struct RowSize {
  static constexpr float kHeight = 68;
  static constexpr float kHeaderHeight = 64;
  static constexpr float kTotalHeight = 92;
};

// One row ("Cell0", "Cell1", ...), `cells` in the columns' order.
Engine::Node& TableRow(Engine::Node& parent, std::string name, const TableColumns& columns,
                       const std::vector<std::string>& cells, RowLook look);
// The line drawn above a total.
Engine::Node& TableRule(Engine::Node& parent, std::string name, float width);
// The text of one cell of a row made by TableRow.
Engine::Text* RowCell(const Engine::Node& row, std::size_t column);

}  // namespace Widgets
