#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"
#include "widgets/panels.h"

namespace TableDialogs {

// One idea of an introduction: a picture of cards beside a heading and a line or two.
struct IntroPoint {
  std::string_view title;
  std::string_view text;
  std::vector<std::string_view> cards;  // as `CardPicture` reads them
  bool teams = false;                   // the two teams' seat colours instead of cards
};

struct IntroPointSize {
  static constexpr float kHeight = 210;
  static constexpr float kPictureWidth = 330;
  static constexpr float kCardScale = 0.6f;
};

// The points in rows of `columns` under `parent`, from its top; the height they take.
float IntroPoints(Engine::Node& parent, const Widgets::Dialog& dialog,
                  const std::vector<IntroPoint>& points, int columns, float width);

// The height of that many points.
float IntroPointsHeight(std::size_t points, int columns);

// A dark dialog `width` wide under `root`, titled `title` and just tall enough for the points,
// laid out in rows of `columns`; its buttons are the caller's.
Widgets::Dialog IntroPointsDialog(Engine::Node& root, std::string title,
                                  const std::vector<IntroPoint>& points, int columns, float width);

}  // namespace TableDialogs
