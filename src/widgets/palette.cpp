/*
 * Looks up seat colours, measures the contrast of two colours and blends one over another.
 */
#include "widgets/palette.h"

#include <algorithm>
#include <cmath>

namespace Widgets {
namespace {

// Undoes the sRGB curve, for channels from 0 to 1.
float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Engine::Color c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Seat 0 gives index 0 and seat 9 gives index 3, so the four-entry arrays are not read out of
// range.
std::size_t SeatIndex(int seat) {
  return static_cast<std::size_t>(std::clamp(seat, 1, 4) - 1);
}

}  // namespace

Engine::Color Palette::Seat(int seat) {
  return kSeats[SeatIndex(seat)];
}

Engine::Color Palette::SeatInk(int seat) {
  return kSeatInk[SeatIndex(seat)];
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21. Alpha is
// ignored, so a translucent colour has to go through Over first.
float ContrastRatio(Engine::Color a, Engine::Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Engine::Color Over(Engine::Color top, Engine::Color bottom) {
  auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 1};
}

}  // namespace Widgets
