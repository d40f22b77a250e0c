/*
 * Drives one highlighter through its states in fixed steps and checks state, alpha and scale as it
 * goes. Present (the entrance) and Show (the fade-in) both lead into Pulse, Hide fades back to
 * None, and Clear goes there at once. Within a test the order of calls matters, because later
 * expectations start from the alpha and scale that the earlier steps left behind.
 */
#include "table/cards/card_highlighter.h"

#include <gtest/gtest.h>

#include "table_fixture.h"

namespace TableTesting {
namespace {

using State = CardHighlighter::State;

class HighlighterTest : public TableTest {
 protected:
  // Must stay above glow, which is initialised from it: members are set up in the order of their
  // declaration.
  Node& node = MakeGlow();
  CardHighlighter& glow = *node.GetComponent<CardHighlighter>();

  Node& MakeGlow() {
    return surface.AddChild("Glow", [](Node& n) {
      // Unequal sides tell the axes apart: 10 units of growth give 210/200 = 1.05 across and
      // 110/100 = 1.1 upwards.
      n.SetSizeDelta({200, 100});
      n.AddComponent<Image>();
      n.AddComponent<CardHighlighter>();
    });
  }
  float ImageAlpha() const { return node.GetComponent<Image>()->GetColor().a * 255; }
  template <typename Done>
  int StepsUntil(Done&& done, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      Steps();
      if (done()) return i;
    }
    // No step count is negative, so a condition that is never met fails the comparison with an
    // expected count.
    return -1;
  }
};

TEST_F(HighlighterTest, PresentSwellsOnceAndRisesIntoAPulseThatStartsDownwards) {
  glow.Present(0);
  Steps();
  EXPECT_EQ(glow.GetState(), State::Present);
  // Both sides grow by 10 % of the shorter side: (1.05, 1.1) at the peak.
  float peakX = 0, peakY = 0;
  const int steps = StepsUntil([&] {
    peakX = std::max(peakX, node.LocalScale().x);
    peakY = std::max(peakY, node.LocalScale().y);
    return glow.GetState() == State::Pulse;
  });
  EXPECT_NEAR(steps, 50, 2);  // 1 s of 0.02 s steps
  EXPECT_NEAR(peakX, 1.05f, 1e-4);
  EXPECT_NEAR(peakY, 1.1f, 1e-4);
  EXPECT_FLOAT_EQ(glow.CurrentAlpha(), 255);
  // These two steps already belong to the way down: 2.5 s make 125 steps, so about 124 are left
  // for the count below.
  Steps();
  Steps();
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1) << "settled back";
  EXPECT_LT(glow.CurrentAlpha(), 255);
  EXPECT_NEAR(ImageAlpha(), std::trunc(glow.CurrentAlpha()), 1e-3);
  // The pulse swings down to 128 over 2.5 s and back.
  EXPECT_NEAR(StepsUntil([&] { return glow.CurrentAlpha() <= 128; }), 124, 2);
  Steps();
  EXPECT_GT(glow.CurrentAlpha(), 128);
}

TEST_F(HighlighterTest, ShowDuringTheEntranceFadesInFromWhereItWas) {
  glow.Present(0);
  Steps(10);
  const float alpha = glow.CurrentAlpha();
  const float scale = node.LocalScale().x;
  EXPECT_GT(scale, 1);
  glow.Show();
  EXPECT_EQ(glow.GetState(), State::FadeIn);
  Steps();
  // A full fade takes 10 steps of 25.5 each, and it starts from the entrance's alpha, not from 0.
  EXPECT_NEAR(glow.CurrentAlpha(), alpha + 255.0f / 10, 1e-3);
  EXPECT_LT(node.LocalScale().x, scale) << "the swell shrinks back";
  StepsUntil([&] { return glow.GetState() == State::Pulse; });
  glow.Show();
  EXPECT_EQ(glow.GetState(), State::Pulse) << "showing a pulsing highlight changes nothing";
}

TEST_F(HighlighterTest, HideFadesOutAndShowFadesBackFromThere) {
  glow.Hide();
  EXPECT_EQ(glow.GetState(), State::None) << "hiding an idle highlight does nothing";
  glow.Show();
  EXPECT_EQ(StepsUntil([&] { return glow.GetState() == State::Pulse; }), 10);
  glow.Hide();
  Steps(3);
  const float alpha = glow.CurrentAlpha();
  EXPECT_LT(alpha, 255);
  glow.Show();
  Steps();
  EXPECT_GT(glow.CurrentAlpha(), alpha);
  glow.Hide();
  StepsUntil([&] { return glow.GetState() == State::None; });
  EXPECT_EQ(glow.CurrentAlpha(), 0);
  EXPECT_TRUE(node.ActiveSelf()) << "no operation hides the object itself";
}

TEST_F(HighlighterTest, ClearDropsAtOnceButADelayedPresentStillBegins) {
  node.SetActive(false);
  glow.Present(0.5f);
  Steps();
  glow.Clear();
  EXPECT_EQ(glow.GetState(), State::None);
  EXPECT_EQ(ImageAlpha(), 0);
  // With the step before, 0.52 s have passed since Present, just beyond the 0.5 s delay that Clear
  // left running.
  driver.Advance(0.5);
  EXPECT_EQ(glow.GetState(), State::Present);
  glow.Resize(300, 300);
  EXPECT_FLOAT_EQ(glow.Width(), 300);
  glow.Clear();
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1);
  EXPECT_EQ(glow.CurrentAlpha(), 0);
}

}  // namespace
}  // namespace TableTesting
