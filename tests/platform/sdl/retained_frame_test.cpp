/*
 * Checks that a frame drawn only where it changed looks exactly like the same frame drawn whole.
 * The test builds a small scene, applies one change after another and hands each draw list to two
 * RetainedFrame objects. One keeps its earlier frame and may redraw parts, while the other is
 * invalidated before each draw. Both draw to the same offscreen target, so the first result is
 * read back before the second draw.
 */
#include "platform/sdl/retained_frame.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/text.h"
#include "platform/sdl/sdl_fixture.h"
#include "platform/sdl/sdl_graphics.h"

namespace Engine {
namespace {

constexpr Rgba kBackground{10, 53, 46, 255};
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Rows follow one another from the top, so pixel x, y lies at y * width + x; FirstDifference
// relies on this order.
std::vector<Rgba> Pixels(const OffscreenTarget& target) {
  std::vector<Rgba> pixels;
  pixels.reserve(static_cast<std::size_t>(target.Width()) *
                 static_cast<std::size_t>(target.Height()));
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) pixels.push_back(target.PixelAt(x, y));
  }
  return pixels;
}

// How many pixels differ and the first of them; empty when none does.
std::string FirstDifference(const std::vector<Rgba>& drawn, const std::vector<Rgba>& whole) {
  int count = 0;
  std::string first;
  // Both lists must have the same length, because the loop is bounded by `drawn` alone.
  for (std::size_t at = 0; at < drawn.size(); ++at) {
    if (drawn[at] == whole[at]) continue;
    if (count++ == 0) {
      std::ostringstream out;
      // The index is turned back into a position using kWidth: 1285 is reported as 5,2, since 1285
      // = 2 * 640 + 5.
      out << "at " << at % kWidth << "," << at / kWidth << ": " << drawn[at] << " against "
          << whole[at];
      first = out.str();
    }
  }
  return count == 0 ? first : std::to_string(count) + " pixels differ, first " + first;
}

class RetainedFrameTest : public SdlFixture {
 protected:
  void SetUp() override {
    // The base comes first because it creates root_, where the fonts and pictures are written.
    SdlFixture::SetUp();
    InstallFont("Fonts/Inter-Regular.otf", "/usr/share/fonts/opentype/inter/Inter-Regular.otf");
    InstallFont("Fonts/RobotoSlab-Bold.otf",
                "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf");
    // Spreads 0 to size - 1 over 0 to 255: with size 64, 0 gives 0, 32 gives 129 and 63 gives 255.
    // The size must be at least 2, or the division is by zero.
    const auto shade = [](int at, int size) { return static_cast<Uint8>(at * 255 / (size - 1)); };
    WritePng("Art/Felt", 64, 64, [&](int x, int y) {
      return Rgba{shade(x, 64), 90, shade(y, 64), 255};
    });
    WritePng("Widgets/Panel", 96, 96, [&](int x, int y) {
      // The opaque border is six pixels wide on each side, 0 to 5 and 90 to 95. The inside has
      // alpha 200, so what lies beneath the panel affects its pixels too.
      const bool edge = x < 6 || y < 6 || x > 89 || y > 89;
      return edge ? Rgba{240, 200, 80, 255} : Rgba{30, 30, 60, 200};
    });
    WritePng("Cards/Card", 40, 56, [&](int x, int y) {
      return Rgba{250, shade(y, 56), shade(x, 40), static_cast<Uint8>(x == 0 ? 128 : 255)};
    });
  }
  // Users go before what they use: the runtime holds a pointer to the graphics, and the graphics
  // were built from the textures and the target's renderer. Left to the member destructors, this
  // would happen only after the base had shut SDL down.
  void TearDown() override {
    runtime_.reset();
    graphics_.reset();
    textures_ = TextureStore();
    target_.reset();
    SdlFixture::TearDown();
  }

  Node& Add(Node& parent, const std::string& name, Vec2 size, Vec3 position) {
    Node& node = parent.AddChild(name);
    node.SetSize(size);
    node.SetLocalPosition(position);
    return node;
  }

  std::optional<OffscreenTarget> target_;
  TextureStore textures_;
  std::optional<SdlGraphics> graphics_;
  VirtualClock clock_;
  std::optional<Runtime> runtime_;
};

// Each change is drawn in part over the frame before, and must give the pixels of the same frame
// drawn whole. The backdrop is a stretched picture under everything, so that every area's edge
// cuts through a scaled copy; the card is turned.
TEST_F(RetainedFrameTest, FramesDrawnInPartShowWhatTheWholeFrameShows) {
  OffscreenTarget& target = target_.emplace(kWidth, kHeight);
  graphics_.emplace(target.Renderer(), textures_, Resources(root_));
  Runtime& runtime = runtime_.emplace(RuntimeServices{clock_, &*graphics_, 7});
  runtime.SetWindowSize(kWidth, kHeight);

  Node& canvas = runtime.SceneRoot().AddChild("Canvas");
  canvas.AddComponent<Canvas>();
  auto& backdrop = Add(canvas, "Backdrop", {1920, 1080}, {0, 0, 0}).AddComponent<Image>();
  backdrop.SetSprite({"Art/Felt"});
  Node& panel = Add(canvas, "Panel", {700, 300}, {-400, 250, 0});
  auto& panelImage = panel.AddComponent<Image>();
  panelImage.SetSprite({"Widgets/Panel", {0, 0, 1, 1}, {24, 24, 24, 24}});
  panelImage.SetType(Image::Type::Sliced);
  auto& label = Add(panel, "TimeLeft", {400, 80}, {0, 0, 0}).AddComponent<Text>();
  label.SetFontSize(48);
  label.SetText("03:12:45");
  Node& card = Add(canvas, "Card", {160, 224}, {300, -100, 0});
  card.SetLocalRotation({0, 0, 12});
  card.AddComponent<Image>().SetSprite({"Cards/Card"});
  Node& faded = Add(canvas, "Faded", {300, 200}, {-300, -250, 0});
  auto& group = faded.AddComponent<CanvasGroup>();
  faded.AddComponent<Image>().SetColor({0.9f, 0.2f, 0.2f, 0.8f});
  Add(faded, "Caption", {280, 60}, {0, 0, 0}).AddComponent<Text>().SetText("Meld");
  // Set by the step that adds the dialog and used by the step that destroys it, so these two must
  // keep their order.
  Node* dialog = nullptr;

  // `make` changes the scene, and `inPart` tells whether the kept frame should get by without a
  // full redraw.
  struct Step {
    std::string change;
    std::function<void()> make;
    bool inPart;
  };
  // The steps build on each other: each change applies to the scene that the steps before it left
  // behind.
  const Step steps[] = {
      {"the first frame", [] {}, false},
      {"nothing", [] {}, true},
      {"a label's text", [&] { label.SetText("03:12:44"); }, true},
      {"a node moved",
       [&] {
         // Fractional coordinates keep the card's edges from being tied to whole units.
         card.SetLocalPosition({330.4f, -90.7f, 0});
       },
       true},
      {"a node turned",
       [&] {
         card.SetLocalRotation({0, 0, -7});
       },
       true},
      {"alpha through a canvas group", [&] { group.SetAlpha(0.45f); }, true},
      {"a node hidden", [&] { faded.SetActive(false); }, true},
      {"a dialog appearing",
       [&] {
         dialog = &Add(canvas, "Dialog", {500, 260}, {150, 120, 0});
         auto& image = dialog->AddComponent<Image>();
         image.SetSprite({"Widgets/Panel", {0, 0, 1, 1}, {24, 24, 24, 24}});
         image.SetType(Image::Type::Sliced);
         Add(*dialog, "Question", {440, 60}, {0, 40, 0}).AddComponent<Text>().SetText("Leave?");
       },
       true},
      {"the dialog leaving", [&] { dialog->Destroy(); }, true},
      {"a node shown again", [&] { faded.SetActive(true); }, true},
      {"the backdrop's tint",
       [&] {
         // The backdrop lies under everything, so its tint changes the whole picture and a full
         // redraw is expected.
         backdrop.SetColor({0.8f, 0.9f, 1, 1});
       },
       false},
  };

  DrawListRenderer renderer(textures_);
  RetainedFrame kept(renderer);
  RetainedFrame whole(renderer);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    runtime.BeginFrame(0.02);
    // Both frames draw this one list, so a difference in pixels can come only from how much was
    // redrawn.
    const DrawList& list = runtime.BuildDrawList();
    kept.Draw(target.Renderer(), list, kBackground);
    const std::vector<Rgba> drawn = Pixels(target);
    // Makes the reference frame forget what it drew, so that it draws everything; the check of
    // LastDamage below confirms it.
    whole.Invalidate();
    whole.Draw(target.Renderer(), list, kBackground);
    ASSERT_TRUE(whole.LastDamage().full);
    EXPECT_EQ(FirstDifference(drawn, Pixels(target)), "");
    EXPECT_EQ(!kept.LastDamage().full, step.inPart);
    // Being partial is not enough here: an unchanged scene must give no areas at all.
    if (step.change == "nothing") {
      EXPECT_TRUE(kept.LastDamage().areas.empty());
    }
    runtime.EndFrame();
  }
}

}  // namespace
}  // namespace Engine
