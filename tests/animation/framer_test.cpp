/*
 * Steps a Framer and reads which sprite its image shows after each step. With an Image on the node
 * the frames appear there; without one the Framer adds a child named "animator", which goes again
 * when a single play ends. Frames numbers the sprites F0, F1 and so on, so the path read by Shown
 * tells which frame is up.
 */
#include "animation/framer.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

class FramerTest : public AnimationTest {
 protected:
  static std::vector<Sprite> Frames(int count) {
    std::vector<Sprite> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) frames.push_back({"F" + std::to_string(i)});
    return frames;
  }
  template <typename Configure>
  Framer& Make(bool ownImage, Configure&& configure) {
    Framer* made = nullptr;
    canvas.AddChild("Flag", [&](Node& node) {
      node.SetSize({40, 30});
      if (ownImage) node.AddComponent<Image>();
      made = &node.AddComponent<Framer>();
      configure(*made);
    });
    return *made;
  }
  static std::string Shown(const Image& image) { return image.GetSprite().path; }
};

TEST_F(FramerTest, SequencesPlayWholeAfterAWaitChosenAtRandom) {
  Framer& framer = Make(true, [](Framer& f) {
    f.Frame = Frames(5);
    // Entries are indices into Frame and each -1 opens a sequence, so this gives F0 F1 F2 and F3
    // F4.
    f.Seq = {-1, 0, 1, 2, -1, 3, 4};
    f.AnimationSpeed = 0.02f;  // a new frame every other step
    f.SequenceDelay = 0.1f;
  });
  const Image& image = *framer.GetNode().GetComponent<Image>();
  std::vector<std::vector<std::string>> runs(1);
  std::string last = "F0";
  int quiet = 0;
  for (int i = 0; i < 1500; ++i) {
    Steps();
    std::string shown = Shown(image);
    if (shown != last) {
      // A frame lasts two steps within a sequence, while the delay of 0.1 s is 5 steps, so 5
      // unchanged steps mark a new run.
      if (quiet >= 5) runs.emplace_back();  // a wait came first
      runs.back().push_back(shown);
      quiet = 0;
    } else {
      ++quiet;
    }
    last = shown;
  }
  ASSERT_GT(runs.size(), 20u);
  const std::vector<std::string> first{"F0", "F1", "F2"}, second{"F3", "F4"};
  int firsts = 0, seconds = 0;
  // The first run may be empty, as it exists before a change is seen, and the last may be cut off
  // by the end of the loop, so both are left out.
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
    // A run may start on the frame already shown, which then does not count as a change.
    const auto& run = runs[i];
    bool isFirst = std::search(first.begin(), first.end(), run.begin(), run.end()) != first.end();
    bool isSecond =
        std::search(second.begin(), second.end(), run.begin(), run.end()) != second.end();
    EXPECT_TRUE(isFirst || isSecond) << run.front();
    firsts += run.back() == "F2";
    seconds += run.back() == "F4";
  }
  EXPECT_GT(firsts, 3);
  EXPECT_GT(seconds, 3);
}

TEST_F(FramerTest, OneFrameShowsNothingAndStopsAtTheFirstStep) {
  Framer& framer = Make(false, [](Framer& f) { f.Frame = Frames(1); });
  Steps();  // the start, after the frame's update
  EXPECT_TRUE(framer.Active);
  Steps();
  EXPECT_FALSE(framer.Active);
  EXPECT_EQ(framer.GetNode().FindChild("animator"), nullptr);
}

TEST_F(FramerTest, AnimateOnceOnAChildImagePlaysOnceAndRemovesTheChild) {
  Framer& framer = Make(false, [](Framer& f) {
    f.Frame = Frames(3);
    f.CurrentFrame = 7;  // past the last: starts at 0
    f.AnimationSpeed = 0.04f;
    // At 50 steps a second this wait would be 500 steps, so a child found after two shows that it
    // was skipped.
    f.SequenceDelay = 10;
    f.AnimateOnEnable = true;  // no first wait
    f.AnimateOnce = true;
    f.AnimationColor = {1, 0, 0, 1};
  });
  Steps(2);
  Node* child = framer.GetNode().FindChild("animator");
  ASSERT_NE(child, nullptr);
  const Image& image = *child->GetComponent<Image>();
  EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(child->Size(), (Vec2{40, 30}));
  std::vector<std::string> shown{Shown(image)};
  Handle<Node> handle = child;
  while (framer.Active && shown.size() < 100) {
    Steps();
    // The handle is tested first because image refers into the child, which may already be gone in
    // the step that ends the play.
    if (handle && Shown(image) != shown.back()) shown.push_back(Shown(image));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"F0", "F1", "F2"}));
  Steps();
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace AnimationTesting
