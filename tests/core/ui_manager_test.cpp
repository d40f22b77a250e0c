/*
 * Drives UIManager through scene changes and window sizes, stepping frames by hand.
 * TransitionToScene is static and relies on the manager that Current returns, which may fade or
 * show an ad before the scene loads. The new scene's builder then makes its own manager and
 * repoints the fixture's pointers, so after a change they refer to the new scene. What a test may
 * expect depends on how many frames or seconds it has run.
 */
#include "core/ui_manager.h"

#include <gtest/gtest.h>

#include "platform/scene/scene_fixture.h"
#include "platform/storage/log_capture.h"

namespace {

using Engine::Vec2;

TEST(UIManagerScaling, ScreensWiderThanSixteenByNineGetTheirOwnReference) {
  struct Case {
    int width;
    int height;
    std::optional<Vec2> reference;
  };
  // The reference keeps the window's shape: 1600x720 is scaled up by 1.5 to a height of 1080,
  // while 3200x1440 is scaled down to a height of 1200, which gives a width of about 2666.7.
  // Exactly 16:9 and portrait windows get no reference of their own.
  const Case cases[] = {{2400, 1080, Vec2{2400, 1080}},
                        {1600, 720, Vec2{2400, 1080}},
                        {3200, 1440, Vec2{3200.0f * 1200 / 1440, 1200}},
                        {1920, 1080, std::nullopt},
                        {1080, 1920, std::nullopt}};
  for (const Case& c : cases) {
    auto reference = UIManager::ReferenceFor(c.width, c.height);
    // This check has to be fatal, because the block below reads c.reference whenever a reference
    // came back.
    ASSERT_EQ(reference.has_value(), c.reference.has_value()) << c.width << "x" << c.height;
    if (reference) {
      EXPECT_FLOAT_EQ(reference->x, c.reference->x);
      EXPECT_FLOAT_EQ(reference->y, c.reference->y);
    }
  }
}

// Registers the scenes that the tests move between. Begin loads the first one, so a test that
// wants a fade must set withFade before calling it: the flag is read only while a scene is being
// built.
class UIManagerTest : public Engine::Testing::SceneTest {
 protected:
  UIManagerTest() {
    // A scene without a transition of its own, as a table is.
    runtime.RegisterScene("Bare", [](Engine::Node& root) { root.AddChild("Felt"); });
    for (const char* name : {"First", "Second"}) {
      // This builder runs at each load of either scene and repoints manager, canvas and backdrop.
      // Bare does not touch them, so they must not be used once it has replaced the scene they
      // point into.
      runtime.RegisterScene(name, [this](Engine::Node& root) {
        Engine::Node& node = root.AddChild("Transition");
        manager = &node.AddComponent<UIManager>();
        if (withFade) manager->fadeOutTexture = Engine::Texture{5, 4, 4, 4, 4};
        canvas = &root.AddChild("Canvas").AddComponent<Engine::Canvas>();
        backdrop = &root.AddChild("Backdrop").AddComponent<Engine::Canvas>();
        // A canvas listed in backgrounds keeps its own reference resolution when the window
        // changes; the scaling test compares backdrop with canvas for this.
        manager->backgrounds.emplace_back(*backdrop);
      });
    }
    runtime.SetWindowSize(1920, 1080);
  }
  void Begin() {
    runtime.LoadScene("First");
    driver.Frames(2);
  }

  bool withFade = false;
  UIManager* manager = nullptr;
  Engine::Canvas* canvas = nullptr;
  Engine::Canvas* backdrop = nullptr;
};

TEST_F(UIManagerTest, WithoutAFadeTheSceneLoadsAtOnce) {
  Begin();
  // The second argument asks for the fade and the third for an ad. With no fade texture and no
  // interstitial set, neither delays the load.
  UIManager::TransitionToScene("Second", true, true);
  driver.Frames(2);
  EXPECT_EQ(runtime.SceneName(), "Second");
  EXPECT_EQ(UIManager::Current(), manager);
}

// Whichever of the old manager's end and the new one's start comes first, the new one serves.
TEST_F(UIManagerTest, TheNewScenesManagerServesFromItsLoadWhateverTheOrder) {
  Begin();
  UIManager* atLoad = nullptr;
  Engine::Subscription loaded = runtime.SceneLoaded.Subscribe(
      [&atLoad](const std::string&) { atLoad = UIManager::Current(); });
  UIManager::TransitionToScene("Second", false, false);
  driver.Frame();
  ASSERT_EQ(runtime.SceneName(), "Second");
  EXPECT_EQ(atLoad, manager) << "before the new manager's start";
  driver.Frame();
  EXPECT_EQ(UIManager::Current(), manager);

  // A manager that starts while the old one still stands keeps serving when the old one goes.
  UIManager& later = runtime.SceneRoot().AddChild("LaterTransition").AddComponent<UIManager>();
  driver.Frame();
  // By now manager is the older of the two. Its end must not clear the current manager, since
  // later has already taken over.
  manager->GetNode().Destroy();
  driver.Frame();
  EXPECT_EQ(UIManager::Current(), &later);
  UIManager::TransitionToScene("First", false, false);
  driver.Frame();
  EXPECT_EQ(runtime.SceneName(), "First");
}

// A tap may land after the frame that built a scene and before the scene's first frame.
TEST_F(UIManagerTest, ASceneChangesFromTheMomentItIsBuilt) {
  Begin();
  ASSERT_TRUE(UIManager::TransitionToScene("Second", false, false));
  driver.Frame();
  ASSERT_EQ(runtime.SceneName(), "Second");
  EXPECT_EQ(UIManager::Current(), manager);
  EXPECT_TRUE(UIManager::TransitionToScene("First", false, false));
  driver.Frame();
  EXPECT_EQ(runtime.SceneName(), "First");
}

// A change that cannot begin says so, to its caller and in the log.
TEST_F(UIManagerTest, AChangeThatCannotBeginIsReported) {
  withFade = true;
  Begin();
  Engine::LogCapture log;
  // With a fade texture set, the change depends on a running fade, and an inactive node cannot
  // start one.
  manager->GetNode().SetActive(false);
  EXPECT_FALSE(UIManager::TransitionToScene("Second", true, false));
  EXPECT_EQ(log.Count("error UIManager: the fade to Second could not start"), 1);
  manager->GetNode().SetActive(true);

  ASSERT_TRUE(UIManager::TransitionToScene("Bare", false, false));
  driver.Frames(2);
  EXPECT_EQ(UIManager::Current(), nullptr);
  // Bare has no manager to carry out the change, so the call returns false and the frames that
  // follow leave Bare loaded.
  EXPECT_FALSE(UIManager::TransitionToScene("First", true, false));
  driver.Frames(2);
  EXPECT_EQ(runtime.SceneName(), "Bare");
  EXPECT_EQ(log.Count("error UIManager: no scene transition here to change to First"), 1);
}

TEST_F(UIManagerTest, AnAnimatedTransitionFadesForItsTimeThenLoads) {
  withFade = true;
  Begin();
  UIManager::TransitionToScene("Second", true, false);
  // The fade outlasts this 0.2 seconds but ends within the second advance, so the test sees it
  // both under way and finished.
  driver.Advance(0.2);
  EXPECT_EQ(runtime.SceneName(), "First");
  EXPECT_GT(manager->Alpha(), 0.0f);
  // Hiding the fade freezes it: the alpha must be the same a frame later, and showing it again
  // lets the fade run on to the load.
  UIManager::UpdateFadeVisibility(false);
  float held = manager->Alpha();
  driver.Frame();
  EXPECT_FLOAT_EQ(manager->Alpha(), held);
  UIManager::UpdateFadeVisibility(true);
  driver.Advance(0.2);
  EXPECT_EQ(runtime.SceneName(), "Second");
  EXPECT_FLOAT_EQ(manager->Alpha(), 0.0f);
}

TEST_F(UIManagerTest, AWantedAdIsShownBeforeTheLoad) {
  Begin();
  std::function<void()> finish;
  manager->interstitial = [&](std::function<void()> done) { finish = std::move(done); };
  UIManager::TransitionToScene("Second", false, true);
  driver.Frames(2);
  EXPECT_EQ(runtime.SceneName(), "First");
  finish();
  driver.Frame();
  EXPECT_EQ(runtime.SceneName(), "Second");
}

TEST_F(UIManagerTest, ScalingFollowsTheWindowAndSparesTheBackgrounds) {
  Begin();
  EXPECT_EQ(canvas->ReferenceResolution().x, 1920);
  // A new window size reaches the canvases in a frame, so one has to run before each check.
  runtime.SetWindowSize(2400, 1080);
  driver.Frame();
  EXPECT_EQ(canvas->ReferenceResolution().x, 2400);
  EXPECT_EQ(backdrop->ReferenceResolution().x, 1920);
  runtime.SetWindowSize(3200, 1440);
  driver.Frame();
  EXPECT_FLOAT_EQ(canvas->ReferenceResolution().y, 1200);
}

}  // namespace
