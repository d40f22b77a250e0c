/*
 * Plays short clips from a six-frame sheet and compares the frame on show, step by step, with the
 * expected run. Make builds a node with a configured Sequence and counts its completions, and
 * Shown reads the current frame back from the sprite path of its image child. A step is 0.02 s, so
 * a clip speed of 0.1 holds a frame for 5 steps; the expected lists are counted that way.
 */
#include "animation/sequence.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

class SequenceTest : public AnimationTest {
 protected:
  Counter finished;

  void SetUp() override { graphics.AddSheet("Sprites/Sparkle", 6); }

  static Sequence::Clip MakeClip(std::string frames, float speed, bool loop = false) {
    Sequence::Clip clip;
    clip.clipFrames = std::move(frames);
    clip.clipSpeed = speed;
    clip.clipLoop = loop;
    return clip;
  }
  template <typename Configure>
  Sequence& Make(Configure&& configure) {
    Sequence* made = nullptr;
    canvas.AddChild("Fire", [&](Node& node) {
      node.SetSize({50, 50});
      made = &node.AddComponent<Sequence>();
      // The folder differs from the "Sprites/Sparkle" registered in SetUp, and the six frames are
      // still found through this path.
      made->frameSheet = Sprite{"Effects/Sparkle"};
      made->finishedAnimating.Bind([this] { finished.Hit(); });
      configure(*made);
    });
    return *made;
  }
  // The frame number child `index` shows; -1 when there is none.
  int Shown(Sequence& sequence, int index = 0) {
    Node* child = sequence.GetNode().FindChild("animator" + std::to_string(index));
    if (!child) return -1;
    const std::string& path = child->GetComponent<Image>()->GetSprite().path;
    return path.empty() ? -1 : std::stoi(path.substr(path.rfind('/') + 1));
  }
};

TEST_F(SequenceTest, FramesFromTheSheetStayForTheirSpeedOrTheirOwnTime) {
  // A negative entry is a time in seconds for the frame after it, not a frame: 3 stays for 0.5 s,
  // which is 25 steps, while 1 and 2 keep the clip speed of 5 steps.
  Sequence& sequence = Make([](Sequence& s) { s.clip = {MakeClip("1,2,-0.5,3", 0.1f)}; });
  Steps();
  EXPECT_EQ(sequence.frames.size(), 6u);
  EXPECT_EQ(Shown(sequence), 1);
  EXPECT_EQ(sequence.GetNode().FindChild("animator0")->Size(), (Vec2{20, 10}));  // own size
  std::vector<int> shown;
  for (int i = 0; i < 35; ++i) {
    Steps();
    shown.push_back(Shown(sequence));
  }
  std::vector<int> expected;
  expected.insert(expected.end(), 4, 1);  // the first step was in the frame that started it
  expected.insert(expected.end(), 5, 2);
  expected.insert(expected.end(), 25, 3);  // -0.5: half a second
  // 4 + 5 + 25 make 34 samples. The 35th falls where the clip has ended, so it is left out and
  // only the completion is checked.
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 34), expected);
  EXPECT_EQ(finished.count, 1);
}

TEST_F(SequenceTest, BadSettingsAreLoggedAndNothingPlays) {
  struct Case {
    std::string frames;
    float speed;
    int start;
    std::string strip;
    std::string message;
  };
  // Each case breaks one rule: a lone frame is too few, frames run from 0 to 5, a start of 2 lies
  // past a two-entry list, and strip entry 1 lies past the single clip.
  for (const Case& c : {
           Case{"5", 0.1f, 0, "", "SEQUENCE missing frames"},
           Case{"1,x", 0.1f, 0, "", "SEQUENCE bad value in frame list"},
           Case{"1,6", 0.1f, 0, "", "SEQUENCE frame list value out of bounds"},
           Case{"1,2", 0, 0, "", "SEQUENCE bad clip speed"},
           Case{"1,2", 0.1f, 2, "", "SEQUENCE animation start out of range"},
           Case{"1,2", 0.1f, -2, "", "SEQUENCE animation start out of range"},
           Case{"1,2", 0.1f, 0, "0,y", "SEQUENCE bad value in clip list"},
           Case{"1,2", 0.1f, 0, "0,-1", "SEQUENCE clip list value cannot be negative"},
           Case{"1,2", 0.1f, 0, "0,1", "SEQUENCE clip list value out of bounds"},
       }) {
    // A new capture for each case, so that the count of one covers this case's messages alone.
    LogCapture log;
    Sequence& sequence = Make([&](Sequence& s) {
      Sequence::Clip clip = MakeClip(c.frames, c.speed);
      clip.clipStart = c.start;
      s.clip = {clip};
      s.clipStrip = c.strip;
    });
    Steps(5);
    EXPECT_EQ(log.Count(c.message), 1) << c.message;
    EXPECT_FALSE(sequence.Enabled()) << c.message;
    EXPECT_FALSE(sequence.Active()) << c.message;
    EXPECT_EQ(Shown(sequence), -1) << c.message;
    sequence.GetNode().Destroy();
    Steps();
  }
}

TEST_F(SequenceTest, AStripPlaysItsClipsInOrderThenFinishesAndDisables) {
  Sequence& sequence = Make([](Sequence& s) {
    // The middle clip is left out of the strip. Its frame 5 occurs nowhere else, so it would stand
    // out in `shown` if it were played.
    s.clip = {MakeClip("0,1", 0.04f), MakeClip("5,5", 0.04f), MakeClip("3,4", 0.04f)};
    s.clip[0].clipName = "Opening";
    s.clipStrip = "2,0";
  });
  std::vector<int> shown;
  for (int i = 0; i < 30 && finished.count == 0; ++i) {
    Steps();
    // Only changes are recorded, which makes the list independent of how many steps a frame stays.
    if (shown.empty() || shown.back() != Shown(sequence)) shown.push_back(Shown(sequence));
  }
  EXPECT_EQ(finished.count, 1);
  // Clip 2, then clip 0; the end shows clip 0's first frame again.
  EXPECT_EQ(shown, (std::vector<int>{3, 4, 0, 1, 0}));
  // The completion is raised while the component is still enabled; it disables itself one step
  // later.
  EXPECT_TRUE(sequence.Enabled());
  Steps();
  EXPECT_FALSE(sequence.Enabled());
  EXPECT_EQ(sequence.clip[0].clipName, "Opening");
  // Clips without a name are given one from their index, even this one, which the strip never
  // plays.
  EXPECT_EQ(sequence.clip[1].clipName, "Clip 001");
  EXPECT_EQ(sequence.clip[2].clipName, "Clip 002");
}

TEST_F(SequenceTest, ALoopingClipWaitsItsDelayAfterEachLoop) {
  Sequence& sequence = Make([](Sequence& s) {
    Sequence::Clip clip = MakeClip("1,2", 0.02f, true);
    clip.clipDelay = 0.1f;  // 5 steps
    s.clip = {clip};
  });
  std::vector<int> shown;
  for (int i = 0; i < 30; ++i) {
    Steps();
    shown.push_back(Shown(sequence));
  }
  // Shown at the start, 5 steps of delay, then a frame a step; each loop waits again.
  std::vector<int> loop{1, 1, 1, 1, 1, 1, 2};
  std::vector<int> expected;
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), loop.begin(), loop.end());
  // One round is 7 steps, so 28 samples compare four whole rounds.
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 28),
            std::vector<int>(expected.begin(), expected.begin() + 28));
  EXPECT_EQ(finished.count, 0);
}

TEST_F(SequenceTest, FrameBlendCrossFadesTwoChildren) {
  Sequence& sequence = Make([](Sequence& s) {
    s.frameBlend = true;
    s.clip = {MakeClip("0,1,2,3", 0.1f, true)};
  });
  Steps();
  Node& a = *sequence.GetNode().FindChild("animator0");
  Node& b = *sequence.GetNode().FindChild("animator1");
  EXPECT_EQ(Shown(sequence, 0), 0);
  EXPECT_EQ(Shown(sequence, 1), 1);
  // Four frames of 5 steps make a round of 20, so 40 steps cross the wrap from the last frame to
  // the first. The references to both children are kept throughout, so they must be reused and not
  // rebuilt for each frame.
  for (int i = 0; i < 40; ++i) {
    Steps();
    float sum = a.GetComponent<Image>()->GetColor().a + b.GetComponent<Image>()->GetColor().a;
    EXPECT_NEAR(sum, 1, 1e-4) << "step " << i;
  }
}

TEST_F(SequenceTest, ShutDownAndEnablingAgainPlaysAsTheFirstRunDid) {
  Sequence& sequence = Make([](Sequence& s) { s.clip = {MakeClip("0,1,2", 0.04f)}; });
  auto run = [&] {
    std::vector<int> shown;
    // Three frames of 2 steps take 6, so ten samples also cover the end of the clip.
    for (int i = 0; i < 10; ++i) {
      Steps();
      shown.push_back(Shown(sequence));
    }
    return shown;
  };
  std::vector<int> first = run();
  sequence.ShutDown();
  EXPECT_FALSE(sequence.Enabled());
  Steps();
  EXPECT_EQ(Shown(sequence), -1);
  sequence.SetEnabled(true);
  EXPECT_EQ(run(), first);
  // The second run must not append its parsed frames to those of the first, which would give 6.
  EXPECT_EQ(sequence.clip[0].clipFrameList.size(), 3u);
}

TEST_F(SequenceTest, WithoutTheSheetTheFramesAreOutOfBounds) {
  LogCapture log;
  Sequence& sequence = Make([](Sequence& s) {
    s.frameSheet = Sprite{"Effects/Missing"};
    s.clip = {MakeClip("0,1", 0.1f)};
  });
  Steps(2);
  EXPECT_TRUE(sequence.frames.empty());
  // With no frames loaded even index 0 is out of range, so a missing sheet is reported through the
  // frame list.
  EXPECT_EQ(log.Count("SEQUENCE frame list value out of bounds"), 1);
}

}  // namespace
}  // namespace AnimationTesting
