/*
 * Builds small scenes over a made-up theme table and checks that pictures, anchors and decorations
 * match the current theme, both when a scene starts and when the theme changes under it.
 * SettingsAccessLayer::UpdateTheme makes the change, the theme manager raises its event, and the
 * theme components on the live nodes redo their part. Pictures come from the fixture's graphics
 * map, so a path left out of it acts as a missing file. Removed nodes leave their parent only with
 * the next frame, which is why many checks come after one.
 */
#include "economy/theme_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_access_layer.h"
#include "economy/test_application.h"
#include "economy/theme_backdrop.h"
#include "economy/theme_button.h"
#include "economy/theme_effects.h"
#include "economy/theme_manager.h"
#include "platform/scene/scene_fixture.h"
#include "platform/storage/log_capture.h"
#include "rules/enums.h"

namespace Tallowen {
namespace {

// Two themes: the default one with a decoration for every kind of scene (one of them a builder,
// one missing), and a plain one without a button picture.
constexpr std::string_view kTable = R"([
  {"id": "Tallowen", "basePath": "Default", "category": "Games",
   "pivot": [0.5, 0], "anchorMin": [0, 0], "anchorMax": [1, 0.5],
   "images": {"background": "Back", "blurredbackground": "Blur", "button": "Button"},
   "prefabs": [
     {"file": "Leaves", "type": "Universal", "position": "Background"},
     {"file": "Snow", "type": "Main", "position": "Front"},
     {"file": "Felt", "type": "Game", "position": "Background"},
     {"file": "Gone", "type": "Main", "position": "Background"}]},
  {"id": "Winter", "basePath": "Winter", "category": "Seasons",
   "images": {"background": "Back"},
   "prefabs": [{"file": "Frost", "type": "Universal", "position": "Front"}]},
  {"id": "Frosty", "basePath": "Frosty", "category": "Unique",
   "images": {"background": "Back"},
   "prefabs": [
     {"file": "Falling", "type": "Universal", "position": "Background"},
     {"file": "Frame", "type": "Main", "position": "Front"},
     {"file": "Twinkling", "type": "Game", "position": "Front"}]}
])";

// A destroyed node stays among the children until the next frame, so nodes on their way out are
// skipped and only the lasting ones are named.
std::vector<std::string> Names(const Engine::Node& parent) {
  std::vector<std::string> names;
  for (const auto& child : parent.Children()) {
    if (!child->IsDestroying()) names.push_back(child->Name());
  }
  return names;
}

// The manager is made before the application so that it is the one the statics reach.
class ThemeSceneTest : public Engine::Testing::SceneTest {
 protected:
  // Gone and Frame get no picture here, which is what makes them missing. Snow has none either,
  // but it is registered as a builder and needs none.
  ThemeSceneTest() {
    for (std::string path : {"Themes/Default/Back", "Themes/Default/Blur", "Themes/Default/Button",
                             "Themes/Default/Leaves", "Themes/Default/Felt", "Themes/Winter/Back",
                             "Themes/Winter/Frost", "Themes/Frosty/Particle"}) {
      graphics.images[path] = Engine::Texture{1, 64, 32, 64, 32};
    }
    themes_.Decorations().Register("Themes/Default/Snow",
                                   [](Engine::Node& node) { node.SetFlag("snow", true); });
  }

  struct Scene {
    Engine::Node* behind;
    Engine::Node* inFront;
    Engine::Image* backdrop;
    ThemeScene* theme;
  };

  // The image, the parents and the position are all set before the frame runs, because the
  // decorations are already expected once it has passed.
  Scene MakeScene(ThemePosition position) {
    Engine::Node& canvas = MakeCanvas();
    Engine::Node& behind = canvas.AddChild("Behind");
    Engine::Node& inFront = canvas.AddChild("InFront");
    auto& backdrop = canvas.AddChild("Backdrop").AddComponent<Engine::Image>();
    auto& theme = canvas.AddComponent<ThemeScene>();
    theme.SetBackgroundImage(&backdrop);
    theme.SetParents(behind, inFront);
    theme.SetPosition(position);
    driver.Frame();
    return {&behind, &inFront, &backdrop, &theme};
  }

  ThemeManager themes_{ParseThemeTable(kTable).value()};
  TestApplication app_;
};

TEST_F(ThemeSceneTest, DecorationsFollowTheScenePositionAndAMissingOneIsSkipped) {
  struct Case {
    ThemePosition position;
    std::vector<std::string> behind, inFront;
    int missing;
  };
  // Main matches three rows, Leaves as Universal, Snow and Gone, and the last fails to load. Game
  // takes Leaves and Felt. None takes nothing, not even the Universal row.
  for (const auto& c : std::vector<Case>{{ThemePosition::Main, {"Leaves"}, {"Snow"}, 1},
                                         {ThemePosition::Game, {"Leaves", "Felt"}, {}, 0},
                                         {ThemePosition::None, {}, {}, 0}}) {
    SCOPED_TRACE(std::string(Enums::Name(c.position)));
    Engine::LogCapture log;
    Scene scene = MakeScene(c.position);
    EXPECT_EQ(Names(*scene.behind), c.behind);
    EXPECT_EQ(Names(*scene.inFront), c.inFront);
    // A decoration that failed to load is not counted: Main has 2 active effects from its 3
    // matching rows.
    EXPECT_EQ(scene.theme->ActiveEffects().size(), c.behind.size() + c.inFront.size());
    EXPECT_EQ(log.Count("Can't load: Themes/Default/Gone"), c.missing);
    if (!c.inFront.empty()) {
      // Only the registered builder sets this flag, so it proves that Snow was built and not
      // loaded as a picture.
      EXPECT_TRUE(scene.inFront->Child(0).Flag("snow"));
    }
    if (!c.behind.empty()) {
      auto* leaves = scene.behind->Child(0).GetComponent<Engine::Image>();
      ASSERT_NE(leaves, nullptr);
      EXPECT_EQ(leaves->GetSprite().path, "Themes/Default/Leaves");
    }
    // The frame after Destroy completes the removal, so the next case starts without this canvas.
    runtime.SceneRoot().Child(0).Destroy();
    driver.Frame();
  }
}

TEST_F(ThemeSceneTest, AThemeChangeReappliesOnTheLiveScene) {
  Scene scene = MakeScene(ThemePosition::Main);
  auto& button = scene.inFront->Parent()->AddChild("Play");
  auto& buttonImage = button.AddComponent<Engine::Image>();
  button.AddComponent<ThemeButton>();
  driver.Frame();
  EXPECT_EQ(scene.backdrop->GetSprite().path, "Themes/Default/Back");
  // The pivot and anchors come from the theme's row, here a bottom pivot and an upper anchor at
  // half the height.
  EXPECT_EQ(scene.backdrop->GetNode().Pivot().y, 0);
  EXPECT_EQ(scene.backdrop->GetNode().AnchorMax().y, 0.5f);
  EXPECT_EQ(buttonImage.GetSprite().path, "Themes/Default/Button");

  int updates = 0;
  auto counted = themes_.ThemeUpdated().Subscribe([&updates] { ++updates; });
  Engine::LogCapture log;
  // The new pictures and decorations are in place when this call returns; only the removal of the
  // old nodes waits for the frame below.
  SettingsAccessLayer::UpdateTheme("Winter");
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(scene.backdrop->GetSprite().path, "Themes/Winter/Back");
  // Winter's row gives no anchors, so the default returns. Keeping the 0.5 of the previous theme
  // would leave the backdrop at half height.
  EXPECT_EQ(scene.backdrop->GetNode().AnchorMax().y, 1);
  // Without a button picture the old theme's one is cleared and the lack is logged, so no picture
  // of another theme lingers.
  EXPECT_TRUE(buttonImage.GetSprite().Empty());
  EXPECT_EQ(log.Count("Theme: Winter, Sprite not found: button"), 1);
  EXPECT_EQ(Names(*scene.behind), std::vector<std::string>{});
  EXPECT_EQ(Names(*scene.inFront), std::vector<std::string>{"Frost"});
  driver.Frame();
  EXPECT_EQ(scene.behind->ChildCount(), 0U);
  EXPECT_EQ(scene.inFront->ChildCount(), 1U);

  // Choosing the theme already in use raises no event, so the count stays at 1.
  SettingsAccessLayer::UpdateTheme("Winter");
  EXPECT_EQ(updates, 1);
}

// The kinds of object made from a picture of the theme's folder: particles that drift and take
// no taps, and a frame whose picture this folder lacks.
TEST_F(ThemeSceneTest, ParticlesDriftFromTheFoldersPictureAndAKindWithoutItIsSkipped) {
  SettingsAccessLayer::UpdateTheme("Frosty");
  Engine::LogCapture log;
  Scene scene = MakeScene(ThemePosition::Main);
  // The folder holds no picture named Falling. The name selects a kind of effect, which is built
  // from the folder's Particle picture.
  EXPECT_EQ(Names(*scene.behind), std::vector<std::string>{"Falling"});
  EXPECT_EQ(Names(*scene.inFront), std::vector<std::string>{});
  EXPECT_EQ(log.Count("Can't load: Themes/Frosty/Frame"), 1);
  driver.Frame();
  // Names leaves out nodes being destroyed, so only the child count after a frame shows that
  // nothing remains of the failed Frame.
  EXPECT_EQ(scene.inFront->ChildCount(), 0U);

  Engine::Node& field = scene.behind->Child(0);
  ASSERT_NE(field.GetComponent<ThemeParticles>(), nullptr);
  ASSERT_GT(field.ChildCount(), 0U);
  Engine::Node& particle = field.Child(0);
  auto* image = particle.GetComponent<Engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetSprite().path, "Themes/Frosty/Particle");
  EXPECT_FALSE(image->RaycastTarget());
  // The drift moves the particle's anchors, so that is where the movement has to be measured.
  const float before = particle.AnchorMin().y;
  driver.Advance(1.0);
  EXPECT_LT(particle.AnchorMin().y, before);
}

TEST_F(ThemeSceneTest, ADestroyedButtonHasLeftTheThemeEvent) {
  Engine::Node& canvas = MakeCanvas();
  Engine::Node& button = canvas.AddChild("Play");
  button.AddComponent<Engine::Image>();
  button.AddComponent<ThemeButton>();
  driver.Frame();
  button.Destroy();
  driver.Frame();
  // Two real changes, away and back, each raise the event; a button still subscribed after its
  // removal would be called on freed memory.
  SettingsAccessLayer::UpdateTheme("Winter");
  SettingsAccessLayer::UpdateTheme("Tallowen");
  EXPECT_EQ(canvas.ChildCount(), 0U);
}

TEST_F(ThemeSceneTest, TheBlurredBackdropIsASquareCoveringTheCanvas) {
  struct Case {
    int width, height;
    float side;
  };
  // A window of 1280 by 720 must give 1920, so the side is the longer one in canvas units, here
  // 1.5 times the pixels, and not in window pixels.
  for (const auto& c : std::vector<Case>{{2400, 1080, 2400}, {1280, 720, 1920}}) {
    runtime.SetWindowSize(c.width, c.height);
    Engine::Node& canvas = MakeCanvas();
    // The backdrop sits inside a dialog node, so its size has to come from the canvas and not from
    // its direct parent.
    Engine::Node& dialog = canvas.AddChild("Dialog").AddChild("Backdrop");
    auto& image = dialog.AddComponent<Engine::Image>();
    dialog.AddComponent<ThemeBackdrop>();
    driver.Frame();
    EXPECT_EQ(image.GetSprite().path, "Themes/Default/Blur");
    EXPECT_EQ(dialog.Size().x, c.side) << c.width;
    EXPECT_EQ(dialog.Size().y, c.side) << c.width;
    EXPECT_EQ(dialog.Pivot().y, 0);
    canvas.Destroy();
    driver.Frame();
  }
}

}  // namespace
}  // namespace Tallowen
