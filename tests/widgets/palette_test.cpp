/*
 * Checks the colour arithmetic first, contrast ratio and alpha blending, and then uses both to
 * hold the palette to its minimum text contrast. The ratio compares two flat colours, so
 * translucent layers are first blended onto what lies under them. The pairs form one list that
 * loops extend for cards and seats; a new combination of text and surface is covered once it is
 * added there.
 */
#include "widgets/palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Widgets {
namespace {

TEST(Palette, ContrastRatioMatchesKnownValues) {
  // Black on white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21. The order of the
  // two colours must not matter.
  EXPECT_NEAR(ContrastRatio(Hex(0x000000), Hex(0xffffff)), 21.0f, 0.01f);
  EXPECT_NEAR(ContrastRatio(Hex(0xffffff), Hex(0x000000)), 21.0f, 0.01f);
  // This grey falls just short of 4.5, so an error in the luminance formula near the limit would
  // show here.
  EXPECT_NEAR(ContrastRatio(Hex(0x777777), Hex(0xffffff)), 4.48f, 0.02f);
  EXPECT_FLOAT_EQ(ContrastRatio(Hex(0x3d9be9), Hex(0x3d9be9)), 1.0f);
}

TEST(Palette, OverBlendsByAlpha) {
  // Half of white over black gives 1 * 0.5 + 0 * 0.5 = 0.5 in each channel, and the result is
  // opaque because the lower colour is.
  Engine::Color half = Over(Hex(0xffffff, 0.5f), Hex(0x000000));
  EXPECT_NEAR(half.r, 0.5f, 1e-6f);
  EXPECT_EQ(half.a, 1.0f);
}

// Every pair of text and surface that the widgets set keeps 4.5 to 1.
TEST(Palette, EveryTextPairKeepsItsContrast) {
  struct Pair {
    std::string what;
    Engine::Color text, surface;
  };
  const Engine::Color shadedFelt = Over(Palette::kShade, Palette::kFeltLight);
  std::vector<Pair> pairs = {
      {"text on felt", Palette::kTextOnDark, Palette::kFeltLight},
      {"text on dark felt", Palette::kTextOnDark, Palette::kFeltDark},
      {"text on panel", Palette::kTextOnDark, Palette::kPanel},
      {"muted on panel", Palette::kTextMutedOnDark, Palette::kPanel},
      {"gold on panel", Palette::kGold, Palette::kPanel},
      {"text on shaded felt", Palette::kTextOnDark, shadedFelt},
      {"ink on paper", Palette::kTextOnPaper, Palette::kPaper},
      {"muted on paper", Palette::kTextMutedOnPaper, Palette::kPaper},
      {"ink on stripe", Palette::kTextOnPaper, Palette::kRowStripe},
      {"muted on stripe", Palette::kTextMutedOnPaper, Palette::kRowStripe},
      {"ink in field", Palette::kTextOnPaper, Palette::kFieldFill},
      {"placeholder in field", Palette::kTextMutedOnPaper, Palette::kFieldFill},
      {"label on gold", Palette::kTextOnGold, Palette::kGoldFace},
      {"label on hovered gold", Palette::kTextOnGold, Palette::kGoldHoverFace},
      {"label on pressed gold", Palette::kTextOnGold, Palette::kGoldPressedFace},
      {"label on disabled gold", Palette::kTextOnGold, Palette::kGoldDisabledFace},
      {"label on dark", Palette::kTextOnDark, Palette::kDarkFace},
      {"label on hovered dark", Palette::kTextOnDark, Palette::kDarkHoverFace},
      {"label on pressed dark", Palette::kTextOnDark, Palette::kDarkPressedFace},
      {"label on disabled dark", Palette::kTextMutedOnDark, Palette::kDarkDisabledFace},
      {"label on red", Palette::kTextOnRed, Palette::kRed},
      {"badge count", Palette::kTextOnGold, Palette::kGold},
      {"plus on pill", Palette::kGold, Palette::kPanel},
  };
  // Each card colour is tested three ways: plain, darkened, and under the inset of a well.
  for (const Engine::Color card : Palette::kCards) {
    pairs.push_back({"text on a card", Palette::kTextOnCard, card});
    // A card darkens a little when hovered or pressed; its text stays readable.
    pairs.push_back({"text on a pressed card", Palette::kTextOnCard,
                     card * Engine::Color{0.78f, 0.78f, 0.78f, 1}});
    pairs.push_back(
        {"text in a well on a card", Palette::kTextOnCard, Over(Palette::kInset, card)});
  }
  // Seats count from 1. Each has two colours, one to be read on the panel and an ink for paper.
  for (int seat = 1; seat <= 4; ++seat) {
    const std::string name = "seat " + std::to_string(seat);
    pairs.push_back({name + " on panel", Palette::Seat(seat), Palette::kPanel});
    pairs.push_back({name + " ink on paper", Palette::SeatInk(seat), Palette::kPaper});
  }
  for (const Pair& pair : pairs) {
    // EXPECT rather than ASSERT, so one run names every pair that falls short.
    EXPECT_GE(ContrastRatio(pair.text, pair.surface), kMinimumTextContrast) << pair.what;
  }
}

}  // namespace
}  // namespace Widgets
