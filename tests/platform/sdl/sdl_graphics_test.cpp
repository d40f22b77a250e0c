/*
 * Checks how SdlGraphics turns PNG files and strings into textures, against real files under a
 * temporary root and an offscreen target of 64 by 64 pixels. A test writes its pictures or
 * installs its fonts, builds the graphics over the shared texture store, and then asks for images
 * or text lines. Some tests go one step further: they draw the texture through DrawListRenderer
 * and read pixels back. The store's NextFrame marks the frame boundaries that decide which cached
 * textures may be dropped. Failures are checked by counting lines in the captured log.
 */
#include "platform/sdl/sdl_graphics.h"

#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/sdl_fixture.h"

namespace Engine {
namespace {

constexpr const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
constexpr const char* kSlab = "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf";

// The graphics borrow the target's renderer, so the target must exist before them and outlast
// them. Both are optionals so that SetUp and TearDown can fix that order inside the base fixture's
// own set-up and tear-down.
class SdlGraphicsTest : public SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    target_.emplace(64, 64);
  }
  void TearDown() override {
    // The graphics go first because they were built on the renderer that the target owns; SDL
    // itself is left to the base fixture, last.
    graphics_.reset();
    target_.reset();
    SdlFixture::TearDown();
  }
  // Builds the graphics anew over root_, replacing any earlier ones, so a reference from a
  // previous call must not be used again. The line limit is a parameter so that the cache test can
  // choose a small one.
  SdlGraphics& Graphics(std::size_t lineLimit = SdlGraphics::kDefaultLineCacheLimit) {
    graphics_.emplace(target_->Renderer(), textures_, Resources(root_), lineLimit);
    return *graphics_;
  }

  TextureStore textures_;
  std::optional<OffscreenTarget> target_;
  std::optional<SdlGraphics> graphics_;
};

TEST_F(SdlGraphicsTest, ImagesAreSizedInUnitsAndOnlyEverReduced) {
  WritePng("Cards/AS", 40, 20, [](int, int) { return Rgba{200, 10, 10, 255}; });
  WritePng("Backdrops/Felt", 40, 20, [](int, int) { return Rgba{10, 120, 90, 255}; });
  WritePng("Themes/Blue/Backdrops/Felt", 40, 20, [](int, int) { return Rgba{10, 120, 90, 255}; });
  SdlGraphics& graphics = Graphics();

  // One request and the size it must give. The file is 40 by 20 pixels throughout. Cards hold two
  // pixels per unit, so Cards/AS is 20 by 10 units; backdrops hold one, so Felt is 40 by 20 units,
  // under a theme folder too. Pixels are units times the requested scale, capped at the file:
  // Cards/AS at 0.5 gives 20 * 0.5 = 10 pixels, while at 4 it would need 80 and stays at 40.
  struct Case {
    const char* path;
    float pixelsPerUnit;
    int pixelWidth, pixelHeight;
    float unitWidth, unitHeight;
  };
  for (const Case& c :
       {Case{"Cards/AS", 2, 40, 20, 20, 10}, Case{"Cards/AS", 1, 20, 10, 20, 10},
        Case{"Cards/AS", 0.5f, 10, 5, 20, 10}, Case{"Cards/AS", 4, 40, 20, 20, 10},
        Case{"Backdrops/Felt", 1, 40, 20, 40, 20}, Case{"Backdrops/Felt", 0.5f, 20, 10, 40, 20},
        Case{"Themes/Blue/Backdrops/Felt", 1, 40, 20, 40, 20}}) {
    SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.pixelsPerUnit));
    auto texture = graphics.LoadImage(c.path, c.pixelsPerUnit);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->id, kNoTexture);
    EXPECT_EQ(texture->pixelWidth, c.pixelWidth);
    EXPECT_EQ(texture->pixelHeight, c.pixelHeight);
    // Units must not follow the scale, or the layout would shift whenever the window is resized.
    EXPECT_FLOAT_EQ(texture->unitWidth, c.unitWidth);
    EXPECT_FLOAT_EQ(texture->unitHeight, c.unitHeight);
  }
  EXPECT_EQ(graphics.LoadImage("Cards/AS", 1)->id, graphics.LoadImage("Cards/AS", 1.0f)->id)
      << "one texture for one path and scale";
  // A different scale needs its own reduction, so the id must differ although the path is the
  // same.
  EXPECT_NE(graphics.LoadImage("Cards/AS", 1)->id, graphics.LoadImage("Cards/AS", 0.5f)->id);
}

TEST_F(SdlGraphicsTest, APictureIsKeptAtFewScalesWhileAWindowIsResized) {
  WritePng("Backdrops/Felt", 64, 32, [](int, int) { return Rgba{10, 120, 90, 255}; });
  SdlGraphics& graphics = Graphics();
  // Scales close together share one reduction.
  EXPECT_EQ(graphics.LoadImage("Backdrops/Felt", 0.501f)->id,
            graphics.LoadImage("Backdrops/Felt", 0.51f)->id);
  // Keeps the id of the newest reduction, which must survive when older scales are dropped.
  TextureId latest = kNoTexture;
  for (int step = 0; step < 14; ++step) {  // 0.3 to 0.95
    const float scale = 0.3f + 0.05f * static_cast<float>(step);
    // Each scale is asked for in a frame of its own. Textures used in the current frame are not
    // dropped, so without this step the bound below could not be expected to hold.
    textures_.NextFrame();
    auto texture = graphics.LoadImage("Backdrops/Felt", scale);
    ASSERT_TRUE(texture);
    // The reduction may be larger than asked for, as nearby scales share one, but never smaller,
    // which would blur when stretched. At 0.3 the picture needs 64 * 0.3 = 19.2, so at least 19
    // pixels.
    EXPECT_GE(texture->pixelWidth, static_cast<int>(64 * scale));
    EXPECT_FLOAT_EQ(texture->unitWidth, 64);
    latest = texture->id;
  }
  // Felt is the sole picture loaded here, so the size of the whole store is the number of scales
  // kept for it.
  EXPECT_LE(textures_.Size(), SdlGraphics::kScalesPerImage);
  EXPECT_NE(textures_.Use(latest), nullptr);
}

TEST_F(SdlGraphicsTest, APrefetchedPictureIsUsedOnlyAtTheScaleItWasPreparedFor) {
  // The prefetch reads smaller drawings than the graphics would: the sizes tell which was used.
  WritePng("Early/Backdrops/Felt", 40, 20, [](int, int) { return Rgba{10, 120, 90, 255}; });
  WritePng("Early/Logo", 40, 40, [](int, int) { return Rgba{200, 200, 10, 255}; });
  WritePng("Backdrops/Felt", 80, 40, [](int, int) { return Rgba{10, 120, 90, 255}; });
  WritePng("Logo", 80, 80, [](int, int) { return Rgba{200, 200, 10, 255}; });
  ImagePrefetch prefetch{Resources(root_ / "Early")};
  // Felt is prepared at 0.5, the scale requested below, and Logo at 1, which is not the one
  // requested. That gives one hit and one miss.
  prefetch.Start("Backdrops/Felt", SdlGraphics::BakedScale("Backdrops/Felt"), 0.5f);
  prefetch.Start("Logo", SdlGraphics::BakedScale("Logo"), 1);
  // Built directly because the Graphics helper has no way to pass a prefetch.
  graphics_.emplace(target_->Renderer(), textures_, Resources(root_),
                    SdlGraphics::kDefaultLineCacheLimit, &prefetch);

  auto felt = graphics_->LoadImage("Backdrops/Felt", 0.5f);
  ASSERT_TRUE(felt);
  // 40 units at 0.5 make 20 pixels; the root's drawing would have made 40.
  EXPECT_EQ(felt->pixelWidth, 20) << "the prefetched reduction of the first drawing";
  EXPECT_FLOAT_EQ(felt->unitWidth, 40);
  auto logo = graphics_->LoadImage("Logo", 0.5f);
  ASSERT_TRUE(logo);
  // 80 pixels at two per unit are 40 units, so this came from the root. The prefetched drawing
  // would have shown 20.
  EXPECT_FLOAT_EQ(logo->unitWidth, 40) << "prepared at another scale: decoded afresh";
  textures_.NextFrame();
  // The earlier request used up the prefetched Felt, so another scale has to be read from the
  // root, where the drawing is 80 units wide.
  auto larger = graphics_->LoadImage("Backdrops/Felt", 1);
  ASSERT_TRUE(larger);
  EXPECT_FLOAT_EQ(larger->unitWidth, 80) << "a prefetched picture serves once";
}

TEST_F(SdlGraphicsTest, ReductionFiltersRatherThanPicksPixels) {
  // Stripes one pixel wide: any nearest-pixel reduction shows pure black or white.
  WritePng("Stripes", 16, 16, [](int x, int) {
    // Even columns are black and odd ones white. Going from 16 to 4 pixels, each result covers
    // four columns, two of each, so a true average lies near the middle grey.
    const Uint8 v = x % 2 == 0 ? 0 : 255;
    return Rgba{v, v, v, 255};
  });
  SdlGraphics& graphics = Graphics();
  auto texture = graphics.LoadImage("Stripes", 0.5f);  // 8 units at 2 px each, to 4 px
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->pixelWidth, 4);

  DrawList list;
  // The quad is 4 by 4 pixels, the same as the texture, so drawing adds no scaling of its own and
  // the pixels read back show the reduction alone.
  list.vertices = {{0, 0, {}, 0, 0}, {4, 0, {}, 1, 0}, {4, 4, {}, 1, 1}, {0, 4, {}, 0, 1}};
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands = {{texture->id, 0, 6, std::nullopt}};
  // Red has no green in it, so a spot where the background still shows reads 0 and fails the lower
  // bound below instead of passing as grey.
  DrawListRenderer(textures_).Draw(target_->Renderer(), list, {255, 0, 0, 255});
  for (int x = 0; x < 4; ++x) {
    const Rgba pixel = target_->PixelAt(x, 1);
    // The limits are wide because the exact grey depends on the filter; they need only exclude the
    // 0 and 255 that picking single pixels would give.
    EXPECT_GT(pixel.g, 60) << pixel;
    EXPECT_LT(pixel.g, 230) << pixel;
  }
}

TEST_F(SdlGraphicsTest, AMissingOrBrokenImageIsLoggedOnceAndNeverFails) {
  // Three kinds of failure are covered: Cards/KS does not exist, Cards/Broken exists but is no
  // PNG, and ../outside points out of the resource root.
  std::filesystem::create_directories(root_ / "Cards");
  std::ofstream(root_ / "Cards" / "Broken.png") << "not a picture";
  SdlGraphics& graphics = Graphics();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(graphics.LoadImage("Cards/KS", 1));
    EXPECT_FALSE(graphics.LoadImage("Cards/KS", 2));
    EXPECT_FALSE(graphics.LoadImage("Cards/Broken", 1));
    EXPECT_FALSE(graphics.LoadImage("../outside", 1));
  }
  // Cards/KS was asked for six times, at two scales in three rounds. One line shows that the
  // failure is remembered by path and not by path and scale.
  EXPECT_EQ(LogLinesContaining("Cards/KS"), 1) << log_.str();
  EXPECT_EQ(LogLinesContaining("Cards/Broken"), 1) << log_.str();
  EXPECT_EQ(LogLinesContaining("../outside"), 1) << log_.str();
}

TEST_F(SdlGraphicsTest, TextIsMeasuredAndDrawnInWhite) {
  InstallFont("Fonts/Inter-Regular.otf", kInter);
  InstallFont("Fonts/RobotoSlab-Bold.otf", kSlab);
  SdlGraphics& graphics = Graphics();

  const FontMetrics metrics = graphics.Metrics(FontFace::Body, 32);
  EXPECT_GT(metrics.ascent, 20);
  EXPECT_GT(metrics.descent, 3);
  // One pixel of slack allows for the three values being rounded separately.
  EXPECT_GE(metrics.lineHeight, metrics.ascent + metrics.descent - 1);

  EXPECT_EQ(graphics.MeasureText(FontFace::Body, 32, ""), 0);
  const float one = graphics.MeasureText(FontFace::Body, 32, "Meld");
  const float two = graphics.MeasureText(FontFace::Body, 32, "MeldMeld");
  EXPECT_GT(one, 40);
  // Two units of slack allow for rounding and for spacing where the two words meet.
  EXPECT_NEAR(two, 2 * one, 2);
  EXPECT_NEAR(graphics.MeasureText(FontFace::Body, 64, "Meld"), 2 * one, 3);
  EXPECT_NE(graphics.MeasureText(FontFace::Title, 32, "Meld"), one) << "each face is its own font";
  // Accents and a heart check that text beyond ASCII is measured rather than rejected; whether the
  // font has each glyph is left open.
  EXPECT_GT(graphics.MeasureText(FontFace::Body, 32, "Ünïcødé ♥"), 0);

  const Texture line = graphics.RenderText(FontFace::Body, 32, "Meld");
  ASSERT_NE(line.id, kNoTexture);
  EXPECT_NEAR(line.pixelWidth, one, 2);
  // A text line is made at its final pixel size, so one unit is one pixel, unlike images with
  // their baked scale.
  EXPECT_FLOAT_EQ(line.unitWidth, static_cast<float>(line.pixelWidth));
  // The same face, size and text must return the cached texture instead of a second one.
  EXPECT_EQ(graphics.RenderText(FontFace::Body, 32, "Meld").id, line.id);
  // Empty text has nothing to draw and yields no texture, matching its measured width of 0.
  EXPECT_EQ(graphics.RenderText(FontFace::Body, 32, "").id, kNoTexture);

  DrawList list;
  const auto w = static_cast<float>(line.pixelWidth);
  const auto h = static_cast<float>(line.pixelHeight);
  list.vertices = {{0, 0, {}, 0, 0}, {w, 0, {}, 1, 0}, {w, h, {}, 1, 1}, {0, h, {}, 0, 1}};
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands = {{line.id, 0, 6, std::nullopt}};
  DrawListRenderer(textures_).Draw(target_->Renderer(), list, {0, 0, 0, 255});
  // Counts nearly white pixels on black. Edges are smoothed to grey, so only the inside of the
  // strokes counts, and a low threshold is enough to prove that the text was drawn white.
  int white = 0;
  for (int y = 0; y < target_->Height(); ++y) {
    for (int x = 0; x < target_->Width(); ++x)
      white += Near(target_->PixelAt(x, y), {255, 255, 255, 255}, 8);
  }
  EXPECT_GT(white, 20);
}

TEST_F(SdlGraphicsTest, AMissingFontMeasuresNothingAndIsLoggedOnce) {
  // No font is installed in this test, so the icon face cannot be opened.
  SdlGraphics& graphics = Graphics();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(graphics.MeasureText(FontFace::Icons, 24, "x"), 0);
    EXPECT_EQ(graphics.RenderText(FontFace::Icons, 24, "x").id, kNoTexture);
    EXPECT_EQ(graphics.Metrics(FontFace::Icons, 24).lineHeight, 0);
  }
  // Nine requests through three different calls share one failed font, and it must be reported a
  // single time.
  EXPECT_EQ(LogLinesContaining("Fonts/MaterialIcons-Regular.ttf"), 1) << log_.str();
}

TEST_F(SdlGraphicsTest, TheLineCacheKeepsItsBoundButNeverDropsWhatTheFrameUses) {
  InstallFont("Fonts/Inter-Regular.otf", kInter);
  // Smaller than the six lines of the first frame, so the cache has to go over its limit, yet
  // larger than the three lines of each later frame, so it can come back under it.
  constexpr std::size_t kLimit = 4;
  SdlGraphics& graphics = Graphics(kLimit);

  std::vector<TextureId> frame;
  frame.reserve(6);
  for (int i = 0; i < 6; ++i) {
    frame.push_back(graphics.RenderText(FontFace::Body, 24, "line " + std::to_string(i)).id);
  }
  // All six are asked for in the one frame: none may go yet.
  for (TextureId id : frame) EXPECT_NE(textures_.Use(id), nullptr);

  for (int round = 0; round < 5; ++round) {
    // From here the lines of the previous frame are no longer in use and may be dropped to make
    // room.
    textures_.NextFrame();
    frame.clear();
    for (int i = 0; i < 3; ++i) {
      // The round number makes each text new, so no request is answered from the cache: 6 + 5 * 3
      // = 21 different lines pass through a cache of 4.
      const std::string text = "round " + std::to_string(round) + " line " + std::to_string(i);
      frame.push_back(graphics.RenderText(FontFace::Body, 24, text).id);
    }
    for (TextureId id : frame) EXPECT_NE(textures_.Use(id), nullptr);
  }
  EXPECT_LE(graphics.CachedLineCount(), kLimit);
  // Only text lines were put in this store, so equal counts show that a dropped line also releases
  // its texture.
  EXPECT_EQ(textures_.Size(), graphics.CachedLineCount());
}

}  // namespace
}  // namespace Engine
