#include "platform/sdl/draw_list_renderer.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/base/clock.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/sdl/sdl_fixture.h"
#include "platform/sdl/sdl_graphics.h"

namespace Engine {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

void AddQuad(DrawList& list, TextureId texture, float x0, float y0, float x1, float y1, Rgba colour,
             std::optional<PixelRect> clip = std::nullopt) {
  const auto first = static_cast<int>(list.vertices.size());
  list.vertices.push_back({x0, y0, colour, 0, 0});
  list.vertices.push_back({x1, y0, colour, 1, 0});
  list.vertices.push_back({x1, y1, colour, 1, 1});
  list.vertices.push_back({x0, y1, colour, 0, 1});
  const auto start = static_cast<std::uint32_t>(list.indices.size());
  for (int corner : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + corner);
  list.commands.push_back({texture, start, 6, clip});
}

class DrawListRendererTest : public SdlFixture {
 protected:
  // A new target; textures go before the renderer that made them.
  OffscreenTarget& Target(int width, int height) {
    textures_ = TextureStore();
    return target_.emplace(width, height);
  }
  void TearDown() override {
    textures_ = TextureStore();
    target_.reset();
    SdlFixture::TearDown();
  }

  // A texture whose left half is white and right half blue.
  TextureId HalfBlueTexture(SDL_Renderer* renderer) {
    constexpr int kWidth = 16;
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, 1, 32, SDL_PIXELFORMAT_RGBA32));
    const SDL_Rect left{0, 0, kWidth / 2, 1};
    const SDL_Rect right{kWidth / 2, 0, kWidth / 2, 1};
    SDL_FillRect(surface.get(), &left, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    SDL_FillRect(surface.get(), &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    TextureHandle texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return textures_.Add(std::move(texture));
  }

  std::optional<OffscreenTarget> target_;
  TextureStore textures_;
};

TEST_F(DrawListRendererTest, DrawsFlatAndTexturedTrianglesInPaintingOrder) {
  OffscreenTarget& target = Target(40, 20);
  DrawList list;
  AddQuad(list, kNoTexture, 0, 0, 20, 20, kRed);
  AddQuad(list, kNoTexture, 10, 0, 20, 10, {0, 255, 0, 255});  // over the red
  const TextureId texture = HalfBlueTexture(target.Renderer());
  AddQuad(list, texture, 20, 0, 40, 20, {255, 255, 255, 255});

  DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

  EXPECT_TRUE(Near(target.PixelAt(5, 15), kRed)) << target.PixelAt(5, 15);
  EXPECT_TRUE(Near(target.PixelAt(15, 5), {0, 255, 0, 255})) << target.PixelAt(15, 5);
  EXPECT_TRUE(Near(target.PixelAt(15, 15), kRed)) << target.PixelAt(15, 15);
  // The texture's halves, sampled away from where filtering blends them.
  EXPECT_TRUE(Near(target.PixelAt(21, 10), {255, 255, 255, 255}, 40)) << target.PixelAt(21, 10);
  EXPECT_TRUE(Near(target.PixelAt(38, 10), kBlue, 40)) << target.PixelAt(38, 10);
}

TEST_F(DrawListRendererTest, VertexColoursTintTexturesAndAlphaBlends) {
  OffscreenTarget& target = Target(20, 10);
  DrawList list;
  AddQuad(list, kNoTexture, 0, 0, 20, 10, kBlue);
  const TextureId texture = HalfBlueTexture(target.Renderer());
  AddQuad(list, texture, 0, 0, 20, 10, {255, 0, 0, 255});  // white tinted red, blue to black
  AddQuad(list, kNoTexture, 10, 0, 20, 10, {255, 255, 255, 128});

  DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

  EXPECT_TRUE(Near(target.PixelAt(1, 5), kRed, 40)) << target.PixelAt(1, 5);
  EXPECT_TRUE(Near(target.PixelAt(18, 5), {128, 128, 128, 255}, 10)) << target.PixelAt(18, 5);
}

TEST_F(DrawListRendererTest, ClipRectanglesLimitEachCommandAlone) {
  OffscreenTarget& target = Target(20, 20);
  DrawList list;
  AddQuad(list, kNoTexture, 0, 0, 20, 20, kRed, PixelRect{5, 5, 10, 10});
  AddQuad(list, kNoTexture, 0, 0, 4, 4, kBlue);  // unclipped after a clipped command
  AddQuad(list, kNoTexture, 0, 0, 20, 20, kBlue, PixelRect{0, 0, 0, 0});  // empty: nothing

  DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

  EXPECT_TRUE(Near(target.PixelAt(10, 10), kRed));
  EXPECT_TRUE(Near(target.PixelAt(5, 5), kRed));
  EXPECT_TRUE(Near(target.PixelAt(14, 14), kRed));
  EXPECT_TRUE(Near(target.PixelAt(15, 15), kBlack)) << target.PixelAt(15, 15);
  EXPECT_TRUE(Near(target.PixelAt(4, 10), kBlack)) << target.PixelAt(4, 10);
  EXPECT_TRUE(Near(target.PixelAt(1, 1), kBlue));
}

TEST_F(DrawListRendererTest, BrokenCommandsAreSkippedAndTheRestDrawn) {
  OffscreenTarget& target = Target(10, 10);
  DrawList list;
  AddQuad(list, 999, 0, 0, 10, 10, kRed);  // a texture nobody made
  AddQuad(list, kNoTexture, 0, 0, 10, 10, kBlue);
  list.commands.back().indexCount = 600;  // past the index list
  AddQuad(list, kNoTexture, 0, 0, 5, 5, {0, 255, 0, 255});

  DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

  EXPECT_TRUE(Near(target.PixelAt(8, 8), kBlack)) << target.PixelAt(8, 8);
  EXPECT_TRUE(Near(target.PixelAt(2, 2), {0, 255, 0, 255}));
}

TEST_F(DrawListRendererTest, LargeTexturedRectanglesInAnyVertexOrderDrawInSoftware) {
  OffscreenTarget& target = Target(1280, 720);
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 1320, 743, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0x1d, 0x7a, 0x63, 255));
  const TextureId texture =
      textures_.Add(TextureHandle(SDL_CreateTextureFromSurface(target.Renderer(), surface.get())));
  // Corners from the bottom left, going clockwise on screen: the order a y-up layout produces.
  DrawList list;
  list.vertices = {
      {0, 720, {}, 0, 1}, {0, 0, {}, 0, 0}, {1280, 0, {}, 1, 0}, {1280, 720, {}, 1, 1}};
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands = {{texture, 0, 6, std::nullopt}};

  DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

  for (auto [x, y] :
       {std::pair{0, 0}, std::pair{640, 360}, std::pair{1279, 719}, std::pair{5, 714}}) {
    EXPECT_TRUE(Near(target.PixelAt(x, y), {0x1d, 0x7a, 0x63, 255})) << x << "," << y;
  }
}

// A magnified corner of a large texture over the whole window: SDL's triangle filler overflowed on
// it, reading far outside the texture, whether it came as a rectangle or as a lone triangle.
TEST_F(DrawListRendererTest, AMagnifiedCornerOfALargeTextureDrawsInSoftware) {
  constexpr Rgba kFelt{0x1d, 0x7a, 0x63, 255};
  for (const bool lone : {false, true}) {
    SCOPED_TRACE(lone ? "a lone triangle" : "a rectangle");
    OffscreenTarget& target = Target(1920, 1080);
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGBA(surface->format, kFelt.r, kFelt.g, kFelt.b, 255));
    const TextureId texture = textures_.Add(
        TextureHandle(SDL_CreateTextureFromSurface(target.Renderer(), surface.get())));
    DrawList list;
    list.vertices = {{0, 0, {}, 0.8f, 0.8f},
                     {1920, 0, {}, 1, 0.8f},
                     {1920, 1080, {}, 1, 1},
                     {0, 1080, {}, 0.8f, 1}};
    list.indices = {0, 1, 2, 0, 2, 3};
    list.commands = {{texture, 0, lone ? 3U : 6U, std::nullopt}};

    DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

    for (auto [x, y] : {std::pair{1900, 20}, std::pair{1900, 1000}, std::pair{1000, 500}}) {
      EXPECT_TRUE(Near(target.PixelAt(x, y), kFelt))
          << x << "," << y << ": " << target.PixelAt(x, y);
    }
    EXPECT_TRUE(Near(target.PixelAt(20, 1000), lone ? kBlack : kFelt)) << target.PixelAt(20, 1000);
  }
}

// Quads turned about their centre or mirrored show the texture as its triangles map it.
TEST_F(DrawListRendererTest, TurnedAndMirroredRectanglesMapTheirCorners) {
  // Quadrants: red top left, green top right, blue bottom left, white bottom right.
  constexpr Rgba kGreen{0, 255, 0, 255};
  constexpr Rgba kWhite{255, 255, 255, 255};
  struct Case {
    const char* name;
    std::array<std::pair<float, float>, 4> corners;  // where texture corners TL, TR, BR, BL go
    std::array<Rgba, 4> seen;                        // at the target's TL, TR, BR, BL quadrants
  };
  const Case cases[] = {
      {"upright", {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}}, {kRed, kGreen, kWhite, kBlue}},
      {"a quarter turn", {{{50, 10}, {50, 50}, {10, 50}, {10, 10}}}, {kBlue, kRed, kGreen, kWhite}},
      {"a half turn", {{{50, 50}, {10, 50}, {10, 10}, {50, 10}}}, {kWhite, kBlue, kRed, kGreen}},
      {"mirrored", {{{50, 10}, {10, 10}, {10, 50}, {50, 50}}}, {kGreen, kRed, kBlue, kWhite}},
      {"mirrored upside down",
       {{{10, 50}, {50, 50}, {50, 10}, {10, 10}}},
       {kBlue, kWhite, kGreen, kRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenTarget& target = Target(60, 60);
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    const std::array<std::pair<SDL_Rect, Rgba>, 4> quadrants{{{{0, 0, 4, 4}, kRed},
                                                              {{4, 0, 4, 4}, kGreen},
                                                              {{0, 4, 4, 4}, kBlue},
                                                              {{4, 4, 4, 4}, kWhite}}};
    for (const auto& [rect, colour] : quadrants) {
      SDL_FillRect(surface.get(), &rect,
                   SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    }
    const TextureId texture = textures_.Add(
        TextureHandle(SDL_CreateTextureFromSurface(target.Renderer(), surface.get())));
    DrawList list;
    const std::array<std::pair<float, float>, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (std::size_t i = 0; i < 4; ++i) {
      list.vertices.push_back(
          {c.corners[i].first, c.corners[i].second, {}, uv[i].first, uv[i].second});
    }
    list.indices = {0, 1, 2, 0, 2, 3};
    list.commands = {{texture, 0, 6, std::nullopt}};

    DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

    const std::array<std::pair<int, int>, 4> probes{{{20, 20}, {40, 20}, {40, 40}, {20, 40}}};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto [x, y] = probes[i];
      EXPECT_TRUE(Near(target.PixelAt(x, y), c.seen[i], 40))
          << x << "," << y << ": " << target.PixelAt(x, y);
    }
    EXPECT_TRUE(Near(target.PixelAt(5, 5), kBlack));
  }
}

// A rectangle turned by a third of a right angle covers its turned outline, not its upright box.
TEST_F(DrawListRendererTest, RectanglesTurnedPartWayCoverTheirOutline) {
  OffscreenTarget& target = Target(100, 100);
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  const TextureId texture =
      textures_.Add(TextureHandle(SDL_CreateTextureFromSurface(target.Renderer(), surface.get())));
  // 60 by 20 about (50, 50), turned 30 degrees clockwise on screen.
  const float c = std::cos(std::numbers::pi_v<float> / 6),
              s = std::sin(std::numbers::pi_v<float> / 6);
  const auto at = [&](float x, float y) {
    return std::pair{50 + x * c - y * s, 50 + x * s + y * c};
  };
  DrawList list;
  const std::array<std::pair<float, float>, 4> local{{{-30, -10}, {30, -10}, {30, 10}, {-30, 10}}};
  const std::array<std::pair<float, float>, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [x, y] = at(local[i].first, local[i].second);
    list.vertices.push_back({x, y, {255, 255, 255, 128}, uv[i].first, uv[i].second});
  }
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands = {{texture, 0, 6, std::nullopt}};

  DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

  const auto [endX, endY] = at(26, 0);
  EXPECT_TRUE(
      Near(target.PixelAt(static_cast<int>(endX), static_cast<int>(endY)), {128, 0, 0, 255}, 12))
      << target.PixelAt(static_cast<int>(endX), static_cast<int>(endY));
  // The upright box's corner, outside the turned rectangle.
  EXPECT_TRUE(Near(target.PixelAt(22, 70), kBlack)) << target.PixelAt(22, 70);
}

// A quad that shows one line of texels, however its corners come, stretches that line over its
// rectangle the way round that its corners map it.
TEST_F(DrawListRendererTest, AQuadOfOneTexelLineStretchesItOverItsRectangle) {
  constexpr Rgba kWhite{255, 255, 255, 255};
  struct Case {
    const char* name;
    std::array<std::pair<float, float>, 4> corners;  // for texture corners TL, TR, BR, BL
  };
  const Case cases[] = {
      {"upright", {{{10, 10}, {30, 10}, {30, 50}, {10, 50}}}},
      {"mirrored", {{{30, 10}, {10, 10}, {10, 50}, {30, 50}}}},
      {"upside down", {{{10, 50}, {30, 50}, {30, 10}, {10, 10}}}},
      {"a quarter turn", {{{30, 10}, {30, 50}, {10, 50}, {10, 10}}}},
  };
  for (const bool oneColumn : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (oneColumn ? ", one column" : ", one row"));
      OffscreenTarget& target = Target(40, 60);
      // Red but for the third column (or row): blue along its first half, white along its second.
      SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
      SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
      const SDL_Rect first = oneColumn ? SDL_Rect{2, 0, 1, 2} : SDL_Rect{0, 2, 2, 1};
      const SDL_Rect second = oneColumn ? SDL_Rect{2, 2, 1, 2} : SDL_Rect{2, 2, 2, 1};
      SDL_FillRect(surface.get(), &first, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
      SDL_FillRect(surface.get(), &second, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
      const TextureId texture = textures_.Add(
          TextureHandle(SDL_CreateTextureFromSurface(target.Renderer(), surface.get())));
      DrawList list;
      const std::array<std::pair<float, float>, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
      for (std::size_t i = 0; i < 4; ++i) {
        const float u = oneColumn ? 0.6f : uv[i].first, v = oneColumn ? uv[i].second : 0.6f;
        list.vertices.push_back({c.corners[i].first, c.corners[i].second, {}, u, v});
      }
      list.indices = {0, 1, 2, 0, 2, 3};
      list.commands = {{texture, 0, 6, std::nullopt}};

      DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlack);

      // Just inside each corner: the half of the line that the corner's texture coordinate picks.
      for (std::size_t i = 0; i < 4; ++i) {
        const auto [cornerX, cornerY] = c.corners[i];
        const int x = static_cast<int>(cornerX) + (cornerX < 20 ? 2 : -3);
        const int y = static_cast<int>(cornerY) + (cornerY < 30 ? 2 : -3);
        const bool firstHalf = oneColumn ? i < 2 : i == 0 || i == 3;
        EXPECT_TRUE(Near(target.PixelAt(x, y), firstHalf ? kBlue : kWhite, 0))
            << "corner " << i << ": " << target.PixelAt(x, y);
      }
      EXPECT_TRUE(Near(target.PixelAt(9, 30), kBlack, 0));
      EXPECT_TRUE(Near(target.PixelAt(30, 30), kBlack, 0));
      EXPECT_TRUE(Near(target.PixelAt(20, 50), kBlack, 0));
    }
  }
}

// A sliced sprite drawn as the scene slices it, at fractional positions: its slices go through
// different paths (a middle whose source is no texel wide among them), which must meet. Across a
// sprite that only changes downwards every column is the same, and down one that only changes
// across every row; the sprite covers the pixels whose centres it covers, and no more.
TEST_F(DrawListRendererTest, SlicedSpritesShowNoSeamAtAnySizeOrPosition) {
  constexpr Rgba kBackground{0, 0, 255, 255};
  // Baked at twice the size shown: 56 units with borders of 28, so that the borders meet.
  const auto shade = [](int at) { return static_cast<Uint8>(at * 2); };
  WritePng("Widgets/Down", 112, 112, [&](int, int y) { return Rgba{shade(y), 128, 0, 255}; });
  WritePng("Widgets/Across", 112, 112, [&](int x, int) { return Rgba{shade(x), 128, 0, 255}; });
  struct Case {
    float width, height, x, y;
  };
  const Case cases[] = {{64, 56, 0, 0},       {64, 56, 0.5f, 0.5f},  {64, 56, 0.7f, 0.4f},
                        {56, 64, 0.3f, 0.6f}, {64, 64, 0.5f, 0.25f}, {120, 80, 0.75f, 0.5f},
                        {64.6f, 56, 0.2f, 0}, {40, 40, 0.5f, 0.5f},  {200, 57.5f, 0.45f, 0.55f}};
  for (const char* sprite : {"Widgets/Down", "Widgets/Across"}) {
    const bool down = std::string(sprite) == "Widgets/Down";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sprite) + " " + std::to_string(c.width) + "x" +
                   std::to_string(c.height) + " at " + std::to_string(c.x) + "," +
                   std::to_string(c.y));
      OffscreenTarget& target = Target(1920, 1080);
      SdlGraphics graphics(target.Renderer(), textures_, Resources(root_));
      VirtualClock clock;
      Runtime runtime{RuntimeServices{clock, &graphics, 7}};
      runtime.SetWindowSize(1920, 1080);
      Node& canvas = runtime.SceneRoot().AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      Node& node = canvas.AddChild("Badge");
      node.SetSize({c.width, c.height});
      node.SetLocalPosition({c.x, c.y, 0});
      auto& image = node.AddComponent<Image>();
      image.SetSprite({sprite, {0, 0, 1, 1}, {28, 28, 28, 28}});
      image.SetType(Image::Type::Sliced);
      runtime.BeginFrame(0.02);
      DrawListRenderer(textures_).Draw(target.Renderer(), runtime.BuildDrawList(), kBackground);

      // The pixels whose centres lie inside the rectangle (one unit is one pixel, y down).
      const auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
      const int left = first(960 + c.x - c.width / 2), right = first(960 + c.x + c.width / 2);
      const int top = first(540 - c.y - c.height / 2), bottom = first(540 - c.y + c.height / 2);
      const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
      EXPECT_TRUE(Near(target.PixelAt(left - 1, middleY), kBackground, 0));
      EXPECT_TRUE(Near(target.PixelAt(right, middleY), kBackground, 0));
      EXPECT_TRUE(Near(target.PixelAt(middleX, top - 1), kBackground, 0));
      EXPECT_TRUE(Near(target.PixelAt(middleX, bottom), kBackground, 0));
      // Each line across the sprite's changes against the first: the first that differs.
      const int lines = down ? right - left : bottom - top;
      const int length = down ? bottom - top : right - left;
      const auto at = [&](int line, int along) {
        return down ? target.PixelAt(left + line, top + along)
                    : target.PixelAt(left + along, top + line);
      };
      for (int line = 0; line < lines; ++line) {
        int differs = -1;
        for (int along = 0; along < length && differs < 0; ++along) {
          if (!Near(at(line, along), at(0, along), 0)) differs = along;
        }
        EXPECT_LT(differs, 0) << (down ? "column " : "row ") << line << " at " << differs << ": "
                              << at(line, differs) << " against " << at(0, differs);
        if (differs >= 0) break;
      }
    }
  }
}

TEST_F(DrawListRendererTest, TheOffscreenPictureIsWrittenAsAPng) {
  OffscreenTarget& target = Target(8, 4);
  DrawList list;
  AddQuad(list, kNoTexture, 0, 0, 4, 4, kRed);
  DrawListRenderer(textures_).Draw(target.Renderer(), list, kBlue);
  const auto file = root_ / "shot.png";
  ASSERT_TRUE(target.WritePng(file));

  SurfaceHandle loaded(IMG_Load(file.c_str()));
  ASSERT_TRUE(loaded);
  SurfaceHandle pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  EXPECT_EQ(pixels->w, 8);
  EXPECT_EQ(pixels->h, 4);
  const auto* bytes = static_cast<const Uint8*>(pixels->pixels);
  EXPECT_EQ(bytes[0], 255);          // red at the left
  EXPECT_EQ(bytes[7 * 4 + 2], 255);  // blue at the right

  EXPECT_FALSE(target.WritePng(root_ / "no-such-folder" / "shot.png"));
}

}  // namespace
}  // namespace Engine
