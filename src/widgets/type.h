#pragma once

#include <string>

#include "platform/scene/graphics.h"

namespace Widgets {

// The faces and the scale of sizes, in canvas units. Nothing is set under `kCaption`.
struct Type {
  static constexpr Engine::FontFace kTitleFace = Engine::FontFace::Title;  // titles, ranks, scores
  static constexpr Engine::FontFace kBodyFace = Engine::FontFace::Body;
  static constexpr Engine::FontFace kStrongFace = Engine::FontFace::BodyStrong;
  static constexpr Engine::FontFace kIconFace = Engine::FontFace::Icons;

  static constexpr float kCaption = 24;
  static constexpr float kBody = 30;
  static constexpr float kButton = 34;
  static constexpr float kHeading = 44;
  static constexpr float kScore = 56;
  static constexpr float kTitle = 68;
  static constexpr float kDisplay = 120;  // the game's name on the main menu
  static constexpr float kIcon = 48;
};

// Material Icons code points, by name.
namespace Icons {
inline constexpr char32_t kMenu = 0xe5d2;
inline constexpr char32_t kClose = 0xe5cd;
inline constexpr char32_t kBack = 0xe5c4;
inline constexpr char32_t kAdd = 0xe145;
inline constexpr char32_t kSort = 0xe164;
inline constexpr char32_t kHint = 0xe0f0;  // a light bulb
inline constexpr char32_t kStar = 0xe838;
inline constexpr char32_t kLock = 0xe897;
inline constexpr char32_t kPerson = 0xe7fd;
inline constexpr char32_t kPalette = 0xe40a;
inline constexpr char32_t kPublic = 0xe80b;
inline constexpr char32_t kTrophy = 0xea23;
inline constexpr char32_t kSettings = 0xe8b8;
inline constexpr char32_t kHelp = 0xe887;
inline constexpr char32_t kRefresh = 0xe5d5;
inline constexpr char32_t kCheck = 0xe5ca;
}  // namespace Icons

// The UTF-8 text of one code point, as an icon label shows it.
std::string IconText(char32_t codePoint);

}  // namespace Widgets
