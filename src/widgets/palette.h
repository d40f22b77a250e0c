#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/geometry.h"

namespace Widgets {

// A colour from a 0xRRGGBB literal.
constexpr Engine::Color Hex(std::uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          alpha};
}

// `color` with its alpha replaced.
constexpr Engine::Color WithAlpha(Engine::Color color, float alpha) {
  return {color.r, color.g, color.b, alpha};
}

// Every colour of the interface, by what it is for. Screens take their colours from here.
struct Palette {
  // Surfaces.
  static constexpr Engine::Color kFeltLight = Hex(0x1d7a63);
  static constexpr Engine::Color kFeltDark = Hex(0x0a352e);
  static constexpr Engine::Color kPanel = Hex(0x0a2a26);
  static constexpr Engine::Color kPaper = Hex(0xfbf7ee);
  static constexpr Engine::Color kRowStripe = Hex(0xeeebe3);    // every other row on paper
  static constexpr Engine::Color kFieldFill = Hex(0xefe9dc);    // a text field on paper
  static constexpr Engine::Color kTrack = Hex(0x2b4a44);        // an empty progress bar
  static constexpr Engine::Color kShade = Hex(0x000000, 0.6f);  // over what a dialog blocks
  static constexpr Engine::Color kInset = Hex(0x000000, 0.3f);  // a well on a card: prices, rows

  // Accents.
  static constexpr Engine::Color kInk = Hex(0x1c2230);
  static constexpr Engine::Color kRed = Hex(0xc62f3e);
  static constexpr Engine::Color kGold = Hex(0xf2c14e);  // the main action, scores, highlights

  // Text, by the surface it stands on.
  static constexpr Engine::Color kTextOnDark = kPaper;
  static constexpr Engine::Color kTextMutedOnDark = Hex(0xaebfb9);
  static constexpr Engine::Color kTextOnPaper = kInk;
  static constexpr Engine::Color kTextMutedOnPaper = Hex(0x5b6270);
  static constexpr Engine::Color kTextOnGold = kInk;
  static constexpr Engine::Color kTextOnRed = kPaper;

  // Menu cards, one colour a kind, all deep enough for paper text.
  static constexpr std::array<Engine::Color, 6> kCards{Hex(0x2e65ab), Hex(0xa8323f), Hex(0x834070),
                                                       Hex(0x6a46a8), Hex(0xa0562a), Hex(0x2a7474)};
  static constexpr Engine::Color kTextOnCard = kPaper;
  // A menu card's frame: tints of the baked panel art under it and of the rim round its face.
  static constexpr Engine::Color kCardShadow = Hex(0xffffff, 0.7f);
  static constexpr Engine::Color kCardRim = Hex(0xffffff, 0.22f);

  // The share of a pie that was lost, faint beside the won share: on a card, and on paper.
  static constexpr Engine::Color kPieLostOnCard = WithAlpha(kPaper, 0.35f);
  static constexpr Engine::Color kPieLostOnPaper = WithAlpha(kTextMutedOnPaper, 0.3f);

  // The baked buttons' faces, as drawn (for checking the contrast of their labels).
  static constexpr Engine::Color kGoldFace = Hex(0xeebf58);
  static constexpr Engine::Color kGoldHoverFace = Hex(0xf8cd6d);
  static constexpr Engine::Color kGoldPressedFace = Hex(0xe3ac40);
  static constexpr Engine::Color kGoldDisabledFace = Hex(0x87928a);
  static constexpr Engine::Color kDarkFace = Hex(0x0d322a);
  static constexpr Engine::Color kDarkHoverFace = Hex(0x163d38);
  static constexpr Engine::Color kDarkPressedFace = Hex(0x0d221c);
  static constexpr Engine::Color kDarkDisabledFace = Hex(0x102c2a);

  // Seats 1 to 4: markers and fans on the felt, and a deeper shade for text on paper.
  static constexpr std::array<Engine::Color, 4> kSeats{Hex(0x3d9be9), Hex(0xef7b45), Hex(0x7cc576),
                                                       Hex(0xb48ce8)};
  static constexpr std::array<Engine::Color, 4> kSeatInk{Hex(0x1f6bb0), Hex(0xb04a17),
                                                         Hex(0x3b7a35), Hex(0x7449b0)};

  // The colour of a seat (1 to 4; anything else is taken to the nearest seat).
  static Engine::Color Seat(int seat);
  static Engine::Color SeatInk(int seat);
};

// The contrast ratio of two opaque colours, 1 to 21, as the accessibility guidelines define it.
float ContrastRatio(Engine::Color a, Engine::Color b);
// `top` laid over an opaque `bottom` by its alpha.
Engine::Color Over(Engine::Color top, Engine::Color bottom);

// Text must keep this contrast against what it stands on.
inline constexpr float kMinimumTextContrast = 4.5f;

}  // namespace Widgets
