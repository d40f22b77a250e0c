#include "animation/stage.h"

#include "animation_fixture.h"

namespace AnimationTesting {
namespace {

class StageTest : public AnimationTest {
 protected:
  std::vector<Node*> objects;

  Stage& Make(int count, bool loop) {
    Node& holder = canvas.AddChild("Stages");
    for (int i = 0; i < count; ++i) {
      Node& object = holder.AddChild("Stage" + std::to_string(i));
      object.AddComponent<CanvasGroup>();
      objects.push_back(&object);
    }
    Stage* made = nullptr;
    canvas.AddChild("Sequencer", [&](Node& node) {
      made = &node.AddComponent<Stage>();
      made->loopStages = loop;
      for (Node* object : objects) made->stage.emplace_back(*object);
    });
    return *made;
  }
  std::string ActiveOnes() {
    std::string active;
    for (Node* object : objects) active += object->ActiveSelf() ? '1' : '0';
    return active;
  }
};

TEST_F(StageTest, AnEmptyListDoesNothing) {
  Stage& stage = Make(0, true);
  stage.StageDone();
  Steps(5);
  EXPECT_TRUE(stage.stage.empty());
}

TEST_F(StageTest, EachStageShowsUntilItIsDoneThenTheSequencerIsSpent) {
  Stage& stage = Make(3, false);
  EXPECT_EQ(ActiveOnes(), "000");
  EXPECT_EQ(objects[0]->GetComponent<CanvasGroup>()->Alpha(), 0);
  Steps();
  EXPECT_EQ(ActiveOnes(), "100");
  Steps(10);
  EXPECT_EQ(ActiveOnes(), "100");
  stage.StageDone();
  stage.StageDone();  // counts once
  Steps();
  EXPECT_EQ(ActiveOnes(), "000");  // the next comes a step later
  Steps();
  EXPECT_EQ(ActiveOnes(), "010");
  stage.StageDone();
  Steps(2);
  stage.StageDone();
  Steps();
  EXPECT_EQ(ActiveOnes(), "000");
  EXPECT_TRUE(stage.stage.empty());

  stage.StageDone();
  stage.GetNode().SetActive(false);
  stage.GetNode().SetActive(true);
  Steps(5);
  EXPECT_EQ(ActiveOnes(), "000");
}

TEST_F(StageTest, LoopingStartsAgainWithoutResettingOpacity) {
  Stage& stage = Make(2, true);
  Steps();
  objects[0]->GetComponent<CanvasGroup>()->SetAlpha(0.7f);  // as its own behaviours leave it
  stage.StageDone();
  Steps(2);
  EXPECT_EQ(ActiveOnes(), "01");
  stage.StageDone();
  Steps(2);
  EXPECT_EQ(ActiveOnes(), "10");
  EXPECT_FLOAT_EQ(objects[0]->GetComponent<CanvasGroup>()->Alpha(), 0.7f);
  // A new enabling resets every stage.
  stage.GetNode().SetActive(false);
  stage.GetNode().SetActive(true);
  EXPECT_EQ(ActiveOnes(), "00");
  EXPECT_EQ(objects[0]->GetComponent<CanvasGroup>()->Alpha(), 0);
}

TEST_F(StageTest, AStageThatReportsAsItWakesAndOneDestroyedMeanwhileAreSafe) {
  Stage& stage = Make(3, false);
  // The first stage's own behaviour reports at once when it is activated.
  struct Reporter : Component {
    Stage* stage = nullptr;
    void OnEnable() override { stage->StageDone(); }
  };
  objects[0]->AddComponent<Reporter>().stage = &stage;  // wakes when its stage is shown
  objects[1]->Destroy();
  Steps();  // shown and done in the same step
  EXPECT_FALSE(objects[0]->ActiveSelf());
  Steps(3);  // the destroyed stage waits for its report like any other
  EXPECT_FALSE(objects[2]->ActiveSelf());
  stage.StageDone();
  Steps(2);
  EXPECT_TRUE(objects[2]->ActiveSelf());
}

}  // namespace
}  // namespace AnimationTesting
